#!/usr/bin/env bash
# The page's JavaScript and CSS (host/web/) and the browser tests' JavaScript
# (tests/web/): laid out as prettier lays them out, and clean for eslint and
# stylelint, all three pinned in tools/lint-web/ (installed there with npm ci
# when its lock file is newer than what is installed). `make check` runs it;
# `scripts/lint-web.sh --fix` lets prettier rewrite the files first.
set -euo pipefail
cd "$(dirname "$0")/.."

tools=tools/lint-web
if [ ! -f $tools/node_modules/.package-lock.json ] || [ $tools/package-lock.json -nt $tools/node_modules/.package-lock.json ]; then
  (cd $tools && npm ci --no-audit --no-fund --loglevel=error)
fi
bin=$tools/node_modules/.bin

mapfile -t scripts < <(find host/web -maxdepth 1 -name '*.js'; find tests/web -name node_modules -prune -o -name '*.js' -print)
mapfile -t styles < <(find host/web -maxdepth 1 -name '*.css')
scripts=($(printf '%s\n' "${scripts[@]}" | sort))
styles=($(printf '%s\n' "${styles[@]}" | sort))

if [ "${1:-}" = "--fix" ]; then
  "$bin/prettier" --config $tools/.prettierrc.json --log-level warn --write "${scripts[@]}" "${styles[@]}"
fi

status=0
if ! "$bin/prettier" --config $tools/.prettierrc.json --log-level warn --check "${scripts[@]}" "${styles[@]}"; then
  echo "lint-web: the files above differ from prettier's layout (scripts/lint-web.sh --fix rewrites them)" >&2
  status=1
fi
"$bin/eslint" --config $tools/eslint.config.js --max-warnings 0 "${scripts[@]}" || status=1
"$bin/stylelint" --config $tools/.stylelintrc.json "${styles[@]}" || status=1
exit $status
