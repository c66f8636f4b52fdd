# Sources of the icon maker, shared by the normal build and the host build
# of a cross build.
set(make_icon_sources
    ${CMAKE_CURRENT_LIST_DIR}/make_icon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icon_art.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icon_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deflate.cpp)
