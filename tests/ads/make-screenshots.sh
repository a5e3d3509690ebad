#!/bin/sh
# Renders the ads' screenshots for docs/screenshots/ from the build's turtle-pet: the coin ad
# button ready and not ready (ads off), and a rewarded ad on screen with its countdown.
# Usage: tests/ads/make-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

# shot NAME AT "INPUT LINES" [OPTIONS]
shot() {
    printf '%b' "$3" > "$work/$1.txt"
    "$program" --headless --save-dir "$work/$1" --seconds "$2" --seed 4 --now 2024-01-01T10:00:00 \
        --input "$work/$1.txt" --screenshot "$out/ads-$1.png" --at "$2" ${4:-} >/dev/null 2>&1
    echo "ads-$1.png"
}

shot home-ready 1.5 ""
shot home-not-ready 1.5 "" "--ads off"
shot rewarded-countdown 3 "at 1 click AdReward\n"

# The coin ad with the day's five shown: greyed, "None left today" under it, and the note a press
# shows. The day is the one --now sets, 2024-01-01 (738885 days since 0001-01-01).
save="$work/home-refused"
"$program" --headless --save-dir "$save" --seconds 0.1 --now 2024-01-01T10:00:00 >/dev/null 2>&1
sqlite3 "$save/save.db" "insert or replace into save values ('adsDay','int',738885),('adsCoins','int',5);"
shot home-refused 2.2 "at 1.5 click AdReward\n"
