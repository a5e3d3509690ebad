#!/bin/sh
# Renders the dinghy hop's screenshots for docs/screenshots/ from the build's turtle-pet: the
# start, a run in the middle, a clock being taken, the panel at the end and the jackpot's result,
# all from one recorded run (docs/screenshots/dinghy-input.txt, seed 1) and a wardrobe outfit.
# Usage: tests/minigames/make-dinghy-screenshots.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?build folder}
here=$(dirname "$0")
out=${2:-$here/../../docs/screenshots}
program="$build/src/app/turtle-pet"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

# The turtle wears a hat, a scarf and its glasses on a blue shell, as a player might have dressed it.
"$program" --headless --save-dir "$work/save" --seconds 0.1 >/dev/null 2>&1
sqlite3 "$work/save/save.db" "insert or replace into save values ('hat','int',10),('scarf','int',1),('glasses','int',2),('Colorshell','int',4);"

# shot NAME AT "EXTRA INPUT LINES"
shot() {
    rm -rf "$work/run" && cp -r "$work/save" "$work/run"
    { cat "$here/../../docs/screenshots/dinghy-input.txt"; printf '%b' "$3"; } > "$work/$1.txt"
    "$program" --headless --save-dir "$work/run" --scene 5 --seed 1 --input "$work/$1.txt" \
        --seconds "$2" --screenshot "$out/dinghy-$1.png" --at "$2" >/dev/null 2>&1
    echo "dinghy-$1.png"
}

shot start 0.4 ""
shot middle 7.6 ""
shot bonus 9.25 ""
shot gameover 56 ""
# The jackpot is the prize of a watched ad: closed after its countdown, the wheel turns.
shot jackpot 70 "at 56.5 click JackpotButton\nat 62 click AdClose\n"
