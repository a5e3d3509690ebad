#!/bin/sh
# Renders the dinghy hop's screenshots for docs/screenshots/ from the build's turtle-pet: the
# start, a run in the middle, a clock being taken, the panel at the end and the jackpot's result,
# all from one recorded run (docs/screenshots/dinghy-input.txt, seed 1) and a wardrobe outfit.
# Usage: tests/minigames/make-dinghy-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

# The turtle wears a hat, a scarf and its glasses on a blue shell, as a player might have dressed it.
dressed "insert or replace into save values ('hat','int',10),('scarf','int',1),('glasses','int',2),('Colorshell','int',4);"

# shot NAME AT "EXTRA INPUT LINES"
shot() { replay "dinghy-$1" "$2" "$here/../../docs/screenshots/dinghy-input.txt" "$3" --scene 5 --seed 1; }

shot start 0.4 ""
shot middle 7.6 ""
shot bonus 9.55 ""
shot gameover 97.5 ""
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
shot jackpot 111.5 "at 98 click JackpotButton\nat 103.5 click AdClose\n"
