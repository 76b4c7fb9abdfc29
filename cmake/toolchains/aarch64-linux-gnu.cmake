# SPDX-License-Identifier: MIT
# Cross build for aarch64-linux-gnu (64-bit Arm) with Debian's g++-aarch64-linux-gnu;
# tests run under qemu-aarch64 from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LCUTIL_CROSS_QEMU qemu-aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
