# SPDX-License-Identifier: MIT
# Cross build for s390x-linux-gnu (big-endian, 64-bit) with Debian's g++-s390x-linux-gnu;
# tests run under qemu-s390x from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(LCUTIL_CROSS_QEMU qemu-s390x)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
