#!/bin/sh
# Renders the skate runner's screenshots for docs/screenshots/ with the real program: the start,
# the middle of a run, a coin wave being collected, the game-over board and the jackpot's result,
# all played from the taps in docs/screenshots/skate-input.txt. Rerun after changing the scene or
# its art.
# Usage: tests/minigames/make-skate-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

input="$here/../../docs/screenshots/skate-input.txt"

# shot NAME SECONDS: the picture at SECONDS of a run on a save of its own.
shot() {
    save="$work/save-$1"
    mkdir -p "$save"
    "$program" --headless --save-dir "$save" --scene 4 --seed 1 --input "$input" \
        --seconds "$(add "$2" 0.1)" --at "$2" --screenshot "$out/skate-$1.png" >/dev/null 2>&1
    echo "skate-$1.png"
}

shot start 0.3
shot run 4.95
shot bonus 11.05
shot over 12.9
shot jackpot 27
