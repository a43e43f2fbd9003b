#!/usr/bin/env bash
# Installs the Debian packages Ko needs to build, run and test. Only missing ones are fetched.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6
  libfluidsynth-dev libasound2-dev fluid-soundfont-gm
  zlib1g-dev libx11-dev
  xvfb xauth
  desktop-file-utils qt6-base-private-dev
  shared-mime-info xdg-utils libglib2.0-bin
  # for driving Ko under Xvfb and taking screenshots of it
  xdotool imagemagick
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

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
