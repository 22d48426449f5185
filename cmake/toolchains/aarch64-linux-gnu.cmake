# Cross build for 64-bit ARM Linux (a Raspberry Pi with a 64-bit system,
# Debian arm64) with Debian's g++-aarch64-linux-gnu; the tests run under
# qemu-user on the processor of the Raspberry Pi 3 and Zero 2 W (Cortex-A53),
# the oldest with 64 bits.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET aarch64-linux-gnu)
set(BBSPG_QEMU qemu-aarch64)
set(BBSPG_QEMU_CPU cortex-a53)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
