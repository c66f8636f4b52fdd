#!/usr/bin/env bash
# Runs varngl on the current (virtual) display, answers its questions, spins
# the cube, takes a screenshot and quits. Argument: the folder holding varngl
# and Data/.
set -u
here=$(cd "$(dirname "$0")" && pwd)
cd "$1"
shot="$PWD/screenshot.png"
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT

# find_windows, wait_window, press, gl_area, screenshot, pixels_differing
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
area=$(gl_area "$win")

# True when the picture changes in three frames 0.2 s apart: two pairs, since
# a third of a turn about the diagonal shows the same cube.
turning() {
  local moved=0 i
  for i in 1 2 3; do
    # shellcheck disable=SC2086
    screenshot "$frames/$i.png" $area
    [ "$i" -lt 3 ] && sleep 0.2
  done
  moved=$(( $(pixels_differing "$frames/1.png" "$frames/2.png" | cut -d. -f1) +
            $(pixels_differing "$frames/2.png" "$frames/3.png" | cut -d. -f1) ))
  [ "$moved" -gt 500 ]
}

# The cube starts still; each Up spins it faster. A press is held across a
# frame (press), yet under load one can still go missing: press until the
# cube turns.
presses=0
spinning=0
while [ $presses -lt 5 ]; do
  press "$win" Up
  presses=$((presses + 1))
  sleep 0.2
  if turning; then spinning=1; break; fi
done
if [ $spinning = 1 ]; then
  echo "the cube turns after $presses press(es) of Up"
else
  echo "the cube does not turn: $presses presses of Up had no effect" >&2
fi
sleep 2  # the title shows the frame rate once a second
if import -window root "$shot"; then
  echo "screenshot: $shot"
else
  echo "no screenshot: import failed (its message is above)" >&2
  spinning=0
fi
echo "title: $(xdotool getwindowname "$win")"
press "$win" Escape
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null
wait "$pid"
echo "exit status: $?"
[ $spinning = 1 ]
