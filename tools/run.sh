#!/usr/bin/env bash
# Sets up, builds and runs varngl from the folder that holds Data/.
# On a machine without a display it runs the program on a private Xvfb
# instead (tools/headless_demo.sh): answers its boxes as a user would, spins
# the cube, saves a screenshot, prints its path and the window title, and
# quits with Escape.
# It builds the program, its pictures and bmpcheck alone, in the tree that
# tools/test.sh then completes (build/ci).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup-debian.sh"
# CMake looks for the presets in the current folder, so build from the tree's.
cd "$here"
cmake --preset ci >/dev/null
echo "Building varngl, its pictures and bmpcheck in build/ci"
cmake --build --preset ci -j "$(nproc)" --target varngl bmpcheck
cd "$here/build/ci"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 && [ "${1:-}" != "--headless" ]; then
  exec ./varngl
fi
exec "$here/tests/xvfb_run.sh" --screen 1024x768x24 --wm -- bash "$here/tools/headless_demo.sh" "$here/build/ci"
