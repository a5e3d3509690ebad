#!/usr/bin/env bash
# Sets everything up, builds, and opens the game. Extra arguments go to turtle-pet.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default --target turtle-pet
exec build/default/src/app/turtle-pet "$@"
