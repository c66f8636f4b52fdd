# Cross-compiling for 32-bit Windows with Debian's MinGW-w64 gcc
# (g++-mingw-w64-i686-win32). Its baseline is the i686, without SSE2.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VARNGL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
varngl_mingw_gcc()
