#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs the whole test suite, each
# test once.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup-debian.sh"
cmake --preset ci -S "$here" >/dev/null
cmake --build --preset ci -j "$(nproc)"
cd "$here"
ctest --preset ci -j "$(nproc)"
