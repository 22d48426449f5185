# Cross build for 64-bit IBM Z Linux (Debian s390x) with Debian's
# g++-s390x-linux-gnu: the one big-endian architecture of Debian's, on which
# the tests show that the word-wide scans keep the order of the bytes. They
# run under qemu-user on QEMU's own processor model, which has the
# instructions of Debian's s390x code (z196).
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET s390x-linux-gnu)
set(BBSPG_QEMU qemu-s390x)
set(BBSPG_QEMU_CPU qemu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
