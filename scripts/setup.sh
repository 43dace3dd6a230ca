#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing need.
# Idempotent: runs apt-get update and install only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libunibreak-dev libfontconfig-dev rapidjson-dev libpugixml-dev
  libsqlite3-dev libcurl4-openssl-dev zlib1g-dev openssl ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-mplus fonts-motoya-l-maruberi fontconfig
  python3 librsvg2-bin sox libsox-fmt-mp3 lame
  xvfb xauth xdotool openbox
  emscripten binaryen node-acorn tcl dpkg-dev chromium pngquant python3-fonttools
  imagemagick brotli nginx libnginx-mod-http-brotli-static
)
# npm (and with it Node.js) for the browser tests' driver and the page's linters
# (tools/lint-web/, pinned to versions whose engines take Debian's Node.js 18),
# unless a Node.js with its own npm is there.
if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
