#!/bin/sh
# Renders the home scene's screenshots for docs/screenshots/ from the build's turtle-pet with
# the whole home scene: each shot starts from a save made for it and plays a few clicks.
# Usage: tests/home/make-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

# shot NAME SECONDS "SQL" "INPUT LINES"
shot() {
    save="$work/$1"
    "$program" --headless --save-dir "$save" --seconds 0.1 --now 2024-01-01T10:00:00 >/dev/null 2>&1
    [ -n "$3" ] && sqlite3 "$save/save.db" "$3"
    printf '%b' "$4" > "$work/$1.txt"
    "$program" --headless --save-dir "$save" --seconds "$2" --seed 4 --now 2024-01-01T10:00:00 \
        --input "$work/$1.txt" --screenshot "$out/home-$1.png" >/dev/null 2>&1
    echo "home-$1.png"
}

held="insert or replace into save values
  ('fruit0','int',3),('fruit2','int',1),('vege1','int',2),('bread0','int',1),('candy3','int',4),
  ('cake1','int',1),('coffee0','int',2),('soap0','int',2),('sponge1','int',1),('toothbrush0','int',1),
  ('lamp0','int',1),('pils0','int',2),('potions1','int',1),('money','float',350),('lvl','int',3);"

for room in 0 1 2 3 4; do
    shot "room$room" 2.5 "insert or replace into save values ('RoomID','int',$room);" ""
done
shot fridge 1.5 "$held" "at 0.3 click OpenButton\n"
shot shop 1.5 "$held" "at 0.3 click OpenButton\nat 0.7 click ShopButton\n"
shot category 2 "$held" "at 0.3 click OpenButton\nat 0.7 click ShopButton\nat 1.0 click Category0\n"
# A shop item pressed once shows what it is; a locked one the level that sells it; one the balance
# cannot pay for, pressed again, how many coins are missing.
shot category-item 2.2 "$held" "at 0.3 click OpenButton\nat 0.7 click ShopButton\nat 1.0 click Category0\nat 1.8 click fruit2\n"
shot category-locked 2.2 "$held" "at 0.3 click OpenButton\nat 0.7 click ShopButton\nat 1.0 click Category0\nat 1.8 click fruit4\n"
shot category-short 2.6 "$held insert or replace into save values ('money','float',3);" \
    "at 0.3 click OpenButton\nat 0.7 click ShopButton\nat 1.0 click Category0\nat 1.8 click fruit2\nat 2.0 click fruit2\n"
# An apple dragged from the open fridge: drawn over the list, which shrinks up off the face.
shot fridge-drag 1.8 "$held" "at 0.3 click OpenButton\nat 0.9 click fruit0\nat 1.1 down 880 1500\n\
at 1.2 move 800 1400\nat 1.3 move 700 1300\nat 1.4 move 600 1200\nat 1.5 move 560 1150\n"
shot games 1.2 "insert or replace into save values ('RoomID','int',3);" "at 0.3 click OpenButton\n"
shot bathroom-scrub 1.9 "$held insert or replace into save values ('RoomID','int',1),('stains','float',0.8);" \
    "at 0.3 click OpenButton\nat 0.8 click soap0\nat 1.0 click CloseButton\nat 1.2 drag 880 1500 450 1350 1.0\n"
shot sleeping 1.5 "$held insert or replace into save values ('RoomID','int',2);" \
    "at 0.3 click OpenButton\nat 0.6 click lamp0\nat 0.8 click CloseButton\nat 1.0 drag 880 1500 300 700 0.3\n"
shot levelup 2.4 "$held insert or replace into save values ('experience','float',99);" \
    "at 0.3 click OpenButton\nat 0.7 click fruit0\nat 0.9 click CloseButton\nat 1.1 drag 880 1500 540 1201 0.5\n"
shot popup 1.2 "" "at 0.3 click EnergyInfo\n"
decor="insert or replace into save values ('money','float',320),('roomColor1','int',1),('roomColor5','int',1),
  ('roomColor8','int',1),('Frame1','int',1),('Frame4','int',1),('Frame9','int',1),('FrameForRoom0','int',4);"
shot colors-wall 1.2 "$decor" "at 0.3 click PaintButton\n"
shot colors-floor 1.2 "$decor" "at 0.3 click PaintButton\nat 0.7 click FloorTab\nat 0.9 click Swatch5\n"
shot colors-skirting 1.2 "$decor" "at 0.3 click PaintButton\nat 0.7 click SkirtingTab\n"
shot colors-short 1.3 "insert or replace into save values ('money','float',20);" \
    "at 0.3 click PaintButton\nat 0.7 click BuyColor3\n"
shot pictures 1.2 "$decor" "at 0.3 click PictureFrame\n"

# The settings panel in Polish with large text, as the system's language and a choice of the player.
save="$work/settings"
"$program" --headless --save-dir "$save" --seconds 0.1 --now 2024-01-01T10:00:00 >/dev/null 2>&1
sqlite3 "$save/save.db" "insert or replace into save values ('textSize','string','large');"
printf 'at 0.3 click SettingsButton\n' > "$work/settings.txt"
LANG=pl_PL.UTF-8 "$program" --headless --save-dir "$save" --seconds 1.2 --seed 4 --now 2024-01-01T10:00:00 \
    --input "$work/settings.txt" --screenshot "$out/settings-panel.png" >/dev/null 2>&1
echo settings-panel.png

# The save file's panel after an export, with the path the pet went to.
save="$work/save-file"
"$program" --headless --save-dir "$save" --seconds 0.1 --now 2024-01-01T10:00:00 >/dev/null 2>&1
printf 'at 0.3 click SettingsButton\nat 0.6 click SaveFileButton\nat 0.9 click ExportButton\n' > "$work/save-file.txt"
"$program" --headless --save-dir "$save" --seconds 1.4 --seed 4 --now 2024-01-01T10:00:00 \
    --input "$work/save-file.txt" --screenshot "$out/settings-save-file.png" >/dev/null 2>&1
echo settings-save-file.png

# The home scene with its room colours open, and the tiles' game-over board, in Polish with large
# text: the longer language at the larger size is where a label would first run out of room.
for name in home-pl-large tiles-gameover-pl-large; do
    save="$work/$name"
    "$program" --headless --save-dir "$save" --seconds 0.1 --now 2024-01-01T10:00:00 >/dev/null 2>&1
    sqlite3 "$save/save.db" "insert or replace into save values ('textSize','string','large'),('language','string','pl'),('money','float',350);"
done
printf 'at 0.3 click PaintButton\n' > "$work/home-pl-large.txt"
"$program" --headless --save-dir "$work/home-pl-large" --seconds 1.2 --seed 4 --now 2024-01-01T10:00:00 \
    --input "$work/home-pl-large.txt" --screenshot "$out/home-pl-large.png" >/dev/null 2>&1
echo home-pl-large.png
printf 'at 0.5 click StartButton\n' > "$work/tiles.txt"
"$program" --headless --scene 6 --save-dir "$work/tiles-gameover-pl-large" --seconds 45 --seed 4 --now 2024-01-01T10:00:00 \
    --input "$work/tiles.txt" --screenshot "$out/tiles-gameover-pl-large.png" >/dev/null 2>&1
echo tiles-gameover-pl-large.png
