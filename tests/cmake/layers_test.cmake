# The layer checker (layers.cmake) on small made-up trees, each in a fresh folder: a tree in its
# tiers passes, and each fault is caught and told.
# cmake -DCHECKER=<layers.cmake> -DSCRATCH=<a folder of its own> -P layers_test.cmake
cmake_minimum_required(VERSION 3.22)

set(layers sys io codec console league formats run dialogue options cli site)
set(failures "")

# One case: the tree is every layer's base.hpp, including nothing, and FILES, each
# "path: included header, ..." under src/; checked with EXCEPTIONS as its last exceptions. It
# passes when TOLD is empty, else it fails telling each line of TOLD.
function(check name)
  cmake_parse_arguments(PARSE_ARGV 1 case "" "" "FILES;EXCEPTIONS;TOLD")
  set(tree "${SCRATCH}/tree")
  file(REMOVE_RECURSE "${tree}")
  foreach(layer IN LISTS layers)
    file(WRITE "${tree}/src/${layer}/base.hpp" "#pragma once\n")
  endforeach()
  foreach(entry IN LISTS case_FILES)
    set(path "${entry}")
    set(headers "")
    if(entry MATCHES "^([^:]*): (.*)$")
      set(path "${CMAKE_MATCH_1}")
      string(REPLACE ", " ";" headers "${CMAKE_MATCH_2}")
    endif()
    set(text "")
    foreach(header IN LISTS headers)
      string(APPEND text "#include \"${header}\"\n")
    endforeach()
    file(WRITE "${tree}/src/${path}" "${text}")
  endforeach()
  string(REPLACE ";" "\\;" exceptions "${case_EXCEPTIONS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree} -DLAST_EXCEPTIONS=${exceptions}
                          -P ${CHECKER}
                  RESULT_VARIABLE status OUTPUT_VARIABLE told ERROR_VARIABLE told)
  set(wrong "")
  if(case_TOLD AND status EQUAL 0)
    set(wrong "passed")
  elseif(NOT case_TOLD AND NOT status EQUAL 0)
    set(wrong "failed")
  endif()
  foreach(line IN LISTS case_TOLD)
    string(FIND "${told}" "${line}" at)
    if(at EQUAL -1)
      string(APPEND wrong ", did not tell \"${line}\"")
    endif()
  endforeach()
  if(wrong)
    set(failures "${failures}\n${name}: ${wrong}; it told:\n${told}" PARENT_SCOPE)
  endif()
endfunction()

check("a tree in its tiers passes"
      FILES "main.cpp: cli/base.hpp, site/base.hpp, dialogue/base.hpp"
            "run/pass.cpp: formats/base.hpp, io/base.hpp, run/base.hpp"
            "cli/line.cpp: options/base.hpp, run/base.hpp, sys/base.hpp"
            "site/page.cpp: run/base.hpp, league/base.hpp"
            "console/term.hpp: io/base.hpp"
            "console/term.cpp: console/term.hpp"
            "console/term_posix.cpp: console/term.hpp")
check("an include up is caught"
      FILES "io/file.cpp: sys/base.hpp, league/base.hpp"
      TOLD "src/io/file.cpp: #include \"league/base.hpp\" (climbs up)")
check("the core may not include the pass nor a front end"
      FILES "formats/page.cpp: run/base.hpp, site/base.hpp"
      TOLD "src/formats/page.cpp: #include \"run/base.hpp\" (climbs up)"
           "src/formats/page.cpp: #include \"site/base.hpp\" (climbs up)")
check("the command line's options may not include the command line"
      FILES "options/parse.cpp: cli/base.hpp"
      TOLD "src/options/parse.cpp: #include \"cli/base.hpp\" (climbs up)")
check("a front end may not include another"
      FILES "site/page.cpp: options/base.hpp" "dialogue/ask.cpp: cli/base.hpp"
      TOLD "src/site/page.cpp: #include \"options/base.hpp\" (a front end includes another)"
           "src/dialogue/ask.cpp: #include \"cli/base.hpp\" (a front end includes another)")
check("a header of no layer and a source outside them are caught"
      FILES "run/pass.cpp: web/base.hpp" "loose.cpp"
      TOLD "src/run/pass.cpp: #include \"web/base.hpp\" (leaves the layers)"
           "src/loose.cpp is in no layer")
check("a circle inside a folder is told step by step"
      FILES "run/text.hpp: run/pass.hpp" "run/text.cpp: run/text.hpp"
            "run/pass.hpp: io/base.hpp" "run/pass.cpp: run/pass.hpp, run/text.hpp"
      TOLD "run/pass -> run/text -> run/pass"
           "src/run/text.hpp: #include \"run/pass.hpp\""
           "src/run/pass.cpp: #include \"run/text.hpp\"")
check("a longer circle, a platform's source in its header's module"
      FILES "console/term.hpp" "console/term_posix.cpp: console/pad.hpp"
            "console/pad.cpp: console/keys.hpp" "console/keys.hpp: console/term.hpp"
      TOLD "console/keys -> console/term -> console/pad -> console/keys"
           "src/console/term_posix.cpp: #include \"console/pad.hpp\"")
check("a last exception lets its include through"
      FILES "site/page.cpp: options/base.hpp" "run/text.hpp: run/pass.hpp"
            "run/pass.cpp: run/text.hpp"
      EXCEPTIONS "site/page -> options/base" "run/text -> run/pass")
check("a last exception no source makes any more is told"
      FILES "site/page.cpp: run/base.hpp"
      EXCEPTIONS "site/page -> options/base"
      TOLD "site/page -> options/base is made by no source")

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  message(FATAL_ERROR "the layer checker is wrong:${failures}")
endif()
