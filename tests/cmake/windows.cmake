# Checks of the Windows program itself.

# A user copies the one .exe: it may import only what every Windows has.
if(CMAKE_OBJDUMP)
  set(check_imports ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP})
  set(script -P ${CMAKE_CURRENT_LIST_DIR}/check-imports.cmake)
  add_test(NAME windows.imports.only_system_dlls
           COMMAND ${check_imports} -DPROGRAM=$<TARGET_FILE:calendario> ${script})
  set_tests_properties(windows.imports.only_system_dlls PROPERTIES
                       LABELS windows TIMEOUT ${calendario_timeout})
  # The check must catch a program that needs the C++ runtime's DLL beside it.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${runtime_dll}")
    add_test(NAME windows.imports.refuses_a_dll_that_needs_others
             COMMAND ${check_imports} -DPROGRAM=${runtime_dll} ${script})
    set_tests_properties(windows.imports.refuses_a_dll_that_needs_others PROPERTIES
                         PASS_REGULAR_EXPRESSION "needs DLLs that[^:]*: libgcc_s_seh-1\\.dll"
                         LABELS windows TIMEOUT ${calendario_timeout})
  endif()
endif()
