# The archives scripts/package leaves in CALENDARIO_PACKAGES, tested as a user gets them; label
# "package". The zip's program runs under wine in a fresh prefix of these tests' own.
find_program(CALENDARIO_WINE wine REQUIRED)
find_program(CALENDARIO_DPKG_DEB dpkg-deb REQUIRED)
# The tools the tests call.
find_program(CALENDARIO_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
find_program(CALENDARIO_MAN man REQUIRED)
find_program(CALENDARIO_GUNZIP gzip REQUIRED)
find_program(CALENDARIO_LINTIAN lintian REQUIRED)

set(package_prefix ${CMAKE_CURRENT_BINARY_DIR}/package-wine)
set(prefix_script ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.cmake)
add_test(NAME package.wine.prefix.make
         COMMAND ${CMAKE_COMMAND} -DMODE=make -DPREFIX=${package_prefix} -P ${prefix_script})
add_test(NAME package.wine.prefix.drop
         COMMAND ${CMAKE_COMMAND} -DMODE=drop -DPREFIX=${package_prefix} -P ${prefix_script})
set_tests_properties(package.wine.prefix.make PROPERTIES FIXTURES_SETUP package_wine LABELS package
                     TIMEOUT 110)
set_tests_properties(package.wine.prefix.drop PROPERTIES FIXTURES_CLEANUP package_wine
                     LABELS package TIMEOUT 20)

calendario_suite(package_tests PREFIX "package." SOURCES e2e/package_test.cpp LINK e2e_support
  DEFINITIONS
    CALENDARIO_PACKAGES="${CALENDARIO_PACKAGES}"
    CALENDARIO_GUIDE="${PROJECT_SOURCE_DIR}/packaging/LEGGIMI.txt"
    CALENDARIO_LINUX_GUIDE="${PROJECT_SOURCE_DIR}/packaging/LEGGIMI-linux.txt"
    CALENDARIO_MANUAL="${PROJECT_SOURCE_DIR}/packaging/calendario.1"
    CALENDARIO_COPYRIGHT="${PROJECT_SOURCE_DIR}/packaging/copyright"
    CALENDARIO_LICENCE="${PROJECT_SOURCE_DIR}/LICENSE"
    CALENDARIO_LINTIAN="${CALENDARIO_LINTIAN}"
    CALENDARIO_README="${PROJECT_SOURCE_DIR}/README.md"
    CALENDARIO_CMAKE="${CMAKE_COMMAND}"
    CALENDARIO_PE_REPORT="${CMAKE_CURRENT_SOURCE_DIR}/tools/pe-report.py"
    CALENDARIO_PACKAGE_WINE="env 'WINEPREFIX=${package_prefix}' WINEDEBUG=-all '${CALENDARIO_WINE}'"
  PROPERTIES LABELS package FIXTURES_REQUIRED package_wine TIMEOUT 40)
