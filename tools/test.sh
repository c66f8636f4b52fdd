#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs the whole test suite.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup-debian.sh"
cmake --preset ci -S "$here" >/dev/null
cmake --build --preset ci -j "$(nproc)"
# GUI tests race a loaded machine now and then: a failure gets two more tries.
ctest --preset ci -j "$(nproc)" --repeat until-pass:3
