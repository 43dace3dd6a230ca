#!/usr/bin/env bash
# The last step of `make web` (build.sh): what makes the built page a phone's
# app, over the page in WEB_DIR (the argument):
#
#   1. the icons, from the game's own splash picture (ImageMagick), named by
#      their contents, and the web app manifest that names them;
#   2. the service worker (host/web/sw.js) with its cache's name, a hash of
#      every file of the page, and the files it keeps at install;
#   3. a gzip (and, with Debian's brotli, a brotli) copy beside each file
#      worth compressing, for a server's gzip_static (docs/web/nginx.conf).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
desktop="$root/${BUILD_DIR:-build}"
splash="$desktop/resources/Common/images/splash.png"
convert=/usr/bin/convert # Debian's ImageMagick
say() { echo "web: [${SECONDS} s] $*" >&2; }

say "the manifest, the icons and the service worker"
cp "$root/host/web/phone.js" "$out/"
# The logo with the hearts and bubbles around it; the maskable icon keeps it
# in the middle 80 % that every mask shape leaves, on the splash's pink.
crop=(-crop 560x560+40+260 +repage)
"$convert" "$splash" "${crop[@]}" -resize 512x512 "$out/icon-512.png"
"$convert" "$splash" "${crop[@]}" -resize 192x192 "$out/icon-192.png"
"$convert" "$splash" "${crop[@]}" -resize 400x400 -background "rgb(255,224,226)" -gravity center \
  -extent 512x512 "$out/icon-maskable.png"
named() { # icon-512.png -> icon-512.0123456789.png, named by its contents
  local file="$out/$1" hash
  hash="$(sha256sum "$file" | cut -c1-10)"
  mv "$file" "$out/${1%.png}.$hash.png"
  echo "${1%.png}.$hash.png"
}
icon192="$(named icon-192.png)"
icon512="$(named icon-512.png)"
maskable="$(named icon-maskable.png)"
sed -e "s/@ICON_192@/$icon192/" -e "s/@ICON_512@/$icon512/" -e "s/@ICON_MASKABLE@/$maskable/" \
  "$root/host/web/manifest.webmanifest" >"$out/manifest.webmanifest"

# The files of the page's top folder (the page itself, the program, the
# manifest and icons) and the first pack at install; the other packs (7 MB,
# on a phone's data) and the rest (licences/, server/) as they are fetched.
files="$(cd "$out" && find . -maxdepth 1 -type f ! -name sw.js ! -name index.html \( ! -name '*.pack' -o -name 'first.*.pack' \) -printf '%P\n' | sort)"
list="\"./\""
for f in $files; do list="$list, \"$f\""; done
version="$(cd "$out" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)"
sed -e "s/@CACHE@/quillmere-$version/" -e "s|\[/\* @FILES@ \*/\]|[$list]|" "$root/host/web/sw.js" >"$out/sw.js"

say "compressed copies (gzip$(command -v brotli >/dev/null && echo ", brotli"))"
# Text and the program; the pictures are compressed already.
mapfile -d '' compressible < <(find "$out" -type f ! -name '*.png' -print0)
printf '%s\0' "${compressible[@]}" | xargs -0 -P "${JOBS:-4}" -n 1 gzip -9 -k -f
# Brotli's best at its slowest, but for the largest files: on the 15 MB data
# file it takes 47 s for 1.4 % less than quality 9's 6 s.
if command -v brotli >/dev/null; then
  printf '%s\0' "${compressible[@]}" | xargs -0 -P "${JOBS:-4}" -n 1 sh -c \
    'if [ "$(stat -c %s "$1")" -gt 4194304 ]; then q=9; else q=11; fi; brotli -q "$q" -k -f "$1"' brotli
fi
