# The browser build: Emscripten's own toolchain file, from wherever emcc is
# installed (Debian's package or an emsdk), as emcmake would pass it.
#
# Debian's emscripten runs its JavaScript optimiser with node and needs
# node's acorn module, which Debian's node-acorn puts in /usr/share/nodejs:
# Debian's own node looks there, other builds of node (NodeSource's) do not.
# Where node cannot find acorn by itself, the link gets a configuration of
# Emscripten's of our own (`--em-config`, see platform/web/CMakeLists.txt)
# that reads the installed one and only runs node with NODE_PATH set, so no
# one has to set anything in their environment.
#
# The system libraries come from Emscripten's cache. Debian ships that cache
# whole (/usr/share/emscripten/cache, 750 MB: libc, libc++, GL, html5 and the
# rest, in every variant) and frozen (FROZEN_CACHE in its configuration): a
# build reads it and never writes or rebuilds anything there, so no private
# copy is needed and nothing is built per run; a library missing from it
# would fail the link instead of being built.
find_program(VARNGL_EMCC emcc)
if(NOT VARNGL_EMCC)
  message(FATAL_ERROR "emcc not found: install Emscripten (Debian: bash tools/setup-debian.sh --web)")
endif()
get_filename_component(emcc_real "${VARNGL_EMCC}" REALPATH)
get_filename_component(VARNGL_EMSCRIPTEN_ROOT "${emcc_real}" DIRECTORY)
if(NOT EXISTS "${VARNGL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "Emscripten's CMake toolchain is not beside ${emcc_real}")
endif()
include("${VARNGL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
