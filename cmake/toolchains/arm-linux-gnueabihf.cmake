# Cross build for 32-bit ARM Linux with hardware floating point (a Raspberry
# Pi with a 32-bit system, Debian armhf) with Debian's
# g++-arm-linux-gnueabihf. Its code is ARMv7, as Debian's armhf libraries
# are: the tests run under qemu-user on the processor of the Raspberry Pi 2
# (Cortex-A7); the ARMv6 of the Pi 1 and Zero cannot run it.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET arm-linux-gnueabihf)
set(BBSPG_QEMU qemu-arm)
set(BBSPG_QEMU_CPU cortex-a7)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
