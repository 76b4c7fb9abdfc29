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

# ---- SQLite part (sqlite/) ---------------------------------------------------
# Two more Debian packages: libsqlite3-mod-lcutil (the loadable extension,
# named the way Debian names SQLite extensions) and liblcutil-sqlite-dev
# (lcUtil::sqlite, its header, CMake file and lcUtil-sqlite.pc).
if(LCUTIL_BUILD_SQLITE)
    list(APPEND CPACK_COMPONENTS_ALL Sqlite SqliteDevelopment)
    set(CPACK_COMPONENT_SQLITEDEVELOPMENT_DEPENDS Development)

    set(CPACK_DEBIAN_SQLITE_PACKAGE_NAME "libsqlite3-mod-${lcutil_lower_name}")
    set(CPACK_DEBIAN_SQLITE_PACKAGE_SECTION "libs")
    set(CPACK_DEBIAN_SQLITE_PACKAGE_ENHANCES "sqlite3, libsqlite3-0")
    get_target_property(lcutil_sqlite_lcutil_type lcUtil TYPE)
    if(lcutil_sqlite_lcutil_type STREQUAL "SHARED_LIBRARY")
        # The extension needs liblcUtil.so.1 from liblcutil1, built here:
        # dpkg-shlibdeps finds it in the build tree, the dependency is named.
        get_target_property(lcutil_sqlite_lcutil_dir lcUtil BINARY_DIR)
        list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${lcutil_sqlite_lcutil_dir}")
        set(CPACK_DEBIAN_SQLITE_PACKAGE_DEPENDS
            "lib${lcutil_lower_name}${PROJECT_VERSION_MAJOR} (>= ${PROJECT_VERSION})")
    endif()
    # CPack puts the package summary first; these are the extended texts.
    set(CPACK_DEBIAN_SQLITE_DESCRIPTION
        "This package holds lcutil_sqlite, a loadable SQLite extension with the
collation LCUTIL: text ordered ignoring the case of the ASCII letters a-z
only, the same way in every locale. Letters fold toward upper case, so the
six ASCII characters between Z and a (brackets, backslash, caret, underscore
and backquote) sort after all letters, and the bytes 0x80-0xFF, Latin-1
letters too, compare by their value. Columns, indexes, UNIQUE constraints
and ORDER BY can use it. The SQL function lcutil_compare(a, b[, n]) gives
the exact results of lcUtil's two comparison functions.
.
Load it with .load /usr/lib/<multiarch>/sqlite3/lcutil_sqlite in the sqlite3
shell, or with sqlite3_load_extension().")

    set(CPACK_DEBIAN_SQLITEDEVELOPMENT_PACKAGE_NAME "lib${lcutil_lower_name}-sqlite-dev")
    set(CPACK_DEBIAN_SQLITEDEVELOPMENT_PACKAGE_SECTION "libdevel")
    set(CPACK_DEBIAN_SQLITEDEVELOPMENT_PACKAGE_DEPENDS
        "lib${lcutil_lower_name}-dev (= ${PROJECT_VERSION}), libsqlite3-dev")
    set(CPACK_DEBIAN_SQLITEDEVELOPMENT_DESCRIPTION
        "This package holds lcUtil's SQLite collation LCUTIL for applications
that link it in rather than load the extension from libsqlite3-mod-lcutil:
a small static library whose one function, lcutil_sqlite_register(), adds
the collation LCUTIL and the SQL function lcutil_compare to an SQLite
connection. LCUTIL orders text ignoring the case of the ASCII letters a-z
only, the same way in every locale.
.
It installs the header lcUtil_sqlite.h, the static library, the CMake target
lcUtil::sqlite (find_package(lcUtil COMPONENTS sqlite)) and the pkg-config
file lcUtil-sqlite.pc.")
endif()
# ---- end of the SQLite part ---------------------------------------------------

include(CPack)
