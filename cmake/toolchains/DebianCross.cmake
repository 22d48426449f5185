# The part the cross toolchain files share: Debian's cross compilers (C for
# GoogleTest), binutils and libraries for BBSPG_TARGET_TRIPLET, and qemu-user
# on processor BBSPG_QEMU_CPU to run what they build. The program and the
# test executables are linked statically; the checker, linked against the
# target's C library, finds that library and its loader where libc6 of the
# target is installed beside the machine's (multiarch, in the folder of
# BBSPG_MULTIARCH, the triplet's unless the toolchain file says), else in
# the cross compiler's own folder of the target (libc6-ARCH-cross), which
# comes with the compiler: multiarch takes libc6 of the very version of the
# machine's only, which Debian's mirrors do not have for every architecture
# at every time. (Debian 12's qemu-i386 with that copy hangs in the child
# of the checker's fork: i386 wants libc6:i386.)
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

if(NOT DEFINED BBSPG_MULTIARCH)
    set(BBSPG_MULTIARCH ${BBSPG_TARGET_TRIPLET})
endif()
find_program(BBSPG_QEMU_PATH ${BBSPG_QEMU})
if(BBSPG_QEMU_PATH AND EXISTS /usr/lib/${BBSPG_MULTIARCH}/libc.so.6)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BBSPG_QEMU_PATH} -cpu ${BBSPG_QEMU_CPU})
elseif(BBSPG_QEMU_PATH)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BBSPG_QEMU_PATH} -cpu ${BBSPG_QEMU_CPU} -L /usr/${BBSPG_TARGET_TRIPLET})
endif()
