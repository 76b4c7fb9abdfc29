# SPDX-License-Identifier: MIT
# Shared part of the Debian cross toolchains. The including file sets
# LCUTIL_CROSS_TRIPLE (the GNU triple of Debian's g++-<triple> package),
# CMAKE_SYSTEM_PROCESSOR and LCUTIL_CROSS_QEMU (the qemu-user program that
# runs the target's binaries).
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${LCUTIL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LCUTIL_CROSS_TRIPLE}-g++)
foreach(lcutil_tool IN ITEMS ${CMAKE_CXX_COMPILER} ${LCUTIL_CROSS_QEMU})
    find_program(lcutil_tool_path ${lcutil_tool} NO_CACHE)
    if(NOT lcutil_tool_path)
        message(FATAL_ERROR "${lcutil_tool} is missing (Debian packages g++-${LCUTIL_CROSS_TRIPLE} and qemu-user, "
            "in the group ci: ./setup install ci)")
    endif()
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${LCUTIL_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${LCUTIL_CROSS_QEMU} -L /usr/${LCUTIL_CROSS_TRIPLE})
