# SPDX-License-Identifier: MIT
# Install rules: headers, library, CMake package, pkg-config file, manual
# pages. Runtime files go to the "Runtime" component, everything a developer
# builds against to "Development".

include(CMakePackageConfigHelpers)

# lcutil_install_dir(<variable> <folder> <doc>): the cache entry <variable>
# for an install folder relative to the prefix. Until the user gives it a
# value of their own, it is set to <folder> at each configure, so it follows
# CMAKE_INSTALL_LIBDIR, which GNUInstallDirs recomputes when the prefix
# changes (lib/<multiarch> under /usr on Debian, lib elsewhere). An empty
# value asks for <folder> again.
function(lcutil_install_dir variable folder doc)
    set(derived "LCUTIL_DERIVED_${variable}")
    if(NOT DEFINED CACHE{${variable}} OR "$CACHE{${variable}}" STREQUAL ""
       OR "$CACHE{${variable}}" STREQUAL "$CACHE{${derived}}")
        set(${variable} "${folder}" CACHE STRING "${doc}" FORCE)
        set(${derived} "${folder}" CACHE INTERNAL "The value of ${variable} lcUtil derived last")
    endif()
endfunction()

lcutil_install_dir(LCUTIL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/lcUtil"
    "Where lcUtilConfig.cmake is installed, relative to the prefix (empty: LIBDIR/cmake/lcUtil)")
lcutil_install_dir(LCUTIL_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
    "Where lcUtil.pc is installed, relative to the prefix (empty: LIBDIR/pkgconfig)")

install(TARGETS lcUtil
    EXPORT lcUtilTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        COMPONENT Runtime
        NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime)

install(FILES "${PROJECT_SOURCE_DIR}/include/lcUtil.h" "${PROJECT_SOURCE_DIR}/include/lcUtil.hpp"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT Development)
# The one-concern headers that lcUtil.hpp includes.
install(FILES "${PROJECT_SOURCE_DIR}/include/lcutil/fold_vector.hpp"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/lcutil" COMPONENT Development)

install(EXPORT lcUtilTargets
    NAMESPACE lcUtil::
    DESTINATION "${LCUTIL_CMAKE_DIR}"
    COMPONENT Development)

configure_package_config_file(
    "${CMAKE_CURRENT_LIST_DIR}/lcUtilConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/lcUtilConfig.cmake"
    INSTALL_DESTINATION "${LCUTIL_CMAKE_DIR}")
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/lcUtilConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES
    "${PROJECT_BINARY_DIR}/lcUtilConfig.cmake"
    "${PROJECT_BINARY_DIR}/lcUtilConfigVersion.cmake"
    DESTINATION "${LCUTIL_CMAKE_DIR}"
    COMPONENT Development)

# lcUtil.pc names CMAKE_INSTALL_PREFIX as configured; a staged copy (DESTDIR,
# an unpacked package) is used through PKG_CONFIG_SYSROOT_DIR.
get_target_property(lcutil_type lcUtil TYPE)
if(lcutil_type STREQUAL "STATIC_LIBRARY")
    set(LCUTIL_PC_CFLAGS " -DLCUTIL_STATIC")
else()
    set(LCUTIL_PC_CFLAGS "")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/lcUtil.pc.in" "${PROJECT_BINARY_DIR}/lcUtil.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/lcUtil.pc"
    DESTINATION "${LCUTIL_PKGCONFIG_DIR}" COMPONENT Development)

# Manual pages are installed compressed where gzip is found, as man-db and
# Debian expect.
include(lcUtilCompress)
# In the checkout _VokNCompareISOLatin1.3 is a symbolic link to the page, so
# that `man -l docs/_VokNCompareISOLatin1.3` works there; installed, it is a
# .so request that man resolves in the installed hierarchy.
set(lcutil_man_link "${PROJECT_BINARY_DIR}/man-source/_VokNCompareISOLatin1.3")
file(CONFIGURE OUTPUT "${lcutil_man_link}" CONTENT ".\\\" SPDX-License-Identifier: MIT\n.so man3/_VokCompareISOLatin1.3\n")
set(lcutil_man_pages "${PROJECT_SOURCE_DIR}/docs/_VokCompareISOLatin1.3" "${lcutil_man_link}")
if(LCUTIL_GZIP)
    lcutil_gzip(lcutil-man-pages "${PROJECT_BINARY_DIR}/man" ${lcutil_man_pages})
    list(TRANSFORM lcutil_man_pages REPLACE "^.*/([^/]+)$" "${PROJECT_BINARY_DIR}/man/\\1.gz")
endif()
install(FILES ${lcutil_man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man3" COMPONENT Development)

# The license travels with every installed copy. Debian packages carry it as
# their copyright file instead (lcUtilDebian.cmake), so it has a component of
# its own that CPack's DEB generator does not package.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT License)
