#!/usr/bin/env bash
# Runs varngl on the current (virtual) display as a user would: answers every
# box it shows (No to the fullscreen question, Yes to a window instead of a
# refused fullscreen, OK to the others) and says which box and text it saw,
# spins the cube, takes a screenshot and quits with Escape. Says so when the
# program ended before it drew (its exit status tells a failed start), and
# blames the cube only when no box explains a cube that does not turn.
# Argument: the folder holding varngl and Data/. Exit status 0 when the cube
# turned.
set -u
here=$(cd "$(dirname "$0")" && pwd)
cd "$1" || exit 2
shot="$PWD/screenshot.png"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/varngl.log

# find_windows, wait_window, press, gl_area, screenshot, pixels_differing
. "$here/../tests/support/x_session.sh"

# Each box the program shows also puts "CAPTION: TEXT" into its output.
VARNGL_ECHO_BOXES=1 ./varngl 2>"$log" &
pid=$!
status=""
running() {
  [ -z "$status" ] || return 1
  kill -0 "$pid" 2>/dev/null && return 0
  wait "$pid"
  status=$?
  return 1
}

# The boxes' lines in the log (the layer's own notes left out).
box_lines() { grep -v '^varngl platform: ' "$log"; }

# True when box $1, captioned $2, has returned: its window has gone, or the
# program has gone on to the next box or ended. (A new box may be a window of
# the same id: SDL draws each in a new process with a connection of its own.)
box_gone() {
  [ "$(box_lines | wc -l)" -gt $((told + 1)) ] && return 0
  running || return 0
  [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ] && xwininfo -id "$1" 2>/dev/null | grep -q IsViewable &&
    return 1
  return 0
}

# The boxes told in the log and not answered yet, one by one: each is found
# by its caption, answered, and seen to go. False when one stays up.
told=0
stuck=""
answer_boxes() {
  local line caption text key answer box gone
  while line=$(box_lines | sed -n "$((told + 1))p") && [ -n "$line" ]; do
    caption=${line%%: *}
    text=${line#*: }
    case $caption in
      "Start FullScreen?") key=Escape answer=No ;;  # a window
      "Varn GL") key=Return answer=Yes ;;           # a window instead of the refused fullscreen
      *) key=Return answer=OK ;;                    # the first button
    esac
    if ! box=$(wait_window "^$(printf '%s' "$caption" | sed 's/[][\.*^$?+(){}|]/\\&/g')\$" 5); then
      running || { told=$((told + 1)); continue; }  # ended meanwhile (a box that could not be shown)
      echo "box \"$caption\" (\"$text\") was told but never appeared"
      stuck=$caption
      return 1
    fi
    gone=0
    for _ in 1 2 3; do
      press "$box" "$key"
      for _ in $(seq 1 20); do
        box_gone "$box" "$caption" && { gone=1; break 2; }
        sleep 0.1
      done
    done
    if [ $gone = 0 ]; then
      echo "box \"$caption\": \"$text\" stays up after $key"
      stuck=$caption
      return 1
    fi
    told=$((told + 1))
    echo "box \"$caption\": \"$text\": answered $answer"
  done
  return 0
}

# The program's window once it draws: its title then shows the frame rate.
win=""
for _ in $(seq 1 200); do
  answer_boxes || break
  running || break
  win=$(find_windows '^FPS: ' | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then
  answer_boxes
  if ! running; then
    case $status in
      0) echo "varngl ended before it drew a frame, with status 0 (as after a quit)" >&2 ;;
      1) echo "varngl could not start (exit status 1): the boxes above say why" >&2 ;;
      *) echo "varngl ended before it drew a frame, with status $status" >&2 ;;
    esac
    grep '^varngl platform: ' "$log" >&2
    exit 1
  fi
  if [ -n "$stuck" ]; then
    echo "varngl did not draw: the box \"$stuck\" holds it" >&2
  else
    echo "varngl did not open its window" >&2
  fi
  kill "$pid" 2>/dev/null
  exit 1
fi
answer_boxes

# The reader's boxes do not name the file: bmpcheck, built beside the
# program, reads each picture as the program does and names it.
if grep -q '^Error: ' "$log" && [ -x tools/bmpcheck/bmpcheck ]; then
  echo "bmpcheck on Data/ (it reads each picture as the program does):"
  tools/bmpcheck/bmpcheck Data/*.bmp 2>&1 | sed 's/^/  /'
fi

xdotool windowactivate --sync "$win" 2>/dev/null || true
area=$(gl_area "$win")

# True when the picture changes in three frames 0.2 s apart: two pairs, since
# a third of a turn about the diagonal shows the same cube.
turning() {
  local moved=0 i
  for i in 1 2 3; do
    # shellcheck disable=SC2086
    screenshot "$work/$i.png" $area
    [ "$i" -lt 3 ] && sleep 0.2
  done
  moved=$(( $(pixels_differing "$work/1.png" "$work/2.png" | cut -d. -f1) +
            $(pixels_differing "$work/2.png" "$work/3.png" | cut -d. -f1) ))
  [ "$moved" -gt 500 ]
}

# The cube starts still; each Up spins it faster. A press is held across a
# frame (press), yet under load one can still go missing: press until the
# cube turns.
presses=0
spinning=0
while [ $presses -lt 5 ] && running; do
  answer_boxes || break
  press "$win" Up
  presses=$((presses + 1))
  sleep 0.2
  if turning; then spinning=1; break; fi
done
if [ $spinning = 1 ]; then
  echo "the cube turns after $presses press(es) of Up"
elif ! running; then
  echo "varngl ended while the cube was tried, with status $status" >&2
  exit 1
elif [ -n "$stuck" ]; then
  echo "the cube was not tried: the box \"$stuck\" stays up and takes the keys" >&2
else
  echo "the cube does not turn: $presses presses of Up had no effect, and no box explains it" >&2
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
for _ in $(seq 1 50); do running || break; sleep 0.1; done
if running; then
  kill "$pid" 2>/dev/null
  wait "$pid"
  echo "varngl did not end on Escape; stopped, exit status $?" >&2
  exit 1
fi
echo "exit status: $status$([ "$status" = 0 ] && echo " (quit with Escape)")"
[ $spinning = 1 ] && [ "$status" = 0 ]
