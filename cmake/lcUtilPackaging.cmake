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
    SUMMARY "ASCII case-insensitive byte-string comparison, locale-free (shared library)"
    DESCRIPTION ${lcutil_about} "." "This package holds the shared library."
    LINTIAN_OVERRIDES "${PROJECT_SOURCE_DIR}/cmake/debian/runtime.lintian-overrides"
    CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/runtime/triggers"
        "${PROJECT_SOURCE_DIR}/cmake/debian/runtime/symbols"
        "${PROJECT_BINARY_DIR}/debian/no-maintainer-scripts/postinst"
        "${PROJECT_BINARY_DIR}/debian/no-maintainer-scripts/postrm")
lcutil_debian_package(Development
    NAME "lib${lcutil_lower_name}-dev"
    SECTION libdevel
    SUMMARY "ASCII case-insensitive byte-string comparison (development files)"
    DESCRIPTION ${lcutil_about} "."
        "This package holds the headers, the CMake package, the pkg-config file"
        "and the manual pages needed to build programs that use lcUtil.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${lcutil_runtime_package} (= ${PROJECT_VERSION})")
# Dependencies from the ELF files (dpkg-shlibdeps), and a shlibs control
# file that records the SONAME for packages built against this one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

# lcutil-sort: its own package, lcutil-sort (lcUtilSort.cmake).
if(LCUTIL_BUILD_SORT)
    include(lcUtilSort)
endif()

# ---- SQLite part (sqlite/) ---------------------------------------------------
# Two more Debian packages: libsqlite3-mod-lcutil (the loadable extension,
# named the way Debian names SQLite extensions) and liblcutil-sqlite-dev
# (lcUtil::sqlite, its header, CMake file and lcUtil-sqlite.pc).
if(LCUTIL_BUILD_SQLITE)
    list(APPEND CPACK_COMPONENTS_ALL Sqlite SqliteDevelopment)
    set(CPACK_COMPONENT_SQLITEDEVELOPMENT_DEPENDS Development)
    set(lcutil_sqlite_about
        "LCUTIL orders text ignoring the case of the ASCII letters a-z only, the"
        "same way in every locale. Letters fold toward upper case, so the six ASCII"
        "characters between Z and a (brackets, backslash, caret, underscore and"
        "backquote) sort after all letters, and the bytes 0x80-0xFF, Latin-1"
        "letters too, compare by their value. Columns, indexes, UNIQUE constraints"
        "and ORDER BY can use it. The SQL function lcutil_compare(a, b[, n]) gives"
        "the exact results of lcUtil's two comparison functions.")
    lcutil_debian_package(Sqlite
        NAME "libsqlite3-mod-${lcutil_lower_name}"
        SECTION libs
        SUMMARY "SQLite collation LCUTIL: ASCII case-insensitive order (loadable extension)"
        DESCRIPTION ${lcutil_sqlite_about} "."
            "This package holds lcutil_sqlite, a loadable SQLite extension with the"
            "collation LCUTIL. Load it with .load /usr/lib/<multiarch>/sqlite3/lcutil_sqlite"
            "in the sqlite3 shell, or with sqlite3_load_extension().")
    set(CPACK_DEBIAN_SQLITE_PACKAGE_ENHANCES "sqlite3, libsqlite3-0")
    # The shell that `.load` names in the description and the README.
    set(CPACK_DEBIAN_SQLITE_PACKAGE_SUGGESTS "sqlite3")
    get_target_property(lcutil_sqlite_lcutil_type lcUtil TYPE)
    if(lcutil_sqlite_lcutil_type STREQUAL "SHARED_LIBRARY")
        # The extension needs liblcUtil.so.1 from liblcutil1, built here:
        # dpkg-shlibdeps finds it in the build tree, the dependency is named.
        get_target_property(lcutil_sqlite_lcutil_dir lcUtil BINARY_DIR)
        list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${lcutil_sqlite_lcutil_dir}")
        set(CPACK_DEBIAN_SQLITE_PACKAGE_DEPENDS "${lcutil_runtime_package} (>= ${PROJECT_VERSION})")
    endif()

    lcutil_debian_package(SqliteDevelopment
        NAME "lib${lcutil_lower_name}-sqlite-dev"
        SECTION libdevel
        SUMMARY "SQLite collation LCUTIL linked into applications (development files)"
        DESCRIPTION ${lcutil_sqlite_about} "."
            "This package is for applications that link the collation in rather than"
            "load the extension: the header lcUtil_sqlite.h, a small static library"
            "whose one function, lcutil_sqlite_register(), adds LCUTIL and"
            "lcutil_compare to a connection, the CMake target lcUtil::sqlite"
            "(find_package(lcUtil COMPONENTS sqlite)) and the pkg-config file"
            "lcUtil-sqlite.pc.")
    set(CPACK_DEBIAN_SQLITEDEVELOPMENT_PACKAGE_DEPENDS
        "lib${lcutil_lower_name}-dev (= ${PROJECT_VERSION}), libsqlite3-dev")
endif()
# ---- end of the SQLite part ---------------------------------------------------

# The PostgreSQL extension's package postgresql-15-lcutil (postgresql/).
if(LCUTIL_BUILD_POSTGRESQL)
    include(lcUtilPostgresqlInstall)
endif()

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
