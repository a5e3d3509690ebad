#!/usr/bin/env bash
# Builds the game for the browser and serves it, with the accounts and rankings API beside it,
# so that a phone on the same network opens http://HOST:PORT/ and plays.
# Usage: scripts/serve-web.sh [PORT]        (default 8080; Ctrl-C stops it)
#   TP_SERVE_HOST  the address to listen on (default 0.0.0.0: every network of this machine)
#   TP_SERVE_DB    the server's store (default build/serve-web/cloud.db, kept between runs)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
host=${TP_SERVE_HOST:-0.0.0.0}
db=${TP_SERVE_DB:-build/serve-web/cloud.db}
case "$port" in ''|*[!0-9]*) echo "usage: $0 [PORT]" >&2; exit 2 ;; esac

echo "=== packages"
scripts/install-deps.sh serve
echo "=== the web libraries (cached outside the work tree; nothing to do once built)"
scripts/web-deps.sh
echo "=== the web build"
scripts/build.sh web
echo "=== turtle-cloud and the game that replays the page's runs before they rank (release)"
scripts/build.sh release --target turtle-cloud turtle-pet

site=build/web/site
for f in index.html turtle-pet.js turtle-pet.wasm turtle-pet.data sw.js app.webmanifest; do
  [ -f "$site/$f" ] || { echo "$site/$f is missing: the web build did not make the site" >&2; exit 1; }
done
mkdir -p "$(dirname "$db")"

# The addresses a phone can reach: this machine's own, on the networks it is on.
if [ "$host" = 0.0.0.0 ]; then
  addresses=$(hostname -I 2>/dev/null || true)
else
  addresses=$host
fi
echo
echo "Turtle Pet is served on port $port. Open on a phone on the same network:"
for a in $addresses; do
  case "$a" in *:*) echo "  http://[$a]:$port/" ;; *) echo "  http://$a:$port/" ;; esac
done
echo "  (on this machine: http://localhost:$port/, which also keeps the game for offline starts;"
echo "   a phone keeps it only when the page comes over https)"
echo
exec build/release/src/server/turtle-cloud serve --db "$db" --host "$host" --port "$port" --web "$site" \
  --game build/release/src/app/turtle-pet
