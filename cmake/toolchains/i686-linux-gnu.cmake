# Cross build for 32-bit x86 Linux (Debian i386) with Debian's
# g++-i686-linux-gnu. Debian's i386 is the i686 without SSE2: the tests run
# under qemu-user on the Pentium II, an i686 that has none, so that an SSE2
# instruction anywhere stops them.
# SPDX-License-Identifier: GPL-2.0-or-later
set(BBSPG_TARGET_TRIPLET i686-linux-gnu)
set(BBSPG_MULTIARCH i386-linux-gnu)
set(BBSPG_QEMU qemu-i386)
set(BBSPG_QEMU_CPU pentium2)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
