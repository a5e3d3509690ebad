#!/usr/bin/env bash
# Checks the C++20 pieces cmake/web-compat gives the web build against the desktop's own: builds
# cmake/web-compat/check/CompatCheck.cpp with the desktop's compiler and with Emscripten (the set of
# web libraries scripts/web-deps.sh made), runs both (the web one under Node) and compares what they
# print. Any difference fails, with the lines that differ.
# Usage: scripts/web-compat-check.sh   (after scripts/web-deps.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
deps=${TP_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/turtle-pet/web-deps}
[ -f build/web-deps-key ] || { echo "web-compat-check: run scripts/web-deps.sh first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/turtle-pet-web-compat.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=cmake/web-compat/check/CompatCheck.cpp
flags=(-std=c++20 -O2 -Wall -Wextra -Werror)

c++ "${flags[@]}" "$src" -o "$work/desktop"
"$work/desktop" >"$work/desktop.txt"
EM_CONFIG="$deps/$(cat build/web-deps-key)/emscripten.config" NODE_PATH=/usr/share/nodejs \
  em++ "${flags[@]}" -Wno-deprecated-experimental-coroutine -isystem cmake/web-compat "$src" -o "$work/web.js"
node --no-experimental-fetch "$work/web.js" >"$work/web.txt"
if ! diff "$work/desktop.txt" "$work/web.txt"; then
  echo "web-compat-check: the web build's pieces differ from the desktop's (< desktop, > web)" >&2
  exit 1
fi
echo "web-compat-check: the web build's C++20 pieces give what the desktop's do ($(wc -l <"$work/desktop.txt") lines)"
