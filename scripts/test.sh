#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the optimised build, then the sanitizer
# build; with no presets named, the release build comes first (without the tests, the way a
# player builds it), is installed into a temporary prefix and packaged, and the installed game
# is run; so neither the player's build nor the package can rot. Then every fuzz target runs
# for a few seconds, from its seeds, with a fixed random seed so that the run is the same everywhere.
# After the release build comes the web build: its libraries (scripts/web-deps.sh, cached outside
# the work tree), the web preset, the page run in headless Chromium and the browser tests
# (tests/web/run.sh), which play it by touch on an emulated phone.
# Usage: scripts/test.sh [preset ...]   (default: release and its install, web, then default asan;
#        "web" names the web stage alone)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

# Numbers in assets and saves must read the same under a comma-decimal locale; a test switches
# to this one, so it has to exist.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# This run's own PostgreSQL server, stopped however the run ends; a store test that cannot
# reach it fails instead of skipping.
pg_data=$(mktemp -d "${TMPDIR:-/tmp}/turtle-pet-pg-run.XXXXXX")
trap 'scripts/stop-test-services.sh "$pg_data" --remove' EXIT
scripts/start-test-services.sh "$pg_data"
export TP_PG_URL
TP_PG_URL=$(cat "$pg_data.url")
export TP_REQUIRE_POSTGRES=1

web_stage() {
  echo "=== build: web (its libraries, then the web preset)"
  scripts/build.sh web
  echo "=== test: web (its C++20 pieces against the desktop's)"
  scripts/web-compat-check.sh
  echo "=== test: web (the page in headless Chromium)"
  scripts/web-smoke.sh build/web/site build/web/smoke
  echo "=== test: web (played by touch on an emulated phone, served by the desktop's turtle-cloud,"
  echo "    which replays the page's runs with the desktop's turtle-pet)"
  scripts/build.sh default --target turtle-cloud turtle-pet
  tests/web/run.sh build/web build/default/src/server/turtle-cloud
}

presets=("$@")
build_release=0
if [ ${#presets[@]} -eq 0 ]; then presets=(default asan); build_release=1; fi
if [ "$build_release" = 1 ]; then
  echo "=== build: release (no tests)"
  scripts/build.sh release
  echo "=== install and package: release"
  scripts/check-install.sh build/release
  web_stage
  echo "=== fuzz: every target, briefly"
  TP_FUZZ_SEED=1 scripts/fuzz.sh 15
fi
for p in "${presets[@]}"; do
  if [ "$p" = web ]; then
    web_stage
    continue
  fi
  echo "=== build: $p"
  scripts/build.sh "$p"
  echo "=== test: $p"
  ctest --preset "$p" -j "$(nproc)"
done
