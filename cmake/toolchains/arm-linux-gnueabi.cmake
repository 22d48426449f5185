# Cross build for 32-bit ARM Linux with soft floating point (Debian armel)
# with Debian's g++-arm-linux-gnueabi: ARMv5TE code, which qemu-user runs on
# the ARM926.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET arm-linux-gnueabi)
set(BBSPG_QEMU qemu-arm)
set(BBSPG_QEMU_CPU arm926)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armel)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
