# CPack: a .tar.gz of the whole install tree, and Debian packages split the
# Debian way: liblcutil<SOVERSION> (the shared library) and liblcutil-dev
# (header, namelink, CMake package, pkg-config file, manual pages).
# `cpack --config <build>/CPackConfig.cmake`, or the "package" workflow.

set(CPACK_PACKAGE_NAME "lcUtil")
set(CPACK_PACKAGE_VENDOR "lcUtil developers")
set(CPACK_PACKAGE_CONTACT "lcUtil developers <lcutil@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

string(TOLOWER "${PROJECT_NAME}" lcutil_lower_name)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "lib${lcutil_lower_name}${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "lib${lcutil_lower_name}-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "lib${lcutil_lower_name}${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
# Dependencies from the ELF files (dpkg-shlibdeps), and a shlibs control
# file that records the SONAME for packages built against this one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

include(CPack)
