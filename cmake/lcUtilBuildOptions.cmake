# SPDX-License-Identifier: MIT
# Build settings for lcUtil's own targets. They are applied with PRIVATE
# scope, one target at a time, so nothing here reaches a consumer's build.

if(NOT LCUTIL_PLAIN_CHAR MATCHES "^(|signed|unsigned)$")
    message(FATAL_ERROR "LCUTIL_PLAIN_CHAR must be signed, unsigned or empty, not '${LCUTIL_PLAIN_CHAR}'")
endif()

# Strict warnings, sanitizers, the plain-char setting and, when asked for,
# clang-tidy for one target.
function(lcutil_project_settings target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
            -Wshadow -Wold-style-cast -Wcast-qual -Wnon-virtual-dtor -Woverloaded-virtual>
        $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
            -Wshadow -Wcast-qual -Wstrict-prototypes>)
    if(LCUTIL_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Werror>
            $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Werror>)
    endif()
    if(LCUTIL_PLAIN_CHAR)
        target_compile_options(${target} PRIVATE -f${LCUTIL_PLAIN_CHAR}-char)
    endif()
    if(LCUTIL_SANITIZERS)
        target_compile_options(${target} PRIVATE
            -fsanitize=${LCUTIL_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=${LCUTIL_SANITIZERS})
    endif()
    lcutil_clang_tidy(${target})
endfunction()

# Runs clang-tidy, with the checks in the nearest .clang-tidy, as part of
# compiling one target's C and C++ sources when LCUTIL_CLANG_TIDY is on.
function(lcutil_clang_tidy target)
    if(LCUTIL_CLANG_TIDY)
        find_program(LCUTIL_CLANG_TIDY_EXE NAMES clang-tidy clang-tidy-14 REQUIRED)
        set_target_properties(${target} PROPERTIES
            C_CLANG_TIDY "${LCUTIL_CLANG_TIDY_EXE}"
            CXX_CLANG_TIDY "${LCUTIL_CLANG_TIDY_EXE}")
    endif()
endfunction()
