#!/usr/bin/env bash
# Makes the skate runner's screenshots in docs/screenshots/ with the real program, headless:
# the start, the middle of a run, a coin wave being collected, the game-over board and the
# jackpot's result. Rerun after changing the scene or its art.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/default/src/app/turtle-pet}
input=docs/screenshots/skate-input.txt
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
shot() {  # name, moment in seconds
  rm -rf "$save"/*
  "$program" --headless --save-dir "$save" --scene 4 --seed 1 --input "$input" \
    --seconds "$(echo "$2 + 0.1" | bc)" --at "$2" --screenshot "docs/screenshots/skate-$1.png" > /dev/null
}
shot start 0.3
shot run 4.95
shot bonus 11.05
shot over 12.9
shot jackpot 27
