#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the optimised build, then the
# sanitizer build. Usage: scripts/test.sh [preset ...]   (default: default asan)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Services some tests talk to (a database server on loopback, say) start here.
if [ -x scripts/start-test-services.sh ]; then scripts/start-test-services.sh; fi
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default asan)
for p in "${presets[@]}"; do
  echo "=== build: $p"
  scripts/build.sh "$p"
  echo "=== test: $p"
  ctest --preset "$p" -j "$(nproc)"
done
