#!/usr/bin/env bash
# Starts the game in a window, from the repository root.
set -euo pipefail
build_dir="${1:-build}"
exec "$build_dir/quillmere" "${@:2}"
