# A wine prefix of the tests' own: MODE=make gives a fresh one, MODE=drop stops its wine server
# and removes it. Run as: cmake -DMODE=make|drop -DPREFIX=... -P wine-prefix.cmake
set(wine_env ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} WINEDEBUG=-all)
if(EXISTS "${PREFIX}")
  execute_process(COMMAND ${wine_env} wineserver -k OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE_RECURSE "${PREFIX}")
endif()
if(MODE STREQUAL "make")
  # The first start builds the prefix and says so on stderr: done here, not in a test's output.
  execute_process(COMMAND ${wine_env} wine wineboot -i RESULT_VARIABLE rc ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wineboot failed in ${PREFIX}: ${log}")
  endif()
  # What wineboot started goes on in the background: the prefix is whole when its server ends.
  execute_process(COMMAND ${wine_env} wineserver -w OUTPUT_QUIET ERROR_QUIET)
endif()
