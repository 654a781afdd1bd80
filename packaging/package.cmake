# What a user downloads. A Windows build gives the zip: calendario.exe with the guide and the
# sample league beside it, at the top, as Explorer unpacks it into a folder of the zip's name.
# Any other build gives the tarball, laid out as under /usr, with the static program that runs on
# any Linux; a build for the .deb (CALENDARIO_PACKAGE=DEB) gives only the .deb, whose program uses
# the system's C library as Debian's own programs do.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(here ${CMAKE_CURRENT_LIST_DIR})
set(sample ${PROJECT_SOURCE_DIR}/examples/originale.txt)
set(licence ${PROJECT_SOURCE_DIR}/LICENSE)
set(CALENDARIO_MAINTAINER "calendario maintainers <maintainers@users.noreply.c-seed-3be17c49.example>"
    CACHE STRING "Who answers for the packages (the .deb's Maintainer)")
if(WIN32)
  set(default_package ZIP)
else()
  set(default_package TGZ)
endif()
set(CALENDARIO_PACKAGE ${default_package} CACHE STRING "The archive this build packs: ZIP, TGZ or DEB")

# $1 gzip'ed as Debian wants it (best compression, no name or time inside) into the build tree;
# its path in `out`.
function(calendario_gzip source name out)
  find_program(CALENDARIO_GZIP gzip REQUIRED)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${CALENDARIO_GZIP} -9nf ${copy}
    DEPENDS ${source} VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS ${copy}.gz)
  set(${out} ${copy}.gz PARENT_SCOPE)
endfunction()

if(CALENDARIO_PACKAGE STREQUAL "ZIP")
  install(TARGETS calendario RUNTIME DESTINATION .)
  install(FILES ${here}/LEGGIMI.txt ${licence} DESTINATION .)
  install(FILES ${sample} DESTINATION esempio)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
elseif(CALENDARIO_PACKAGE STREQUAL "TGZ" OR CALENDARIO_PACKAGE STREQUAL "DEB")
  install(TARGETS calendario RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The Linux guide is UTF-8 with LF, as a terminal and a Linux editor show it.
  install(FILES ${here}/LEGGIMI-linux.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LEGGIMI.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${licence} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${sample} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  calendario_gzip(${here}/calendario.1 calendario.1 manual)
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} platform)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${platform})
else()
  message(FATAL_ERROR "CALENDARIO_PACKAGE is ZIP, TGZ or DEB, not ${CALENDARIO_PACKAGE}")
endif()
set(CPACK_GENERATOR ${CALENDARIO_PACKAGE})

if(CALENDARIO_PACKAGE STREQUAL "DEB")
  if(CALENDARIO_STATIC)
    message(FATAL_ERROR "The .deb's program uses the system's C library: -DCALENDARIO_STATIC=OFF")
  endif()
  # What Debian asks of every package: the licence in its machine-readable form, and the
  # changelog of a native package.
  configure_file(${here}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
  calendario_gzip(${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog changelog changelog)
  install(FILES ${here}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "calendario")
set(CPACK_PACKAGE_CONTACT ${CALENDARIO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "team calendars and a league website from a fixture list")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the C library, at the version the program was linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis is the summary above; this is the long description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A league publishes its whole fixture list as a text file, originale.txt;
a club wants only its own games. calendario is a small console program, in
Italian, that writes a team's calendar from the list: as plain text, as text
for a word processor, as a tab-separated sheet for a spreadsheet, as a web
page with a table, or as an iCalendar file for a phone's calendar.
.
Run with no arguments, it asks for a format and a team name, as it always
has. Its command line does the same without a question, for one team, for
several or for every team of the league at once, and writes UTF-8 on request.
.
With --sito it writes the league's website into a folder, ready to upload:
every team's page and calendar to subscribe to, the rounds, and every game
moved or changed, marked until it is played. Published again into the same
folder week by week, it remembers its settings, keeps subscribed phones in
step and removes only its own files.
.
The guide, in Italian, is /usr/share/doc/calendario/LEGGIMI.txt and the
manual is calendario(1); a sample league is in
/usr/share/doc/calendario/examples/.")

include(CPack)
