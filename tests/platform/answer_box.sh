#!/usr/bin/env bash
# answer_box.sh CAPTION KEY [WINDOW WIDTH HEIGHT | --shot FILE]
# Waits for the box titled CAPTION, optionally resizes WINDOW (an X id) or
# saves a picture of the box as FILE (PPM) while it is up, then presses KEY
# on the box until it has gone.
#
# A process of its own, not a thread of the test: SDL draws a box in a
# forked copy of the calling process, and a copy forked while another thread
# held an allocator lock would wait for that lock for ever.
set -u
caption=$1 key=$2
# find_windows and wait_window
. "$(dirname "$0")/../support/x_session.sh"
title="^$caption\$"

box=$(wait_window "$title" 10)
if [ -z "$box" ]; then
  echo "no box titled $caption appeared" >&2
  # MessageBoxA would wait for ever: end the box's drawing process, so the
  # call returns and the test fails on its expectations, not on a timeout.
  for p in $(pgrep -P "$PPID"); do
    [ "$p" != $$ ] && kill -KILL "$p"
  done
  exit 1
fi
# A picture that could not be taken fails the script, once the box is answered.
shot=0
if [ "${3:-}" = --shot ]; then
  sleep 0.5  # drawn by then
  import -window "$box" "$4" || { shot=1; echo "answer_box.sh: import could not take the box (above)" >&2; }
elif [ $# -ge 5 ]; then
  xdotool windowsize "$3" "$4" "$5"
  sleep 0.3
fi
# A box may take a moment to listen to keys after it is mapped, longer under
# load: press again until it has gone.
for _ in $(seq 50); do
  [ "$(find_windows "$title" | head -n 1)" = "$box" ] || exit $shot
  xdotool key --window "$box" "$key"
  sleep 0.2
done
echo "the box titled $caption did not take $key" >&2
exit 1
