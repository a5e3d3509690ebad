#!/usr/bin/env bash
# Builds the contact-sheet renderer, checks every SVG for what the game's rasteriser
# cannot draw, and writes the sheet.  Usage: tools/art-preview/run.sh [OUT.png] [CELL_PX] [FILTER]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
bin="${TMPDIR:-/tmp}/art-contact-sheet"
cc -O2 -o "$bin" "$here/contact_sheet.c" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
python3 "$here/check_svgs.py" "$repo/assets"
"$bin" "$repo/assets" "${1:-${TMPDIR:-/tmp}/art-sheet.png}" "${2:-200}" "${3:-}"
