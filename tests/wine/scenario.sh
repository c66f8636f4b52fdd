#!/usr/bin/env bash
# One end-to-end scenario on the current X display: starts varngl, answers its
# boxes and drives it with key presses, checks windows, titles and
# screenshots, and ends it. Called by run.sh inside a private X server.
#   scenario.sh NAME
# Environment: VARNGL_LAUNCH ("wine" or "native"), VARNGL_PROGRAM (the
# program, which finds its Data/ itself), VARNGL_WORKDIR (the folder it is
# started in), VARNGL_RESULTS (file that gets one "ok NAME: ..." or
# "FAIL NAME: ..." line per check), VARNGL_SHOTS (folder for screenshots and
# the program's output); for Wine also WINEPREFIX.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x_session.sh
. "$here/../support/x_session.sh"

scenario=$1
shots=$VARNGL_SHOTS/$scenario
mkdir -p "$shots"
pid=""

pass() { echo "ok   $scenario: $*" >>"$VARNGL_RESULTS"; }
fail() {
  echo "FAIL $scenario: $*" >>"$VARNGL_RESULTS"
  xwininfo -root -tree >"$shots/windows-at-failure.txt" 2>&1
  peer import -window root "$shots/screen-at-failure.png"
}
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
# A failed step that later steps depend on ends the scenario.
give_up() {
  fail "$*"
  stop_program
  exit 0
}

# ---------------------------------------------------------------- the program
# Under Wine the screen is either a Wine virtual desktop of the given size
# (which offers the usual smaller modes, 640 x 480 x 16 among them) or the
# X screen itself, whose only mode is its own size.
use_wine_desktop() {  # WxH, or "none"
  local reg=$shots/desktop.reg
  {
    echo REGEDIT4
    echo
    if [ "$1" = none ]; then
      echo '[-HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
    else
      echo '[HKEY_CURRENT_USER\Software\Wine\Explorer]'
      echo '"Desktop"="Default"'
      echo
      echo '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
      echo "\"Default\"=\"$1\""
    fi
  } >"$reg"
  # A refusal would leave the desktop as it was, and the checks after it
  # failing for no reason they could give.
  wine reg import "$reg" >>"$shots/wine.log" 2>&1 || fail "wine reg import of the desktop $1 (its output: wine.log)"
  # Importing already started explorer with the old settings, and the
  # program would join that desktop: end this prefix's processes (the
  # registry is saved on the way).
  wineserver -k 2>/dev/null
  wineserver -w
}

start_program() {
  cd "$VARNGL_WORKDIR" || exit 1
  if [ "$VARNGL_LAUNCH" = wine ]; then
    # exec keeps $pid the program's own process, so `wait` gets its status.
    (exec wine "$VARNGL_PROGRAM") >"$shots/program.log" 2>&1 &
  else
    (exec "$VARNGL_PROGRAM") >"$shots/program.log" 2>&1 &
  fi
  pid=$!
  cd - >/dev/null || exit 1
}

# Waits up to $1 seconds for the program to end and puts its exit status
# into $status. Not for a command substitution: only this shell can wait.
status=""
wait_exit() {
  local t0=$SECONDS
  while kill -0 "$pid" 2>/dev/null; do
    [ $((SECONDS - t0)) -ge "$1" ] && return 1
    sleep 0.1
  done
  wait "$pid"
  status=$?
  pid=""
}

stop_program() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=""
}

# ------------------------------------------------------------------- helpers
# Size "W H" of the screen the program sees: the Wine desktop window if
# there is one, else the X screen.
screen_size() {
  local desk
  desk=$(find_windows ' - Wine desktop$' | head -n1)
  if [ -n "$desk" ]; then
    xwininfo -id "$desk" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}'
  else
    xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}'
  fi
}

# Answers message box titled exactly $1 with key $2 (y and n for the Yes and
# No buttons); fails if no such box appears. $key is the key pressed.
key=""
answer_box() {
  local box
  key=$2
  box=$(wait_window "^$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g')\$" 15) || return 1
  # Our own layer's boxes (SDL's) know no letter keys: Return takes the first
  # button (Yes), Escape the No of a Yes/No box. Under Wine Escape would give
  # IDCANCEL instead.
  if [ "$VARNGL_LAUNCH" = native ]; then
    case $key in y) key=Return ;; n) key=Escape ;; esac
  fi
  press "$box" "$key"
}

program_window=""
area=""
find_program_window() {
  program_window=$(wait_window "^Varn's OpenGL Framework\$|^FPS: " 15) || return 1
  area=$(gl_area "$program_window")
}

# Takes screenshot $1 of the GL area into $shots/$1.png.
shot() {
  # shellcheck disable=SC2086
  screenshot "$shots/$1.png" $area || fail "screenshot $1 of the area \"$area\" (the peer's message is above)"
}

title_shows_frame_rate() {
  local t0=$SECONDS title
  while [ $((SECONDS - t0)) -lt 4 ]; do
    title=$(window_title "$program_window")
    if [[ $title =~ ^FPS:\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
      pass "title reads \"$title\""
      return 0
    fi
    sleep 0.1
  done
  fail "title reads \"FPS: n\" within 4 s (it reads \"$title\")"
}

# The textured cube, still, then the next picture, then turning.
check_cube_and_controls() {
  sleep 0.5  # a few frames
  check "no box \"Warning\" (\"Texture Loading Failed.\"): the pictures were found" \
    [ -z "$(find_windows '^Warning$')" ]
  local still1=$shots/still.png still2=$shots/still-again.png next=$shots/after-right.png
  local turn1=$shots/turning.png turn2=$shots/turning-later.png turn3=$shots/turning-last.png
  shot still
  shot still-again
  # shellcheck disable=SC2046
  check "the cube at the centre shows a picture (colour $(centre_colour "$still1"))" \
    is_coloured $(centre_colour "$still1")
  # shellcheck disable=SC2046
  check "the cube stands on black (corner colour $(corner_colour "$still1"))" \
    is_black $(corner_colour "$still1")
  check "with spin speed 0 the picture stands still" \
    [ "$(pixels_differing "$still1" "$still2")" = 0 ]

  press "$program_window" Right
  sleep 0.3
  shot after-right
  # shellcheck disable=SC2046
  check "Right changes the picture (centre $(centre_colour "$still1") -> $(centre_colour "$next"))" \
    colours_differ $(centre_colour "$still1") $(centre_colour "$next")

  press "$program_window" Up
  sleep 0.3
  shot turning
  sleep 0.2
  shot turning-later
  sleep 0.2
  shot turning-last
  # A third of a turn about the diagonal shows the same cube, which one pair
  # of shots can meet by chance; two pairs in a row hardly.
  local moved moved2
  moved=$(pixels_differing "$turn1" "$turn2")
  moved2=$(pixels_differing "$turn2" "$turn3")
  [ "${moved2%.*}" -gt "${moved%.*}" ] && moved=$moved2
  check "after Up the cube turns ($moved pixels changed in 0.2 s)" \
    [ "${moved%.*}" -gt 500 ]
}

check_screen() {  # check_screen W H DESCRIPTION
  local size
  size=$(screen_size)
  check "$3 (screen $size)" [ "$size" = "$1 $2" ]
}

# shellcheck disable=SC2053  # $2 is a pattern
matches() { [[ $1 == $2 ]]; }  # matches TEXT GLOB-PATTERN

check_window_area() {  # check_window_area "W H X Y"-pattern DESCRIPTION
  check "$2 (GL area ${area// /,})" matches "$area" "$1"
}
# A window's client area lies below its caption; a fullscreen one at 0, 0.
framed_640x480="640 480 * [1-9]*"

# The window's outer corner, its frame's, where the program asks for it.
check_frame_at_corner() {  # check_frame_at_corner DESCRIPTION
  local corner
  corner=$(outer_corner "$program_window")
  check "$1 (frame at ${corner/ /,})" [ "$corner" = "0 0" ]
}

end_with_key() {  # end_with_key KEY
  press "$program_window" "$1"
  if wait_exit 15; then
    check "$1 ends the program with status 0 (status $status)" [ "$status" = 0 ]
  else
    fail "$1 ends the program within 15 s"
    stop_program
  fi
}

answer_fullscreen_question() {
  answer_box "Start FullScreen?" "$1" ||
    give_up "the fullscreen question \"Start FullScreen?\" appears"
  pass "the fullscreen question \"Start FullScreen?\" appears; answered with key $key"
}

# ---------------------------------------------------------------- scenarios
# Sets up the screen the program starts on: under Wine a virtual desktop of
# size $1 ("WxH") or none; $desktop is then the size "W H" of that screen.
desktop=""
prepare_screen() {
  if [ "$VARNGL_LAUNCH" = wine ] && [ "$1" != none ]; then
    use_wine_desktop "$1"
    desktop=${1/x/ }
  else
    [ "$VARNGL_LAUNCH" = wine ] && use_wine_desktop none
    desktop=$(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
  fi
}

windowed() {
  prepare_screen 1024x768
  start_program
  answer_fullscreen_question n
  find_program_window || give_up "a window titled \"Varn's OpenGL Framework\" appears"
  pass "the window \"$(window_title "$program_window")\" appears"
  check_window_area "$framed_640x480" "the window's client area is 640 x 480, below a caption"
  check_frame_at_corner "the window's frame begins at the screen's corner"
  # shellcheck disable=SC2086
  check_screen $desktop "the screen keeps its size"
  check_cube_and_controls
  title_shows_frame_rate
  end_with_key Escape
}

# A screen that offers 640 x 480 x 16: the program covers it; F1 goes back to
# a window on the restored screen.
fullscreen() {
  prepare_screen 1024x768
  start_program
  answer_fullscreen_question y
  find_program_window || give_up "a fullscreen window appears"
  pass "a fullscreen window appears"
  check_screen 640 480 "the screen is switched to 640 x 480"
  check_window_area "640 480 0 0" "the window covers the screen"
  check "no \"Varn GL\" question about windowed mode" \
    [ -z "$(find_windows '^Varn GL$')" ]
  check_cube_and_controls
  title_shows_frame_rate

  press "$program_window" F1
  sleep 1
  find_program_window || give_up "after F1 a window appears"
  # shellcheck disable=SC2086
  check_screen $desktop "after F1 the screen size is restored"
  check_window_area "$framed_640x480" "after F1 the window has a caption and a 640 x 480 client area"
  check_frame_at_corner "after F1 the window's frame begins at the screen's corner"
  end_with_key Escape
}

# A screen without a 640 x 480 mode: the program offers a window instead.
fullscreen_refused() {
  local answer=$1
  prepare_screen none
  start_program
  answer_fullscreen_question y
  answer_box "Varn GL" "$answer" ||
    give_up "the question \"Varn GL\" (use windowed mode instead?) appears"
  pass "the question \"Varn GL\" (use windowed mode instead?) appears; answered with key $key"
  if [ "$answer" = y ]; then
    find_program_window || give_up "a window appears after Yes"
    pass "a window appears after Yes"
    check_window_area "$framed_640x480" "the client area is 640 x 480, below a caption"
    # Wine under a window manager puts the client where Windows' own frame
    # would have it (4, 23) and leaves the manager's frame to go around it.
    [ "$VARNGL_LAUNCH" = native ] && check_frame_at_corner "the window's frame begins at the screen's corner"
    # shellcheck disable=SC2086
    check_screen $desktop "the screen keeps its size"
    check_cube_and_controls
    # A close request (the system menu's Close) posts WM_QUIT with 0.
    end_with_key alt+F4
  else
    answer_box "ERROR" Return ||
      give_up "after No the box \"ERROR\" (\"Program Will Now Close.\") appears"
    pass "after No the box \"ERROR\" (\"Program Will Now Close.\") appears"
    # A failed start, not a quit: scripts and launchers tell them apart.
    if wait_exit 15; then
      check "then the program ends with status 1 (status $status)" [ "$status" = 1 ]
    else
      fail "then the program ends within 15 s"
    fi
  fi
}

# F1 from a window on a screen without a 640 x 480 mode: the reopen is
# refused, and No ends the program as a failure.
reopen_refused() {
  prepare_screen none
  start_program
  answer_fullscreen_question n
  find_program_window || give_up "a window titled \"Varn's OpenGL Framework\" appears"
  press "$program_window" F1
  answer_box "Varn GL" n ||
    give_up "after F1 the question \"Varn GL\" (use windowed mode instead?) appears"
  pass "after F1 the question \"Varn GL\" (use windowed mode instead?) appears; answered with key $key"
  answer_box "ERROR" Return ||
    give_up "after No the box \"ERROR\" (\"Program Will Now Close.\") appears"
  pass "after No the box \"ERROR\" (\"Program Will Now Close.\") appears"
  if wait_exit 15; then
    check "then the program ends with status 1, a failed reopen (status $status)" [ "$status" = 1 ]
  else
    fail "then the program ends within 15 s"
  fi
}

case $scenario in
  windowed) windowed ;;
  fullscreen) fullscreen ;;
  fullscreen-refused-yes) fullscreen_refused y ;;
  fullscreen-refused-no) fullscreen_refused n ;;
  reopen-refused) reopen_refused ;;
  *) echo "scenario.sh: no scenario $scenario" >&2; exit 2 ;;
esac
stop_program
