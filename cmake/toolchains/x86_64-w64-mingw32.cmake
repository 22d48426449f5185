# Cross build for 64-bit Windows with Debian's mingw-w64 (packages
# g++-mingw-w64-x86-64 and mingw-w64-tools); the tests run under wine
# (package wine64), in a wine prefix of the build folder's own.
# SPDX-License-Identifier: GPL-2.0-or-later
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BBSPG_TARGET_TRIPLET x86_64-w64-mingw32)
# The POSIX thread model of the compiler, which the tests' threads need; the
# program itself starts no thread.
set(CMAKE_C_COMPILER ${BBSPG_TARGET_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BBSPG_TARGET_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BBSPG_TARGET_TRIPLET}-windres)
find_program(CMAKE_STRIP ${BBSPG_TARGET_TRIPLET}-strip)
find_program(BBSPG_OBJDUMP ${BBSPG_TARGET_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${BBSPG_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine64 runs what the build makes; Debian keeps it in /usr/lib/wine.
find_program(BBSPG_WINE NAMES wine64 wine PATHS /usr/lib/wine)
set(BBSPG_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
if(BBSPG_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${BBSPG_WINE_PREFIX} WINEDEBUG=-all
        WINEDLLOVERRIDES=mscoree,mshtml= ${BBSPG_WINE})
endif()
