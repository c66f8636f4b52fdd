#!/usr/bin/env bash
# End-to-end test of the Windows build under Wine, as a user gets it: packs
# the zip (cpack), unpacks it into an empty folder, checks what it holds,
# that varngl.exe imports only system DLLs and carries its icon, version
# information and manifest, then runs it as a user would (key presses into
# its boxes and window, screenshots) from another working folder, in a
# temporary Wine prefix, each scenario on a private Xvfb, and deletes the
# prefix afterwards.
#   tests/wine/run.sh [BUILD_DIR]
#   tests/wine/run.sh --native PROGRAM
# BUILD_DIR is a configured and built mingw build; without it the mingw
# preset is built first and its build/mingw is used. --native runs a Linux
# varngl (a build's, or an installed one) through the same scenarios
# instead, to compare our own layer with Wine.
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
[ $# -eq 1 ] || { echo "usage: $0 [BUILD_DIR] | $0 --native PROGRAM" >&2; exit 2; }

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
# The program starts in a folder of its own, which holds no Data/.
mkdir "$work/elsewhere"

if [ $launch = native ]; then
  program=$(realpath "$1" 2>/dev/null)
  [ -f "$program" ] || { echo "run.sh: no program $1" >&2; exit 2; }
else
  build=$(cd "$1" 2>/dev/null && pwd) || { echo "run.sh: no folder $1" >&2; exit 2; }
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  zip=$build/varngl-$version-win64.zip
  (cd "$build" && cpack -G ZIP >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
  mkdir "$work/unpacked"
  (cd "$work/unpacked" && cmake -E tar xf "$zip") || { echo "run.sh: cannot unpack $zip" >&2; exit 1; }
  program=$work/unpacked/varngl-$version-win64/varngl.exe
fi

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

record() {  # record DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok   $what" >>"$results"; else echo "FAIL $what" >>"$results"; fi
}

# The zip: one folder holding the program with Data/ beside it, README.txt
# and LICENSE.txt; nothing for a Linux desktop.
check_zip() {
  local found expected name
  found=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | sort | xargs)
  expected=$(for name in LICENSE.txt README.txt varngl.exe Data/clouds.bmp Data/concrete.bmp Data/dirt.bmp \
    Data/grass.bmp Data/road.bmp Data/water.bmp; do echo "varngl-$version-win64/$name"; done | sort | xargs)
  record "zip: $(basename "$zip") holds varngl-$version-win64/ with varngl.exe, Data/, README.txt, LICENSE.txt ($found)" \
    [ "$found" = "$expected" ]
}

# The version resource, read back: the fixed file and product versions
# (after the signature FEEF04BD) and the strings.
check_version() {
  local hex fixed strings field value
  hex=$(wrestool -x --raw --type=16 "$program" 2>/dev/null | od -An -v -tx1 | tr -s ' \n' '  ')
  read -r -a fixed <<<"${hex#* bd 04 ef fe }"
  # Two 32-bit words each, little-endian 16-bit halves: major.minor, patch.build.
  version_of() {
    printf '%d.%d.%d' "0x${fixed[$1 + 3]}${fixed[$1 + 2]}" "0x${fixed[$1 + 1]}${fixed[$1]}" \
      "0x${fixed[$1 + 7]}${fixed[$1 + 6]}"
  }
  record "version resource: file version $(version_of 4) is $version" [ "$(version_of 4)" = "$version" ]
  record "version resource: product version $(version_of 12) is $version" [ "$(version_of 12)" = "$version" ]
  strings=$(wrestool -x --raw --type=16 "$program" 2>/dev/null | strings -el)
  for field in "ProductName=varngl" "FileDescription=Varn's OpenGL Framework" "ProductVersion=$version" \
    "FileVersion=$version" "OriginalFilename=varngl.exe"; do
    value=$(awk -v key="${field%%=*}" 'found { print; exit } $0 == key { found = 1 }' <<<"$strings")
    record "version resource: ${field%%=*} \"$value\"" [ "$value" = "${field#*=}" ]
  done
}

# The icon: the build's drawing, every size of the .ico; the 256 x 256 one
# pixel for pixel as the icon theme's.
check_icon() {
  local sizes
  wrestool -x --type=14 "$program" >"$work/exe.ico" 2>/dev/null
  sizes=$(icotool -l "$work/exe.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) .*--bit-depth=32.*/\1/p' | xargs)
  record "icon: sizes $sizes at 32 bits" [ "$sizes" = "16 24 32 48 64 256" ]
  mkdir "$work/icon" && icotool -x -o "$work/icon" "$work/exe.ico" 2>/dev/null
  record "icon: the 256 x 256 picture is the build's drawing" \
    same_pixels "$work/icon/exe_6_256x256x32.png" "$build/icons/hicolor/256x256/apps/varngl.png"
}
same_pixels() { compare -metric AE "$1" "$2" null: 2>/dev/null; }

# The manifest: themed common controls, a stated DPI awareness, and no
# Windows 8 or later among the supported systems.
check_manifest() {
  local manifest newer
  manifest=$(wrestool -x --raw --type=24 "$program" 2>/dev/null)
  record "manifest: common controls 6" grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    <<<"$(tr -s ' \n' '  ' <<<"$manifest")"
  record "manifest: system DPI aware" grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$manifest"
  # Windows 8, 8.1 and 10/11.
  newer=$(grep -o -i -e 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 -e 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
    -e 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a <<<"$manifest")
  record "manifest: no Windows 8 or later declared ($(grep -c supportedOS <<<"$manifest") systems declared)" \
    [ -z "$newer" ]
}

# Screens: a Wine virtual desktop of 1024 x 768 offers 640 x 480 x 16 and
# spares the ~2 s stall that Wine has at every window destruction without a
# window manager; without a desktop the X screen's only mode is its own size,
# and openbox takes the place of the desktop. Our own layer changes the real
# X screen, so there the fullscreen scenario gets a desktop screen that
# lists 640 x 480 among its modes (24 bits, as the Wine desktop's).
scenarios_wine=(
  "windowed --screen 1024x768x24"
  "fullscreen --screen 1024x768x24"
  "fullscreen-refused-yes --screen 1024x768x24 --wm"
  "fullscreen-refused-no --screen 1024x768x24 --wm"
)
scenarios_native=(
  "windowed --screen 1024x768x24 --wm"
  "fullscreen --screen desktop"
  "fullscreen-refused-yes --screen 1024x768x24 --wm"
  "fullscreen-refused-no --screen 1024x768x24 --wm"
)

start=$SECONDS
if [ $launch = wine ]; then
  check_zip
  check_imports
  check_version
  check_icon
  check_manifest
  # The prefix is made once (about 700 MB, 20-35 s) and shared by the scenarios.
  "$xvfb_run" --screen 640x480x24 -- sh -c 'wine wineboot --init && wineserver -w' >"$work/wineboot.log" 2>&1 ||
    { cat "$work/wineboot.log" >&2; echo "FAIL prefix: wineboot --init" >>"$results"; }
  echo "# Wine prefix ready after $((SECONDS - start)) s" >&2
  scenarios=("${scenarios_wine[@]}")
else
  scenarios=("${scenarios_native[@]}")
fi

export VARNGL_LAUNCH=$launch VARNGL_PROGRAM=$program VARNGL_WORKDIR=$work/elsewhere VARNGL_RESULTS=$results VARNGL_SHOTS=$work/shots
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
