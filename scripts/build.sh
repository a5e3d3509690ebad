#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). Usage: scripts/build.sh [preset] [cmake --build args]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
# The web build's libraries come first (built once, then cached outside the work tree).
if [ "$preset" = web ]; then scripts/web-deps.sh; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "$@"
