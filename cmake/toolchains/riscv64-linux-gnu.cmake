# Cross build for 64-bit RISC-V Linux (Debian riscv64, from Debian 13 on)
# with Debian's g++-riscv64-linux-gnu: RV64GC code, which qemu-user runs on
# its RV64 processor.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET riscv64-linux-gnu)
set(BBSPG_QEMU qemu-riscv64)
set(BBSPG_QEMU_CPU rv64)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
