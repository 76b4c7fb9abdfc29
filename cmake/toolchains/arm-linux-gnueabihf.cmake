# SPDX-License-Identifier: MIT
# Cross build for arm-linux-gnueabihf (32-bit Arm, plain char unsigned) with Debian's g++-arm-linux-gnueabihf;
# tests run under qemu-arm from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7)
set(LCUTIL_CROSS_QEMU qemu-arm)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
