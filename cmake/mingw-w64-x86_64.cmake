# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 gcc
# (g++-mingw-w64-x86-64-win32).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VARNGL_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
varngl_mingw_gcc()
