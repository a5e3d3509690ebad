#!/usr/bin/env bash
# The web build's smoke check: serves the site on 127.0.0.1, opens the page in headless Chromium
# in a phone-sized window, then opens it again with ?dump-save. The first start must get to the
# home scene and keep its save in the page's storage (the second prints it, as --dump-save does),
# and neither may stop with an error. Screenshots and console lines stay in OUT to look at.
# Usage: scripts/web-smoke.sh [SITE] [OUT]   (defaults: build/web/site, build/web/smoke)
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build/web/site}
out=${2:-build/web/smoke}
[ -f "$site/turtle-pet.js" ] || { echo "web-smoke: no web build in $site (scripts/build.sh web)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
profile=$(mktemp -d "${TMPDIR:-/tmp}/turtle-pet-web-smoke.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$profile"
}
trap cleanup EXIT

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$out/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$out/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "web-smoke: the page server did not start" >&2; cat "$out/server.log" >&2; exit 1; }

fail() {
  echo "web-smoke: $1 (see $out)" >&2
  exit 1
}

# One visit: the page's console lines in OUT/NAME.console, what it shows in OUT/NAME.png. The
# time budget is the page's own clock; the game keeps its own, from the command line's --now.
# Headless Chromium's virtual time runs on while IndexedDB answers from another process, so now
# and then the budget is spent before the storage is read and the game never starts (the page
# still shows its loading sign, which it hides once the storage is read): such a visit is made
# again, up to three times.
visit() { # name query
  for _ in 1 2 3; do
    chromium --headless=new --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
      --disable-component-update --disable-sync --enable-logging=stderr --user-data-dir="$profile" \
      --virtual-time-budget=8000 --window-size=412,915 --screenshot="$out/$1.png" --dump-dom \
      "http://127.0.0.1:$port/index.html$2" >"$out/$1.html" 2>"$out/$1.log" || true
    sed -n 's/.*INFO:CONSOLE[^"]*"\(.*\)", source:.*/\1/p' "$out/$1.log" >"$out/$1.console"
    # Hidden once the storage is read; marked "failed" when the program stopped.
    if grep -q -e '<div id="loading" style="display: none;">' -e 'id="loading"[^>]*class="failed"' "$out/$1.html"; then
      return 0
    fi
  done
  fail "the page never got past its loading sign"
}
stopped() { grep -E 'Uncaught|Aborted|RuntimeError' "$1"; }

visit first "?now=2024-01-01T10:00:00&seed=7"
if stopped "$out/first.console"; then fail "the first start stopped with an error"; fi
visit dump "?dump-save"
if stopped "$out/dump.console"; then fail "the start with ?dump-save stopped with an error"; fi
# The home scene writes the pet's level and coins the moment it starts.
for line in $'lvl\tint\t1' $'money\tfloat\t100'; do
  grep -qxF "$line" "$out/dump.console" || fail "the save in the page's storage lacks \"${line//$'\t'/ }\""
done
echo "web-smoke: the page starts at home and keeps its save ($out)"
