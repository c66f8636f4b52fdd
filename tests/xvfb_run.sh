#!/usr/bin/env bash
# Runs a command on a private X server: its own Xvfb on a free display and a
# session bus, optionally with a window manager, torn down afterwards, also
# when the command or this script is ended early (tests/support/runner_end.sh).
#   xvfb_run.sh [--screen WxHxD|desktop|split|two-left|two-right] [--wm] [--ardelay MS] [--show] -- command [args...]
# The screen "desktop" is one as people have it: 1024 x 768 at 24 bits,
# 640 x 480 among its modes (added through RandR), and a window manager.
# "split" is that desktop twice as wide, 2048 x 768, which user-defined RandR
# monitors (xrandr --setmonitor) split into two of 1024 x 768, the left one
# the primary, as some multi-monitor set-ups have it.
# "two-left" and "two-right" are two monitors of 1024 x 768 side by side on a
# real two-output X server, as no Xvfb has two RandR outputs: Xorg with its
# dummy driver (support/xorg_dummy.conf, no other configuration, no input
# devices; it shares the active virtual terminal without switching it),
# DUMMY0 on the left, DUMMY1 on the right, the primary on the side named,
# each listing 640 x 480, and a window manager. Xorg needs root: the run is
# otherwise skipped (status 77, CTest's SKIP_RETURN_CODE); --show does not
# apply to it.
# --show puts the private server in a window on the current display (a
# nested Xephyr, from xserver-xephyr), to watch a test: its mode switches,
# keys and pointer stay inside that window, away from the desktop's own.
set -u
screen=640x480x16
wm=0
show=0
modes=()
ardelay=""
monitors=()
xorg=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --wm) wm=1; shift ;;
    --ardelay) ardelay=$2; shift 2 ;;
    --show) show=1; shift ;;
    --) shift; break ;;
    *) echo "xvfb_run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "xvfb_run.sh: no command" >&2; exit 2; }
if [ $show = 1 ]; then
  [ -n "${DISPLAY:-}" ] || { echo "xvfb_run.sh: --show needs a display to show the server on (DISPLAY)" >&2; exit 2; }
  command -v Xephyr >/dev/null ||
    { echo "xvfb_run.sh: --show needs Xephyr (apt-get install xserver-xephyr, or bash tools/setup-debian.sh)" >&2; exit 2; }
fi
# VESA 640 x 480 at 60 Hz.
vesa640="640x480 25.175 640 656 752 800 480 490 492 525 -hsync -vsync"
case "$screen" in
  desktop)
    screen=1024x768x24
    wm=1
    modes=("$vesa640")
    ;;
  split)
    screen=2048x768x24
    wm=1
    modes=("$vesa640")
    monitors=("*left 1024/271x768/203+0+0" "right 1024/271x768/203+1024+0")
    ;;
  two-left | two-right)
    xorg=${screen#two-}
    wm=1
    show=0
    if [ ! -x /usr/lib/xorg/Xorg ] || [ ! -f /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
      echo "xvfb_run.sh: Xorg's dummy driver is not installed (bash tools/setup-debian.sh): skipped" >&2
      exit 77
    fi
    [ "$(id -u)" -eq 0 ] || { echo "xvfb_run.sh: Xorg needs root: skipped" >&2; exit 77; }
    ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=support/runner_end.sh
. "$here/support/runner_end.sh"
dir=$(mktemp -d)
trap 'end_started; rm -rf "$dir"' EXIT
args=(-nolisten tcp -noreset +extension GLX +extension RANDR)
[ -n "$ardelay" ] && args+=(-ardelay "$ardelay")
if [ -n "$xorg" ]; then
  # An empty folder stands for the system's xorg.conf.d.
  mkdir "$dir/xorg.conf.d"
  echo "# none" >"$dir/xorg.conf.d/none.conf"
  server=(/usr/lib/xorg/Xorg -config "$here/support/xorg_dummy.conf" -configdir "$dir/xorg.conf.d"
          -logfile "$dir/xorg.log" -sharevts -novtswitch)
elif [ $show = 1 ]; then
  server=(Xephyr -screen "$screen" -title "varngl test: $*")
else
  server=(Xvfb -screen 0 "$screen")
fi
# -displayfd picks a free display number and writes it once the server listens.
"${server[@]}" -displayfd 3 "${args[@]}" 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
runner_pids+=("$xvfb")
for _ in $(seq 1 100); do
  [ -s "$dir/display" ] && break
  kill -0 $xvfb 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "xvfb_run.sh: ${server[0]} did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"
unset WAYLAND_DISPLAY

# Xvfb's one output is "screen", Xephyr's "default", which lists 640 x 480 already.
output=$(xrandr 2>/dev/null | awk '/ connected/ {print $1; exit}')
for mode in "${modes[@]}"; do
  read -r -a line <<<"$mode"
  xrandr 2>/dev/null | grep -q "^ *${line[0]} " && continue
  { xrandr --newmode "${line[@]}" && xrandr --addmode "$output" "${line[0]}"; } >>"$dir/xvfb.log" 2>&1 ||
    { cat "$dir/xvfb.log" >&2; echo "xvfb_run.sh: could not add the mode ${line[0]}" >&2; exit 1; }
done
# A step of the screen's set-up; one that fails ends the run.
setup() {
  "$@" >>"$dir/xvfb.log" 2>&1 && return
  cat "$dir/xvfb.log" >&2
  echo "xvfb_run.sh: failed: $*" >&2
  exit 1
}
for monitor in "${monitors[@]}"; do
  read -r -a line <<<"$monitor"
  setup xrandr --setmonitor "${line[@]}" none
done
if [ -n "$xorg" ]; then
  # The dummy driver connects DUMMY0 alone: DUMMY1 gets two of its modes.
  for mode in 1024x768 640x480; do setup xrandr --addmode DUMMY1 "$mode"; done
  setup xrandr --output DUMMY0 --mode 1024x768 --pos 0x0 --output DUMMY1 --mode 1024x768 --pos 1024x0
  case "$xorg" in
    left) setup xrandr --output DUMMY0 --primary ;;
    right) setup xrandr --output DUMMY1 --primary ;;
  esac
  # The driver reports DUMMY1 connected only once the outputs are probed
  # again (what plain xrandr asks for); until then SDL would not list it.
  [ "$(xrandr 2>>"$dir/xvfb.log" | grep -c ' connected ')" = 2 ] || setup false "two outputs connected"
fi

# A desktop session has its message bus, which SDL connects to at start-up.
# Without one libdbus keeps the buffer of the failed attempt for good: a
# leak that the sanitizers' check at every program's exit must then
# symbolize to suppress (a quarter of a second each).
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/bus" 2>"$dir/bus.log" &
bus=$!
runner_pids+=("$bus")
for _ in $(seq 1 100); do
  [ -s "$dir/bus" ] && break
  kill -0 $bus 2>/dev/null || break
  sleep 0.02
done
if [ -s "$dir/bus" ]; then
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/bus")
else
  cat "$dir/bus.log" >&2
  echo "xvfb_run.sh: no session bus (dbus-daemon); going on without one" >&2
  unset DBUS_SESSION_BUS_ADDRESS
fi

if [ $wm = 1 ]; then
  openbox --sm-disable >"$dir/wm.log" 2>&1 &
  runner_pids+=($!)
  # The window manager is ready once it has claimed the root window and has
  # then framed a window: openbox claims the root before it handles map
  # requests, and a window mapped in between (a program's first message box)
  # can stay unmapped for good. A probe window that does not appear is made
  # again.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  for _ in $(seq 1 20); do
    xmessage -title varngl-wm-probe probe >/dev/null 2>&1 &
    probe=$!
    framed=0
    for _ in $(seq 1 20); do
      id=$(xwininfo -name varngl-wm-probe 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
      if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        framed=1
        break
      fi
      sleep 0.05
    done
    kill $probe 2>/dev/null
    wait $probe 2>/dev/null
    [ $framed = 1 ] && break
  done
fi

run_command "$@"
