#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs the whole test suite, each
# test once.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup-debian.sh"
# CMake looks for the presets in the current folder, so work from the tree's.
cd "$here"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
# Two tests a core: the end-to-end tests spend most of their time waiting for
# windows, keys and screenshots.
ctest --preset ci -j "$((2 * $(nproc)))" --output-on-failure
