#!/usr/bin/env bash
# The examples as a user runs them, on the current X display: each started,
# driven with key presses, typing and the mouse, its window photographed after
# each step, and ended with Escape. Called by run.sh inside a private X server.
#   scenario.sh EXAMPLE...
# Environment: VARNGL_LAUNCH ("native" or "wine"), VARNGL_EXAMPLES (the
# folder holding EXAMPLE/EXAMPLE or EXAMPLE/EXAMPLE.exe), VARNGL_RESULTS (file
# that gets one "ok ..." or "FAIL ..." line per check), VARNGL_SHOTS (folder
# for the screenshots, EXAMPLE-STEP.png, and each program's output); for Wine
# also WINEPREFIX.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x_session.sh
. "$here/../support/x_session.sh"

example="" pid="" window="" area=""
pass() { echo "ok   $example ($VARNGL_LAUNCH): $*" >>"$VARNGL_RESULTS"; }
fail() { echo "FAIL $example ($VARNGL_LAUNCH): $*" >>"$VARNGL_RESULTS"; }
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# start_example ARGUMENT...: the example, with the pointer out of its way in
# the screen's far corner, so that only the moves the scenario makes reach it.
start_example() {
  local program=$VARNGL_EXAMPLES/$example/$example
  xdotool mousemove 1023 767 2>/dev/null
  if [ "$VARNGL_LAUNCH" = wine ]; then
    (exec wine "$program.exe" "$@") >"$VARNGL_SHOTS/$example.log" 2>&1 &
  else
    (exec "$program" "$@") >"$VARNGL_SHOTS/$example.log" 2>&1 &
  fi
  pid=$!
  window=$(wait_window "^$example\$" 20) || { fail "a window titled \"$example\" appears"; return 1; }
  area=$(gl_area "$window")
  pass "a window titled \"$example\" appears (client area ${area// /,})"
  read -r -a size <<<"$area"
  check "its client area is 640 x 480" [ "${size[0]} ${size[1]}" = "640 480" ]
}

shot() {  # shot STEP: the client area into $VARNGL_SHOTS/EXAMPLE-STEP.png
  # shellcheck disable=SC2086
  screenshot "$VARNGL_SHOTS/$example-$1.png" $area
}
# differs STEP STEP, same_shots STEP STEP: whether two of the example's
# screenshots differ; neither holds when compare cannot tell.
shot_difference() { pixels_differing "$VARNGL_SHOTS/$example-$1.png" "$VARNGL_SHOTS/$example-$2.png"; }
differs() { local n; n=$(shot_difference "$1" "$2") && [ -n "$n" ] && [ "$n" != 0 ]; }
same_shots() { local n; n=$(shot_difference "$1" "$2") && [ "$n" = 0 ]; }

# The processor time the program takes over 3 s of waiting, as a share of
# that time (/proc/PID/stat: user and system time in clock ticks).
idle_share() {
  local before after ticks
  ticks=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 1
  sleep 3
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 1
  awk -v d=$((after - before)) -v t="$ticks" 'BEGIN { printf "%.1f", 100 * d / t / 3 }'
}

end_with_escape() {
  press "$window" Escape
  local t0=$SECONDS
  while kill -0 "$pid" 2>/dev/null && [ $((SECONDS - t0)) -lt 15 ]; do sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "Escape ends it within 15 s"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    local status=$?
    check "Escape ends it with status 0 (status $status)" [ "$status" = 0 ]
  fi
  pid=""
}

# The wire grid with its clock stopped at 1.5 s: 45 degrees round at the
# start, 90 after two presses of Up.
wiregrid() {
  start_example 1.5 || return
  sleep 1
  shot start
  sleep 0.3
  shot start-again
  check "with the clock stopped the picture stands still" same_shots start start-again
  press "$window" f
  sleep 0.3
  shot fog-off
  check "F turns the fog off (the picture changes)" differs start fog-off
  press "$window" Up
  sleep 0.2
  press "$window" Up
  sleep 0.3
  shot faster
  check "Up, Up turn the grid further (the picture changes)" differs fog-off faster
  press "$window" b
  sleep 0.3
  shot blend-off
  check "B turns the blending off (the picture changes)" differs faster blend-off
  end_with_escape
}

# The event-driven window: its timer runs out, then typing, the mouse and
# the wheel show as text.
events() {
  start_example || return
  sleep 2  # the square's 25 ticks of 40 ms, and a margin
  shot start
  local idle
  idle=$(idle_share)
  check "waiting in GetMessageA once its timer has stopped, it takes ${idle}% of a processor (at most 2%)" \
    awk -v s="$idle" 'BEGIN { exit !(s != "" && s <= 2) }'
  xdotool type --window "$window" --delay 80 hello 2>/dev/null
  sleep 0.4
  shot typed
  check "typing shows the characters" differs start typed
  local x y
  read -r _ _ x y <<<"$area"
  xdotool mousemove $((x + 200)) $((y + 150)) 2>/dev/null
  sleep 0.4
  shot mouse
  check "a mouse move shows its position" differs typed mouse
  for button in 4 4 5 4; do  # three notches up, one down
    xdotool click $button 2>/dev/null
    sleep 0.15
  done
  sleep 0.3
  shot wheel
  check "the wheel shows its notches" differs mouse wheel
  end_with_escape
}

for example in "$@"; do
  case $example in
    wiregrid) wiregrid ;;
    events) events ;;
    *) echo "scenario.sh: no example $example" >&2; exit 2 ;;
  esac
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=""
done
exit 0
