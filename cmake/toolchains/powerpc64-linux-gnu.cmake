# SPDX-License-Identifier: MIT
# Cross build for powerpc64-linux-gnu (64-bit POWER, big-endian) with Debian's g++-powerpc64-linux-gnu;
# tests run under qemu-ppc64 from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE powerpc64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(LCUTIL_CROSS_QEMU qemu-ppc64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
