# Cross-compiling for 64-bit Windows with Debian's clang and the MinGW-w64
# run-time of its gcc (clang, g++-mingw-w64-x86-64-win32, which gives the
# linker and resource compiler too).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VARNGL_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

find_program(CMAKE_C_COMPILER NAMES clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++ REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${VARNGL_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${VARNGL_MINGW_TRIPLE})

# clang finds the sysroot but not gcc's own folder, which Debian names by
# version and thread model (12-win32): libstdc++'s headers and the libraries
# (libstdc++, libgcc) come from there, of the newest gcc in the win32 model.
file(GLOB gcc_folders /usr/lib/gcc/${VARNGL_MINGW_TRIPLE}/*-win32)
if(NOT gcc_folders)
  message(FATAL_ERROR "clang for MinGW needs g++-mingw-w64-x86-64-win32 (no /usr/lib/gcc/${VARNGL_MINGW_TRIPLE}/*-win32)")
endif()
list(SORT gcc_folders COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_folders 0 gcc_folder)
# Not in the flags, which a preset or -DCMAKE_CXX_FLAGS may replace.
set(cxx_headers ${gcc_folder}/include/c++)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${cxx_headers} ${cxx_headers}/${VARNGL_MINGW_TRIPLE} ${cxx_headers}/backward)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${gcc_folder}")
