#!/usr/bin/env bash
# Installs the Debian packages Vantrel needs to build, test and run.
# Only missing packages are installed; as a non-root user the exact command is printed instead.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev liblzo2-dev
  libgl-dev libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 mesa-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxext-dev xvfb xdotool x11-utils imagemagick zenity xdg-utils khronos-api
  python3 libssl-dev openssl
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Missing packages: ${missing[*]}"
cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Run as root:"
  echo "  sudo sh -c '$cmd'"
  exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
