# SPDX-License-Identifier: MIT
# Cross build for i686-linux-gnu (32-bit) with Debian's g++-i686-linux-gnu;
# tests run under qemu-i386 from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LCUTIL_CROSS_QEMU qemu-i386)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
