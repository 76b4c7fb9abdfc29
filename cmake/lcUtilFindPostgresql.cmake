# SPDX-License-Identifier: MIT
# Finds a PostgreSQL server's build files through pg_config:
#   lcutil_find_postgresql([REQUIRED])
# sets LCUTIL_POSTGRESQL_FOUND and, when found, LCUTIL_POSTGRESQL_VERSION
# (major number), LCUTIL_POSTGRESQL_INCLUDE_DIR (the server's headers) and
# LCUTIL_POSTGRESQL_BINDIR, _PKGLIBDIR, _SHAREDIR, _PGXS (pg_config's
# --bindir, --pkglibdir, --sharedir and --pgxs), or when not found
# LCUTIL_POSTGRESQL_PROBLEM (what is missing). LCUTIL_PG_CONFIG names the
# pg_config to ask.

function(lcutil_find_postgresql)
    cmake_parse_arguments(PARSE_ARGV 0 arg "REQUIRED" "" "")
    set(LCUTIL_POSTGRESQL_FOUND FALSE PARENT_SCOPE)
    find_program(LCUTIL_PG_CONFIG pg_config DOC "pg_config of the PostgreSQL server the extension is built for")
    set(problem "")
    if(NOT LCUTIL_PG_CONFIG)
        set(problem "pg_config not found (Debian: postgresql-server-dev-15; or set LCUTIL_PG_CONFIG)")
    else()
        foreach(item IN ITEMS includedir-server bindir pkglibdir sharedir pgxs version)
            execute_process(COMMAND "${LCUTIL_PG_CONFIG}" --${item}
                OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                set(problem "${LCUTIL_PG_CONFIG} --${item} failed")
                break()
            endif()
            string(MAKE_C_IDENTIFIER "${item}" key)
            set(pg_${key} "${value}")
        endforeach()
        if(NOT problem AND NOT EXISTS "${pg_includedir_server}/postgres.h")
            set(problem "no postgres.h in ${pg_includedir_server} (Debian: postgresql-server-dev-15)")
        endif()
    endif()
    if(problem)
        if(arg_REQUIRED)
            message(FATAL_ERROR "LCUTIL_BUILD_POSTGRESQL: ${problem}")
        endif()
        set(LCUTIL_POSTGRESQL_PROBLEM "${problem}" PARENT_SCOPE)
        return()
    endif()
    string(REGEX MATCH "[0-9]+" major "${pg_version}")
    set(LCUTIL_POSTGRESQL_FOUND TRUE PARENT_SCOPE)
    set(LCUTIL_POSTGRESQL_VERSION "${major}" PARENT_SCOPE)
    set(LCUTIL_POSTGRESQL_INCLUDE_DIR "${pg_includedir_server}" PARENT_SCOPE)
    set(LCUTIL_POSTGRESQL_BINDIR "${pg_bindir}" PARENT_SCOPE)
    set(LCUTIL_POSTGRESQL_PKGLIBDIR "${pg_pkglibdir}" PARENT_SCOPE)
    set(LCUTIL_POSTGRESQL_SHAREDIR "${pg_sharedir}" PARENT_SCOPE)
    set(LCUTIL_POSTGRESQL_PGXS "${pg_pgxs}" PARENT_SCOPE)
endfunction()
