#!/usr/bin/env bash
# Installs what is missing, builds a release of Ko and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${KO_BUILD_DIR:-build/release}
# Only the program itself: the benches, the installer and its payload are not needed to run Ko.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=OFF
cmake --build "$build" --target Ko

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ko needs a display: no DISPLAY or WAYLAND_DISPLAY is set."
  echo "Start it inside a desktop session, or under Xvfb: xvfb-run -a $build/app/Ko"
  exit 1
fi
exec "$build/app/Ko" "$@"
