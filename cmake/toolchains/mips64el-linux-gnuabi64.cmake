# Cross build for 64-bit little-endian MIPS Linux (Debian mips64el) with
# Debian's g++-mips64el-linux-gnuabi64: MIPS64 release 2 code, which
# qemu-user runs on the 5KEf.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET mips64el-linux-gnuabi64)
set(BBSPG_QEMU qemu-mips64el)
set(BBSPG_QEMU_CPU 5KEf)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
