#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of ours is not laid out as the
# root .clang-format says. `make check` runs it before the tests;
# `scripts/check-format.sh --fix` rewrites the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

# Our own sources; no third-party code lives in these folders.
folders=(engine game host main autoplay contentcheck readthrough tests bench fuzz tools)
mapfile -d '' files < <(find "${folders[@]}" -name node_modules -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

# One run over all of them; each place that differs is reported as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
if report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then exit 0; fi
mapfile -t drifted < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#drifted[@]} -eq 0 ]; then
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "check-format: ${#drifted[@]} file(s) differ from .clang-format (scripts/check-format.sh --fix rewrites them):" >&2
printf '  %s\n' "${drifted[@]}" >&2
exit 1
