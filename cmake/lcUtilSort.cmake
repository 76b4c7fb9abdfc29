# SPDX-License-Identifier: MIT
# Install and packaging rules of lcutil-sort (lcutil-sort/): the program to
# bin/ and its manual page to man1/, in the "Sort" component, which CPack
# makes the Debian package lcutil-sort (section utils). Included by
# lcUtilPackaging.cmake after lcUtilDebian and before include(CPack).

install(TARGETS lcutil-sort RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Sort)

include(lcUtilCompress)
set(lcutil_sort_man_page "${PROJECT_SOURCE_DIR}/docs/lcutil-sort.1")
if(LCUTIL_GZIP)
    lcutil_gzip(lcutil-sort-man-page "${PROJECT_BINARY_DIR}/man" "${lcutil_sort_man_page}")
    set(lcutil_sort_man_page "${PROJECT_BINARY_DIR}/man/lcutil-sort.1.gz")
endif()
install(FILES "${lcutil_sort_man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT Sort)

list(APPEND CPACK_COMPONENTS_ALL Sort)
lcutil_debian_package(Sort
    NAME lcutil-sort
    SECTION utils
    SUMMARY "sort lines ignoring ASCII case only, locale-free, with GNU sort's options"
    DESCRIPTION
        "lcutil-sort sorts lines the way lcUtil compares them: only the ASCII letters"
        "a-z fold, to upper case, whatever the locale, so the order is that of"
        "LC_ALL=C sort -f -s on every machine. It is stable, sorts with threads,"
        "keeps its memory bounded by sorting runs to temporary files, and takes"
        "GNU sort's -o, -r, -u, -c, -C, -m, -S, -T, --parallel and -z."
        "."
        "This package holds the program lcutil-sort and its manual page.")
get_target_property(lcutil_sort_lcutil_type lcUtil TYPE)
if(lcutil_sort_lcutil_type STREQUAL "SHARED_LIBRARY")
    # The program orders lines with lcUtil.hpp's inline comparison and needs
    # no liblcUtil.so.1; should it ever need it, dpkg-shlibdeps finds it in
    # the build tree and adds the dependency itself.
    get_target_property(lcutil_sort_lcutil_dir lcUtil BINARY_DIR)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${lcutil_sort_lcutil_dir}")
endif()
