#!/usr/bin/env bash
# Runs every fuzz target for a bounded time under ASan+UBSan, starting from
# the seed corpus in fuzz/corpus/<corpus> (copied, so the repository's seeds
# stay as they are). Usage: fuzz/run.sh BUILD_DIR [SECONDS_EACH]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build directory}
seconds=${2:-20}
work="$build/fuzz-work"
rm -rf "$work"
mkdir -p "$work"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan.supp

failed=0
# target:corpus
for pair in stage_file:stage_file config:config localize:localize layout:layout particle:particles; do
  target=${pair%%:*}
  corpus=${pair#*:}
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp fuzz/corpus/"$corpus"/* "$work/$target/corpus/"
  dict=()
  [ -f "fuzz/dict/$corpus.dict" ] && dict=(-dict="fuzz/dict/$corpus.dict")
  log="$work/$target.log"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
       -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" "${dict[@]}" \
       "$work/$target/corpus" >"$log" 2>&1; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz_$target: ok, $runs runs in ${seconds}s"
  else
    failed=1
    echo "fuzz_$target: FAILED (log $log)"
    grep -E -m1 -A12 'ERROR: |runtime error' "$log" || tail -40 "$log"
    ls "$work/$target/artifacts/" || true
  fi
done
exit $failed
