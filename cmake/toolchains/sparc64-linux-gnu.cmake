# SPDX-License-Identifier: MIT
# Cross build for sparc64-linux-gnu (64-bit SPARC, big-endian) with Debian's g++-sparc64-linux-gnu;
# tests run under qemu-sparc64 from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE sparc64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(LCUTIL_CROSS_QEMU qemu-sparc64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
