# Cross build for 32-bit little-endian MIPS Linux (Debian mipsel) with
# Debian's g++-mipsel-linux-gnu: MIPS32 release 2 code, which qemu-user runs
# on the 24Kf.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET mipsel-linux-gnu)
set(BBSPG_QEMU qemu-mipsel)
set(BBSPG_QEMU_CPU 24Kf)
set(CMAKE_SYSTEM_PROCESSOR mips)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
