#!/bin/sh
# Renders the first visit's guide, one picture a card, from a new pet's first launch.
# Usage: tests/home/make-guide-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

# card N LANGUAGE: the guide after N-1 taps, in the language given.
card() {
    save="$work/$1-$2"
    mkdir -p "$save"
    # A save holding only the language: still a new pet.
    sqlite3 "$save/save.db" "CREATE TABLE save ( key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('float', 'int', 'string')), value NOT NULL) WITHOUT ROWID;
      insert into save values ('language','string','$2');"
    taps=""
    i=1
    while [ "$i" -lt "$1" ]; do taps="${taps}at $i.0 click GuideShade\n"; i=$((i + 1)); done
    printf '%b' "$taps" > "$work/$1-$2.txt"
    "$program" --headless --save-dir "$save" --seconds "$1.8" --seed 4 --now 2024-01-01T10:00:00 \
        --input "$work/$1-$2.txt" --screenshot "$out/guide-$1-$2.png" >/dev/null 2>&1
    echo "guide-$1-$2.png"
}

for n in 1 2 3 4; do card "$n" en; done
card 1 pl
