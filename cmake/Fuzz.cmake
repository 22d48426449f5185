# libFuzzer targets in fuzz/ (the "fuzz" preset, clang only): the library is
# built with coverage for the fuzzer and with AddressSanitizer and
# UndefinedBehaviorSanitizer.
# SPDX-License-Identifier: GPL-2.0-or-later
option(BBSPG_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(BBSPG_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: configure with CMAKE_CXX_COMPILER=clang++")
    endif()
    set(BBSPG_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # The assertions of the fast paths are checked here (-UNDEBUG).
    target_compile_options(bbspg_options INTERFACE ${BBSPG_FUZZ_FLAGS} -fsanitize=fuzzer-no-link -UNDEBUG)
    target_link_options(bbspg_options INTERFACE ${BBSPG_FUZZ_FLAGS})
    target_compile_definitions(bbspg_options INTERFACE BBSPG_SANITIZED)
    set_property(TARGET ${BBSPG_STATIC_PROGRAMS} PROPERTY LINK_OPTIONS "")
    add_subdirectory(fuzz)
endif()
