#!/bin/sh
# Renders the tile game's screenshots for docs/screenshots/: the human-limited autoplayer's run
# of seed 4 (written by the tiles tests), played through the program and caught at its start, in
# the middle of a run, at its first new level, at its end and at the jackpot's result.
# Usage: tests/minigames/make-tiles-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

TP_TILES_INPUT="$work/run.txt" "$build/tests/minigames/tiles_tests" \
    --gtest_filter='*InputFilePlaysTheSameRun*' >/dev/null 2>&1
# The taps' times: the first press is on the start button, the sixth reaches level 2.
taps=$(awk '$3 == "down" || $3 == "tap" { print $2 }' "$work/run.txt")
nth() { echo "$taps" | sed -n "${1}p"; }
last=$(echo "$taps" | tail -n 1)
over=$(add "$last" 11)
spin=$(add "$last" 11.5)
close=$(add "$last" 17)
result=$(add "$last" 25.5)

# shot NAME AT [EXTRA INPUT LINES]
shot() {
    cp "$work/run.txt" "$work/$1.txt"
    printf '%b' "${3:-}" >> "$work/$1.txt"
    rm -rf "$work/save-$1"
    end=$(add "$2" 0.2)
    "$program" --headless --save-dir "$work/save-$1" --scene 6 --seed 4 --input "$work/$1.txt" \
        --seconds "$end" --screenshot "$out/tiles-$1.png" --at "$2" >/dev/null 2>&1
    echo "tiles-$1.png"
}

shot start 0.4
shot play "$(add "$(nth 4)" 0.1)"
shot level "$(add "$(nth 6)" 0.3)"
shot gameover "$over"
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
shot jackpot "$result" "at $spin click JackpotButton\nat $close click AdClose\n"
