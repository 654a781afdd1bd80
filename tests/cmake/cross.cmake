# GoogleTest for a cross build: no build for the target is installed, so it is compiled here from
# Debian's sources (package googletest), with the targets the installed package would give.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock gmock_main)
  if(TARGET ${lib} AND NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
if(MINGW)
  # Run under wine, the test programs find no MinGW DLL beside them either.
  add_link_options(-static)
endif()
# The tests are listed when ctest starts, through the emulator, so a build needs no wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
