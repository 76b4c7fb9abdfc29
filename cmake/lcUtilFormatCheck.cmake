# SPDX-License-Identifier: MIT
# `format-check` fails when any C or C++ source differs from .clang-format.

find_program(LCUTIL_CLANG_FORMAT_EXE NAMES clang-format clang-format-14)
if(LCUTIL_CLANG_FORMAT_EXE)
    file(GLOB_RECURSE lcutil_format_sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/include/*.h"
        "${PROJECT_SOURCE_DIR}/include/*.hpp"
        "${PROJECT_SOURCE_DIR}/src/*.cpp"
        "${PROJECT_SOURCE_DIR}/sqlite/*.cpp"
        "${PROJECT_SOURCE_DIR}/sqlite/*.h"
        "${PROJECT_SOURCE_DIR}/tests/*.[ch]"
        "${PROJECT_SOURCE_DIR}/tests/*.cpp"
        "${PROJECT_SOURCE_DIR}/examples/*.c"
        "${PROJECT_SOURCE_DIR}/examples/*.cpp"
        "${PROJECT_SOURCE_DIR}/lcutil-sort/*.cpp"
        "${PROJECT_SOURCE_DIR}/lcutil-sort/*.hpp"
        "${PROJECT_SOURCE_DIR}/postgresql/*.cpp"
        "${PROJECT_SOURCE_DIR}/bench/*.cpp"
        "${PROJECT_SOURCE_DIR}/bench/*.h"
        "${PROJECT_SOURCE_DIR}/fuzz/*.cpp"
        "${PROJECT_SOURCE_DIR}/fuzz/*.h")
    add_custom_target(format-check
        COMMAND "${LCUTIL_CLANG_FORMAT_EXE}" --dry-run --Werror ${lcutil_format_sources}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        COMMENT "Checking the formatting of the sources"
        VERBATIM)
endif()
