#!/usr/bin/env bash
# Runs every Windows API probe twice, from the same source: the Linux build
# against our layer on a private Xvfb (with a window manager, as a desktop
# has), and the Windows build under Wine in a Wine virtual desktop on another
# Xvfb, both at once; then compares each probe's two logs, leaving out the
# lines a probe marks as notes ("~ "). Prints one line a probe, the
# differences of those that differ, and exits 1 if any does.
#   run.sh --linux PROGRAM --windows PROGRAM.exe --out DIR [--prefix DIR] [PROBE...]
# --out: where the logs go (DIR/linux/NAME.log, DIR/wine/NAME.log). --prefix:
# the Wine prefix, made there when it is missing and kept for the next run
# (about 30 s to make); without it a temporary one is made and deleted.
# PROBE...: only those. Exits 77 (skipped) when Wine or the Windows program
# is missing, unless VARNGL_REQUIRE_WINE is set.
set -u
here=$(cd "$(dirname "$0")" && pwd)
xvfb_run=$here/../xvfb_run.sh
linux="" windows="" out="" prefix=""
while [ $# -gt 0 ]; do
  case "$1" in
    --linux) linux=$2; shift 2 ;;
    --windows) windows=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ -x "$linux" ] && [ -n "$out" ] || { echo "usage: $0 --linux PROGRAM --windows PROGRAM.exe --out DIR [--prefix DIR] [PROBE...]" >&2; exit 2; }

missing=""
command -v wine >/dev/null || missing="Wine"
[ -n "$windows" ] && [ -f "$windows" ] || missing="${missing:+$missing and }Windows probe (MinGW-w64)"
if [ -n "$missing" ]; then
  echo "run.sh: no $missing here: nothing to compare with"
  [ -n "${VARNGL_REQUIRE_WINE:-}" ] && exit 1
  exit 77
fi

rm -rf "$out/linux" "$out/wine"
mkdir -p "$out/linux" "$out/wine"
# Each probe with its arguments, one a line, tab-separated.
VARNGL_PROBE=--list "$linux" >"$out/probes.txt" 2>"$out/list.log" || { cat "$out/list.log" >&2; exit 1; }
if [ $# -gt 0 ]; then
  wanted=" $* "
  while IFS= read -r line; do
    [[ $wanted == *" ${line%%$'\t'*} "* ]] && echo "$line"
  done <"$out/probes.txt" >"$out/chosen.txt"
  mv "$out/chosen.txt" "$out/probes.txt"
fi

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
temporary=""
if [ -z "$prefix" ]; then
  temporary=$(mktemp -d "${TMPDIR:-/tmp}/varngl-probe.XXXXXX")
  prefix=$temporary/prefix
fi
export WINEPREFIX=$prefix
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  # A run cut short leaves no Wine processes behind.
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  [ -n "$temporary" ] && rm -rf "$temporary"
}
trap cleanup EXIT

# Runs each probe of probes.txt with PROGRAM (via LAUNCHER, if not empty),
# its log into DIR; a probe that hangs is ended after 30 s.
run_probes() {  # run_probes DIR LAUNCHER PROGRAM
  local dir=$1 launcher=$2 program=$3 line name
  local -a words
  while IFS= read -r line; do
    IFS=$'\t' read -r -a words <<<"$line"
    name=${words[0]}
    VARNGL_PROBE=$name timeout 30 $launcher "$program" "${words[@]:1}" </dev/null 2>"$dir/$name.err" |
      tr -d '\r' >"$dir/$name.log"
    echo "exit ${PIPESTATUS[0]}" >>"$dir/$name.log"
  done <"$out/probes.txt"
}
export -f run_probes
export out

# Linux: our layer, under a window manager.
"$xvfb_run" --screen 1024x768x24 --wm -- bash -c 'run_probes "$1" "" "$2"' _ "$out/linux" "$linux" \
  >"$out/linux.log" 2>&1 &
native=$!

# Wine: a virtual desktop of the same size, one server for every probe. A
# Windows machine has Arial, Courier New and Times New Roman, which Wine lacks:
# it is given the fonts drawn to their metrics, which our layer draws them
# with too.
# shellcheck disable=SC2016
"$xvfb_run" --screen 1024x768x24 -- bash -c '
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine wineboot --init >"$1/../wineboot.log" 2>&1 && wineserver -w || exit 1
  fi
  printf "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n\"Desktop\"=\"Default\"\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n\"Default\"=\"1024x768\"\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n\"Arial\"=\"Liberation Sans\"\n\"Courier New\"=\"Liberation Mono\"\n\"Times New Roman\"=\"Liberation Serif\"\n" >"$1/../desktop.reg"
  wine reg import "$1/../desktop.reg" >/dev/null 2>&1
  wineserver -k 2>/dev/null; wineserver -w
  wineserver -p
  run_probes "$1" wine "$2"
  wineserver -k 2>/dev/null; wineserver -w' _ "$out/wine" "$windows" >"$out/wine.log" 2>&1
wine_status=$?
wait "$native"
native_status=$?
[ $native_status -eq 0 ] || { echo "run.sh: the Linux run failed:"; cat "$out/linux.log"; exit 1; }
[ $wine_status -eq 0 ] || { echo "run.sh: the Wine run failed:"; cat "$out/wine.log" "$out/wineboot.log" 2>/dev/null; exit 1; }

failed=0
while IFS= read -r line; do
  name=${line%%$'\t'*}
  rm -f "$out/$name.regions"
  # A probe's pictures, region by region, are compared with the tolerance
  # it gives (compare_regions.sh); its other notes are not.
  if diff -u --label "wine/$name.log" --label "linux/$name.log" <(grep -v '^~ ' "$out/wine/$name.log") \
    <(grep -v '^~ ' "$out/linux/$name.log") >"$out/$name.diff" &&
    "$here/compare_regions.sh" "$out/wine/$name.log" "$out/linux/$name.log" >"$out/$name.regions"; then
    echo "ok   $name"
    sed 's/^/     /' "$out/$name.regions"
  else
    echo "FAIL $name (logs in $out):"
    cat "$out/$name.diff" "$out/$name.regions" 2>/dev/null
    for side in wine linux; do
      echo "--- $side/$name.log, notes included:"
      cat "$out/$side/$name.log"
      [ -s "$out/$side/$name.err" ] && { echo "--- its standard error:"; cat "$out/$side/$name.err"; }
    done
    failed=$((failed + 1))
  fi
done <"$out/probes.txt"
echo "$(wc -l <"$out/probes.txt") probes, $failed differ"
[ $failed -eq 0 ]
