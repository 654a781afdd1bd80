# The end-to-end suites once more, against the Windows program (CALENDARIO_WINDOWS_PROGRAM) under
# wine: every executable here that links e2e_support gets its cases again as "wine.<target>.*",
# all sharing a fresh wine prefix that a fixture makes first and removes at the end.
find_program(CALENDARIO_WINE wine REQUIRED)
find_program(CALENDARIO_TMUX tmux REQUIRED)

set(wine_prefix ${CMAKE_CURRENT_BINARY_DIR}/wine)
set(wine_script ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.cmake)
add_test(NAME wine.prefix.make
         COMMAND ${CMAKE_COMMAND} -DMODE=make -DPREFIX=${wine_prefix} -P ${wine_script})
add_test(NAME wine.prefix.drop
         COMMAND ${CMAKE_COMMAND} -DMODE=drop -DPREFIX=${wine_prefix} -P ${wine_script})
set_tests_properties(wine.prefix.make PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine TIMEOUT 110)
set_tests_properties(wine.prefix.drop PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine
                     TIMEOUT ${calendario_timeout})

# What the harness puts before the program: a shell fragment, so the paths are quoted.
set(wine_emulator "env 'WINEPREFIX=${wine_prefix}' WINEDEBUG=-all '${CALENDARIO_WINE}'")
# Two properties of one value each: gtest_discover_tests cannot pass a list as one property.
set(wine_properties
    ENVIRONMENT "CALENDARIO_PROGRAM=${CALENDARIO_WINDOWS_PROGRAM}"
    ENVIRONMENT_MODIFICATION "CALENDARIO_EMULATOR=set:${wine_emulator}"
    FIXTURES_REQUIRED wine_prefix)

# Not twinned: the console tests below run on wine already; the consumer tests open the calendars
# in LibreOffice and Chromium, and the clients tests the .ics in khal and python3-icalendar, while
# the suites that do run here already compare every file of the Windows program byte for byte; the
# terminal tests are for the POSIX console; the package tests run the zip's program under wine
# themselves; the site's pages and calendars in the browser, the checker and the calendar readers
# are those the site suite compares byte for byte.
set(wine_skip consumers_tests ical_clients_tests console_tests terminal_tests package_tests
              site_browser_tests)

# Run at the end of this folder's CMakeLists.txt, so suites added after this point count too.
function(calendario_wine_twins)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND "e2e_support" IN_LIST libs AND NOT target IN_LIST wine_skip)
      gtest_discover_tests(${target} TEST_PREFIX "wine.${target}." TEST_LIST ${target}_wine
                           DISCOVERY_TIMEOUT 60
                           PROPERTIES ${wine_properties} LABELS wine
                           TIMEOUT ${calendario_wine_timeout})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL calendario_wine_twins)

# The program on a real console: wine's, in a tmux terminal. Alone: with every other suite under
# wine beside it, wine's console once took longer than the test waits for a prompt.
calendario_suite(console_tests PREFIX "wine." SOURCES e2e/console_test.cpp LINK e2e_support
  PROPERTIES ${wine_properties} LABELS wine RUN_SERIAL TRUE TIMEOUT ${calendario_wine_timeout})
