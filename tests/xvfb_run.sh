#!/usr/bin/env bash
# Runs a command on a private X server: its own Xvfb on a free display and a
# session bus, optionally with a window manager, torn down afterwards.
#   xvfb_run.sh [--screen WxHxD|desktop] [--wm] [--ardelay MS] -- command [args...]
# The screen "desktop" is one as people have it: 1024 x 768 at 24 bits,
# 640 x 480 among its modes (added through RandR), and a window manager.
set -u
screen=640x480x16
wm=0
modes=()
ardelay=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --wm) wm=1; shift ;;
    --ardelay) ardelay=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "xvfb_run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "xvfb_run.sh: no command" >&2; exit 2; }
if [ "$screen" = desktop ]; then
  screen=1024x768x24
  wm=1
  # VESA 640 x 480 at 60 Hz.
  modes=("640x480 25.175 640 656 752 800 480 490 492 525 -hsync -vsync")
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
args=(-screen 0 "$screen" -nolisten tcp -noreset +extension GLX +extension RANDR)
[ -n "$ardelay" ] && args+=(-ardelay "$ardelay")
# -displayfd picks a free display number and writes it once the server listens.
Xvfb -displayfd 3 "${args[@]}" 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$dir/display" ] && break
  kill -0 $xvfb 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "xvfb_run.sh: Xvfb did not start" >&2; kill $xvfb; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"
unset WAYLAND_DISPLAY

for mode in "${modes[@]}"; do
  read -r -a line <<<"$mode"
  { xrandr --newmode "${line[@]}" && xrandr --addmode screen "${line[0]}"; } >>"$dir/xvfb.log" 2>&1 ||
    { cat "$dir/xvfb.log" >&2; echo "xvfb_run.sh: could not add the mode ${line[0]}" >&2; kill $xvfb; exit 1; }
done

# A desktop session has its message bus, which SDL connects to at start-up.
# Without one libdbus keeps the buffer of the failed attempt for good: a
# leak that the sanitizers' check at every program's exit must then
# symbolize to suppress (a quarter of a second each).
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/bus" 2>"$dir/bus.log" &
bus=$!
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

wmpid=""
if [ $wm = 1 ]; then
  openbox --sm-disable >"$dir/wm.log" 2>&1 &
  wmpid=$!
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

"$@"
rc=$?
[ -n "$wmpid" ] && kill $wmpid 2>/dev/null
kill $bus 2>/dev/null
kill $xvfb 2>/dev/null
wait 2>/dev/null
exit $rc
