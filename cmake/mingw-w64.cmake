# What the MinGW-w64 toolchain files share: the target system, the resource
# compiler and the sysroot of the target VARNGL_MINGW_TRIPLE names, which the
# including file sets (x86_64-w64-mingw32, i686-w64-mingw32).
set(CMAKE_SYSTEM_NAME Windows)
# The target's binutils, whichever compiler: clang would take LLVM's tools
# where they happen to be installed.
find_program(CMAKE_RC_COMPILER NAMES ${VARNGL_MINGW_TRIPLE}-windres REQUIRED)
find_program(CMAKE_AR NAMES ${VARNGL_MINGW_TRIPLE}-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES ${VARNGL_MINGW_TRIPLE}-ranlib REQUIRED)
find_program(CMAKE_STRIP NAMES ${VARNGL_MINGW_TRIPLE}-strip REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${VARNGL_MINGW_TRIPLE})

# Headers and libraries come from the MinGW sysroot only; programs (the host
# texture maker, for instance) from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's MinGW gcc in its win32 thread model (g++-mingw-w64-<arch>-win32).
# The program starts no threads, and the posix model would link winpthread
# into the exe for nothing; the unsuffixed names are other systems' gcc.
macro(varngl_mingw_gcc)
  find_program(CMAKE_C_COMPILER NAMES ${VARNGL_MINGW_TRIPLE}-gcc-win32 ${VARNGL_MINGW_TRIPLE}-gcc REQUIRED)
  find_program(CMAKE_CXX_COMPILER NAMES ${VARNGL_MINGW_TRIPLE}-g++-win32 ${VARNGL_MINGW_TRIPLE}-g++ REQUIRED)
endmacro()
