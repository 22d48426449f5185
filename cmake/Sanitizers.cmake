# A build of the program and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (the "asan" preset). Any report ends the run
# that made it, so a test sees it as a changed status and standard error.
# SPDX-License-Identifier: GPL-2.0-or-later
option(BBSPG_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(BBSPG_SANITIZE)
    set(BBSPG_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    # The sanitizers' red zones make stack frames far larger than the
    # program's own limit.
    # The assertions of the fast paths are checked here (-UNDEBUG).
    target_compile_options(bbspg_options INTERFACE ${BBSPG_SANITIZER_FLAGS} -UNDEBUG
        $<$<CXX_COMPILER_ID:GNU>:-Wno-stack-usage>)
    target_link_options(bbspg_options INTERFACE ${BBSPG_SANITIZER_FLAGS})
    target_compile_definitions(bbspg_options INTERFACE BBSPG_SANITIZED)
    # The sanitizer runtimes cannot be linked statically (so the "asan" test
    # preset leaves out the package test, which checks for a static program).
    set_property(TARGET ${BBSPG_STATIC_PROGRAMS} PROPERTY LINK_OPTIONS "")
endif()

# GCC leaves a variable in a section named in the code without red zones
# unless told; the big buffers' sections (platform/BufferPlace.h) get them.
if(BBSPG_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(bbspg_options INTERFACE -fsanitize-sections=.bss.bbspg.*)
endif()
