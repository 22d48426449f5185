# The program linked statically against musl, Debian's musl-dev (multi-arch:
# musl-dev:ARCH for a cross build to ARCH). Its sources
# include only C library headers and use nothing of the C++ run-time, so its
# objects are compiled against musl's headers alone (the specs file that
# musl-dev ships for the target sets that up) and linked with musl's start
# files, libc.a and libgcc, with no C++ library at all. Everything else, the
# tests included, keeps the compiler's own C and C++ libraries.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_MUSL_DEFAULT OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT BBSPG_SANITIZE AND NOT BBSPG_FUZZ AND NOT BBSPG_COVERAGE)
    set(BBSPG_MUSL_DEFAULT ON)
endif()
option(BBSPG_MUSL "Link bbspg statically against musl (Debian: musl-dev)" ${BBSPG_MUSL_DEFAULT})

if(BBSPG_MUSL)
    # Debian names musl's folders after the target's multi-arch tuple, with
    # musl in place of gnu (i386-linux-gnu: i386-linux-musl,
    # arm-linux-gnueabi: arm-linux-musleabi, mips64el-linux-gnuabi64:
    # mips64el-linux-musl). The tuple is the one CMake found in the
    # compiler's library folders, else the compiler's target, so that a
    # native build in a 32-bit system on a 64-bit kernel, whose processor
    # CMake takes from the kernel, finds its own musl too.
    set(bbspg_multiarch "${CMAKE_LIBRARY_ARCHITECTURE}")
    if(bbspg_multiarch STREQUAL "")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
            OUTPUT_VARIABLE bbspg_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REGEX REPLACE "^i[3-6]86-" "i386-" bbspg_multiarch "${bbspg_multiarch}")
    endif()
    string(REGEX REPLACE "-linux-gnu(abi64)?$" "-linux-musl" BBSPG_MUSL_TRIPLET "${bbspg_multiarch}")
    string(REGEX REPLACE "-linux-gnueabi" "-linux-musleabi" BBSPG_MUSL_TRIPLET "${BBSPG_MUSL_TRIPLET}")
    # A specs file given by hand (-DBBSPG_MUSL_SPECS=...) serves any target.
    if(NOT BBSPG_MUSL_TRIPLET MATCHES "-linux-musl" AND NOT BBSPG_MUSL_SPECS)
        message(FATAL_ERROR "No musl target known for ${CMAKE_SYSTEM_PROCESSOR} (compiler target "
            "'${bbspg_multiarch}'): configure with -DBBSPG_MUSL=OFF")
    endif()
    set(BBSPG_MUSL_SPECS /usr/lib/${BBSPG_MUSL_TRIPLET}/musl-gcc.specs CACHE FILEPATH
        "The GCC specs file of musl for the target")
    if(NOT EXISTS ${BBSPG_MUSL_SPECS} OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # The package by Debian's name of the architecture, where dpkg knows it.
        set(package musl-dev)
        execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH -t ${bbspg_multiarch}
            OUTPUT_VARIABLE debian_architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT debian_architecture STREQUAL "")
            set(package musl-dev:${debian_architecture})
        endif()
        message(FATAL_ERROR "bbspg links against musl with g++ and ${BBSPG_MUSL_SPECS} "
            "(Debian: ${package}); configure with -DBBSPG_MUSL=OFF to link it "
            "against the system's C library instead")
    endif()

    # The layers once more, compiled against musl (bbspg_core_musl on top).
    add_library(bbspg_musl_options INTERFACE)
    target_link_libraries(bbspg_musl_options INTERFACE bbspg_options)
    # Small code, no unwind tables (nothing unwinds: no exceptions, no
    # debugger at a caller's run), each routine and variable in a section of
    # its own so that the link keeps only what is called: every start maps
    # in fewer pages. The loops over whole files (the byte scans, the text
    # reader, the relay's sweep, the output) keep
    # the usual optimisation. Optimised across files at the link (-flto): the
    # small routines that one layer calls of another are inlined where they
    # are called.
    target_compile_options(bbspg_musl_options INTERFACE -specs=${BBSPG_MUSL_SPECS}
        -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections -fdata-sections
        $<$<NOT:$<CONFIG:Debug>>:-Os> $<$<NOT:$<CONFIG:Debug>>:-flto>)
    add_program_layers(_musl bbspg_musl_options EXCLUDE_FROM_ALL)
    foreach(layer IN ITEMS text platform config actions driver)
        set_property(TARGET bbspg_${layer}_musl PROPERTY BBSPG_SMALL_CODE ON)
    endforeach()
    set(BBSPG_SPEED_SOURCES src/text/scan/ByteScan.cpp src/platform/TextFile.cpp src/platform/Output.cpp
        src/actions/ExpandMacros.cpp)
    # The relay's sweep ran a tenth slower when a change elsewhere moved its
    # loops across a 32-byte boundary, with the same instructions: its loops
    # begin at one, wherever the link puts them.
    set(BBSPG_ALIGNED_LOOP_SOURCES src/actions/ExpandMacros.cpp)
    # A file renamed or removed would leave its name in these lists doing
    # nothing, and the program slower without a word.
    set(program_sources ${BBSPG_TEXT_SOURCES} ${BBSPG_PLATFORM_SOURCES} ${BBSPG_CONFIG_SOURCES}
        ${BBSPG_ACTIONS_SOURCES} ${BBSPG_DRIVER_SOURCES})
    foreach(source IN LISTS BBSPG_SPEED_SOURCES BBSPG_ALIGNED_LOOP_SOURCES)
        if(NOT source IN_LIST program_sources OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${source})
            message(FATAL_ERROR "cmake/Musl.cmake builds ${source} for speed, "
                "but the program has no such source file")
        endif()
    endforeach()
    set_property(SOURCE ${BBSPG_SPEED_SOURCES} APPEND PROPERTY COMPILE_OPTIONS
        $<$<AND:$<BOOL:$<TARGET_PROPERTY:BBSPG_SMALL_CODE>>,$<NOT:$<CONFIG:Debug>>>:-O2>)
    set_property(SOURCE ${BBSPG_ALIGNED_LOOP_SOURCES} APPEND PROPERTY COMPILE_OPTIONS
        $<$<AND:$<BOOL:$<TARGET_PROPERTY:BBSPG_SMALL_CODE>>,$<NOT:$<CONFIG:Debug>>>:-falign-loops=32>)
endif()

# The executable name from the entry point, the real system calls and the
# musl core: no default libraries, so that only libc.a and libgcc come in.
function(add_musl_program name)
    add_library(${name}_musl_calls OBJECT
        ${PROJECT_SOURCE_DIR}/${BBSPG_PLATFORM_DIR}/SystemCalls.cpp
        ${PROJECT_SOURCE_DIR}/${BBSPG_PLATFORM_DIR}/ExecCall.cpp)
    target_link_libraries(${name}_musl_calls PRIVATE bbspg_musl_options bbspg_platform_private)
    target_compile_options(${name}_musl_calls PRIVATE ${BBSPG_PROGRAM_FLAGS})
    add_executable(${name} ${PROJECT_SOURCE_DIR}/src/driver/Main.cpp)
    # Every layer named, lowest last, so that the C library comes behind them all.
    target_link_libraries(${name} PRIVATE ${name}_musl_calls bbspg_driver_musl bbspg_actions_musl
        bbspg_config_musl bbspg_platform_musl bbspg_text_musl -Wl,--start-group -lc -lgcc -Wl,--end-group)
    target_compile_options(${name} PRIVATE ${BBSPG_PROGRAM_FLAGS})
    # One segment for the code and the read-only data, and no section kept
    # that nothing uses (but the version line, which only strings(1) reads):
    # the pages a start maps in. The big buffers behind the small data
    # (BuffersBehind.ld says why).
    target_link_options(${name} PRIVATE -specs=${BBSPG_MUSL_SPECS} -static -nodefaultlibs
        $<$<NOT:$<CONFIG:Debug>>:-flto> -ffunction-sections -fdata-sections
        LINKER:-z,noseparate-code LINKER:--gc-sections LINKER:--undefined=KeptVersionLine
        LINKER:-T,${PROJECT_SOURCE_DIR}/cmake/BuffersBehind.ld)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/BuffersBehind.ld)
endfunction()
