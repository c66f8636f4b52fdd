# shellcheck shell=bash
# The scripts' X session helpers: finding windows by title, pressing keys,
# taking screenshots and measuring them, the way a user would drive varngl.
# Sourced by tests/wine/scenario.sh, tests/platform/answer_box.sh and
# tools/headless_demo.sh; needs DISPLAY, xdotool, xwininfo and ImageMagick.

# Prints the ids of the mapped windows whose title matches the extended
# regular expression $1 (case matters). Not `xdotool search --name`: it
# misses titles stored as UTF-8, which is how SDL stores them.
find_windows() {
  local id name
  xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": (.*$/\1 \2/p' |
    while read -r id name; do
      [[ $name =~ $1 ]] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done
}

# Prints the id of the first mapped window whose title matches $1, waiting
# up to $2 seconds (default 10). Fails if there is none by then.
wait_window() {
  local pattern=$1 limit=${2:-10} id t0=$SECONDS
  while :; do
    id=$(find_windows "$pattern" | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ $((SECONDS - t0)) -ge "$limit" ] && return 1
    sleep 0.1
  done
}

window_title() { xdotool getwindowname "$1" 2>/dev/null; }

# Presses key $2 in window $1, holds it for a moment and releases it. The
# program acts on the keys still down once its queue runs empty, so a press
# and release that arrive together would be no key at all. The final
# key-up without a window matters under Wine: without it the key can stay
# down for Wine and repeat into whichever window gets the focus next.
press() {
  xdotool keydown --window "$1" "$2" 2>/dev/null
  sleep 0.15
  xdotool keyup --window "$1" "$2" 2>/dev/null
  xdotool keyup "$2" 2>/dev/null
  return 0
}

# Prints "W H X Y" (size and absolute position) of the area that shows the
# GL picture of window $1: its first child window when it has one (Wine puts
# the GL surface of a framed window into a child of the client's size),
# otherwise the window itself.
gl_area() {
  local child
  child=$(xwininfo -children -id "$1" 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) .*: ([^)]*) *\([0-9]*\)x\([0-9]*\)+-\{0,1\}[0-9]*+-\{0,1\}[0-9]* *+\(-\{0,1\}[0-9]*\)+\(-\{0,1\}[0-9]*\)$/\2 \3 \4 \5/p' |
    head -n1)
  if [ -n "$child" ]; then
    echo "$child"
  else
    xwininfo -id "$1" 2>/dev/null | awk '
      /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h, x, y}'
  fi
}

# Prints "X Y", where window $1's outer frame begins: for a window the window
# manager frames, its corner less the frame's left and top as the manager
# reports them (_NET_FRAME_EXTENTS); otherwise the window's own corner (a
# window in a Wine desktop holds the frame Wine draws for it).
outer_corner() {
  local x y left top
  read -r x y < <(xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  read -r left top < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.* = \([0-9]*\), [0-9]*, \([0-9]*\), [0-9]*$/\1 \2/p')
  echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}

# Runs a peer program (ImageMagick, for a picture) and passes its output on;
# when it fails it says so on standard error, with its command, status and
# message, and the call fails: a refusal is never read as an empty answer.
peer() {
  local err status
  err=$(mktemp)
  "$@" 2>"$err"
  status=$?
  [ $status = 0 ] || { echo "peer failed with status $status: $*" >&2; cat "$err" >&2; }
  rm -f "$err"
  return $status
}

# Saves the part "W H X Y" ($2..$5) of the screen as PNG file $1.
screenshot() {
  peer import -window root -crop "${2}x${3}+${4}+${5}" +repage "$1"
}

# Prints the mean red, green and blue (0..1) of the 64 x 64 square at the
# centre of picture $1 (inside the cube), or at its top left corner (beside
# the cube).
centre_colour() { square_colour "$1" center; }
corner_colour() { square_colour "$1" northwest; }
square_colour() {
  peer convert "$1" -gravity "$2" -crop 64x64+0+0 +repage \
    -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]\n' info:
}

# True when colour "r g b" ($1..$3) is black, give or take a little.
is_black() {
  awk -v r="$1" -v g="$2" -v b="$3" 'BEGIN { exit !(r < 0.02 && g < 0.02 && b < 0.02) }'
}

# Number of pixels that differ between pictures $1 and $2. compare writes it
# on standard error and exits 1 when they differ; 2 is its refusal.
pixels_differing() {
  local out status
  out=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null)
  status=$?
  if [ $status -gt 1 ]; then
    echo "peer failed with status $status: compare -metric AE $1 $2 null:" >&2
    echo "$out" >&2
    return 1
  fi
  sed 's/[^0-9.e+].*//' <<<"$out"
}

# True when colour "r g b" ($1..$3) is neither black nor a grey: it is bright
# enough and its channels differ, as a picture does and the bare cube doesn't.
is_coloured() {
  awk -v r="$1" -v g="$2" -v b="$3" 'BEGIN {
    max = r; if (g > max) max = g; if (b > max) max = b
    min = r; if (g < min) min = g; if (b < min) min = b
    exit !(max > 0.1 && max - min > 0.05) }'
}

# True when colours "r g b" ($1..$3) and ($4..$6) differ by more than 0.03 in
# some channel.
colours_differ() {
  awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" -v e="$5" -v f="$6" 'BEGIN {
    x = a - d; y = b - e; z = c - f
    if (x < 0) x = -x; if (y < 0) y = -y; if (z < 0) z = -z
    exit !(x > 0.03 || y > 0.03 || z > 0.03) }'
}
