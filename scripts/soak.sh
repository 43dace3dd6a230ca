#!/usr/bin/env bash
# A long soak of the kill and monkey tests, run by hand (ctest runs the short ones):
#
#   scripts/soak.sh [KILLS] [MONKEY_EVENTS]
#
# KILLS (220 by default) kill rounds of the kill test on one data directory,
# with the normal build (build/); then one monkey run spending MONKEY_EVENTS
# (100000 by default) random events at 20 a second of game time, with the
# sanitizer build (build-sanitize/, made by `make sanitize`). Each test checks
# what it checks in ctest, at that size: after every kill SQLite's
# integrity_check, the stage file, every reported score read back and no
# temporary left behind; in the monkey run exit 0, no sanitizer report, every
# situation asked for played, every reported score read back from the store
# and the whole budget spent. Both print their figures.
set -euo pipefail

kills=${1:-220}
events=${2:-100000}
rate=20
# About 20 s of game time a situation: enough situations, and some to spare, to spend the budget.
situations=$((events / (rate * 15) + 1))
build=${BUILD_DIR:-build}
sanitized=${SANITIZE_DIR:-build-sanitize}

for program in "$build/tests/main_tests" "$sanitized/tests/autoplay_tests"; do
  if [ ! -x "$program" ]; then
    echo "soak: $program is missing; build it first (make check, make sanitize)" >&2
    exit 2
  fi
done

echo "soak: $kills kills with $build"
QUILLMERE_KILL_ROUNDS=$kills "$build/tests/main_tests" --gtest_filter='KillTest.*'

echo "soak: $events monkey events in $situations situations with $sanitized"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QUILLMERE_MONKEY_EVENTS=$events QUILLMERE_MONKEY_SITUATIONS=$situations QUILLMERE_MONKEY_RATE=$rate \
  QUILLMERE_MONKEY_SECONDS=7200 \
  "$sanitized/tests/autoplay_tests" --gtest_filter='Seeds/MonkeyTest.RandomTouchesAndHostAnswersBreakNothing/0'
