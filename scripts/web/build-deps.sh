#!/usr/bin/env bash
# Builds the libraries the game links for the web (WebAssembly, with Debian's
# emscripten) from Debian's source packages, into a prefix in the cache keyed
# by the source versions, this script and the compiler's version. A second run
# with the same versions reuses the prefix and prints it at once.
#
# Prints the prefix (include/, lib/, lib/pkgconfig/) on its last line.
#
# Each library comes from its own source package, of the version that
# scripts/web/libraries.txt names (the one place the web libraries' sources
# and versions are listed), through `apt-get source` with a private apt
# configuration in the cache whose deb-src entries are made from the
# machine's own apt sources (the machine's configuration is left as it is).
# A version the archive does not list stops the build with the versions it
# does list.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=scripts/web/env.sh
source "$here/env.sh"
jobs="${JOBS:-$(nproc)}"

say() { echo "web-deps: [${SECONDS} s] $*" >&2; }

# --- the private apt configuration ------------------------------------------

apt_root="$QUILLMERE_WEB_CACHE/apt"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_root/sources.list"
  -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
  -o "Dir::State::Lists=$apt_root/lists"
  -o "Dir::Cache=$apt_root/cache"
  -o "Debug::NoLocking=true"
  -o "APT::Sandbox::User=$(id -un)" # downloads into the cache as its owner
  -q
)

make_apt_config() {
  mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/sources.list.d"
  : >"$apt_root/sources.list.new"
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >>"$apt_root/sources.list.new"
  fi
  mv "$apt_root/sources.list.new" "$apt_root/sources.list"
  rm -f "$apt_root/sources.list.d/"*
  local file
  for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    case "$file" in
    *.list) sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$file" >"$apt_root/sources.list.d/$(basename "$file")" ;;
    *.sources) sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt_root/sources.list.d/$(basename "$file")" ;;
    esac
  done
}

# The source lists are fetched when missing and refreshed once a week.
lists_stamp="$apt_root/lists/.updated"
if [ ! -f "$lists_stamp" ] || [ -n "$(find "$lists_stamp" -mtime +7 2>/dev/null)" ]; then
  make_apt_config
  say "updating the private source lists"
  apt-get "${apt_options[@]}" update >&2
  touch "$lists_stamp"
fi

# The versions of a source package the archive lists.
source_versions() {
  apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null |
    awk -v want="$1" '/^Package: /{p=$2} /^Version: /{if (p==want) print $2}' | sort -u
}

src_root="$QUILLMERE_WEB_CACHE/src"
mkdir -p "$src_root"

# fetch_source PACKAGE VERSION: unpacks that version of the source package
# into $src_root/PACKAGE_VERSION (once) and prints the directory. apt checks
# the files against the archive's signed index; the maintainers' keys for the
# .dsc's own signature are not on the machine, so dpkg-source's word on that
# signature is left out.
fetch_source() {
  local package="$1" version="$2" dir work listed
  dir="$src_root/${package}_${version}"
  if [ ! -f "$dir/.unpacked" ]; then
    listed="$(source_versions "$package" | tr '\n' ' ')"
    if ! grep -qxF -- "$version" <(source_versions "$package"); then
      say "$package $version is not in the archive (it has: ${listed:-none}); change scripts/web/libraries.txt"
      return 1
    fi
    say "fetching $package $version"
    work="$(mktemp -d "$src_root/.fetch.XXXXXX")"
    if ! (cd "$work" && apt-get "${apt_options[@]}" source --download-only "$package=$version" >"$work/apt.log" 2>&1); then
      cat "$work/apt.log" >&2
      rm -rf "$work"
      say "the archive lists $package $version but could not deliver it"
      return 1
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$work" && dpkg-source --no-copy -x ./*.dsc "$dir/tree" >"$work/unpack.log" 2>&1) ||
      { cat "$work/unpack.log" >&2; rm -rf "$work"; return 1; }
    touch "$dir/.unpacked"
    rm -rf "$work"
  fi
  echo "$dir"
}

# The libraries and their versions: scripts/web/libraries.txt.
declare -A version_of dir_of
while read -r package version; do
  case "$package" in '' | '#'*) continue ;; esac
  dir="$(fetch_source "$package" "$version")" || { say "no source of $package could be had"; exit 1; }
  version_of[$package]="$version"
  dir_of[$package]="$dir/tree"
done <"$here/libraries.txt"
for package in zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 libunibreak pugixml rapidjson; do
  [ -n "${dir_of[$package]:-}" ] || { say "scripts/web/libraries.txt names no version of $package"; exit 1; }
done
# libunibreak's C files are in src/.
dir_of[libunibreak]="${dir_of[libunibreak]}/src"

# --- the key and the prefix ---------------------------------------------------

key_text="$(
  emcc --version | head -1
  sha256sum "$here/build-deps.sh" "$here/env.sh" "$here/libraries.txt" | cut -d' ' -f1
  for package in $(printf '%s\n' "${!version_of[@]}" | sort); do echo "$package=${version_of[$package]}"; done
)"
key="$(echo "$key_text" | sha256sum | cut -c1-16)"
prefix="$QUILLMERE_WEB_CACHE/deps/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say "building the libraries for the web into $prefix"
rm -rf "$prefix" "$prefix.build"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$prefix.build"
build="$prefix.build"
echo "$key_text" >"$build/key.txt"

export CFLAGS="-O2"
export CXXFLAGS="-O2"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=""

cmake_build() { # NAME SOURCE_DIR CMAKE_ARGS...
  local name="$1" source="$2"
  shift 2
  say "$name"
  emcmake cmake -S "$source" -B "$build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build/$name.log" 2>&1 ||
    { tail -40 "$build/$name.log" >&2; exit 1; }
  cmake --build "$build/$name" -j "$jobs" >>"$build/$name.log" 2>&1 || { tail -40 "$build/$name.log" >&2; exit 1; }
  cmake --install "$build/$name" >>"$build/$name.log" 2>&1 || { tail -40 "$build/$name.log" >&2; exit 1; }
}

write_pc() { # NAME VERSION LIBS [REQUIRES]
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 built for the web
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir}
EOF
}

upstream_version() { local v="${1#*:}"; v="${v%%-*}"; echo "${v%%[+~]*}"; }

# zlib: its own makefile.
say "zlib"
cp -a "${dir_of[zlib]}" "$build/zlib"
(cd "$build/zlib" && emconfigure ./configure --static --prefix="$prefix" >"$build/zlib.log" 2>&1 &&
  emmake make -j "$jobs" libz.a >>"$build/zlib.log" 2>&1 && emmake make install >>"$build/zlib.log" 2>&1) ||
  { tail -40 "$build/zlib.log" >&2; exit 1; }

cmake_build libpng "${dir_of[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

cmake_build freetype "${dir_of[freetype]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# SDL2 without threads: the game runs everything on the browser's main thread.
cmake_build sdl2 "${dir_of[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

cmake_build sdl2-image "${dir_of[libsdl2-image]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

cmake_build sdl2-ttf "${dir_of[libsdl2-ttf]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# Sounds are MP3 (decoded by the library's own dr_mp3) and WAV.
cmake_build sdl2-mixer "${dir_of[libsdl2-mixer]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# SQLite: the single-file amalgamation is generated by its native build
# (tclsh and the host compiler), then compiled for the web.
say "sqlite3"
mkdir -p "$build/sqlite3"
(cd "$build/sqlite3" && "${dir_of[sqlite3]}/configure" --disable-tcl >"$build/sqlite3.log" 2>&1 &&
  make -j "$jobs" sqlite3.c >>"$build/sqlite3.log" 2>&1 &&
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=1 \
    -c sqlite3.c -o sqlite3.o >>"$build/sqlite3.log" 2>&1 && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
  cp sqlite3.h sqlite3ext.h "$prefix/include/") || { tail -40 "$build/sqlite3.log" >&2; exit 1; }
write_pc sqlite3 "$(upstream_version "${version_of[sqlite3]}")" -lsqlite3

# libunibreak: a handful of C files (some include others, their data tables).
say "libunibreak"
mkdir -p "$build/unibreak"
(
  cd "${dir_of[libunibreak]}"
  objects=()
  for file in *.c; do
    grep -q "#include \"$file\"" ./*.c && continue
    emcc -O2 -c "$file" -o "$build/unibreak/${file%.c}.o"
    objects+=("$build/unibreak/${file%.c}.o")
  done
  emar rcs "$prefix/lib/libunibreak.a" "${objects[@]}"
  cp ./*.h "$prefix/include/"
) >"$build/unibreak.log" 2>&1 || { tail -40 "$build/unibreak.log" >&2; exit 1; }
write_pc libunibreak "${version_of[libunibreak]}" -lunibreak

cmake_build pugixml "${dir_of[pugixml]}" -DPUGIXML_BUILD_TESTS=OFF
if [ ! -f "$prefix/lib/pkgconfig/pugixml.pc" ]; then
  write_pc pugixml "$(upstream_version "${version_of[pugixml]}")" -lpugixml
fi

say "rapidjson (headers)"
cp -a "${dir_of[rapidjson]}/include/rapidjson" "$prefix/include/"

# Licences of everything linked into the page.
mkdir -p "$prefix/licences"
for package in "${!dir_of[@]}"; do
  for file in "${dir_of[$package]}"/debian/copyright "${dir_of[$package]}"/LICENCE "${dir_of[$package]}"/COPYING; do
    [ -f "$file" ] && cp "$file" "$prefix/licences/$package-$(basename "$file")"
  done
done

rm -rf "$build"
touch "$prefix/.complete"
say "done"
echo "$prefix"
