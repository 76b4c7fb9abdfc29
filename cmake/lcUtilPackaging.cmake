# SPDX-License-Identifier: MIT
# CPack: a .tar.gz of the whole install tree, and Debian packages split the
# Debian way: liblcutil<SOVERSION> (the shared library) and liblcutil-dev
# (header, namelink, CMake package, pkg-config file, manual pages).
# `cpack --config <build>/CPackConfig.cmake`, or the "package" workflow.
# The source release lcUtil-<version>.tar.gz: the package_source target.

set(CPACK_PACKAGE_NAME "lcUtil")
set(CPACK_PACKAGE_VENDOR "lcUtil developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

# Maintainer, copyright, changelog and lcutil_debian_package().
include(lcUtilDebian)

string(TOLOWER "${PROJECT_NAME}" lcutil_lower_name)
set(lcutil_runtime_package "lib${lcutil_lower_name}${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "libs")
set(lcutil_about
    "lcUtil compares zero-terminated byte strings while ignoring the case of the"
    "26 ASCII letters only, folding them to upper case. The locale never"
    "matters, every result value is fixed by a documented rule, and no byte past"
    "the deciding position is read.")
# The library is installed in a directory the dynamic linker caches: the
# ldconfig trigger updates the cache. CPack would add postinst and postrm
# scripts that call ldconfig unless the control files name scripts of those
# names; the two names below stand for no script (CPack reports them as
# missing files and adds nothing).
lcutil_debian_package(Runtime
    NAME "${lcutil_runtime_package}"
    SECTION libs
    DESCRIPTION ${lcutil_about} "." "This package holds the shared library."
    LINTIAN_OVERRIDES "${PROJECT_SOURCE_DIR}/cmake/debian/runtime.lintian-overrides"
    CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/runtime/triggers"
        "${PROJECT_SOURCE_DIR}/cmake/debian/runtime/symbols"
        "${PROJECT_BINARY_DIR}/debian/no-maintainer-scripts/postinst"
        "${PROJECT_BINARY_DIR}/debian/no-maintainer-scripts/postrm")
lcutil_debian_package(Development
    NAME "lib${lcutil_lower_name}-dev"
    SECTION libdevel
    DESCRIPTION ${lcutil_about} "."
        "This package holds the headers, the CMake package, the pkg-config file"
        "and the manual pages needed to build programs that use lcUtil.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${lcutil_runtime_package} (= ${PROJECT_VERSION})")
# Dependencies from the ELF files (dpkg-shlibdeps), and a shlibs control
# file that records the SONAME for packages built against this one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

# The source release: `cmake --build --preset shared --target package_source`
# writes lcUtil-<version>.tar.gz with the files git tracks
# (lcUtilCPackProject.cmake), or outside a git checkout the source tree less
# the build folders and what .gitignore names.
set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" lcutil_source_regex "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "/\\.git$" "/\\.git/" "/\\.cache/" "/compile_commands\\.json$" "\\.swp$"
    "^${lcutil_source_regex}/build/" "^${lcutil_source_regex}/build-" "^${lcutil_source_regex}/out/"
    "^${lcutil_source_regex}/CMakeUserPresets\\.json$")
set(CPACK_LCUTIL_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_LCUTIL_BINARY_DIR "${PROJECT_BINARY_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/lcUtilCPackProject.cmake")
set(CPACK_VERBATIM_VARIABLES ON)

include(CPack)
