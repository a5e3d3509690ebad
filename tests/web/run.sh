#!/usr/bin/env bash
# The browser tests: installs their npm packages as the lock file pins them (npm ci), then plays the
# web build on an emulated phone in Debian's Chromium, one test file (one browser) at a time.
# Screenshots go to WEB_BUILD/web-shots.
# Usage: tests/web/run.sh [WEB_BUILD (build/web)] [TURTLE_CLOUD (build/default/src/server/turtle-cloud)] [test files]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
export TP_WEB_BUILD="$(realpath -m "${1:-$repo/build/web}")"
export TP_TURTLE_CLOUD="$(realpath -m "${2:-$repo/build/default/src/server/turtle-cloud}")"
shift $(($# > 2 ? 2 : $#))

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "tests/web: $tool is missing (scripts/install-deps.sh test)" >&2; exit 1; }
done
command -v "${TP_CHROMIUM:-chromium}" >/dev/null || { echo "tests/web: chromium is missing (scripts/install-deps.sh test)" >&2; exit 1; }

cd "$here"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then files=(*.test.mjs); fi
exec node --test --test-concurrency=1 --test-reporter=spec "${files[@]}"
