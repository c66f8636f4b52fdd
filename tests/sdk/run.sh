#!/usr/bin/env bash
# Test of the layer as another project gets it: a small program (consumer/,
# in C) and each example under examples/, built against an installed varngl
# with their own CMake files (find_package, add_executable WIN32,
# target_link_libraries varngl::win32), the program once more with
# pkg-config alone, as C and as C++, and the programs run under Xvfb.
#   tests/sdk/run.sh [--examples] PREFIX   an installation: `cmake --install
#                                    BUILD --component dev --prefix PREFIX`, or
#                                    an unpacked libvarngl-dev (its usr/)
#   tests/sdk/run.sh [--examples] --build BUILD   BUILD's dev component
#                                    installed into a scratch prefix first
# The examples are built with --examples.
# For a Windows build (one made with a toolchain file: MinGW) the program and
# the examples are built with its toolchain and the same CMake files against
# its package, whose varngl::win32 is the system's libraries; they run in the
# Wine step (tests/wine/). Nothing of the source tree is on any include or
# library path. Prints one line per check and "N passed, N failed"; exits 1
# on a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
xvfb_run=$root/tests/xvfb_run.sh

usage() { echo "usage: $0 [--examples] PREFIX | $0 [--examples] --build BUILD" >&2; exit 2; }
with_examples=false
[ "${1:-}" = --examples ] && { with_examples=true; shift; }
work=$(mktemp -d "${TMPDIR:-/tmp}/varngl-sdk.XXXXXX")
trap 'rm -rf "$work"' EXIT
toolchain=""
case "${1:-}" in
  --build)
    [ $# -eq 2 ] || usage
    prefix=$work/prefix
    cmake --install "$2" --component dev --prefix "$prefix" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log" >&2; echo "run.sh: cannot install $2" >&2; exit 1; }
    toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$2/CMakeCache.txt") ;;
  "" | -*) usage ;;
  *) prefix=$(realpath "$1") ;;
esac

results=$work/results
: >"$results"
# record, same, report_results
. "$here/../support/results.sh"
# quietly LOG COMMAND...: the command's output goes to LOG, shown on failure.
quietly() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { sed 's/^/  /' "$log"; return 1; }
}
strict="-Wall -Wextra -Werror"

# build_cmake NAME SOURCE_DIR: configures and builds SOURCE_DIR into
# $work/NAME with the installed package only. A cross build's toolchain
# looks for packages inside its sysroot alone: it is given the package's
# folder itself.
build_cmake() {
  local find=(-DCMAKE_PREFIX_PATH="$prefix")
  if [ -n "$toolchain" ]; then
    find=(--toolchain "$toolchain" -Dvarngl_DIR="$(dirname "$(find "$prefix" -name varnglConfig.cmake | head -n1)")")
  fi
  quietly "$work/$1.log" cmake -S "$2" -B "$work/$1" "${find[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$strict" -DCMAKE_CXX_FLAGS="$strict" &&
    quietly "$work/$1-build.log" cmake --build "$work/$1" -j 2
}
# runs PROGRAM: the program under Xvfb ends with status 0 by itself.
runs() { quietly "$work/run.log" timeout 60 "$xvfb_run" --screen 640x480x24 -- "$@"; }
system_dlls() {
  objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort | xargs
}

if [ -n "$toolchain" ]; then
  target="for Windows ($(basename "$toolchain" .cmake))"
  record "consumer: built $target with find_package(varngl) and varngl::win32" build_cmake consumer "$here/consumer"
  record "consumer: imports the system's DLLs ($(system_dlls "$work/consumer/consumer.exe" 2>&1))" \
    same "$(system_dlls "$work/consumer/consumer.exe" 2>&1)" \
    "gdi32.dll glu32.dll kernel32.dll msvcrt.dll opengl32.dll user32.dll winmm.dll"
else
  target="against the installed varngl"
  # The headers alone: each compiles by itself in C11 and C++17 without a
  # warning, so programs may include them first and build with -Werror
  # (-pedantic for C; C++ has no anonymous structs, which DEVMODEA has, as
  # Windows' own does).
  for header in windows.h mmsystem.h; do
    printf '#include <%s>\n#include <GL/gl.h>\n#include <GL/glu.h>\nint varngl_sdk_check;\n' "$header" >"$work/h.c"
    record "<$header> compiles alone as C11 (-pedantic)" quietly "$work/h-c.log" \
      gcc -std=c11 -pedantic $strict -fsyntax-only -I"$prefix/include/varngl" "$work/h.c"
    record "<$header> compiles alone as C++17" quietly "$work/h-cxx.log" \
      g++ -std=c++17 $strict -fsyntax-only -x c++ -I"$prefix/include/varngl" "$work/h.c"
  done

  record "consumer: built with find_package(varngl) and varngl::win32" build_cmake consumer "$here/consumer"
  record "consumer (CMake build) draws its frame and quits" runs "$work/consumer/consumer"

  pc_dir=$(dirname "$(find "$prefix" -name varngl.pc -path '*/pkgconfig/*' | head -n1)")
  pc() { PKG_CONFIG_PATH=$pc_dir pkg-config "$@"; }
  record "pkg-config knows varngl $(pc --modversion varngl 2>&1)" pc --exists varngl
  # shellcheck disable=SC2046  # pkg-config's words
  record "consumer: built as C with pkg-config --cflags --libs varngl" quietly "$work/pc-c.log" \
    gcc -std=c11 $strict -o "$work/consumer-pc" "$here/consumer/consumer.c" $(pc --cflags --libs varngl)
  record "consumer (pkg-config, C) draws its frame and quits" runs "$work/consumer-pc"
  # shellcheck disable=SC2046
  record "consumer: built as C++ with pkg-config --cflags --libs varngl" quietly "$work/pc-cxx.log" \
    g++ -std=c++17 -Wall -Werror -x c++ -o "$work/consumer-pcxx" "$here/consumer/consumer.c" \
    $(pc --cflags --libs varngl)
  record "consumer (pkg-config, C++) draws its frame and quits" runs "$work/consumer-pcxx"
fi

# The examples, each from its own folder as a project of its own (their
# end-to-end tests run them; here they are built).
for example in "$root"/examples/*/; do
  $with_examples && [ -f "$example/CMakeLists.txt" ] || continue
  name=$(basename "$example")
  record "example $name: built alone $target" build_cmake "example-$name" "$example"
done

report_results "varngl in $prefix"
