#!/usr/bin/env bash
# Installs the Debian packages a build needs. Usage: scripts/install-deps.sh [play|web|serve|test]
#   play:  what building and playing the game needs (scripts/run.sh)
#   web:   that, and the web build (Emscripten; Debian's sources and their tools for
#          scripts/web-deps.sh) with the browser that runs it and Node.js with npm for its tests' client
#   serve: the web build and the cloud server's libraries (scripts/serve-web.sh)
#   test:  all of that, and the tests, the benchmarks, the cloud server and its PostgreSQL (scripts/test.sh)
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

set_name=${1:-test}
packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libfmt-dev libsodium-dev libcurl4-openssl-dev
  libicu-dev
  tzdata
)
web_packages=(emscripten nodejs dpkg-dev tcl python3 autoconf automake libtool chromium chromium-driver)
case "$set_name" in
  play) ;;
  web) packages+=("${web_packages[@]}") ;;
  test)
    packages+=("${web_packages[@]}")
    packages+=(
      libgtest-dev libgmock-dev googletest libbenchmark-dev sqlite3
      libcpp-httplib-dev libssl-dev libpqxx-dev postgresql libboost-dev zlib1g-dev
      xvfb xauth locales dpkg-dev file
      clang-16 libclang-rt-16-dev
    )
    ;;
  serve) packages+=("${web_packages[@]}" libpqxx-dev libboost-dev zlib1g-dev) ;;
  *) echo "usage: $0 [play|web|serve|test]" >&2; exit 2 ;;
esac

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi

# The browser tests' client comes from the npm registry. A Node.js from nodesource carries its own
# npm, and Debian's npm package conflicts with it; Debian's own nodejs needs that package.
case "$set_name" in
  web | serve | test)
    if ! command -v npm >/dev/null; then
      export DEBIAN_FRONTEND=noninteractive
      "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends npm </dev/null
    fi
    ;;
esac
