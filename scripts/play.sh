#!/usr/bin/env bash
# Starts the game from the repository root.
set -euo pipefail
build_dir="${1:-build}"
if [ ! -x "$build_dir/quillmere" ]; then
  echo "quillmere: the game executable is not built yet; nothing to start."
  exit 0
fi
exec "$build_dir/quillmere" "${@:2}"
