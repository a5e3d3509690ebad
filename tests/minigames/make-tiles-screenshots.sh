#!/bin/sh
# Renders the tile game's screenshots for docs/screenshots/: the human-limited autoplayer's run
# of seed 4 (written by the tiles tests), played through the program and caught at its start, in
# the middle of a run, at its first new level, at its end and at the jackpot's result.
# Usage: tests/minigames/make-tiles-screenshots.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?build folder}
out=${2:-$(dirname "$0")/../../docs/screenshots}
program="$build/src/app/turtle-pet"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

TP_TILES_INPUT="$work/run.txt" "$build/tests/minigames/tiles_tests" \
    --gtest_filter='*InputFilePlaysTheSameRun*' >/dev/null 2>&1
# The taps' times: the first press is on the start button, the sixth reaches level 2.
taps=$(awk '$3 == "down" || $3 == "tap" { print $2 }' "$work/run.txt")
nth() { echo "$taps" | sed -n "${1}p"; }
last=$(echo "$taps" | tail -n 1)
over=$(awk -v t="$last" 'BEGIN { print t + 11 }')
spin=$(awk -v t="$last" 'BEGIN { print t + 11.5 }')
close=$(awk -v t="$last" 'BEGIN { print t + 17 }')
result=$(awk -v t="$last" 'BEGIN { print t + 25.5 }')

# shot NAME AT [EXTRA INPUT LINES]
shot() {
    cp "$work/run.txt" "$work/$1.txt"
    printf '%b' "${3:-}" >> "$work/$1.txt"
    rm -rf "$work/save-$1"
    end=$(awk -v t="$2" 'BEGIN { print t + 0.2 }')
    "$program" --headless --save-dir "$work/save-$1" --scene 6 --seed 4 --input "$work/$1.txt" \
        --seconds "$end" --screenshot "$out/tiles-$1.png" --at "$2" >/dev/null 2>&1
    echo "tiles-$1.png"
}

shot start 0.4
shot play "$(awk -v t="$(nth 4)" 'BEGIN { print t + 0.1 }')"
shot level "$(awk -v t="$(nth 6)" 'BEGIN { print t + 0.3 }')"
shot gameover "$over"
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
shot jackpot "$result" "at $spin click JackpotButton\nat $close click AdClose\n"
