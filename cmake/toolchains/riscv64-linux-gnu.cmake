# SPDX-License-Identifier: MIT
# Cross build for riscv64-linux-gnu (64-bit RISC-V) with Debian's g++-riscv64-linux-gnu;
# tests run under qemu-riscv64 from Debian's qemu-user.
set(LCUTIL_CROSS_TRIPLE riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(LCUTIL_CROSS_QEMU qemu-riscv64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
