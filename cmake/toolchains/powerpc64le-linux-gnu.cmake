# SPDX-License-Identifier: MIT
# Cross build for powerpc64le-linux-gnu (64-bit POWER, little-endian) with Debian's g++-powerpc64le-linux-gnu;
# tests run under qemu-ppc64le from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(LCUTIL_CROSS_QEMU qemu-ppc64le)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
