#!/usr/bin/env bash
# Configures every configure preset of CMakePresets.json and fails when one
# fails or CMake warns (an unused variable, a deprecated call): the presets
# are what users and CI run, and a warning there is a fault of ours.
#   check-presets.sh            every preset
#   check-presets.sh NAME...    these presets only
# Needs what the presets build with (setup-debian.sh --windows for the
# MinGW ones, clang for fuzz).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if [ $# -gt 0 ]; then
  presets=("$@")
else
  mapfile -t presets < <(cmake --list-presets 2>/dev/null | sed -n 's/^  "\([^"]*\)".*/\1/p')
fi
[ ${#presets[@]} -gt 0 ] || { echo "check-presets.sh: no presets found" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
for preset in "${presets[@]}"; do
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    cat "$log"
    echo "check-presets.sh: cmake --preset $preset failed" >&2
    failed=1
  elif grep -q '^CMake \(Deprecation \)\{0,1\}Warning' "$log"; then
    cat "$log"
    echo "check-presets.sh: cmake --preset $preset warned" >&2
    failed=1
  fi
done
[ $failed = 0 ] && echo "check-presets.sh: ${#presets[@]} presets configure without a warning"
exit $failed
