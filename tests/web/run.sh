#!/usr/bin/env bash
# The browser tests: the fixed frames and the OpenGL scenes drawn by Mesa
# (the desktop build, on a private 24-bit Xvfb), then the pages in headless
# Chromium against them.
#   tests/web/run.sh WEB_BUILD DESKTOP_BUILD [unittest names...]
# WEB_BUILD is the web preset's folder (build/web), DESKTOP_BUILD one with
# the tests built (build/ci).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "$1" && pwd)
desktop=$(cd "$2" && pwd)
shift 2
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
ln -s "$desktop/Data" "$frames/Data"
for program in fixed_frames gl_scenes; do
  (cd "$frames" && bash "$here/../xvfb_run.sh" --screen 1024x768x24 -- "$desktop/tests/web/$program")
done
rm "$frames/Data"
export VARNGL_WEB_DIR=$web VARNGL_MESA_FRAMES=$frames
if [ $# -gt 0 ]; then
  python3 "$here/page_test.py" "$@"
else
  python3 "$here/page_test.py"
fi
