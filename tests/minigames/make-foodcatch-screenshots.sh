#!/bin/sh
# Renders the food catch's screenshots for docs/screenshots/ with the real program: the start,
# the middle of a run, a coin wave, the game-over panel and the jackpot's result.
# The run played is the human-limited autoplayer's, written by the food catch's tests as
# BUILD_DIR/foodcatch-autoplayer-input.txt (seed 3) together with the times to shoot at.
# Usage: tests/minigames/make-foodcatch-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"
run="$build/foodcatch-autoplayer-input.txt"
times="$build/foodcatch-autoplayer-times.txt"
[ -f "$run" ] || { echo "run the food catch's tests first: $run is missing" >&2; exit 1; }
# shellcheck disable=SC1090
. "$times"  # sets middle, wave, over

# shot NAME SECONDS INPUT
shot() {
    rm -rf "$work/save"
    "$program" --headless --save-dir "$work/save" --scene 2 --seed 3 --input "$3" --seconds "$2" \
        --screenshot "$out/foodcatch-$1.png" >/dev/null 2>&1
    echo "foodcatch-$1.png"
}

shot start 0.4 "$run"
shot middle "$middle" "$run"
shot wave "$wave" "$run"
shot over "$(echo "$over + 0.6" | bc)" "$run"
cp "$run" "$work/jackpot.txt"
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
echo "at $(echo "$over + 1" | bc) click JackpotButton" >> "$work/jackpot.txt"
echo "at $(echo "$over + 6.5" | bc) click AdClose" >> "$work/jackpot.txt"
shot jackpot "$(echo "$over + 14.5" | bc)" "$work/jackpot.txt"
