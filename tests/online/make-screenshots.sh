#!/bin/sh
# Renders the online screenshots for docs/screenshots/ with the real program against a real
# turtle-cloud: the sign-in form's error, the registration form's error, the rankings of two
# players after their climbs, and the home scene of a signed-in player. The game's clock waits
# for the server's answers, so the pictures show the same moments however fast the server is.
# Usage: tests/online/make-screenshots.sh BUILD_DIR [OUT_DIR]
. "$(dirname "$0")/../support/screenshot-setup.sh"

"$build/src/server/turtle-cloud" serve --db "$work/server.db" --port 0 > "$work/server.txt" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q listening "$work/server.txt" && break; sleep 0.1; done
url=$(sed -n 's/.*listening on //p' "$work/server.txt")

# pet NAME ROOM: a saved pet, rested enough to play, in that room.
pet() {
    "$program" --headless --save-dir "$work/$1" --seconds 0.1 >/dev/null 2>&1
    sqlite3 "$work/$1/save.db" "insert or replace into save values ('money','float',100),('happy','float',50),
      ('energy','float',80),('hunger','float',80),('health','float',80),('lvl','int',1),('RoomID','int',$2);"
}
# play NAME SECONDS INPUT [SHOT]
play() {
    printf '%b' "$3" > "$work/$1-input.txt"
    set -- "$@" ""
    "$program" --headless --cloud "$url" --save-dir "$work/$1" --seed 3 --input "$work/$1-input.txt" \
        --seconds "$2" ${4:+--screenshot "$out/$4" --at "$2"} >/dev/null 2>&1
    [ -z "$4" ] || echo "$4"
}
register() {  # AT NICKNAME EMAIL AGAIN
    printf 'at %s click AccountButton\nat %s click ToRegister\nat %s click UsernameRegister\nat %s type %s\n' \
        "$1" "$(add "$1" 0.2)" "$(add "$1" 0.4)" "$(add "$1" 0.5)" "$2"
    printf 'at %s key Tab\nat %s type %s\nat %s key Tab\nat %s type turtle-pass\nat %s key Tab\nat %s type %s\nat %s key Return\n' \
        "$(add "$1" 0.6)" "$(add "$1" 0.7)" "$3" "$(add "$1" 0.8)" "$(add "$1" 0.9)" "$(add "$1" 1.0)" "$(add "$1" 1.1)" "$4" "$(add "$1" 1.2)"
}
# From the games room: the climber, held on its ledge, the back key ends the run, the rankings open.
climb() {  # AT ESCAPE_AFTER
    esc=$(add "$1" "$2")
    printf 'at %s click OpenButton\nat %s click Game3\nat %s down 540 1452\nat %s move 545 1452\nat %s key Escape\nat %s click RankingButton\n' \
        "$1" "$(add "$1" 0.3)" "$(add "$1" 0.9)" "$(add "$1" 1.1)" "$esc" "$(add "$esc" 0.5)"
}

pet nobody 0
play nobody 4 "at 1 click AccountButton\nat 1.2 click EmailLogin\nat 1.3 type nobody@example.com\nat 1.4 key Tab\nat 1.5 type turtle-pass\nat 1.6 key Return\n" \
    online-signin-error.png
pet typo 0
play typo 3 "$(register 1 Typo typo@example.com turtle-pasz)" online-register-error.png

pet ala 3
play ala 16 "$(register 1 Ala ala@example.com turtle-pass)\nat 5 click CloseForm\n$(climb 5.5 6)\nat 15 click ExitButton\n"
pet bob 3
play bob 14.5 "$(register 1 Bob bob@example.com turtle-pass)\nat 5 click CloseForm\n$(climb 5.5 5)\n" online-rankings.png
# Bob again, on another day, at home: still signed in, his nickname under the button.
sqlite3 "$work/bob/save.db" "insert or replace into save values ('RoomID','int',0);"
play bob 3 "" online-signed-in.png
# Bob once more: the account button asks before it signs out.
play bob 3 "at 2 click AccountButton\n" online-signout-ask.png
