# A build with coverage counting (the "coverage" preset): after the tests,
# tests/coverage-report.py prints the lines and branches of each source file
# that the tests reached.
# SPDX-License-Identifier: GPL-2.0-or-later
option(BBSPG_COVERAGE "Count which lines and branches the tests reach (gcov)" OFF)

if(BBSPG_COVERAGE)
    enable_language(C)
    # The assertions of the fast paths are checked and counted (-UNDEBUG).
    target_compile_options(bbspg_options INTERFACE --coverage -O0 -UNDEBUG)
    target_link_options(bbspg_options INTERFACE --coverage -Wl,--wrap=_exit -Wl,--wrap=execve)
    # Every executable gets the wrappers as one more object of its link.
    add_library(bbspg_coverage_dump OBJECT cmake/coverage/DumpAtExit.c)
    target_link_libraries(bbspg_options INTERFACE bbspg_coverage_dump)
    target_link_options(bbspg_options INTERFACE $<TARGET_OBJECTS:bbspg_coverage_dump>)
endif()
