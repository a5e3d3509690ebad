#!/bin/sh
# Renders the climber's screenshots for docs/screenshots/ with the real program. The climb is the
# human-limited player's, recorded by the climber's replay test into an input file of drags, and
# the turtle wears what a player might have put on it.
# Usage: tests/minigames/make-climber-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

CLIMBER_RUN_OUT="$work/climb.txt" "$build/tests/minigames/minigames_tests" \
    --gtest_filter='ClimberReplay.*' >/dev/null

# The climb's file starts with "# over at SECONDS".
over=$(sed -n '1s/# over at //p' "$work/climb.txt")
after() { add "$over" "$1"; }

dressed "insert or replace into save values ('hat','int',3),('glasses','int',2),('Colorshell','int',5);"

# shot NAME SECONDS "EXTRA INPUT LINES"   (seed 5: the seed the climb was recorded with)
shot() { replay "climber-$1" "$2" "$work/climb.txt" "$3" --scene 3 --seed 5; }

shot start 0.4 ""
shot middle "$(awk -v c="$over" 'BEGIN { printf "%.2f", c / 2 }')" ""
# A spring a moment ago: its puff of stars around the turtle shooting up.
shot bonus 16.72 ""
shot gameover "$(after 1.5)" ""
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
shot jackpot "$(after 15.5)" "at $(after 2) click JackpotButton\nat $(after 7.5) click AdClose\n"
