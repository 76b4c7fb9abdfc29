/* SPDX-License-Identifier: MIT */
// The SQLite API for lcutil_sqlite.cpp: called directly when the part is
// linked into an application, through the routines SQLite hands to the entry
// point when it is built as the loadable extension (LCUTIL_SQLITE_LOADABLE).
#ifndef LCUTIL_SQLITE_API_H
#define LCUTIL_SQLITE_API_H

#if defined(LCUTIL_SQLITE_LOADABLE)
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#endif
