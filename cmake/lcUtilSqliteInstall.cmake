# SPDX-License-Identifier: MIT
# Install rules of the SQLite part (sqlite/). The extension goes to the
# "Sqlite" component, into the folder sqlite3 of the library folder (on
# Debian the multiarch one): a module without SONAME, out of the dynamic
# linker's path; lcUtil::sqlite with its header, CMake file
# (find_package(lcUtil COMPONENTS sqlite)) and lcUtil-sqlite.pc goes to
# "SqliteDevelopment".

lcutil_install_dir(LCUTIL_SQLITE_EXTENSION_DIR "${CMAKE_INSTALL_LIBDIR}/sqlite3"
    "Where the SQLite extension lcutil_sqlite.so is installed, relative to the prefix (empty: LIBDIR/sqlite3)")

install(TARGETS lcutil_sqlite
    LIBRARY DESTINATION "${LCUTIL_SQLITE_EXTENSION_DIR}" COMPONENT Sqlite)

install(TARGETS lcUtil_sqlite
    EXPORT lcUtilSqliteTargets
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT SqliteDevelopment)
install(FILES "${PROJECT_SOURCE_DIR}/include/lcUtil_sqlite.h"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT SqliteDevelopment)
install(EXPORT lcUtilSqliteTargets
    NAMESPACE lcUtil::
    DESTINATION "${LCUTIL_CMAKE_DIR}"
    COMPONENT SqliteDevelopment)

configure_file("${CMAKE_CURRENT_LIST_DIR}/lcUtil-sqlite.pc.in" "${PROJECT_BINARY_DIR}/lcUtil-sqlite.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/lcUtil-sqlite.pc"
    DESTINATION "${LCUTIL_PKGCONFIG_DIR}" COMPONENT SqliteDevelopment)
