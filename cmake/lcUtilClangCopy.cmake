# SPDX-License-Identifier: MIT
# lcutil_clang_copy(<variable>): the library module compiled by clang++ with
# the Release flags and the module's own (src/CMakeLists.txt), its entry points renamed from _Vok* to lcutilClang_Vok*.
# Sets <variable> to the object file, a source for targets of the calling
# directory, or to "" when there is none. Only for benchmarking one compiler's code
# against the other's in one process; nothing is created when the build
# itself uses clang or when clang++ or objcopy is missing.
function(lcutil_clang_copy variable)
    set(${variable} "" PARENT_SCOPE)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        return()
    endif()
    find_program(LCUTIL_CLANGXX NAMES clang++ clang++-14)
    find_program(LCUTIL_OBJCOPY NAMES objcopy)
    if(NOT LCUTIL_CLANGXX OR NOT LCUTIL_OBJCOPY)
        message(STATUS "clang++ or objcopy not found: no clang copy of lcUtil in the benchmarks")
        return()
    endif()
    set(source "${PROJECT_SOURCE_DIR}/src/lcUtil.cpp")
    set(compiled "${CMAKE_CURRENT_BINARY_DIR}/lcUtil-clang-unrenamed.o")
    set(object "${CMAKE_CURRENT_BINARY_DIR}/lcUtil-clang.o")
    add_custom_command(OUTPUT "${object}"
        COMMAND "${LCUTIL_CLANGXX}" -std=c++17 -O3 -DNDEBUG -fno-jump-tables -falign-functions=64 -DLCUTIL_STATIC -DLCUTIL_BUILDING_LIBRARY
            -fvisibility=hidden "-I${PROJECT_SOURCE_DIR}/include" -c "${source}" -o "${compiled}"
        COMMAND "${LCUTIL_OBJCOPY}"
            --redefine-sym _VokCompareISOLatin1=lcutilClang_VokCompareISOLatin1
            --redefine-sym _VokNCompareISOLatin1=lcutilClang_VokNCompareISOLatin1
            "${compiled}" "${object}"
        DEPENDS "${source}" "${PROJECT_SOURCE_DIR}/include/lcUtil.h"
        COMMENT "Compiling a clang copy of the lcUtil module for the benchmarks"
        VERBATIM)
    set_source_files_properties("${object}" PROPERTIES EXTERNAL_OBJECT ON GENERATED ON)
    set(${variable} "${object}" PARENT_SCOPE)
endfunction()
