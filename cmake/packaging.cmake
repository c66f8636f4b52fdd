# The files around the programs (man pages, desktop entry, icon theme,
# AppStream metadata, licence and changelog; on Windows README.txt and
# LICENSE.txt) and the packages CPack makes of the install tree: a Debian
# package on Linux, a zip on Windows. Included from the root CMakeLists.txt
# after every target, so that the version, the release date and the install
# rules are known here.

set(dist_dir ${PROJECT_SOURCE_DIR}/dist)
set(dist_out ${PROJECT_BINARY_DIR}/dist)
set(changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(license ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${license})

# Reverse-DNS name of the program in software centres (AppStream wants one).
set(VARNGL_APP_ID io.github.varngl.varngl)
set(VARNGL_MAINTAINER "The varngl developers <varngl@users.noreply.github.com>" CACHE STRING
    "Maintainer field of the Debian package")

# ---------------------------------------------------------------- release
# The date of a release is that of its entry at the top of CHANGELOG.md,
# which must be the project's version.
file(STRINGS ${changelog} release_headings REGEX "^## ")
list(GET release_headings 0 top_release)
if(NOT top_release MATCHES "^## ([0-9.]+) \\(([0-9-]+)\\)$" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md must begin with the entry \"## ${PROJECT_VERSION} (YYYY-MM-DD)\"")
endif()
set(VARNGL_RELEASE_DATE ${CMAKE_MATCH_2})
file(STRINGS ${license} copyright_line REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright \\(c\\) ([0-9, -]+) .*$" "\\1" VARNGL_COPYRIGHT_YEARS "${copyright_line}")

# ---------------------------------------------------------------- Windows
if(WIN32)
  configure_file(${dist_dir}/windows/README.txt.in ${dist_out}/README.txt @ONLY NEWLINE_STYLE WIN32)
  configure_file(${license} ${dist_out}/LICENSE.txt COPYONLY)
  file(READ ${dist_out}/LICENSE.txt license_text)
  file(CONFIGURE OUTPUT ${dist_out}/LICENSE.txt CONTENT "${license_text}" NEWLINE_STYLE WIN32)
  install(FILES ${dist_out}/README.txt ${dist_out}/LICENSE.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
  include(CPack)
  return()
endif()

# ---------------------------------------------------------------- Linux
find_program(VARNGL_GZIP gzip REQUIRED)

# Compresses `source` into `destination`.gz at build time, as Debian wants
# man pages and changelogs: the most compression, no name or time stamp.
function(varngl_gzip source destination)
  add_custom_command(
    OUTPUT ${destination}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${destination}
    COMMAND ${VARNGL_GZIP} -9nf ${destination}
    DEPENDS ${source}
    VERBATIM)
endfunction()

# Man pages.
set(installed_data ${CMAKE_INSTALL_FULL_DATADIR}/varngl/Data)
set(VARNGL_INSTALLED_DATA ${installed_data})
set(man_pages "")
foreach(page varngl.6 bmpcheck.1)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
  configure_file(${dist_dir}/man/${page}.in ${dist_out}/man/${page} @ONLY)
  varngl_gzip(${dist_out}/man/${page} ${dist_out}/man/gz/${page})
  list(APPEND man_pages ${dist_out}/man/gz/${page}.gz)
  install(FILES ${dist_out}/man/gz/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The Debian changelog, made from CHANGELOG.md: "## V (DATE)" starts an
# entry, "- " an item, and indented lines continue it.
set(debian_changelog "")
set(entry_open FALSE)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(day_names Thu Fri Sat Sun Mon Tue Wed)  # 1970-01-01 was a Thursday
macro(close_entry)
  if(entry_open)
    string(APPEND debian_changelog "\n -- ${VARNGL_MAINTAINER}  ${entry_date}\n")
  endif()
endmacro()
file(STRINGS ${changelog} changelog_lines)
foreach(line IN LISTS changelog_lines)
  string(REPLACE "`" "" line "${line}")
  if(line MATCHES "^## ([0-9.]+) \\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
    close_entry()
    if(entry_open)
      string(APPEND debian_changelog "\n")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_4})
    math(EXPR month "${CMAKE_MATCH_3} + 0")
    # The weekday from the days since 1970-01-01: March-based years put the
    # leap day last, so that months have fixed offsets.
    if(month LESS_EQUAL 2)
      math(EXPR y "${year} - 1")
      math(EXPR mp "${month} + 9")
    else()
      set(y ${year})
      math(EXPR mp "${month} - 3")
    endif()
    math(EXPR days "365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${mp} + 2) / 5 + ${day} - 719469")
    math(EXPR weekday "${days} % 7")
    math(EXPR month_index "${month} - 1")
    list(GET day_names ${weekday} day_name)
    list(GET month_names ${month_index} month_name)
    set(entry_date "${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000")
    string(APPEND debian_changelog "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
    set(entry_open TRUE)
  elseif(entry_open AND line MATCHES "^- (.*)$")
    string(APPEND debian_changelog "  * ${CMAKE_MATCH_1}\n")
  elseif(entry_open AND line MATCHES "^  (.*)$")
    string(APPEND debian_changelog "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
close_entry()
file(CONFIGURE OUTPUT ${dist_out}/debian/changelog CONTENT "${debian_changelog}")
varngl_gzip(${dist_out}/debian/changelog ${dist_out}/debian/gz/changelog)

# The Debian copyright file: its header, then the licence's own text.
file(STRINGS ${license} license_lines)
set(copyright "")
string(APPEND copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n"
  "Comment: The pictures and the icon are drawn by the project's own build tools.\n"
  "\n"
  "Files: *\n"
  "Copyright: ${VARNGL_COPYRIGHT_YEARS} The varngl developers\n"
  "License: Expat\n"
  "\n"
  "License: Expat\n")
set(in_permission FALSE)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Permission")
    set(in_permission TRUE)
  endif()
  if(NOT in_permission)
    continue()
  elseif(line STREQUAL "")
    string(APPEND copyright " .\n")
  else()
    string(APPEND copyright " ${line}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${dist_out}/debian/copyright CONTENT "${copyright}")

install(FILES ${dist_out}/debian/copyright ${dist_out}/debian/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(dist_docs ALL DEPENDS ${man_pages} ${dist_out}/debian/gz/changelog.gz)

# The desktop entry names the real install prefix, which `cmake --install
# --prefix` may change, so it is written at install time.
set(desktop_file ${dist_out}/varngl.desktop)
install(CODE "
  set(VARNGL_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  if(NOT IS_ABSOLUTE \"\${VARNGL_BIN_DIR}\")
    set(VARNGL_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/\${VARNGL_BIN_DIR}\")
  endif()
  configure_file(\"${dist_dir}/linux/varngl.desktop.in\" \"${desktop_file}\" @ONLY)
")
install(FILES ${desktop_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${dist_dir}/linux/varngl.metainfo.xml.in ${dist_out}/${VARNGL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${dist_out}/${VARNGL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# ---------------------------------------------------------------- Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "The varngl developers")
set(CPACK_PACKAGE_CONTACT ${VARNGL_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # varngl_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "lit, textured cube spinning about its diagonal
A small OpenGL 1.1 demonstration: a 640 x 480 window, or the screen switched
to 640 x 480, shows a cube lit by one light and dressed in one of six
pictures. Up and Down change the spin, Left and Right the picture, the left
mouse button lowers the light, F1 switches between window and fullscreen.
.
Also contains bmpcheck, which reads a BMP picture exactly as the program
does, to try a picture of one's own.")
include(CPack)
