# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64-posix: the posix-threads compilers, which std::thread
# and GoogleTest need); programs run under wine (Debian's wine and wine64)
# through wine-run.sh, in a wine prefix of the build folder's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
find_program(lcutil_mingw_cxx ${CMAKE_CXX_COMPILER} NO_CACHE)
if(NOT lcutil_mingw_cxx)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} is missing (Debian package g++-mingw-w64-x86-64-posix, "
        "in the group ci: ./setup install ci)")
endif()
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry their C++ and threads runtimes, so that wine needs no
# mingw-w64 DLLs on its path; a DLL they use lies beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" "${CMAKE_BINARY_DIR}/wine-prefix")
# Makes the wine prefix once, before the build runs test programs (a new
# prefix takes longer than GoogleTest's discovery may).
set(LCUTIL_EMULATOR_SETUP ${CMAKE_CROSSCOMPILING_EMULATOR})
