#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image, FreeType, SDL2_ttf, SDL2_mixer,
# Box2D, SQLite, fmt, nlohmann_json, libsodium) for Emscripten from Debian's source packages, into a cache
# outside the work tree:
#   ${TP_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/turtle-pet/web-deps}/<key>/
# where <key> names the Emscripten version, the source versions and this script's recipe (its
# lines but the comments), so a change to any of them builds a fresh set beside the old one and
# an unchanged run does nothing.
# The folder holds its own Emscripten config and a writable copy of Emscripten's cache (the
# packaged one is frozen); the libraries install into that copy's sysroot, where the Emscripten
# toolchain finds them. The set's key goes to build/web-deps-key in this work tree (and to the
# cache's "current", for other trees), where cmake/WebToolchain.cmake reads it.
# Usage: scripts/web-deps.sh            (run by scripts/build.sh web and scripts/test.sh)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
deps=${TP_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/turtle-pet/web-deps}
jobs=${TP_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
mkdir -p "$deps"
# Two builds on one machine share the cache: one fills it, the other waits.
exec 9>"$deps/.lock"
flock 9

# Debian's source packages, by the package names apt-get source takes.
sources=(libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer box2d sqlite3 fmtlib nlohmann-json3 libsodium)

# deb-src beside deb for the same archive, once.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/debian.sources
  # (Readers that stop early would make apt-cache fail on a closed pipe: these read it all.)
  if apt-cache showsrc libsdl2 2>/dev/null | grep '^Version:' >/dev/null; then return; fi
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  if [ -f "$list" ] && ! grep -q 'deb-src' "$list"; then
    "${sudo_cmd[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
  fi
  "${sudo_cmd[@]}" apt-get update -q
}
ensure_deb_src

version_of() { apt-cache showsrc "$1" | awk '/^Version:/ && !v {v = $2} END {print v}'; }
declare -A ver
for s in "${sources[@]}"; do
  ver[$s]=$(version_of "$s")
  [ -n "${ver[$s]}" ] || { echo "web-deps: no source package $s" >&2; exit 1; }
done

em_version=$(emcc --version 2>/dev/null | sed -n '1s/.*) \([0-9.]*\).*/\1/p')
recipe_hash=$( { for s in "${sources[@]}"; do echo "$s=${ver[$s]}"; done; echo "emcc=$em_version"; grep -v -e '^ *#' -e '^jobs=' "$0"; } \
  | sha256sum | cut -c1-12)
key="em${em_version}-${recipe_hash}"
out="$deps/$key"
mark_current() {
  echo "$key" >"$deps/current"
  mkdir -p "$repo/build"
  echo "$key" >"$repo/build/web-deps-key"
}
if [ -f "$out/complete" ]; then
  mark_current
  echo "web-deps: up to date ($out)"
  exit 0
fi

# --- the Emscripten config and a writable cache of its own
em_root=/usr/share/emscripten
mkdir -p "$out"
if [ ! -d "$out/emcache/sysroot" ]; then
  rm -rf "$out/emcache.tmp"
  cp -a "$em_root/cache" "$out/emcache.tmp"
  mv "$out/emcache.tmp" "$out/emcache"
fi
sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$em_root/.emscripten" >"$out/emscripten.config"
printf "\nCACHE = '%s'\n" "$out/emcache" >>"$out/emscripten.config"
export EM_CONFIG="$out/emscripten.config"
sysroot="$out/emcache/sysroot"

# --- the sources, unpacked with Debian's patches applied
src="$deps/sources"
mkdir -p "$src"
unpacked() { # package -> its unpacked folder
  local s=$1 v=${ver[$1]} upstream dir
  upstream=${v#*:}; upstream=${upstream%-*}
  dir="$src/$s-$v"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$src/dl-$s"
    mkdir -p "$src/dl-$s"
    (cd "$src/dl-$s" && apt-get source --download-only "$s=$v" >/dev/null 2>&1 \
       && dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null)
    rm -rf "$src/dl-$s"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

build="$out/build"
mkdir -p "$build"
cmake_lib() { # name source-dir cmake-args...
  local name=$1 dir=$2; shift 2
  [ -f "$out/done-$name" ] && return
  echo "web-deps: $name"
  rm -rf "$build/$name"
  emcmake cmake -S "$dir" -B "$build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$sysroot" "$@" >"$build/$name.log" 2>&1 \
    || { tail -40 "$build/$name.log"; exit 1; }
  cmake --build "$build/$name" -j "$jobs" >>"$build/$name.log" 2>&1 || { tail -40 "$build/$name.log"; exit 1; }
  cmake --install "$build/$name" >>"$build/$name.log" 2>&1 || { tail -40 "$build/$name.log"; exit 1; }
  touch "$out/done-$name"
}

# SDL2: video, events, audio, timers and the renderer; none of the subsystems the game never
# opens (joystick, haptic, sensors, power).
cmake_lib sdl2 "$(unpacked libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF
# SDL2_image: PNG and SVG, on its built-in decoders (stb_image, nanosvg); no outside library.
cmake_lib sdl2_image "$(unpacked libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# Its installed config asks for libpng even when stb_image reads the PNGs; it need not.
if ! grep -q 'SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB' "$sysroot/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"; then
  sed -i 's/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$sysroot/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
fi
# Static-only installs name their targets Lib::Lib-static; the game links Lib::Lib, as on Debian.
alias_static() { # library-name
  local config="$sysroot/lib/cmake/$1/$1Config.cmake"
  grep -q "Lib::Lib for the web build" "$config" && return
  cat >>"$config" <<EOC
# Lib::Lib for the web build (scripts/web-deps.sh)
if(TARGET $1::$1-static AND NOT TARGET $1::$1)
  add_library($1::$1 INTERFACE IMPORTED)
  set_target_properties($1::$1 PROPERTIES INTERFACE_LINK_LIBRARIES $1::$1-static)
endif()
EOC
}
alias_static SDL2_image
# FreeType for SDL2_ttf: TrueType outlines only, none of its optional compressors or shapers.
cmake_lib freetype "$(unpacked freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf "$(unpacked libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
alias_static SDL2_ttf
# SDL2_mixer: the game's sounds are WAV, which it reads itself.
cmake_lib sdl2_mixer "$(unpacked libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
alias_static SDL2_mixer
cmake_lib box2d "$(unpacked box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF
cmake_lib fmt "$(unpacked fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake_lib nlohmann_json "$(unpacked nlohmann-json3)" -DJSON_BuildTests=OFF

# SQLite: the amalgamation made from the source tree (its generators run on the host), compiled
# without threads or extension loading, which the page has neither of.
if [ ! -f "$out/done-sqlite" ]; then
  echo "web-deps: sqlite"
  s="$(unpacked sqlite3)"
  rm -rf "$build/sqlite"
  mkdir -p "$build/sqlite"
  (cd "$build/sqlite" && "$s/configure" --disable-tcl >/dev/null && make sqlite3.c >make.log 2>&1) \
    || { tail -40 "$build/sqlite/make.log"; exit 1; }
  emcc -O2 -c "$build/sqlite/sqlite3.c" -o "$build/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$sysroot/lib/libsqlite3.a" "$build/sqlite/sqlite3.o"
  cp "$build/sqlite/sqlite3.h" "$build/sqlite/sqlite3ext.h" "$sysroot/include/"
  touch "$out/done-sqlite"
fi

# libsodium: the export file's check sum. Plain C, no assembly and no threads in the page.
if [ ! -f "$out/done-sodium" ]; then
  echo "web-deps: libsodium"
  s="$(unpacked libsodium)"
  rm -rf "$build/sodium"
  cp -a "$s" "$build/sodium"
  # Debian's source has no generated configure: make it with autoconf, automake and libtool
  # (not its autogen.sh, which downloads config.sub).
  (cd "$build/sodium" && autoreconf -fi >autogen.log 2>&1 \
     && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$sysroot" --disable-shared --enable-static \
     --disable-asm --disable-ssp --without-pthreads --disable-pie >configure.log 2>&1 \
     && emmake make -j "$jobs" install >make.log 2>&1) \
    || { tail -40 "$build/sodium/autogen.log" "$build/sodium/configure.log" "$build/sodium/make.log" 2>/dev/null; exit 1; }
  touch "$out/done-sodium"
fi

rm -rf "$build"
touch "$out/complete"
mark_current
echo "web-deps: built $out"
