#!/usr/bin/env bash
# Renders the web icon (web/icons/turtle-pet.svg) to the PNG sizes the manifest names, which are
# committed beside it. Run again after changing the SVG. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../web/icons"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" turtle-pet.svg -o "turtle-pet-$size.png"
done
