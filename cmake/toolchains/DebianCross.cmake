# The part the cross toolchain files share: Debian's cross compilers (C for
# GoogleTest), binutils and libraries for BBSPG_TARGET_TRIPLET, and qemu-user
# on processor BBSPG_QEMU_CPU to run what they build (the program and the test
# executables are linked statically: the emulator needs no library prefix).
# SPDX-License-Identifier: GPL-2.0-or-later
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${BBSPG_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BBSPG_TARGET_TRIPLET}-g++)
find_program(CMAKE_STRIP ${BBSPG_TARGET_TRIPLET}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${BBSPG_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BBSPG_QEMU_PATH ${BBSPG_QEMU})
if(BBSPG_QEMU_PATH)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BBSPG_QEMU_PATH} -cpu ${BBSPG_QEMU_CPU})
endif()
