#!/usr/bin/env bash
# End-to-end test of the Windows build under Wine: checks that varngl.exe
# imports only system DLLs, then runs it as a user would (key presses into
# its boxes and window, screenshots) in a temporary Wine prefix, each
# scenario on a private Xvfb, and deletes the prefix afterwards.
#   tests/wine/run.sh [BUILD_DIR]
#   tests/wine/run.sh --native BUILD_DIR
# BUILD_DIR holds varngl.exe and Data/; without it the mingw preset is built
# first and its build/mingw is used. --native runs a Linux build's varngl
# through the same scenarios instead, to compare our own layer with Wine.
# Set VARNGL_E2E_KEEP=DIR to keep the screenshots and logs in DIR.
# Prints one line per check and "N passed, N failed"; exits 1 on a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
xvfb_run=$here/../xvfb_run.sh

launch=wine
if [ "${1:-}" = --native ]; then
  launch=native
  shift
fi
if [ $# -eq 0 ] && [ $launch = wine ]; then
  root=$(cd "$here/../.." && pwd)
  (cd "$root" && cmake --preset mingw >/dev/null && cmake --build --preset mingw -j "$(nproc)") ||
    { echo "run.sh: the mingw build failed" >&2; exit 1; }
  set -- "$root/build/mingw"
fi
[ $# -eq 1 ] || { echo "usage: $0 [BUILD_DIR] | $0 --native BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd) || { echo "run.sh: no folder $1" >&2; exit 2; }
program=$build/varngl.exe
[ $launch = native ] && program=$build/varngl
[ -x "$program" ] || [ -f "$program" ] || { echo "run.sh: $program is missing" >&2; exit 2; }
for name in clouds concrete dirt grass road water; do
  [ -f "$build/Data/$name.bmp" ] || { echo "run.sh: $build/Data/$name.bmp is missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varngl-wine.XXXXXX")
results=$work/results
: >"$results"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  [ "$launch" = wine ] && [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  if [ -n "${VARNGL_E2E_KEEP:-}" ]; then
    mkdir -p "$VARNGL_E2E_KEEP" && cp -r "$work/shots/." "$VARNGL_E2E_KEEP/" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# System DLLs only: anything else (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll) would have to be shipped beside the program.
check_imports() {
  local dlls unexpected
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u | xargs)
  unexpected=$(for d in $dlls; do
    case $d in
      kernel32.dll | user32.dll | gdi32.dll | opengl32.dll | glu32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
      *) echo "$d" ;;
    esac
  done)
  if [ -n "$dlls" ] && [ -z "$unexpected" ]; then
    echo "ok   imports: only system DLLs ($dlls)" >>"$results"
  else
    echo "FAIL imports: only system DLLs (imports: $dlls)" >>"$results"
  fi
}

# Screens: a Wine virtual desktop of 1024 x 768 offers 640 x 480 x 16 and
# spares the ~2 s stall that Wine has at every window destruction without a
# window manager; without a desktop the X screen's only mode is its own size,
# and openbox takes the place of the desktop. Our own layer changes the real
# X screen, so there the fullscreen scenario gets a 640 x 480 x 16 screen.
scenarios_wine=(
  "windowed --screen 1024x768x24"
  "fullscreen --screen 1024x768x24"
  "fullscreen-refused-yes --screen 1024x768x24 --wm"
  "fullscreen-refused-no --screen 1024x768x24 --wm"
)
scenarios_native=(
  "windowed --screen 1024x768x24 --wm"
  "fullscreen --screen 640x480x16 --wm"
  "fullscreen-refused-yes --screen 1024x768x24 --wm"
  "fullscreen-refused-no --screen 1024x768x24 --wm"
)

start=$SECONDS
if [ $launch = wine ]; then
  check_imports
  # The prefix is made once (about 700 MB, 20-35 s) and shared by the scenarios.
  "$xvfb_run" --screen 640x480x24 -- sh -c 'wine wineboot --init && wineserver -w' >"$work/wineboot.log" 2>&1 ||
    { cat "$work/wineboot.log" >&2; echo "FAIL prefix: wineboot --init" >>"$results"; }
  echo "# Wine prefix ready after $((SECONDS - start)) s" >&2
  scenarios=("${scenarios_wine[@]}")
else
  scenarios=("${scenarios_native[@]}")
fi

export VARNGL_LAUNCH=$launch VARNGL_BUILD=$build VARNGL_RESULTS=$results VARNGL_SHOTS=$work/shots
if ! grep -q '^FAIL prefix' "$results"; then
  for entry in "${scenarios[@]}"; do
    read -r -a words <<<"$entry"
    t0=$SECONDS
    # shellcheck disable=SC2016
    "$xvfb_run" "${words[@]:1}" -- bash -c '
      bash "$1/scenario.sh" "$2"
      # Wine processes of this prefix must not outlive their X server.
      [ "$VARNGL_LAUNCH" = wine ] && { wineserver -k 2>/dev/null; wineserver -w; }
      exit 0' _ "$here" "${words[0]}"
    echo "# ${words[0]}: $((SECONDS - t0)) s" >&2
  done
fi

cat "$results"
passed=$(grep -c '^ok' "$results")
failed=$(grep -c '^FAIL' "$results")
echo "$passed passed, $failed failed ($launch, $((SECONDS - start)) s)"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ] && exit 0
exit 1
