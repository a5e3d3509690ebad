# Sourced by every screenshot script, with that script's own arguments: the build folder ($1),
# where the pictures go ($2, docs/screenshots by default), the program, a scratch folder that goes
# when the script ends, and no sound or video device (the program draws headless).
set -eu
build=${1:?build folder}
here=$(dirname "$0")
out=${2:-$here/../../docs/screenshots}
program="$build/src/app/turtle-pet"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# add A B: the moment B seconds after A, as an input file writes it.
add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a + b }'; }

# dressed SQL: a save made by the program in $work/save, then changed by SQL (an outfit, say).
dressed() {
    "$program" --headless --save-dir "$work/save" --seconds 0.1 >/dev/null 2>&1
    sqlite3 "$work/save/save.db" "$1"
}

# replay NAME SECONDS RUN EXTRA ARGS...: the recorded input file RUN and then the EXTRA input lines,
# played on a fresh copy of $work/save with the program's ARGS (the scene, the seed); the picture
# at SECONDS becomes $out/NAME.png.
replay() {
    _name=$1 _seconds=$2 _run=$3 _extra=$4
    shift 4
    rm -rf "$work/run" && cp -r "$work/save" "$work/run"
    { cat "$_run"; printf '%b' "$_extra"; } > "$work/$_name.txt"
    "$program" --headless --save-dir "$work/run" --input "$work/$_name.txt" "$@" \
        --seconds "$_seconds" --screenshot "$out/$_name.png" --at "$_seconds" >/dev/null 2>&1
    echo "$_name.png"
}
