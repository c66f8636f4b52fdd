#!/usr/bin/env bash
# tools/headless_demo.sh as tools/run.sh --headless runs it, each case on a
# private Xvfb with a window manager, on a copy of the built program in a
# folder of its own: the shipped pictures; one of them written by
# ImageMagick's default (a 124-byte header), which the reader refuses; no
# pictures at all; a screen whose depth has no GL (a failed start). The demo
# must answer every box and name it with its text, and tell a failed start
# by the program's exit status instead of blaming the cube.
#   headless_demo_test.sh BUILD_DIR
# Prints one line per check and "N passed, N failed"; exits 1 on a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/varngl-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0 passed=0

check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
    passed=$((passed + 1))
  else
    echo "FAIL $what"
    failed=$((failed + 1))
  fi
}
says() { grep -qF -- "$1" "$out"; }
says_not() { ! grep -qF -- "$1" "$out"; }

# run_demo CASE SCREEN: the demo's output in $out, its status in $status.
out="" status=""
run_demo() {
  local folder=$work/$1
  out=$work/$1.txt
  "$source_dir/tests/xvfb_run.sh" --screen "$2" --wm -- bash "$source_dir/tools/headless_demo.sh" "$folder" \
    >"$out" 2>&1
  status=$?
  echo "--- $1: the demo said (status $status):"
  sed 's/^/  /' "$out"
}

# A folder with a copy of the program (a link would find the build's Data/
# beside it), bmpcheck where the build puts it, and the pictures asked for.
make_folder() {  # make_folder CASE with|without
  local folder=$work/$1
  mkdir -p "$folder/tools/bmpcheck"
  cp "$build/varngl" "$folder/"
  ln -s "$build/tools/bmpcheck/bmpcheck" "$folder/tools/bmpcheck/bmpcheck"
  [ "$2" = with ] && cp -r "$build/Data" "$folder/Data"
  return 0
}

start_box='box "Start FullScreen?": "Would You Like To Run In Fullscreen Mode?": answered No'

make_folder good with
run_demo good 1024x768x24
check "shipped pictures: the start question is answered No" says "$start_box"
check "shipped pictures: no other box" [ "$(grep -c '^box ' "$out")" = 1 ]
check "shipped pictures: the cube turns" says "the cube turns after"
check "shipped pictures: the program quits with status 0" says "exit status: 0 (quit with Escape)"
check "shipped pictures: the demo succeeds (status $status)" [ "$status" = 0 ]

make_folder damaged with
convert "BMP:$work/damaged/Data/clouds.bmp" "BMP:$work/damaged/Data/clouds.bmp"
run_demo damaged 1024x768x24
check "a 124-byte header: the reader's box and its text, answered OK" \
  says 'box "Error": "Unknown DIB file format.": answered OK'
check "a 124-byte header: bmpcheck names the file and the remedy" \
  says 'Data/clouds.bmp: Unknown DIB file format. (a 124-byte header: write it with a 40-byte info header'
check "a 124-byte header: the cube still turns" says "the cube turns after"
check "a 124-byte header: the cube is not blamed" says_not "does not turn"
check "a 124-byte header: the demo succeeds (status $status)" [ "$status" = 0 ]

make_folder none without
run_demo none 1024x768x24
check "no pictures: the texture warning, answered OK" says 'box "Warning": "Texture Loading Failed.": answered OK'
check "no pictures: the grey cube turns" says "the cube turns after"
check "no pictures: the demo succeeds (status $status)" [ "$status" = 0 ]

# An 8-bit screen offers the GL no visual: the window cannot be made.
make_folder failed with
run_demo failed 1024x768x8
check "a failed start: the start question, answered No" says "$start_box"
check "a failed start: the box that says why, answered OK" says 'box "ERROR": "Can'"'"'t Set The PixelFormat.": answered OK'
check "a failed start: told by the exit status" says "varngl could not start (exit status 1)"
check "a failed start: the cube is not blamed" says_not "cube"
check "a failed start: the demo fails (status $status)" [ "$status" = 1 ]

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
