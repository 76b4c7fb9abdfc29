# SPDX-License-Identifier: MIT
# Read by cpack before each generator (CPACK_PROJECT_CONFIG_FILE). The
# source release holds the project's own files, copied into a fresh tree that
# replaces the source directory, with their list in MANIFEST:
# - in a git checkout (with git installed), the files git tracks;
# - in an unpacked release (no .git, a MANIFEST), the files MANIFEST lists;
# - elsewhere (a tree exported without .git), every file of the source
#   directory less CPACK_SOURCE_IGNORE_FILES and the build trees (any folder
#   holding a CMakeCache.txt).
# Each Debian package's description starts with a synopsis of its own
# (lcutil_debian_package); CPack's DEB generator would put the project's
# summary before it, the same in all four.
# The DEB generator's other remarks on a good run are intended: the
# extension is a module without SONAME, so it rightly has no shlibs entry
# (CPack's developer warning about it is silenced); the other two are
# explained in one line each.
if(CPACK_GENERATOR STREQUAL "DEB")
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
    set(CMAKE_SUPPRESS_DEVELOPER_WARNINGS ON)
    message(STATUS "lcUtil: liblcutil1 has no dependencies by design: its library calls nothing, "
        "not even the C library")
    message(STATUS "lcUtil: the \"missing file\" postinst and postrm are intended: they keep CPack from "
        "adding ldconfig scripts, which the package's ldconfig trigger replaces")
endif()
if(NOT CPACK_INSTALLED_DIRECTORIES)
    return() # binary packages
endif()
set(source "${CPACK_LCUTIL_SOURCE_DIR}")
find_program(CPACK_LCUTIL_GIT git)
if(CPACK_LCUTIL_GIT AND EXISTS "${source}/.git")
    execute_process(COMMAND "${CPACK_LCUTIL_GIT}" -c core.quotePath=off ls-files --cached
        WORKING_DIRECTORY "${source}"
        OUTPUT_VARIABLE tracked RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "git ls-files failed in ${source}")
    endif()
elseif(EXISTS "${source}/MANIFEST" AND NOT EXISTS "${source}/.git")
    file(READ "${source}/MANIFEST" tracked)
else()
    # lcutil_release_walk(<folder>): appends the files under <folder> to
    # `tracked`, never entering an ignored folder or a build tree.
    function(lcutil_release_walk folder)
        file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
        foreach(path IN LISTS entries)
            set(keep TRUE)
            foreach(pattern IN LISTS CPACK_SOURCE_IGNORE_FILES)
                if(path MATCHES "${pattern}" OR "${path}/" MATCHES "${pattern}")
                    set(keep FALSE)
                    break()
                endif()
            endforeach()
            if(NOT keep)
                continue()
            endif()
            if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
                if(NOT EXISTS "${path}/CMakeCache.txt")
                    lcutil_release_walk("${path}")
                endif()
            else()
                file(RELATIVE_PATH relative "${source}" "${path}")
                string(APPEND tracked "${relative}\n")
            endif()
        endforeach()
        set(tracked "${tracked}" PARENT_SCOPE)
    endfunction()
    set(tracked "")
    lcutil_release_walk("${source}")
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
# MANIFEST lists the release's own files, so that checks run in an unpacked
# release (tools/add-spdx) judge those and not what a user adds beside them.
list(FILTER tracked EXCLUDE REGEX "^MANIFEST$")
set(manifest "")
foreach(path IN LISTS tracked)
    if(EXISTS "${CPACK_LCUTIL_SOURCE_DIR}/${path}" OR IS_SYMLINK "${CPACK_LCUTIL_SOURCE_DIR}/${path}")
        string(APPEND manifest "${path}\n")
    endif()
endforeach()
file(WRITE "${tree}/MANIFEST" "${manifest}")
set(CPACK_INSTALLED_DIRECTORIES "${tree};/")
set(CPACK_IGNORE_FILES "")
