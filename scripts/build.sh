#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). Usage: scripts/build.sh [preset] [cmake --build args]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
fresh=()
# The web build's libraries come first (built once, then cached outside the work tree); a build
# made with another set of them is configured afresh.
if [ "$preset" = web ]; then
  scripts/web-deps.sh
  key=$(cat build/web-deps-key)
  if [ -f build/web/CMakeCache.txt ] && ! grep -qx "TP_WEB_DEPS_KEY:INTERNAL=$key" build/web/CMakeCache.txt; then
    fresh=(--fresh)
  fi
fi
cmake --preset "$preset" "${fresh[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "$@"
