#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Installs only what is missing; safe to run again.
#   setup-debian.sh            build + run + test packages
#   setup-debian.sh --windows  also the MinGW cross compilers (64 and 32 bits)
#                              and Wine (with its 32-bit half on amd64)
#   setup-debian.sh --wayland  also the Wayland compositors the tests run the
#                              program in, with XWayland (CI; about 250
#                              packages, 85 MB)
#   setup-debian.sh --web      also Emscripten, which builds the page, and
#                              Chromium, which the browser tests run it in
# The options may be combined.
set -eu

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libx11-dev libxrandr-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0
  googletest libgtest-dev libbenchmark-dev libstb-dev
  # the layer's fonts (wglUseFontBitmapsA): FreeType, fontconfig, and the
  # faces drawn to the metrics of Arial, Courier New and Times New Roman
  libfreetype-dev libfontconfig-dev fonts-liberation
  xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick openbox libxres-dev procps dbus-daemon
  xserver-xephyr  # tests/xvfb_run.sh --show: a test watched in a window
  # two monitors on a real X server: Xorg with its dummy driver
  xserver-xorg-core xserver-xorg-video-dummy
  clang libclang-rt-14-dev valgrind
  # the Debian package: CPack's tools, and what checks it and its files
  dpkg-dev file lintian desktop-file-utils appstream icoutils
)
windows_32=false
for option in "$@"; do
  case "$option" in
    --windows)
      # The win32 thread model only: the program starts no threads.
      packages+=(g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 wine wine64
                 libgl1 libxrandr2 libxi6 libxcursor1 libxinerama1
                 ninja-build)  # the multi-config check of the Windows build
      # Wine's 32-bit half beside the 64-bit one (multiarch), for the 32-bit
      # program; it brings the i386 twins of the libraries it shares.
      if [ "$(dpkg --print-architecture)" = amd64 ]; then
        windows_32=true
        packages+=(wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386
                   libxinerama1:i386)
      fi
      ;;
    --wayland)
      # KDE Plasma's (with its Breeze frames), GNOME's, sway and weston; the
      # output's modes (wayland-info) and sway's screenshots (grim).
      packages+=(kwin-wayland kwin-style-breeze mutter sway weston xwayland dbus wayland-utils grim)
      ;;
    --web)
      # Emscripten ships its system libraries built (its frozen cache).
      packages+=(emscripten chromium)
      ;;
    *)
      echo "setup-debian.sh: unknown option $option" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
if $windows_32 && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
