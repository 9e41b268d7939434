/*
 * Defines the loader for the SQLite functions that the store calls.
 */
#include "platform/btrieve/sqlite_library.h"

OSTREL_LOADED_LIBRARY(SqliteLibrary, OSTREL_SQLITE_FUNCTIONS, sqlite_library, "libsqlite3.so.0",
                      "the database engine of Btrieve files")
