#!/usr/bin/env bash
# Sets up only what playing needs, builds the game (release, no tests), and opens it.
# Extra arguments go to turtle-pet.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
scripts/build.sh release --target turtle-pet
exec build/release/src/app/turtle-pet "$@"
