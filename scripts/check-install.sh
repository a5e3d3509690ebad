#!/usr/bin/env bash
# Installs a build into a temporary prefix and packages it as a .deb, then checks what a player
# gets: the files in their places, the game starting headless from elsewhere with the installed
# assets (both from the prefix and from the unpacked package), and no PostgreSQL client in the game.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/turtle-pet-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

if ldd "$build/src/app/turtle-pet" | grep -q pqxx; then fail "turtle-pet links libpqxx; only turtle-cloud may"; fi

# Runs the installed game from a folder of its own with no assets override, and checks that it
# read the assets under `prefix` (the debug log names them).
run_installed() {
  local prefix=$1 tag=$2
  mkdir -p "$work/elsewhere-$tag"
  (cd "$work/elsewhere-$tag" && env -u TP_ASSETS "$prefix/bin/turtle-pet" --headless --verbose --seconds 1 \
      --save-dir "$work/save-$tag" --dump-save > "$work/run-$tag.log" 2>&1) \
    || { cat "$work/run-$tag.log"; fail "the game installed in $prefix did not run"; }
  grep -q "assets in $prefix/share/turtle-pet/assets" "$work/run-$tag.log" \
    || { cat "$work/run-$tag.log"; fail "the game in $prefix did not read its installed assets"; }
  if grep -q "Resources: no " "$work/run-$tag.log"; then cat "$work/run-$tag.log"; fail "assets are missing in $prefix"; fi
  grep -q "^lvl	int	" "$work/run-$tag.log" || { cat "$work/run-$tag.log"; fail "the game in $prefix saved no pet"; }
  "$prefix/bin/turtle-pet" --version | grep -q "^turtle-pet [0-9]" || fail "--version of $prefix"
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
for f in bin/turtle-pet bin/turtle-cloud share/turtle-pet/assets/catalogue.json share/turtle-pet/assets/Sounds/click.wav \
         share/turtle-pet/assets/Fonts/DejaVuSans.ttf share/applications/turtle-pet.desktop \
         share/icons/hicolor/scalable/apps/turtle-pet.svg share/icons/hicolor/256x256/apps/turtle-pet.png \
         share/doc/turtle-pet/LICENSE share/doc/turtle-pet/README.md; do
  [ -e "$work/prefix/$f" ] || fail "the install has no $f"
done
run_installed "$work/prefix" prefix

(cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/deb/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/deb-files"
for f in ./usr/bin/turtle-pet ./usr/bin/turtle-cloud ./usr/share/turtle-pet/assets/catalogue.json \
         ./usr/share/turtle-pet/assets/Fonts/DejaVuSans.ttf ./usr/share/applications/turtle-pet.desktop \
         ./usr/share/icons/hicolor/256x256/apps/turtle-pet.png ./usr/share/doc/turtle-pet/LICENSE; do
  grep -qx "$f" "$work/deb-files" || fail "the package has no $f"
done
if grep -q "^./usr/local\|/build/\|/src/" "$work/deb-files"; then fail "the package holds build or source paths"; fi
dpkg-deb -f "$deb" Depends | grep -q "libsdl2" || fail "the package does not depend on SDL"
dpkg-deb -x "$deb" "$work/root"
run_installed "$work/root/usr" deb
echo "check-install: $(basename "$deb") installs and runs"
