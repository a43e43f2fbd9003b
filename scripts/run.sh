#!/usr/bin/env bash
# Installs what is missing, builds a release of Ko, its demo show and showdump, and starts Ko.
# Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${KO_BUILD_DIR:-build/release}
# The program, the demo show with its song (tools/demo.sho, tools/demo.mid) and showdump, which
# the README opens and lists it with; the benches, the installer and its payload are not needed.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=OFF
cmake --build "$build" --target Ko demo_show showdump

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ko needs a display: no DISPLAY or WAYLAND_DISPLAY is set."
  echo "Start it inside a desktop session, or under Xvfb: xvfb-run -a $build/app/Ko"
  exit 1
fi
exec "$build/app/Ko" "$@"
