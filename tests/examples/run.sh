#!/usr/bin/env bash
# End-to-end test of the examples (examples/): each run as a user would, on a
# private Xvfb under a window manager, driven with keys, typing and the mouse
# (scenario.sh), its window photographed after each step. With a Windows
# build as well, the same source's Windows programs are run under Wine with
# the same input, and each pair of screenshots is compared region by region
# (shot_compare: the scene to the pixel, the text as text).
#   tests/examples/run.sh LINUX_BUILD [WINDOWS_BUILD]
# Both builds are of this tree with VARNGL_EXAMPLES=ON; LINUX_BUILD also has
# the tests (tests/examples/shot_compare). Wine runs in $WINEPREFIX when it
# is set and made (tests/wine/run.sh passes its own), else in a temporary
# prefix. Set VARNGL_E2E_KEEP=DIR to keep the screenshots and logs in DIR.
# Prints one line per check and "N passed, N failed"; exits 1 on a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
xvfb_run=$here/../xvfb_run.sh
examples=(wiregrid events)
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 LINUX_BUILD [WINDOWS_BUILD]" >&2; exit 2; }
linux=$(cd "$1" && pwd) || exit 2
windows=""
[ $# -eq 2 ] && { windows=$(cd "$2" && pwd) || exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varngl-examples.XXXXXX")
own_prefix=false
cleanup() {
  $own_prefix && wineserver -k 2>/dev/null
  if [ -n "${VARNGL_E2E_KEEP:-}" ]; then
    mkdir -p "$VARNGL_E2E_KEEP" && cp -r "$work/shots/." "$VARNGL_E2E_KEEP/" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
results=$work/results
: >"$results"
start=$SECONDS

# run_examples LAUNCH BUILD [XVFB OPTIONS...]: every example of BUILD, one
# after the other, on one X server, into $work/results.LAUNCH.
run_examples() {
  local launch=$1 build=$2
  shift 2
  mkdir -p "$work/shots/$launch"
  : >"$work/results.$launch"
  VARNGL_LAUNCH=$launch VARNGL_EXAMPLES=$build/examples VARNGL_RESULTS=$work/results.$launch \
    VARNGL_SHOTS=$work/shots/$launch \
    "$xvfb_run" "$@" -- bash -c '
      bash "$1/scenario.sh" "${@:2}"
      # Wine processes of this prefix must not outlive their X server.
      [ "$VARNGL_LAUNCH" = wine ] && { wineserver -k 2>/dev/null; wineserver -w; }
      exit 0' _ "$here" "${examples[@]}"
  echo "# examples, $launch: $((SECONDS - start)) s" >&2
}

# Beside the Wine run, when there is one: both mostly wait for windows,
# keys and screenshots, each on an X server of its own.
native=""
if [ -n "$windows" ]; then
  run_examples native "$linux" --screen 1024x768x24 --wm &
  native=$!
else
  run_examples native "$linux" --screen 1024x768x24 --wm
fi

if [ -n "$windows" ]; then
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ -z "${WINEPREFIX:-}" ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
    export WINEPREFIX=$work/prefix WINEARCH=win64
    own_prefix=true
    "$xvfb_run" --screen 640x480x24 -- sh -c 'wine wineboot --init && wineserver -w' >"$work/wineboot.log" 2>&1 ||
      { cat "$work/wineboot.log" >&2; echo "FAIL Wine prefix: wineboot --init" >>"$results"; }
  fi
  # A Wine desktop of the native screen's size (it spares Wine's stall at
  # each window's end without a window manager), and for the faces the
  # examples name the metric twins our layer takes for them: the fonts of a
  # Windows system, which a Wine prefix does not have.
  cat >"$work/settings.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Courier New"="Liberation Mono"
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
EOF
  "$xvfb_run" -- sh -c 'wine reg import "$1" && wineserver -w' _ "$work/settings.reg" >"$work/reg.log" 2>&1 ||
    { cat "$work/reg.log" >&2; echo "FAIL Wine prefix: the desktop and font settings" >>"$results"; }
  run_examples wine "$windows" --screen 1024x768x24
  wait "$native"

  # Region by region, with each example's lines of text (rows and colour)
  # compared as text.
  declare -A bands=(
    [wiregrid]="--text 11-33:fff299 --text 427-449:fff299 --text 451-473:fff299"
    [events]="--text 17-37:e6e6f2 --text 41-61:e6e6f2 --text 65-85:e6e6f2 --text 89-109:e6e6f2 --text 113-133:e6e6f2"
  )
  for shot in "$work"/shots/native/*.png; do
    name=$(basename "$shot" .png)
    example=${name%%-*}
    [[ $name == *-again ]] && continue
    if [ ! -f "$work/shots/wine/$name.png" ]; then
      echo "FAIL $name: a screenshot under Wine to compare with" >>"$results"
      continue
    fi
    # shellcheck disable=SC2086  # the options are words
    "$linux/tests/examples/shot_compare" "$shot" "$work/shots/wine/$name.png" ${bands[$example]} |
      sed "s/^\(ok  \|FAIL\) /&$name, Linux and Wine: /" >>"$results"
  done
fi

cat "$work"/results.native "$work"/results.wine "$results" 2>/dev/null >"$work/all"
results=$work/all
cat "$results"
passed=$(grep -c '^ok' "$results")
failed=$(grep -c '^FAIL' "$results")
echo "$passed passed, $failed failed (examples, $((SECONDS - start)) s)"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
