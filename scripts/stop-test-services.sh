#!/usr/bin/env bash
# Stops what scripts/start-test-services.sh started. Usage: scripts/stop-test-services.sh [DATA_DIR] [--remove]
# --remove also deletes the server's data (a run's private server). Quiet when nothing runs.
set -uo pipefail
tmp=${TMPDIR:-/tmp}
data=${1:-$tmp/turtle-pet-pg-$(id -u)}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u postgres --); fi
if [ -n "$bin" ] && [ -f "$data/postmaster.pid" ]; then
  "${as_pg[@]}" "$bin/pg_ctl" -D "$data" -m fast -w -t 60 stop > /dev/null 2>&1 \
    && echo "stop-test-services: PostgreSQL in $data stopped"
fi
rm -f "$data.url"
if [ "${2:-}" = "--remove" ]; then rm -rf "$data" "$data.initdb.log"; fi
exit 0
