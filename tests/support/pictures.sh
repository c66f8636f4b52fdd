# shellcheck shell=bash
# What a build's Data/ holds, for the package and Wine checks (sourced; the
# caller sources results.sh for record): the six painted pictures and
# the BMP files of the build's pictures folder, one named like a painted
# picture in its place.

painted_pictures="clouds.bmp concrete.bmp dirt.bmp grass.bmp road.bmp water.bmp"

# The BMP files of folder $1, one name a line.
own_picture_names() {
  local picture
  for picture in "$1"/*.bmp "$1"/*.BMP; do
    [ -f "$picture" ] && basename "$picture"
  done
  return 0
}

# data_files PREFIX PICTURES_DIR: the paths of Data/'s files under PREFIX,
# one a line, sorted.
data_files() {
  # shellcheck disable=SC2086  # the list is words
  { printf '%s\n' $painted_pictures; own_picture_names "$2"; } | sort -u | sed "s|^|$1/|"
}

# record_own_pictures PICTURES_DIR DATA_DIR WHERE: each picture of the folder
# is in DATA_DIR byte for byte; one named like a painted picture replaced it.
record_own_pictures() {
  local name note
  while read -r name; do
    note=""
    [[ " $painted_pictures " == *" $name "* ]] && note=", in the painted one's place"
    record "$3 holds $name of the pictures folder$note" cmp -s "$1/$name" "$2/$name"
  done < <(own_picture_names "$1")
}
