#!/usr/bin/env bash
# Prints the X screen as a PPM picture made of its mapped windows, each read
# by itself, on black: XWayland keeps every top-level window's picture
# apart, so its root window shows none of them. A compositor's frame may lack
# its client's picture, so the named windows inside frames go on top.
set -u
read -r width height < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Lines look like:     0x400006 "FPS: 186": ("varngl" "varngl")  1020x741+2+25  +2+25
# with three more spaces in front for each level below the root's children,
# the top sibling first. Printed, for windows of 16 x 16 and more (smaller
# ones are the compositors' own helpers): level (1 for a top-level window),
# named (1 or 0), id, absolute x and y.
mapfile -t windows < <(xwininfo -root -tree | awk '
  /^ +0x[0-9a-f]+ / {
    match($0, /^ +/); level = (RLENGTH - 2) / 3
    named = ($2 ~ /^"/) ? 1 : 0
    split($NF, at, "+"); split($(NF - 1), size, /[x+]/)
    if (size[1] >= 16 && size[2] >= 16) print level, named, $1, at[2], at[3]
  }')
layers=()
add() {  # paints the window at its place; one not mapped cannot be read
  import -window "$1" "$dir/$1.ppm" 2>/dev/null || return 0
  layers+=("$dir/$1.ppm" -geometry "+$2+$3" -composite)
}
for pass in top inner; do
  for ((i = ${#windows[@]} - 1; i >= 0; --i)); do
    read -r level named id x y <<<"${windows[i]}"
    if [ "$pass" = top ] && [ "$level" = 1 ]; then add "$id" "$x" "$y"; fi
    if [ "$pass" = inner ] && [ "$level" -gt 1 ] && [ "$named" = 1 ]; then add "$id" "$x" "$y"; fi
  done
done
convert -size "${width}x${height}" xc:black "${layers[@]}" ppm:-
