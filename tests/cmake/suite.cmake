# One suite: a test program made of SOURCES, linked with LINK and GoogleTest's main, whose cases
# are registered as PREFIX<case> with PROPERTIES. With FAULTEXEC it is told the fault injector's
# path (faultexec_path; empty where there is none) and the injector is built first. Its cases are
# labelled with the suite's name without "_tests", so that each suite has a label of its own
# (`ctest -L '^site$'`; one label only, as gtest_discover_tests passes no list as one property),
# and time out as tests/CMakeLists.txt says, unless PROPERTIES give LABELS or TIMEOUT; CALENDARIO_VERSION is the build's version, for what the program must
# say it is.
function(calendario_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 suite "FAULTEXEC" "PREFIX"
                        "SOURCES;LINK;DEFINITIONS;PROPERTIES")
  add_executable(${name} ${suite_SOURCES})
  target_link_libraries(${name} PRIVATE ${suite_LINK} GTest::gtest_main calendario_flags)
  target_compile_definitions(${name} PRIVATE CALENDARIO_VERSION="${PROJECT_VERSION}")
  if(suite_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${suite_DEFINITIONS})
  endif()
  if(suite_FAULTEXEC)
    target_compile_definitions(${name} PRIVATE FAULTEXEC="${faultexec_path}")
    if(TARGET faultexec)
      add_dependencies(${name} faultexec)
    endif()
  endif()
  set(properties ${suite_PROPERTIES})
  if(NOT "LABELS" IN_LIST properties)
    string(REGEX REPLACE "_tests$" "" label "${name}")
    list(APPEND properties LABELS ${label})
  endif()
  if(NOT "TIMEOUT" IN_LIST properties)
    list(APPEND properties TIMEOUT ${default_timeout})
  endif()
  list(FIND properties TIMEOUT at)
  math(EXPR at "${at} + 1")
  list(GET properties ${at} seconds)
  math(EXPR seconds "${seconds} * ${CALENDARIO_TIMEOUT_FACTOR}")
  list(REMOVE_AT properties ${at})
  list(INSERT properties ${at} ${seconds})
  gtest_discover_tests(${name} TEST_PREFIX "${suite_PREFIX}" DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties} ${suite_fixture})
endfunction()
