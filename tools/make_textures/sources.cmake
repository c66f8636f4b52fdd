# Sources of the texture maker, shared by the normal build and the host build
# of a cross build.
set(make_textures_sources
    ${CMAKE_CURRENT_LIST_DIR}/make_textures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quantise.cpp)

# A cross build makes the maker in its host build, which looks for stb there.
if(NOT CMAKE_CROSSCOMPILING)
  find_path(VARNGL_STB_INCLUDE_DIR stb/stb_perlin.h)
  if(NOT VARNGL_STB_INCLUDE_DIR)
    message(FATAL_ERROR "stb/stb_perlin.h was not found (Debian: libstb-dev)")
  endif()
endif()
