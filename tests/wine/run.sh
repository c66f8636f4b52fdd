#!/usr/bin/env bash
# End-to-end test of the Windows builds under Wine, as a user gets them: packs
# each build's zip (cpack), unpacks it into an empty folder whose name has a
# space and letters outside the Western code pages, checks what it holds,
# that varngl.exe imports only system DLLs and carries its icon, version
# information and manifest, then runs it as a user would (key presses into
# its boxes and window, screenshots) from another working folder, in one
# temporary Wine prefix, each scenario on a private Xvfb, and deletes the
# prefix afterwards.
#   tests/wine/run.sh [--examples LINUX_BUILD] [BUILD_DIR[:SCENARIO,...]]...
#   tests/wine/run.sh --native PROGRAM
# Each BUILD_DIR is a configured and built Windows build (64- or 32-bit), run
# through every scenario or only the ones named after it; without one the
# mingw preset is built first and its build/mingw is used. --native runs a
# Linux varngl (a build's, or an installed one) through the same scenarios
# instead, to compare our own layer with Wine. With --examples, the first
# build's examples then run in the same prefix beside LINUX_BUILD's, and their
# screenshots are compared (tests/examples/run.sh).
# Set VARNGL_E2E_KEEP=DIR to keep the screenshots and logs in DIR. A failed
# scenario keeps its own in BUILD_DIR/test-output/wine.SCENARIO (with
# --native in $VARNGL_TEST_OUTPUT, ./test-output if unset, as
# native.SCENARIO), named in a line "kept ...".
# Prints one line per check and "N passed, N failed"; exits 1 on a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
xvfb_run=$here/../xvfb_run.sh
# pixels_differing
# shellcheck source=../support/x_session.sh
. "$here/../support/x_session.sh"
# record, report_results
. "$here/../support/results.sh"

launch=wine
examples_build=""
if [ "${1:-}" = --examples ]; then
  [ $# -ge 2 ] || { echo "usage: $0 --examples LINUX_BUILD [BUILD_DIR[:SCENARIO,...]]..." >&2; exit 2; }
  examples_build=$2
  shift 2
fi
if [ "${1:-}" = --native ]; then
  launch=native
  shift
  [ $# -eq 1 ] || { echo "usage: $0 [BUILD_DIR[:SCENARIO,...]]... | $0 --native PROGRAM" >&2; exit 2; }
fi
if [ $# -eq 0 ]; then
  root=$(cd "$here/../.." && pwd)
  (cd "$root" && cmake --preset mingw >/dev/null && cmake --build --preset mingw -j "$(nproc)") ||
    { echo "run.sh: the mingw build failed" >&2; exit 1; }
  set -- "$root/build/mingw"
fi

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
# Where each zip is unpacked: a space, Japanese letters (outside code page
# 1252 and every other Western one).
unpack_folder="デモ 集"

# The build in hand: its folder, name (the folder's), version, zip, the
# folder the zip is unpacked into, the program and its file format.
build="" label="" version="" zip="" unpacked="" program="" format=""

# Packs and unpacks build $1; false when that fails.
unpack_build() {
  build=$(cd "$1" 2>/dev/null && pwd) || { echo "run.sh: no folder $1" >&2; return 1; }
  label=$(basename "$build")
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  # Release: the configuration a multi-config build packs (others ignore it).
  (cd "$build" && cpack -G ZIP -C Release >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; return 1; }
  # The name CPack gives (varngl-VERSION-win64 or -win32), from its own set-up.
  zip=$build/$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake").zip
  unpacked=$work/$label/$unpack_folder
  mkdir -p "$unpacked"
  (cd "$unpacked" && cmake -E tar xf "$zip") || { echo "run.sh: cannot unpack $zip" >&2; return 1; }
  program=$unpacked/$(basename "$zip" .zip)/varngl.exe
  format=$(peer x86_64-w64-mingw32-objdump -f "$program" | sed -n 's/.*file format //p')
}

# System DLLs only: anything else (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll) would have to be shipped beside the program.
check_imports() {
  local headers dlls unexpected threads
  # No headers read must not pass for no threads.
  headers=$(peer x86_64-w64-mingw32-objdump -p "$program") || { record "imports: objdump reads the program" false; return; }
  dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort -u | xargs)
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
  # The program starts no threads: built in gcc's win32 thread model, it
  # links no thread starter; the posix model's winpthreads brings
  # _beginthreadex, SuspendThread and their like (and 26 kB).
  threads=$(grep -o -w -e _beginthreadex -e CreateThread -e SuspendThread -e ResumeThread <<<"$headers" | sort -u | xargs)
  record "imports: no thread functions (the win32 thread model)${threads:+ (imports $threads)}" [ -z "$threads" ]
}

# The zip: named as CPack names it for the program's architecture, one
# folder holding the program with Data/ beside it (the painted pictures and
# those of the build's pictures folder), README.txt and LICENSE.txt; nothing
# for a Linux desktop. The build's own Data/ holds the same pictures.
check_zip() {
  local top found expected own data
  case $format in
    pei-x86-64) top=varngl-$version-win64 ;;
    pei-i386) top=varngl-$version-win32 ;;
    *) top="(no Windows program)" ;;
  esac
  record "zip: $top.zip for a $format program (CPack made $(basename "$zip"))" [ "$(basename "$zip")" = "$top.zip" ]
  own=$(sed -n 's/^VARNGL_PICTURES_DIR:PATH=//p' "$build/CMakeCache.txt")
  found=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | sort | xargs)
  expected=$({ printf '%s\n' LICENSE.txt README.txt varngl.exe; data_files Data "$own"; } | sed "s|^|$top/|" |
    sort | xargs)
  record "zip: holds $top/ with varngl.exe, Data/, README.txt, LICENSE.txt ($found)" [ "$found" = "$expected" ]
  record_own_pictures "$own" "$unpacked/$top/Data" "zip: Data/"
  data=$(dirname "$(find "$build" -maxdepth 2 -name varngl.exe | head -n1)")/Data
  record_own_pictures "$own" "$data" "the build's Data/"
}

# The version resource, read back: the fixed file and product versions
# (after the signature FEEF04BD) and the strings.
check_version() {
  local hex fixed strings field value
  hex=$(peer wrestool -x --raw --type=16 "$program" | od -An -v -tx1 | tr -s ' \n' '  ')
  read -r -a fixed <<<"${hex#* bd 04 ef fe }"
  # Two 32-bit words each, little-endian 16-bit halves: major.minor, patch.build.
  version_of() {
    printf '%d.%d.%d' "0x${fixed[$1 + 3]}${fixed[$1 + 2]}" "0x${fixed[$1 + 1]}${fixed[$1]}" \
      "0x${fixed[$1 + 7]}${fixed[$1 + 6]}"
  }
  record "version resource: file version $(version_of 4) is $version" [ "$(version_of 4)" = "$version" ]
  record "version resource: product version $(version_of 12) is $version" [ "$(version_of 12)" = "$version" ]
  strings=$(peer wrestool -x --raw --type=16 "$program" | strings -el)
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
  local icons=$work/$label/icon
  mkdir "$icons"
  peer wrestool -x --type=14 "$program" >"$icons/exe.ico"
  sizes=$(peer icotool -l "$icons/exe.ico" | sed -n 's/.*--width=\([0-9]*\) .*--bit-depth=32.*/\1/p' | xargs)
  record "icon: sizes $sizes at 32 bits" [ "$sizes" = "16 24 32 48 64 256" ]
  peer icotool -x -o "$icons" "$icons/exe.ico"
  record "icon: the 256 x 256 picture is the build's drawing" \
    same_pixels "$icons/exe_6_256x256x32.png" "$build/icons/hicolor/256x256/apps/varngl.png"
}
same_pixels() { [ "$(pixels_differing "$1" "$2")" = 0 ]; }
# data_files, record_own_pictures
. "$here/../support/pictures.sh"

# The manifest: themed common controls, a stated DPI awareness, UTF-8 as
# the A functions' code page, and no Windows 8 or later among the supported
# systems.
check_manifest() {
  local manifest newer
  # No manifest read must not pass for no newer systems declared.
  manifest=$(peer wrestool -x --raw --type=24 "$program") || { record "manifest: wrestool reads it" false; return; }
  record "manifest: common controls 6" grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    <<<"$(tr -s ' \n' '  ' <<<"$manifest")"
  record "manifest: system DPI aware" grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$manifest"
  record "manifest: the A functions' code page is UTF-8" \
    grep -q '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
    <<<"$manifest"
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
  "reopen-refused --screen 1024x768x24 --wm"
)
scenarios_native=(
  "windowed --screen 1024x768x24 --wm"
  "fullscreen --screen desktop"
  "fullscreen-refused-yes --screen 1024x768x24 --wm"
  "fullscreen-refused-no --screen 1024x768x24 --wm"
  "reopen-refused --screen 1024x768x24 --wm"
)

# Runs the scenarios named in $@ ("" for all) against $program, each on
# its own X server, into $results.
run_scenarios() {
  local entry words t0
  export VARNGL_LAUNCH=$launch VARNGL_PROGRAM=$program VARNGL_WORKDIR=$work/elsewhere VARNGL_RESULTS=$results \
    VARNGL_SHOTS=$work/shots${label:+/$label}
  for entry in "${scenarios[@]}"; do
    read -r -a words <<<"$entry"
    [ -z "$1" ] || [[ ",$1," == *",${words[0]},"* ]] || continue
    t0=$SECONDS
    if [ $launch = native ]; then
      kept=${VARNGL_TEST_OUTPUT:-$PWD/test-output}/native.${words[0]}
    else
      kept=$build/test-output/wine.${words[0]}
    fi
    rm -rf "$kept"
    # shellcheck disable=SC2016
    "$xvfb_run" "${words[@]:1}" -- bash -c '
      bash "$1/scenario.sh" "$2"
      # Wine processes of this prefix must not outlive their X server.
      [ "$VARNGL_LAUNCH" = wine ] && { wineserver -k 2>/dev/null; wineserver -w; }
      exit 0' _ "$here" "${words[0]}"
    if grep -q "^FAIL ${words[0]}: " "$results"; then
      mkdir -p "$kept" && cp -r "$VARNGL_SHOTS/${words[0]}/." "$kept/" &&
        echo "kept ${words[0]}: its screenshots and the program's output in $kept" >>"$results"
    fi
    echo "# ${label:+$label }${words[0]}: $((SECONDS - t0)) s" >&2
  done
}

start=$SECONDS
if [ $launch = native ]; then
  program=$(realpath "$1" 2>/dev/null)
  [ -f "$program" ] || { echo "run.sh: no program $1" >&2; exit 2; }
  scenarios=("${scenarios_native[@]}")
  run_scenarios ""
else
  # The prefix is made once (about 700 MB, 20-35 s) and shared by the builds
  # and scenarios; a 64-bit prefix runs 32-bit programs too where Wine has
  # its 32-bit half (wine32).
  "$xvfb_run" --screen 640x480x24 -- sh -c 'wine wineboot --init && wineserver -w' >"$work/wineboot.log" 2>&1 ||
    { cat "$work/wineboot.log" >&2; echo "FAIL prefix: wineboot --init" >>"$results"; }
  echo "# Wine prefix ready after $((SECONDS - start)) s" >&2
  scenarios=("${scenarios_wine[@]}")
  all_results=$results builds=0
  for argument in "$@"; do
    results=$work/results-$((++builds))
    : >"$results"
    if unpack_build "${argument%%:*}"; then
      check_zip
      check_imports
      check_version
      check_icon
      check_manifest
      if grep -q '^FAIL prefix' "$all_results"; then
        :
      elif [ "$format" = pei-i386 ] && [ -d /usr/lib/wine ] && [ ! -x /usr/lib/wine/wine ]; then
        record "Wine's 32-bit half, for the 32-bit program (Debian: wine32:i386)" false
      else
        run_scenarios "$([[ $argument == *:* ]] && echo "${argument#*:}")"
      fi
    else
      echo "FAIL ${argument%%:*}: packed and unpacked" >>"$results"
    fi
    sed "s/^\(ok  \|FAIL\|kept\) /&$label: /" "$results" >>"$all_results"
  done
  results=$all_results
  if [ -n "$examples_build" ] && ! grep -q '^FAIL prefix' "$results"; then
    first=${1%%:*}
    VARNGL_E2E_KEEP=${VARNGL_E2E_KEEP:+$VARNGL_E2E_KEEP/examples} \
      bash "$here/../examples/run.sh" "$examples_build" "$first" >"$work/examples.txt" 2>&1
    sed -n 's/^\(ok  \|FAIL\) /&examples: /p' "$work/examples.txt" >>"$results"
    grep '^# ' "$work/examples.txt" >&2
  fi
fi

report_results "$launch, $((SECONDS - start)) s"
