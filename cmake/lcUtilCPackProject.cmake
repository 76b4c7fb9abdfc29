# SPDX-License-Identifier: MIT
# Read by cpack before each generator (CPACK_PROJECT_CONFIG_FILE). For the
# source release in a git checkout, it packages exactly the files git tracks:
# they are copied into a fresh tree that replaces the source directory.
# Elsewhere (an unpacked source release) the whole source directory is
# packaged, less CPACK_SOURCE_IGNORE_FILES.
if(NOT CPACK_INSTALLED_DIRECTORIES)
    return() # binary packages
endif()
find_program(CPACK_LCUTIL_GIT git)
if(NOT CPACK_LCUTIL_GIT OR NOT EXISTS "${CPACK_LCUTIL_SOURCE_DIR}/.git")
    return()
endif()
execute_process(COMMAND "${CPACK_LCUTIL_GIT}" -c core.quotePath=off ls-files --cached
    WORKING_DIRECTORY "${CPACK_LCUTIL_SOURCE_DIR}"
    OUTPUT_VARIABLE tracked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ls-files failed in ${CPACK_LCUTIL_SOURCE_DIR}")
endif()
if(CPACK_PACKAGE_DIRECTORY)
    set(tree "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/tracked-files")
else()
    set(tree "${CPACK_LCUTIL_BINARY_DIR}/_CPack_Packages/tracked-files")
endif()
file(REMOVE_RECURSE "${tree}")
string(REGEX REPLACE "\n$" "" tracked "${tracked}")
string(REPLACE "\n" ";" tracked "${tracked}")
foreach(path IN LISTS tracked)
    if(path MATCHES "^\"")
        message(FATAL_ERROR "the source release cannot hold the file ${path}")
    endif()
    # A tracked file deleted from the working tree is left out.
    if(EXISTS "${CPACK_LCUTIL_SOURCE_DIR}/${path}")
        get_filename_component(dir "${tree}/${path}" DIRECTORY)
        file(COPY "${CPACK_LCUTIL_SOURCE_DIR}/${path}" DESTINATION "${dir}")
    endif()
endforeach()
set(CPACK_INSTALLED_DIRECTORIES "${tree};/")
set(CPACK_IGNORE_FILES "")
