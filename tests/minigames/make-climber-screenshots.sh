#!/bin/sh
# Renders the climber's screenshots for docs/screenshots/ with the real program. The climb is the
# human-limited player's, recorded by the climber's replay test into an input file of drags, and
# the turtle wears what a player might have put on it.
# Usage: tests/minigames/make-climber-screenshots.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?build folder}
out=${2:-$(dirname "$0")/../../docs/screenshots}
program="$build/src/app/turtle-pet"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

CLIMBER_RUN_OUT="$work/climb.txt" "$build/tests/minigames/minigames_tests" \
    --gtest_filter='ClimberReplay.*' >/dev/null

# The climb's file starts with "# over at SECONDS".
over=$(sed -n '1s/# over at //p' "$work/climb.txt")
after() { awk -v c="$over" -v d="$1" 'BEGIN { printf "%.2f", c + d }'; }

"$program" --headless --save-dir "$work/save" --seconds 0.1 >/dev/null 2>&1
sqlite3 "$work/save/save.db" "insert or replace into save values ('hat','int',3),('glasses','int',2),('Colorshell','int',5);"

# shot NAME SECONDS "EXTRA INPUT LINES"   (seed 5: the seed the climb was recorded with)
shot() {
    rm -rf "$work/run" && cp -r "$work/save" "$work/run"
    { cat "$work/climb.txt"; printf '%b' "$3"; } > "$work/$1.txt"
    "$program" --headless --save-dir "$work/run" --scene 3 --seed 5 --input "$work/$1.txt" \
        --seconds "$2" --screenshot "$out/climber-$1.png" >/dev/null 2>&1
    echo "climber-$1.png"
}

shot start 0.4 ""
shot middle "$(awk -v c="$over" 'BEGIN { printf "%.2f", c / 2 }')" ""
# A spring a moment ago: its puff of stars around the turtle shooting up.
shot bonus 16.72 ""
shot gameover "$(after 1.5)" ""
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
shot jackpot "$(after 15.5)" "at $(after 2) click JackpotButton\nat $(after 7.5) click AdClose\n"
