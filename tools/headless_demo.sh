#!/usr/bin/env bash
# Runs varngl on the current (virtual) display, answers its questions, takes
# a screenshot and quits. Argument: the folder holding varngl and Data/.
set -u
here=$(cd "$(dirname "$0")" && pwd)
cd "$1"
shot="$PWD/screenshot.png"

# find_windows, wait_window
. "$here/../tests/support/x_session.sh"

./varngl &
pid=$!
if box=$(wait_window '^Start FullScreen\?$' 10); then
  xdotool key --window "$box" Escape 2>/dev/null  # Escape answers "No": a window
fi
# Without Data/ the program warns once; answer it so the grey cube shows.
sleep 1
box=$(find_windows '^Warning$' | head -n1); [ -n "$box" ] && xdotool key --window "$box" Return 2>/dev/null

win=""
for _ in $(seq 1 50); do
  win=$(xdotool search --onlyvisible --class varngl 2>/dev/null | head -n1)
  [ -z "$win" ] && win=$(xdotool search --onlyvisible --name "Varn's OpenGL Framework|FPS:" 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "varngl did not open its window" >&2; kill "$pid" 2>/dev/null; exit 1; }

xdotool windowactivate --sync "$win" 2>/dev/null || true
# Keys are held across a frame, as a person's are: a press and release
# handled in the same pass through the queue do nothing.
for _ in 1 2; do xdotool keydown Up; sleep 0.2; xdotool keyup Up; sleep 0.1; done
sleep 3
import -window root "$shot"
echo "screenshot: $shot"
echo "title: $(xdotool getwindowname "$win")"
xdotool keydown Escape; sleep 0.2; xdotool keyup Escape 2>/dev/null
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null
wait "$pid"
echo "exit status: $?"
