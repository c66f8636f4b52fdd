#!/usr/bin/env bash
# Runs a command inside a headless Wayland compositor with XWayland, torn
# down afterwards, as tests/xvfb_run.sh does for a bare X server.
#   wayland_run.sh --compositor kwin|mutter|mutter-nested|sway|weston [--size WxH] [--show] -- command [args...]
# The command gets the compositor's XWayland as DISPLAY (with XAUTHORITY),
# its WAYLAND_DISPLAY and XDG_RUNTIME_DIR, VARNGL_COMPOSITOR (the name), and
# two shell commands:
# - VARNGL_SCREENSHOT prints the whole output as a PPM picture (XWayland's
#   root window holds none of it): sway's own through grim (no pointer in
#   it); elsewhere the X windows' pictures put together
#   (tests/support/xwayland_screenshot.sh), as weston draws its pointer into
#   its output, and kwin and mutter let no other program read theirs;
# - VARNGL_END_SESSION ends the session under it, as a user's logout does;
# and, where the output can be read as the user sees it, VARNGL_OUTPUT_SCREENSHOT
# prints that as a PPM picture: mutter-nested is mutter on its X11 backend
# ("mutter --nested"), whose output is a window in an Xvfb of our own; a
# screenshot of that Xvfb shows what mutter makes of the program's picture
# (headless mutter lets no other program read its output).
# --show (weston only) puts weston's output in a window on the current
# display, to watch a test: the program's windows, keys and pointer stay in
# weston's own XWayland.
# A compositor that is not installed makes the run a skip (status 77, CTest's
# SKIP_RETURN_CODE), or a failure where VARNGL_REQUIRE_COMPOSITORS=1 (CI).
set -u
compositor=""
size=1024x768
show=0
while [ $# -gt 0 ]; do
  case "$1" in
    --compositor) compositor=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --show) show=1; shift ;;
    --) shift; break ;;
    *) echo "wayland_run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "wayland_run.sh: no command" >&2; exit 2; }

# The programs each compositor's session needs.
declare -A needs=(
  [kwin]="kwin_wayland dbus-run-session Xwayland wayland-info"
  [mutter]="mutter dbus-run-session Xwayland wayland-info"
  [mutter-nested]="mutter dbus-run-session Xvfb Xwayland wayland-info import"
  [sway]="sway swaymsg Xwayland grim wayland-info xhost setpriv"
  [weston]="weston Xvfb Xwayland wayland-info"
)
[ -n "${needs[$compositor]:-}" ] || { echo "wayland_run.sh: unknown compositor '$compositor'" >&2; exit 2; }
if [ $show = 1 ] && { [ "$compositor" != weston ] || [ -z "${DISPLAY:-}" ]; }; then
  echo "wayland_run.sh: --show is for weston, on a display (DISPLAY)" >&2
  exit 2
fi
for program in ${needs[$compositor]}; do
  if ! command -v "$program" >/dev/null; then
    if [ "${VARNGL_REQUIRE_COMPOSITORS:-0}" = 1 ]; then
      echo "wayland_run.sh: $program is not installed (bash tools/setup-debian.sh --wayland)" >&2
      exit 1
    fi
    echo "wayland_run.sh: $program is not installed: skipped (bash tools/setup-debian.sh --wayland)" >&2
    exit 77
  fi
done

here=$(cd "$(dirname "$0")" && pwd)
width=${size%x*}
height=${size#*x}
dir=$(mktemp -d)
chmod 755 "$dir"
runtime=$dir/runtime
mkdir -m 700 "$runtime"
session=$runtime/session.env
log=$dir/compositor.log
group=""
outputShot=""
# shellcheck source=support/runner_end.sh
. "$here/support/runner_end.sh"
# The compositor is started as a process group of its own: that group goes,
# with its XWayland and the reporter, by force if it lingers; so does the
# command's, also when this script is ended early.
trap 'end_started; rm -rf "$dir"' EXIT
fail() {
  echo "wayland_run.sh: $*" >&2
  cat "$log" >&2 2>/dev/null
  exit 1
}
# An X server of our own for a compositor that runs in an X window: its
# display goes to outerDisplay.
start_outer_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/outer" 2>"$dir/outer.log" &
  runner_pids+=($!)
  for _ in $(seq 1 100); do [ -s "$dir/outer" ] && break; sleep 0.05; done
  [ -s "$dir/outer" ] || fail "Xvfb did not start"
  outerDisplay=":$(head -n1 "$dir/outer")"
}

# Started inside the session: writes the displays the compositor gives its
# clients once XWayland answers, and stays while this script runs (mutter
# ends with it; kwin and mutter start it outside the compositor's process
# group). kwin takes each of its arguments for a program of its own: the
# script takes none.
report=$dir/report.sh
cat >"$report" <<EOF
#!/bin/sh
for _ in \$(seq 1 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
# sway runs as an unprivileged user: root's clients need leave to connect.
[ "\$(id -u)" -eq 0 ] || xhost +si:localuser:root >/dev/null
printf 'DISPLAY=%s\nXAUTHORITY=%s\nWAYLAND_DISPLAY=%s\nSWAYSOCK=%s\n' "\$DISPLAY" "\$XAUTHORITY" "\$WAYLAND_DISPLAY" "\$SWAYSOCK" >"$session.part" &&
  mv "$session.part" "$session"
while [ -d /proc/$$ ]; do sleep 0.5; done
EOF
chmod 755 "$report"

export XDG_RUNTIME_DIR=$runtime
socket=wayland-varngl
screenshot=""
case "$compositor" in
  kwin)
    # kwin_wayland carries the file capability cap_sys_resource, which a
    # container's bounding set may lack; a copy carries none.
    cp "$(command -v kwin_wayland)" "$dir/kwin_wayland"
    setsid dbus-run-session "$dir/kwin_wayland" --virtual --xwayland --no-lockscreen --no-global-shortcuts \
      --no-kactivities --width "$width" --height "$height" --socket "$socket" "$report" >"$log" 2>&1 &
    group=$!
    ;;
  mutter)
    setsid dbus-run-session mutter --wayland --headless --virtual-monitor "$size" \
      --wayland-display "$socket" -- "$report" >"$log" 2>&1 &
    group=$!
    ;;
  mutter-nested)
    start_outer_xvfb
    DISPLAY=$outerDisplay MUTTER_DEBUG_DUMMY_MODE_SPECS=$size setsid dbus-run-session mutter --wayland --nested \
      --wayland-display "$socket" -- "$report" >"$log" 2>&1 &
    group=$!
    outputShot="DISPLAY=$outerDisplay import -window root ppm:-"
    ;;
  sway)
    chown -R nobody:nogroup "$runtime"
    cat >"$dir/sway.config" <<EOF
xwayland enable
output HEADLESS-1 resolution $size
exec $report
EOF
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 HOME=$runtime \
      setsid setpriv --reuid=nobody --regid=nogroup --clear-groups \
      sway --config "$dir/sway.config" >"$log" 2>&1 &
    group=$!
    screenshot="grim -t ppm -"
    ;;
  weston)
    # Its headless backend has no seat, and XWayland then dies on the first
    # XTEST event; its X11 backend, in an X server of our own, has one.
    if [ $show = 1 ]; then
      outerDisplay=$DISPLAY
    else
      start_outer_xvfb
    fi
    # Windows appear and go at once, and the screen never blanks.
    printf '[core]\nidle-time=0\n[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
      >"$dir/weston.ini"
    DISPLAY=$outerDisplay setsid weston --config="$dir/weston.ini" --backend=x11-backend.so --use-pixman --xwayland \
      --socket="$socket" --width="$width" --height="$height" --log="$log" >/dev/null 2>&1 &
    group=$!
    ;;
esac
runner_groups+=("$group")

# weston names its XWayland display in its log; the others tell the reporter.
for _ in $(seq 1 300); do
  if [ "$compositor" = weston ]; then
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" 2>/dev/null | tail -n1)
    [ -n "$display" ] && DISPLAY=$display xdpyinfo >/dev/null 2>&1 &&
      printf 'DISPLAY=%s\nXAUTHORITY=\nWAYLAND_DISPLAY=%s\n' "$display" "$socket" >"$session"
  fi
  [ -s "$session" ] && break
  kill -0 "$group" 2>/dev/null || fail "$compositor ended"
  sleep 0.05
done
[ -s "$session" ] || fail "$compositor's XWayland did not answer"
DISPLAY=$(sed -n 's/^DISPLAY=//p' "$session")
XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' "$session")
WAYLAND_DISPLAY=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$session")
SWAYSOCK=$(sed -n 's/^SWAYSOCK=//p' "$session")
if [ -n "$SWAYSOCK" ]; then export SWAYSOCK; else unset SWAYSOCK; fi
export DISPLAY WAYLAND_DISPLAY VARNGL_COMPOSITOR=$compositor
if [ -n "$XAUTHORITY" ]; then export XAUTHORITY; else unset XAUTHORITY; fi
export VARNGL_SCREENSHOT=${screenshot:-"bash $here/support/xwayland_screenshot.sh"}
export VARNGL_END_SESSION="kill -s TERM -- -$group"
# For a failed test to keep.
export VARNGL_COMPOSITOR_LOG=$log
if [ -n "$outputShot" ]; then export VARNGL_OUTPUT_SCREENSHOT=$outputShot; else unset VARNGL_OUTPUT_SCREENSHOT; fi

run_command "$@"
