# SPDX-License-Identifier: MIT
# The ABI of the shared library, as libabigail's abidw records it, is kept in
# abi/liblcUtil.so.<SOVERSION>.abi. The abi_baseline test (tests/install)
# compares the built library with it; after a deliberate change,
#
#   cmake --build --preset shared --target abi-baseline
#
# writes the baseline anew from the built library.
#
# abidw reads types from DWARF, so the library is compiled with -g here, with
# source paths relative to the source tree. That changes no generated code;
# CPack strips the packaged copy.

get_target_property(lcutil_type lcUtil TYPE)
if(NOT lcutil_type STREQUAL "SHARED_LIBRARY" OR NOT CMAKE_C_COMPILER_ID MATCHES "GNU|Clang" OR APPLE OR WIN32)
    message(FATAL_ERROR "LCUTIL_ABI_CHECK needs the shared library (BUILD_SHARED_LIBS=ON) on an ELF platform")
endif()
target_compile_options(lcUtil PRIVATE -g "-fdebug-prefix-map=${PROJECT_SOURCE_DIR}/=")

set(LCUTIL_ABI_BASELINE "${PROJECT_SOURCE_DIR}/abi/liblcUtil.so.${PROJECT_VERSION_MAJOR}.abi")
find_program(LCUTIL_ABIDW abidw)
find_program(LCUTIL_ABIDIFF abidiff)

# No paths, locations or architecture, and type ids from hashes: the file
# then depends only on the public declarations and the ELF symbols.
set(LCUTIL_ABIDW_OPTIONS --no-corpus-path --no-comp-dir-path --no-show-locs --no-architecture
    --type-id-style hash --headers-dir "${PROJECT_SOURCE_DIR}/include")

if(LCUTIL_ABIDW)
    add_custom_target(abi-baseline
        COMMAND "${LCUTIL_ABIDW}" ${LCUTIL_ABIDW_OPTIONS} --out-file "${LCUTIL_ABI_BASELINE}" $<TARGET_FILE:lcUtil>
        DEPENDS lcUtil
        COMMENT "Writing the ABI of the shared library to ${LCUTIL_ABI_BASELINE}"
        VERBATIM)
endif()
