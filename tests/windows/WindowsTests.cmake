# The tests of the build for Windows: they are Windows programs too, linked
# statically and run under wine (the emulator of the toolchain file), in a
# wine prefix of the build folder's own that is made before any test program
# is listed or run.
# SPDX-License-Identifier: GPL-2.0-or-later
if(NOT BBSPG_WINE)
    message(FATAL_ERROR "wine64 was not found (Debian package wine64): the tests of the build for "
                        "Windows run under it. Configure with -DBBSPG_TESTS=OFF to build bbspg.exe alone.")
endif()
find_program(BBSPG_WINESERVER NAMES wineserver PATHS /usr/lib/wine REQUIRED)

# The prefix, and a first run of the program in it: where wine cannot start
# a Windows program, the build stops here and says so.
set(BBSPG_WINE_READY ${BBSPG_WINE_PREFIX}/bbspg-ready)
add_custom_command(OUTPUT ${BBSPG_WINE_READY}
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${BBSPG_WINE_PREFIX} WINESERVER=${BBSPG_WINESERVER}
            sh ${CMAKE_CURRENT_LIST_DIR}/make-prefix.sh "${CMAKE_CROSSCOMPILING_EMULATOR}" $<TARGET_FILE:bbspg>
            ${BBSPG_WINE_READY}
    DEPENDS bbspg ${CMAKE_CURRENT_LIST_DIR}/make-prefix.sh
    COMMENT "Making the wine prefix for the tests and starting bbspg.exe in it"
    VERBATIM)
add_custom_target(bbspg_wine_prefix DEPENDS ${BBSPG_WINE_READY})

add_executable(bbspg_test_subprogram ${CMAKE_CURRENT_LIST_DIR}/SubProgram.cpp)
target_link_options(bbspg_test_subprogram PRIVATE -static)

# Each test program gets the sub-program to copy and waits for the prefix
# (link_test_for_target links it statically).
function(bbspg_windows_test name)
    target_compile_definitions(${name} PRIVATE BBSPG_SUB_PROGRAM="$<TARGET_FILE:bbspg_test_subprogram>")
    add_dependencies(${name} bbspg_wine_prefix bbspg_test_subprogram)
endfunction()

# Listing a test program under wine takes longer than natively.
set(BBSPG_DISCOVERY DISCOVERY_TIMEOUT 120)

# bbspg.exe, bbspg-check.exe and bbspg-new.exe import nothing beyond KERNEL32.DLL and the C
# runtime that every Windows has.
add_test(NAME windows.imports
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/imports-test.sh ${BBSPG_OBJDUMP} $<TARGET_FILE:bbspg>)
add_test(NAME windows.imports_check
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/imports-test.sh ${BBSPG_OBJDUMP} $<TARGET_FILE:bbspg-check>)
add_test(NAME windows.imports_new
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/imports-test.sh ${BBSPG_OBJDUMP} $<TARGET_FILE:bbspg-new>)

# The program's own objects refer to no allocator (the build for POSIX
# proves the same with valgrind).
find_program(BBSPG_NM ${BBSPG_TARGET_TRIPLET}-nm REQUIRED)
add_test(NAME windows.no_heap
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/no-heap-test.sh ${BBSPG_NM} $<TARGET_FILE:bbspg_text> $<TARGET_FILE:bbspg_platform>
            $<TARGET_FILE:bbspg_config> $<TARGET_FILE:bbspg_actions> $<TARGET_FILE:bbspg_driver>
            $<TARGET_OBJECTS:bbspg_system_calls>)

# The zip of cpack -G ZIP, and its examples run under wine's command
# interpreter as its README.txt shows them.
add_test(NAME windows.package COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package-test.sh ${PROJECT_BINARY_DIR}
    "${CMAKE_CROSSCOMPILING_EMULATOR}" ${BBSPG_VERSION})
set_tests_properties(windows.package PROPERTIES ENVIRONMENT "WINEPREFIX=${BBSPG_WINE_PREFIX}")
# The same zip from a second build of the source in another folder.
add_test(NAME windows.package_reproducible COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/reproducible-test.sh ${PROJECT_SOURCE_DIR}
    ${PROJECT_BINARY_DIR} ${CMAKE_TOOLCHAIN_FILE} "${CMAKE_BUILD_TYPE}")
set_tests_properties(windows.package_reproducible PROPERTIES TIMEOUT 600)

# The routines of the Windows platform layer on their own, on inputs that
# wine would not hand over as they are (the raw command lines of BPQ32, the
# names of batch files that real Windows resolves), and the version resource
# of bbspg.exe as Windows reads it.
add_executable(windows_unit_tests ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchFileNameTest.cpp ${CMAKE_CURRENT_LIST_DIR}/VersionResourceTest.cpp)
target_link_libraries(windows_unit_tests PRIVATE bbspg_core bbspg_platform_private bbspg_system_calls ${BBSPG_EXEC_CALL} GTest::gtest_main version)
target_compile_definitions(windows_unit_tests PRIVATE BBSPG_EXECUTABLE="$<TARGET_FILE:bbspg>"
    BBSPG_CHECK_EXECUTABLE="$<TARGET_FILE:bbspg-check>")
target_include_directories(windows_unit_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
add_dependencies(windows_unit_tests bbspg bbspg-check)
link_test_for_target(windows_unit_tests)
bbspg_windows_test(windows_unit_tests)
gtest_discover_tests(windows_unit_tests ${BBSPG_DISCOVERY})
