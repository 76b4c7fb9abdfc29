# SPDX-License-Identifier: MIT
# Consumer checks of a Windows build (cross-built, run under the emulator):
# the DLL's exports and its import library, a find_package consumer of the
# installed tree, and lcUtil built as a static library inside a consumer.
get_target_property(lcutil_type lcUtil TYPE)
if(lcutil_type STREQUAL "SHARED_LIBRARY")
    add_test(NAME dll_exports
        COMMAND bash ${lcutil_check} dll-exports $<TARGET_FILE:lcUtil> $<TARGET_LINKER_FILE:lcUtil>
            "${CMAKE_OBJDUMP}" "${CMAKE_NM}")
else()
    add_test(NAME library_exports COMMAND bash ${lcutil_check} exports $<TARGET_FILE:lcUtil>)
endif()

add_test(NAME consumer_find_package
    COMMAND bash ${lcutil_check} cross-find-package "${lcutil_work}/stage" "${CMAKE_INSTALL_PREFIX}"
        "${lcutil_work}/find-package" "${CMAKE_TOOLCHAIN_FILE}" ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(consumer_find_package PROPERTIES FIXTURES_REQUIRED lcutil_installed)

add_test(NAME consumer_add_subdirectory
    COMMAND bash ${lcutil_check} cross-add-subdirectory "${PROJECT_SOURCE_DIR}" "${lcutil_work}/add-subdirectory"
        "${CMAKE_TOOLCHAIN_FILE}" ${CMAKE_CROSSCOMPILING_EMULATOR})
