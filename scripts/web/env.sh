# Sourced by the web build scripts: where the web build keeps its cache and
# how Debian's emscripten is made to work here.
#
#   QUILLMERE_WEB_CACHE  the cache (default ~/.cache/quillmere/web): the
#                        private apt configuration, the source packages, the
#                        libraries built for the web (keyed by the source
#                        versions) and a writable copy of emscripten's cache.

QUILLMERE_WEB_CACHE="${QUILLMERE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere/web}"
mkdir -p "$QUILLMERE_WEB_CACHE"
QUILLMERE_WEB_CACHE="$(cd "$QUILLMERE_WEB_CACHE" && pwd)"
export QUILLMERE_WEB_CACHE

# emscripten's JS optimiser needs acorn, which node-acorn puts in Debian's
# directory of Node.js modules, where the installed Node.js does not look.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The package's own cache is read-only (FROZEN_CACHE); emcc still wants to
# write beside it, so it works on a copy of its own. The copy is redone when
# the emscripten package changes.
emscripten_cache_copy() {
  local version stamp
  version="$(dpkg-query -W -f='${Version}' emscripten)"
  EM_CACHE="$QUILLMERE_WEB_CACHE/emcache-$version"
  stamp="$EM_CACHE/.copied"
  if [ ! -f "$stamp" ]; then
    rm -rf "$EM_CACHE" "$EM_CACHE.tmp"
    cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp"
    rm -f "$EM_CACHE.tmp/cache.lock"
    mv "$EM_CACHE.tmp" "$EM_CACHE"
    touch "$stamp"
  fi
  export EM_CACHE
}
emscripten_cache_copy
