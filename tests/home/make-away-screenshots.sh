#!/bin/sh
# Renders the welcome-back card and the level panel's forecast for docs/screenshots/, in English
# and Polish, at normal and large text: a pet left at 18:00 and met again at 20:10 (the card), and
# the forecast opened then, with the turtle's needs as the absence left them.
# Usage: tests/home/make-away-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"
export TZ=Europe/Warsaw

# away NAME LANGUAGE SIZE INPUT: the picture after 1.2 s of a launch two hours and ten minutes on.
away() {
    save="$work/$1"
    "$program" --headless --save-dir "$save" --seconds 0.5 --now 2024-01-01T18:00:00 >/dev/null 2>&1
    sqlite3 "$save/save.db" "insert or replace into save values ('language','string','$2'),('textSize','string','$3'),
      ('guideShown','int',1),('hunger','float',72),('health','float',64),('happy','float',90),('energy','float',55),
      ('fruit0','int',2),('coffee0','int',1);"
    printf '%b' "$4" > "$work/$1.txt"
    "$program" --headless --save-dir "$save" --seconds 1.2 --seed 4 --now 2024-01-01T20:10:00 \
        --input "$work/$1.txt" --screenshot "$out/$1.png" >/dev/null 2>&1
    echo "$1.png"
}

for language in en pl; do
    for size in normal large; do
        away "away-welcome-$language-$size" "$language" "$size" ""
        away "away-forecast-$language-$size" "$language" "$size" "at 0.5 click WelcomeBack\nat 0.7 click LvlButton\n"
    done
done
# The quiet hours chosen in the settings, in Polish with large text.
away away-quiet-pl-large pl large "at 0.3 click WelcomeBack\nat 0.5 click SettingsButton\nat 0.8 click QuietHoursButton\n"
