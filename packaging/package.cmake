# What a user downloads. A Windows build gives the zip: calendario.exe with the guide and the
# sample league beside it, at the top, as Explorer unpacks it into a folder of the zip's name.
# Any other build gives the tarball and, on Linux, the .deb, both laid out as under /usr.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(guide ${CMAKE_CURRENT_LIST_DIR}/LEGGIMI.txt)
set(sample ${PROJECT_SOURCE_DIR}/examples/originale.txt)

if(WIN32)
  install(TARGETS calendario RUNTIME DESTINATION .)
  install(FILES ${guide} DESTINATION .)
  install(FILES ${sample} DESTINATION esempio)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
else()
  install(TARGETS calendario RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${guide} ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${sample} DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/esempio)
  set(CPACK_GENERATOR TGZ)
  string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} platform)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${platform})
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(APPEND CPACK_GENERATOR DEB)
  endif()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "calendario")
set(CALENDARIO_MAINTAINER "calendario maintainers <maintainers@users.noreply.c-seed-3be17c49.example>"
    CACHE STRING "Who answers for the packages (the .deb's Maintainer)")
set(CPACK_PACKAGE_CONTACT ${CALENDARIO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "team calendar from a league's fixture list")
set(CPACK_STRIP_FILES ON)

# The .deb: the program is linked statically, so it depends on nothing.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# The synopsis is the summary above; this is the long description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A league publishes its whole fixture list as a text file, originale.txt;
a club wants only its own games. calendario is a small console program, in
Italian, that asks for a format and a team name, selects every line of the
list that holds the name, and writes the team's calendar as plain text, as
text for a word processor, as a tab-separated sheet for a spreadsheet, or as
a web page with a table.
.
The guide, in Italian, is /usr/share/doc/calendario/LEGGIMI.txt; a sample
league is in /usr/share/calendario/esempio/.")

include(CPack)
