#!/bin/sh
# Renders the jet's screenshots for docs/screenshots/ with the real program. The flight is the
# human-limited player's, recorded by the jet's end-to-end test into an input file of taps.
# Usage: tests/minigames/make-jet-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

JET_FLIGHT_OUT="$work/flight.txt" "$build/tests/minigames/jet_e2e_tests" \
    --gtest_filter='*SameSeedAndTaps*' >/dev/null

# The flight's file starts with "# crashed at SECONDS".
crash=$(sed -n '1s/# crashed at //p' "$work/flight.txt")
after() { add "$crash" "$1"; }

# shot NAME SECONDS "EXTRA INPUT LINES"   (seed 4: the seed the flight was recorded with)
shot() {
    save="$work/save-$1"
    mkdir -p "$save"
    { cat "$work/flight.txt"; printf '%b' "$3"; } > "$work/$1.txt"
    "$program" --headless --save-dir "$save" --scene 7 --seed 4 --now 2024-01-01T10:00:00 \
        --input "$work/$1.txt" --seconds "$2" --screenshot "$out/jet-$1.png" >/dev/null 2>&1
    echo "jet-$1.png"
}

# Before the first tap: the hint, a wall already flying past the hanging turtle.
printf '' > "$work/none.txt"
"$program" --headless --save-dir "$work/save-start" --scene 7 --seed 4 --now 2024-01-01T10:00:00 \
    --input "$work/none.txt" --seconds 3.6 --screenshot "$out/jet-start.png" >/dev/null 2>&1
echo "jet-start.png"
shot middle 31.2 ""
# A wall passed a moment ago: the point's sparkle and the swollen score.
shot bonus 20.95 ""
shot gameover "$(after 1.5)" ""
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
shot jackpot "$(after 15.5)" "at $(after 2) click JackpotButton\nat $(after 7.5) click AdClose\n"
