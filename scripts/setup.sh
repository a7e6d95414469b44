#!/usr/bin/env bash
# Installs what the build, the game and the tests need. Quiet and apt-free when all is there.
# Extra Debian packages named as arguments are installed the same way (scripts/fuzz.sh
# asks for clang and its libFuzzer runtime so).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  libvpx-dev libwebm-dev libtheora-dev libogg-dev libvorbis-dev
  libfreetype-dev libunibreak-dev libstb-dev libfaad-dev liblz4-dev zlib1g-dev
  libsparsehash-dev libpcre2-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-lz4 libxml2-utils jq imagemagick sox vorbis-tools ffmpeg xvfb xdotool
  libjpeg-turbo-progs openssl
  libcurl4-openssl-dev
  libpng-dev
  libpugixml-dev
  libbox2d-dev
  libboost-graph-dev
  python3-pil
  python3-numpy
  python3-networkx
  python3-shapely
  python3-scipy
  fonts-dejavu-core freetype2-demos fonttools
  unicode-data
  espeak-ng
  dos2unix
  gnumeric
  cavepacker-data
  clang libclang-rt-14-dev llvm mold
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
