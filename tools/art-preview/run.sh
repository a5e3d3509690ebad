#!/usr/bin/env bash
# Checks every SVG for what the game's rasteriser cannot draw, then renders them all into one
# contact sheet through SDL2_image.  The sheet is written even when the check finds problems, so
# the broken sprite can be looked at; the exit status still reports them.
# Usage: tools/art-preview/run.sh [OUT.png] [CELL_PX] [FILTER] [COLUMNS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
bin="${TMPDIR:-/tmp}/art-contact-sheet"
cc -O2 -o "$bin" "$here/contact_sheet.c" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
status=0
python3 "$here/check_svgs.py" "$repo/assets" || status=1
"$bin" "$repo/assets" "${1:-${TMPDIR:-/tmp}/art-sheet.png}" "${2:-200}" "${3:-}" "${4:-8}" || status=1
exit $status
