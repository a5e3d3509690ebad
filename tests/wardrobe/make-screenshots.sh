#!/bin/sh
# Renders the wardrobe's screenshots for docs/screenshots/ from the wardrobe test program: each
# shot starts from a save made for it and plays a few clicks.
# Usage: tests/wardrobe/make-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

base="insert or replace into save values ('hunger','float',70),('health','float',80),('happy','float',75),
  ('energy','float',60),('money','float',900),('lvl','int',3),('experience','float',20),
  ('ownedIDs','string','0|5|1|2|10|7'),('sysString','string','-8584975036854775808');"

# shot NAME SECONDS "SQL" "INPUT LINES"   (the home scene first, so the balance is loaded)
shot() {
    save="$work/$1"
    "$program" --headless --save-dir "$save" --seconds 0.1 --now 2024-01-01T10:00:00 >/dev/null 2>&1
    sqlite3 "$save/save.db" "$base $3"
    printf '%b' "$4" > "$work/$1.txt"
    "$program" --headless --save-dir "$save" --seconds "$2" --seed 4 --now 2024-01-01T10:00:00 \
        --input "$work/$1.txt" --screenshot "$out/wardrobe-$1.png" >/dev/null 2>&1
    echo "wardrobe-$1.png"
}

dress="at 0.3 click WardrobeButton\nat 1.8 click HatTab\nat 2.0 click Wear5\nat 2.2 click shell\n\
at 2.4 click Property0\nat 2.9 click Color7\nat 3.1 click Yes\nat 3.3 click Color7\n"
shot start 2 "" "at 0.3 click WardrobeButton\n"
shot dressed 3.6 "" "$dress"
shot properties 2.3 "" "at 0.3 click WardrobeButton\nat 2.0 click head\n"
shot colors 2.8 "" "at 0.3 click WardrobeButton\nat 2.0 click body\nat 2.2 click Property0\n"
shot unlock 3.2 "" "at 0.3 click WardrobeButton\nat 2.0 click body\nat 2.2 click Property0\nat 2.8 click Color4\n"
shot unlock-short 3.5 "insert or replace into save values ('money','float',100);" \
    "at 0.3 click WardrobeButton\nat 2.0 click body\nat 2.2 click Property0\nat 2.8 click Color4\nat 3.1 click Yes\n"
shot won 2.2 "" "at 0.3 click WardrobeButton\nat 1.9 click RandomItemButton\n"
shot glasses 2.4 "" "at 0.3 click WardrobeButton\nat 1.9 click GlassesTab\nat 2.1 click Wear7\n"
shot home-after 5 "" "$dress at 3.5 click ExitButton\n"
