#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when they are missing.
# Used by both README commands and by CI. Safe to run again: it only installs what is absent.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6
  libgl1-mesa-dev libglu1-mesa-dev libglew-dev libgl1-mesa-dri mesa-utils
  liblua5.1-0-dev libopenal-dev libopenal1 libalut-dev libfreetype-dev
  libxrandr-dev libx11-dev
  libassimp-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev assimp-testmodels
  xvfb xauth x11-xserver-utils xserver-xorg-video-dummy xdotool
  fonts-wqy-zenhei fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-14-dev
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
