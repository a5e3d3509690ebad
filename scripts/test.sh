#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the optimised build, then the
# sanitizer build; with no presets named, the release build is built first, so it cannot rot.
# Usage: scripts/test.sh [preset ...]   (default: the release build, then default asan)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Services some tests talk to (a database server on loopback, say) start here.
if [ -x scripts/start-test-services.sh ]; then scripts/start-test-services.sh; fi
presets=("$@")
build_release=0
if [ ${#presets[@]} -eq 0 ]; then presets=(default asan); build_release=1; fi
if [ "$build_release" = 1 ]; then
  echo "=== build: release"
  scripts/build.sh release
fi
for p in "${presets[@]}"; do
  echo "=== build: $p"
  scripts/build.sh "$p"
  echo "=== test: $p"
  ctest --preset "$p" -j "$(nproc)"
done
