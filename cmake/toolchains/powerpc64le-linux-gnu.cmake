# Cross build for 64-bit little-endian POWER Linux (Debian ppc64el) with
# Debian's g++-powerpc64le-linux-gnu: POWER8 code, which qemu-user runs on
# the POWER8.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET powerpc64le-linux-gnu)
set(BBSPG_QEMU qemu-ppc64le)
set(BBSPG_QEMU_CPU power8)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
