#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, AddressSanitizer, UBSan) and runs
# each for a while from its seed inputs; any crash, leak or sanitizer report fails the run and
# leaves the input that caused it in build/fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [seconds per target (default 20)] [target ...]
# TP_FUZZ_SEED fixes the fuzzer's random seed: a run with a seed tries the same inputs in the same
# order on every machine, a slower one only fewer of them, so a run that passed here passes there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
scripts/build.sh fuzz
mapfile -t targets < <(if [ $# -gt 0 ]; then printf '%s\n' "$@"; else
  sed -n 's/^tp_add_fuzzer(\([A-Za-z0-9_-]*\).*/\1/p' fuzz/CMakeLists.txt; fi)
status=0
for t in "${targets[@]}"; do
  # The seeds are copied, so what the run learns never lands in the work tree.
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/turtle-pet-fuzz-$t.XXXXXX")
  findings=build/fuzz/findings/$t
  mkdir -p "$findings"
  if [ -d "fuzz/corpus/$t" ]; then cp -r "fuzz/corpus/$t/." "$corpus/"; fi
  echo "=== fuzz: $t for ${seconds} s"
  seed=()
  if [ -n "${TP_FUZZ_SEED:-}" ]; then seed=(-seed="$TP_FUZZ_SEED"); fi
  if ! build/fuzz/fuzz/"$t" "${seed[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" 2>"$findings/log.txt"; then
    tail -n 60 "$findings/log.txt"
    echo "fuzz: $t failed; its input is in $findings/"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$findings/log.txt" | tail -n 2
  fi
  rm -rf "$corpus"
done
exit $status
