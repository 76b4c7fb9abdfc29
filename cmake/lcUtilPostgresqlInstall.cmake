# SPDX-License-Identifier: MIT
# Install rules and the Debian package of the PostgreSQL extension
# (postgresql/), in the component "Postgresql": the module lcutil.so into the
# server's library folder, the control file and SQL scripts into its
# extension folder, both as pg_config names them, taken relative to /usr
# when they are under it (so they follow the install prefix). Debian's name
# for the package: postgresql-<major>-lcutil. Included by lcUtilPackaging
# before include(CPack).

foreach(kind IN ITEMS PKGLIBDIR SHAREDIR)
    set(dir "${LCUTIL_POSTGRESQL_${kind}}")
    if(dir MATCHES "^/usr/(.*)$")
        set(dir "${CMAKE_MATCH_1}")
    endif()
    set(lcutil_postgresql_${kind} "${dir}")
endforeach()
set(LCUTIL_POSTGRESQL_MODULE_DIR "${lcutil_postgresql_PKGLIBDIR}" CACHE STRING
    "Where lcutil.so is installed, relative to the prefix (from pg_config --pkglibdir)")
set(LCUTIL_POSTGRESQL_EXTENSION_DIR "${lcutil_postgresql_SHAREDIR}/extension" CACHE STRING
    "Where lcutil.control and its SQL scripts are installed, relative to the prefix (pg_config --sharedir)")

install(TARGETS lcutil_postgresql LIBRARY DESTINATION "${LCUTIL_POSTGRESQL_MODULE_DIR}" COMPONENT Postgresql)
install(FILES ${LCUTIL_POSTGRESQL_SQL_FILES} DESTINATION "${LCUTIL_POSTGRESQL_EXTENSION_DIR}" COMPONENT Postgresql)

list(APPEND CPACK_COMPONENTS_ALL Postgresql)
lcutil_debian_package(Postgresql
    NAME "postgresql-${LCUTIL_POSTGRESQL_VERSION}-${lcutil_lower_name}"
    SECTION database
    SUMMARY "PostgreSQL type lctext: text compared ignoring the case of a-z only"
    DESCRIPTION
        "The extension lcutil adds the type lctext to PostgreSQL ${LCUTIL_POSTGRESQL_VERSION}: text whose"
        "order, equality, hashing, LIKE and ILIKE ignore the case of the ASCII"
        "letters a-z only, the same way in every database locale and encoding."
        "Letters fold toward upper case, every other byte compares by its value."
        "Btree indexes build with abbreviated sort keys and serve LIKE 'prefix%',"
        "hash indexes and hash joins work, and lcutil_compare(a, b[, n]) gives"
        "the exact results of lcUtil's two comparison functions."
        "."
        "CREATE EXTENSION lcutil installs it; a database owner may do so."
    LINTIAN_OVERRIDES "${PROJECT_SOURCE_DIR}/cmake/debian/postgresql.lintian-overrides")
# The module compares through lcUtil.hpp's inline view functions and takes
# PostgreSQL's symbols from the server that loads it: it needs no library of
# its own, so the server is its one dependency. Should it ever need
# liblcUtil.so.1, dpkg-shlibdeps finds it in the runtime package built here.
set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_DEPENDS "postgresql-${LCUTIL_POSTGRESQL_VERSION}")
get_target_property(lcutil_postgresql_lcutil_type lcUtil TYPE)
if(lcutil_postgresql_lcutil_type STREQUAL "SHARED_LIBRARY")
    get_target_property(lcutil_postgresql_lcutil_dir lcUtil BINARY_DIR)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${lcutil_postgresql_lcutil_dir}")
endif()
