#!/usr/bin/env bash
# `make web`: builds the game for the web into build-web/ (index.html and
# everything it loads), serveable by any static file server.
#
#   1. the libraries, from Debian's source packages (build-deps.sh, cached);
#   2. the art, sounds and layouts, made by the desktop build's generators;
#   3. the program, which emscripten builds into quillmere.js/.wasm,
#      optimised for size (-Os), the two named by their contents
#      (quillmere.HASH.js, .wasm);
#   4. the files the page carries (resources/ and the Japanese font, the
#      pictures quantised with pngquant) in packs (pack.py): a first one for
#      the top screen, with a subset of the font, and the rest for when the
#      game asks for them;
#   5. the page of host/web/ around it, with the licences;
#   6. the manifest, icons, service worker and compressed copies
#      (page-app.sh).
#
# Settings (environment): BUILD_DIR (the desktop build, default build),
# WEB_DIR (default build-web), JOBS, and CMake cache settings in
# WEB_CMAKE_FLAGS (QUILLMERE_CONFIG_BASE_DEFAULT, QUILLMERE_WEB_TESTING).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=scripts/web/env.sh
source "$root/scripts/web/env.sh"
jobs="${JOBS:-$(nproc)}"
desktop="$root/${BUILD_DIR:-build}"
out="$root/${WEB_DIR:-build-web}"
tree="$out-cmake"
say() { echo "web: [${SECONDS} s] $*" >&2; }

# One build of the libraries at a time per cache (worktrees share it).
deps="$(JOBS="$jobs" flock "$QUILLMERE_WEB_CACHE/.lock" bash "$root/scripts/web/build-deps.sh" | tail -n 1)"

say "art, sounds and layouts (the desktop build's generators)"
cmake -S "$root" -B "$desktop" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_FLAGS:-} >/dev/null
cmake --build "$desktop" --target quillmere_resources -j "$jobs" >/dev/null

# The page's files, laid out as the program finds them: resources/ (the
# generated ones over the source tree's) and fonts/.
font=/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf
files="$tree/files"
rm -rf "$files.new"
mkdir -p "$files.new/resources" "$files.new/fonts"
(cd "$root/resources" && find . -type f ! -name CMakeLists.txt ! -path './server/*' -print0 |
  xargs -0 cp --parents -t "$files.new/resources")
cp -a "$desktop/resources/." "$files.new/resources/"
cp "$font" "$files.new/fonts/"
# The first pack's font: a subset of the characters of the interface (the
# program's sources), the layouts and the text resources, which is all the
# top screen draws (80 kB rather than the whole font's 4 MB). The whole font
# follows with the "shared" pack (InstalledFontsWeb.cpp), which every screen
# that shows the stage document's text waits for (TopScene::onClickStart):
# the document, downloaded or bundled, may hold any character.
mkdir -p "$files.new/fonts/subset"
/usr/bin/python3 "$root/scripts/web/subset-text.py" "$files.new/resources" \
  "$root/engine" "$root/game" "$root/host" "$root/main" >"$tree/subset-text.txt"
/usr/bin/python3 -m fontTools.subset "$font" --text-file="$tree/subset-text.txt" \
  --output-file="$files.new/fonts/subset/$(basename "$font")" 2>"$tree/subset.log" ||
  { cat "$tree/subset.log" >&2; exit 1; }

# The pictures, quantised to 256 colours with pngquant where that keeps them
# looking right (a quality floor) and makes them smaller; the others stay as
# they are. Each result is kept by its source's hash, so a build quantises
# only new or changed pictures.
quantised="$tree/quantised"
mkdir -p "$quantised"
quantise() { # FILE...: each replaced by its quantised copy where that is smaller
  local file sum kept
  for file in "$@"; do
    sum="$(sha256sum "$file" | cut -c1-32)"
    kept="$quantised/$sum.png"
    if [ ! -f "$kept" ]; then
      local status=0
      pngquant --quality=70-95 --strip --skip-if-larger --force --output "$kept.$$.png" -- "$file" || status=$?
      case $status in
      0) mv "$kept.$$.png" "$kept" ;;
      98 | 99) rm -f "$kept.$$.png" && cp "$file" "$kept.$$.png" && mv "$kept.$$.png" "$kept" ;; # larger, or under the quality floor: as it is
      *) echo "web: pngquant failed on $file ($status)" >&2 && return 1 ;;
      esac
    fi
    cp "$kept" "$file"
  done
}
export -f quantise
export quantised
say "quantising the pictures"
find "$files.new" -name '*.png' -print0 | xargs -0 -r -n 16 -P "$jobs" bash -c 'quantise "$@"' quantise
listing="$(cd "$files.new" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)"
if [ -f "$files/.stamp" ] && [ "$(cat "$files/.stamp")" = "$listing" ]; then
  rm -rf "$files.new"
else
  echo "$listing" >"$files.new/.stamp"
  rm -rf "$files"
  mv "$files.new" "$files"
fi

say "the program (emscripten)"
# Release, for size (-Os rather than -O3; wasm-opt runs at the link as
# well): the program is most of a first visit's bytes on a phone.
emcmake cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_WEB_DEPS="$deps" \
  -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" \
  -DQUILLMERE_WERROR=ON ${WEB_CMAKE_FLAGS:-} >/dev/null
cmake --build "$tree" -j "$jobs"

# The bundled stage document, where the program reads it, for its own pack.
document="$(sed -n 's/^QUILLMERE_BUNDLED_DOCUMENT:[A-Z]*=//p' "$tree/CMakeCache.txt")"
case "$document" in
/*) inside="${document#/}" && from="$document" ;;
*) inside="resources/$document" && from="$root/resources/$document" ;;
esac
mkdir -p "$(dirname "$files/$inside")"
cp "$from" "$files/$inside"

say "the page"
rm -rf "$out.new"
mkdir -p "$out.new/licences"
cp "$root/host/web/style.css" "$root/host/web/page.js" "$root/host/web/host.js" "$root/host/web/mirror.js" \
  "$root/host/web/loading.js" "$out.new/"
# The program's two files named by their contents, together (one hash of
# the two): a server and the browser keep them for good, and a .js is
# never played with another build's .wasm.
program="quillmere.$(cat "$tree/quillmere.js" "$tree/quillmere.wasm" | sha256sum | cut -c1-12)"
for ext in js wasm; do cp "$tree/quillmere.$ext" "$out.new/$program.$ext"; done
say "the packs"
packs="$(python3 "$root/scripts/web/pack.py" "$files" "$out.new" "$inside")"
# The loading screen's whole from the start: the sizes of what it loads and
# the packs' names, on its script tag; the program's names (its .wasm
# preloaded: loading.js asks for it and the first pack at once, and the
# first pack comes from IndexedDB on later visits).
sed -e "s/data-wasm-bytes=\"0\"/data-wasm-bytes=\"$(stat -c %s "$out.new/$program.wasm")\"/" \
  -e "s/data-packs=\"\"/data-packs=\"$packs\"/" \
  -e "s/\"quillmere\.\(js\|wasm\)\"/\"$program.\1\"/g" \
  "$root/host/web/index.html" >"$out.new/index.html"
grep -q "src=\"$program.js\"" "$out.new/index.html" && grep -q "href=\"$program.wasm\"" "$out.new/index.html" ||
  { say "index.html has no program script or preload to name"; exit 1; }
grep -q 'data-wasm-bytes="[1-9].*data-packs="first=' "$out.new/index.html" ||
  { say "index.html has no loading.js tag to write the sizes and packs on"; exit 1; }
cp "$deps/licences/"* "$out.new/licences/"
cp /usr/share/doc/fonts-motoya-l-maruberi/copyright "$out.new/licences/fonts-motoya-l-maruberi-copyright"
# A copy of the sample configuration, for playing the page offline:
# ?config-base=http://127.0.0.1:PORT/server on a page served from this machine.
cp -a "$root/resources/server" "$out.new/server"
rm -rf "$out"
mv "$out.new" "$out"

# The page as a phone's app: manifest, icons, service worker, compressed copies.
JOBS="$jobs" BUILD_DIR="${BUILD_DIR:-build}" bash "$root/scripts/web/page-app.sh" "$out"
say "built $out ($(du -sh "$out" | cut -f1))"
