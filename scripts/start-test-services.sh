#!/usr/bin/env bash
# Starts what some tests talk to: a PostgreSQL server on loopback for the cloud store's tests.
# Usage: scripts/start-test-services.sh [DATA_DIR]   (default: $TMPDIR/turtle-pet-pg-<uid>)
# Installs nothing (scripts/install-deps.sh does). The connection URL goes to DATA_DIR.url; with
# the default folder that is the file the tests read, from any build folder ($TP_PG_URL, when set,
# comes first). Safe to run again: a server that is already up is left as it is.
# scripts/stop-test-services.sh stops it.
set -euo pipefail
tmp=${TMPDIR:-/tmp}
data=${1:-$tmp/turtle-pet-pg-$(id -u)}
url_file="$data.url"
db=turtle_test

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "start-test-services: no PostgreSQL server installed; the PostgreSQL store tests will skip"
  rm -f "$url_file"
  exit 0
fi

# As root (CI), the server runs as the postgres user, which refuses to run as root.
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u postgres --); fi

port_free() { ! (echo > "/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

if [ -f "$data/postmaster.pid" ] && "${as_pg[@]}" "$bin/pg_ctl" -D "$data" status > /dev/null 2>&1; then
  port=$(sed -n 4p "$data/postmaster.pid")
else
  mkdir -p "$data"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$data"; fi
  chmod 700 "$data"
  if [ ! -f "$data/PG_VERSION" ]; then
    "${as_pg[@]}" "$bin/initdb" -D "$data" -A trust -U postgres -E UTF8 --no-sync > "$data.initdb.log" 2>&1 \
      || { cat "$data.initdb.log"; exit 1; }
  fi
  port=55432
  while ! port_free "$port"; do port=$((port + 1)); done
  "${as_pg[@]}" "$bin/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 \
    -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" start > /dev/null \
    || { cat "$data/server.log"; exit 1; }
fi

if ! "$bin/psql" -h 127.0.0.1 -p "$port" -U postgres -d postgres -Atc "SELECT 1 FROM pg_database WHERE datname = '$db'" | grep -q 1; then
  "$bin/createdb" -h 127.0.0.1 -p "$port" -U postgres "$db"
fi
echo "postgresql://postgres@127.0.0.1:$port/$db" > "$url_file"
echo "start-test-services: PostgreSQL on 127.0.0.1:$port ($url_file)"
