// The embedded database engine that keeps Btrieve files, loaded the first time such a file is opened or
// made rather than with the program: most runs open none. The functions are the engine's own, reached
// through this table; the list names every one the store calls. Without the engine no Btrieve file opens.
#pragma once

#include <sqlite3.h>

#include "platform/base/loaded_library.h"

// clang-format off
#define OSTREL_SQLITE_FUNCTIONS(X)        \
    X(sqlite3_open_v2)                    \
    X(sqlite3_close)                      \
    X(sqlite3_busy_timeout)               \
    X(sqlite3_extended_result_codes)      \
    X(sqlite3_exec)                       \
    X(sqlite3_prepare_v2)                 \
    X(sqlite3_prepare_v3)                 \
    X(sqlite3_step)                       \
    X(sqlite3_reset)                      \
    X(sqlite3_finalize)                   \
    X(sqlite3_clear_bindings)             \
    X(sqlite3_bind_int64)                 \
    X(sqlite3_bind_blob)                  \
    X(sqlite3_bind_blob64)                \
    X(sqlite3_column_int)                 \
    X(sqlite3_column_int64)               \
    X(sqlite3_column_blob)                \
    X(sqlite3_column_bytes)               \
    X(sqlite3_last_insert_rowid)
// clang-format on

struct SqliteLibrary {
    OSTREL_SQLITE_FUNCTIONS(OSTREL_LOADED_LIBRARY_MEMBER)
};

// The engine's functions, loaded on the first call (once per process); null when it cannot be loaded.
const SqliteLibrary* sqlite_library();

// The loaded engine, for code that holds a database it opened (and so knows it is loaded).
inline const SqliteLibrary& sqlite() {
    return *sqlite_library();
}
