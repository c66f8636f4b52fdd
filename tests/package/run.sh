#!/usr/bin/env bash
# Test of the Debian package as a user gets it: its name and control fields,
# lintian's verdict, the files it installs and what desktops and `man` make
# of them, then the installed program started from another folder through
# the end-to-end scenarios of tests/wine/run.sh --native (screenshots show
# whether the pictures were found); then the development package CPack
# makes beside it (libvarngl-dev: the Windows API layer for other programs),
# with programs built against it alone.
#   tests/package/run.sh DEB
# DEB is unpacked with dpkg -x into a scratch root: nothing is installed and
# no root rights are needed. Prints lintian's output, one line per check and
# "N passed, N failed"; exits 1 on a failure.
#   tests/package/run.sh DEB [PICTURES_DIR]
# PICTURES_DIR is the folder of pictures the build put into Data/ beside the
# painted ones (pictures/ of the source, the build's VARNGL_PICTURES_DIR).
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1" ]; then echo "usage: $0 DEB [PICTURES_DIR]" >&2; exit 2; fi
deb=$(realpath "$1")
own_pictures=${2:-$here/../../pictures}

work=$(mktemp -d "${TMPDIR:-/tmp}/varngl-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
results=$work/results
: >"$results"
# record, same, report_results
. "$here/../support/results.sh"
absent() { ! grep -q -e "$1" "$2"; }
quietly() { "$@" >"$work/quiet.txt" 2>&1 || { sed 's/^/  /' "$work/quiet.txt"; return 1; }; }
field() { dpkg-deb -f "$deb" "$1"; }
# data_files, record_own_pictures
. "$here/../support/pictures.sh"

# ---------------------------------------------------------------- the package
version=$(field Version)
arch=$(field Architecture)
record "file name $(basename "$deb") is varngl_<version>_<arch>.deb" same "$(basename "$deb")" "varngl_${version}_${arch}.deb"
depends=$(field Depends)
record "dependencies computed from the programs' libraries ($depends)" \
  same "$(grep -o -e 'libsdl2-2\.0-0' -e 'libglu1' -e 'libc6' <<<"$depends" | sort -u | xargs)" "libc6 libglu1 libsdl2-2.0-0"

lintian --fail-on error --display-info --pedantic "$deb" >"$work/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.txt" | sed 's/^/lintian: /'
record "lintian reports no error ($(grep -c '^E:' "$work/lintian.txt") errors, $(grep -c '^W:' "$work/lintian.txt") warnings)" \
  [ $status -eq 0 ]
# Built as Debian builds its own: relro, bound at start, checked functions.
record "lintian misses no hardening ($(grep -o 'hardening-no-[a-z-]*' "$work/lintian.txt" | sort -u | xargs))" \
  absent 'hardening-no-' "$work/lintian.txt"

# ---------------------------------------------------------------- its files
root=$work/root
dpkg -x "$deb" "$root"
icons=""
for size in 16 22 24 32 48 64 128 256; do
  icons="$icons usr/share/icons/hicolor/${size}x$size/apps/varngl.png"
done
pictures=$(data_files usr/share/varngl/Data "$own_pictures")
metainfo=$(cd "$root" && ls usr/share/metainfo/*.metainfo.xml 2>/dev/null)
# shellcheck disable=SC2086  # the lists are words
expected=$(printf '%s\n' usr/bin/varngl usr/bin/bmpcheck $pictures usr/share/applications/varngl.desktop $icons \
  "$metainfo" usr/share/man/man6/varngl.6.gz usr/share/man/man1/bmpcheck.1.gz usr/share/doc/varngl/copyright \
  usr/share/doc/varngl/changelog.gz | sort | xargs)
found=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort | xargs)
record "files: the programs, the pictures, desktop entry, icons, metainfo, man pages, copyright, changelog" \
  same "$found" "$expected"
record_own_pictures "$own_pictures" "$root/usr/share/varngl/Data" "the package's Data/"

desktop=$root/usr/share/applications/varngl.desktop
record "desktop-file-validate passes" same "$(desktop-file-validate "$desktop" 2>&1; echo "status $?")" "status 0"
record "the desktop entry starts /usr/bin/varngl with the theme's icon varngl" \
  same "$(grep -E '^(Exec|Icon)=' "$desktop" | xargs)" "Exec=/usr/bin/varngl Icon=varngl"
record "appstreamcli validate --no-net passes" quietly appstreamcli validate --no-net "$root/$metainfo"
record "the metainfo names release $version" grep -q "<release version=\"$version\"" "$root/$metainfo"

for page in man6/varngl.6 man1/bmpcheck.1; do
  name=$(basename "${page%.*}")
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/$page.gz" 2>&1 >/dev/null)
  record "man page $page.gz renders without warnings$([ -n "$warnings" ] && echo ": $warnings")" same "$warnings" ""
  record "man page $page.gz names $name" grep -q "^$name \\\\- " <(zcat "$root/usr/share/man/$page.gz")
done

for icon in $icons; do
  side=${icon#usr/share/icons/hicolor/}
  side=${side%%/*}
  record "icon $icon is $side" same "$(identify -format '%wx%h' "$root/$icon" 2>&1)" "$side"
done

record "bmpcheck --version says $version" same "$("$root/usr/bin/bmpcheck" --version)" "bmpcheck (varngl) $version"
record "the installed bmpcheck reads an installed picture" \
  same "$(cd "$work" && "$root/usr/bin/bmpcheck" "$root/usr/share/varngl/Data/clouds.bmp" 2>&1)" \
  "$root/usr/share/varngl/Data/clouds.bmp: 256 x 256, 8 bits per pixel, uncompressed, 40-byte info header"

# ---------------------------------------------------------------- the program
# Started from a folder without Data/, it finds usr/share/varngl/Data beside
# its usr/bin.
# A failed scenario keeps what it left beside the package (test-output/).
VARNGL_TEST_OUTPUT=$(dirname "$deb")/test-output \
  bash "$here/../wine/run.sh" --native "$root/usr/bin/varngl" >"$work/scenarios.txt" 2>&1
sed -n 's/^\(ok  \|FAIL\|kept\) /&installed varngl, /p' "$work/scenarios.txt" >>"$results"
grep -q ' passed, 0 failed' "$work/scenarios.txt" || sed 's/^/scenarios: /' "$work/scenarios.txt" | grep -v '^scenarios: \(ok\|FAIL\)'

# ---------------------------------------------------------------- libvarngl-dev
dev_deb=$(dirname "$deb")/libvarngl-dev_${version}_${arch}.deb
if [ -f "$dev_deb" ]; then
  dev_field() { dpkg-deb -f "$dev_deb" "$1"; }
  record "libvarngl-dev: $(basename "$dev_deb"), section $(dev_field Section), version $(dev_field Version)" \
    same "$(dev_field Section) $(dev_field Version)" "libdevel $version"
  # Each dependency's first choice is a package Debian has.
  unknown=$(dev_field Depends | tr ',' '\n' | sed 's/|.*//; s/(.*//' | xargs -n1 | while read -r name; do
    apt-cache show "$name" >/dev/null 2>&1 || echo "$name"; done | xargs)
  record "libvarngl-dev: depends on packages Debian has ($(dev_field Depends))" same "$unknown" ""
  lintian --fail-on error,warning --display-info --pedantic "$dev_deb" >"$work/lintian-dev.txt" 2>&1
  status=$?
  grep -v -e 'running with root privileges' -e 'static-library-has-unneeded-sections' "$work/lintian-dev.txt" |
    sed 's/^/lintian (libvarngl-dev): /'
  record "libvarngl-dev: lintian reports no error or warning ($(grep -c '^W:' "$work/lintian-dev.txt") warnings)" \
    [ $status -eq 0 ]
  dev_root=$work/dev-root
  dpkg-deb -x "$dev_deb" "$dev_root"
  multiarch=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  headers=$(cd "$here/../../platform" && ls winapi.h winapi_extras.h winapi/*.h | sed 's|^|usr/include/varngl/|')
  expected=$(printf '%s\n' usr/include/varngl/{windows,mmsystem,windowsx}.h $headers \
    $multiarch/libvarngl_{main,fonts,window,system,simd}.a $multiarch/pkgconfig/varngl.pc \
    $multiarch/cmake/varngl/varngl{Config,ConfigVersion,Targets,Targets-release}.cmake \
    usr/share/doc/libvarngl-dev/copyright usr/share/doc/libvarngl-dev/changelog.gz | sort | xargs)
  found=$(cd "$dev_root" && find . -type f -o -type l | sed 's|^\./||' | sort | xargs)
  record "libvarngl-dev: files: the headers, the static libraries, the CMake and pkg-config files, copyright, changelog" \
    same "$found" "$expected"
  # A program and the examples built against the unpacked package alone.
  bash "$here/../sdk/run.sh" --examples "$dev_root/usr" >"$work/sdk.txt" 2>&1
  sed -n 's/^\(ok  \|FAIL\) /&libvarngl-dev, /p' "$work/sdk.txt" >>"$results"
  grep -q ' passed, 0 failed' "$work/sdk.txt" || sed 's/^/sdk: /' "$work/sdk.txt" | grep -v '^sdk: \(ok\|FAIL\)'
else
  echo "FAIL libvarngl-dev: no $(basename "$dev_deb") beside $(basename "$deb")" >>"$results"
fi

report_results "package $(basename "$deb")"
