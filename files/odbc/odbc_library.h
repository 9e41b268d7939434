// The ODBC driver manager, loaded the first time a database is opened rather than with the program: most
// runs open none, and the manager brings its module loader with it. The functions are the manager's own,
// reached through this table; the list names every one the layer calls. Without the manager a database
// does not open (CDatabase::OpenEx reports it).
#pragma once

#include <sql.h>
#include <sqlext.h>

#include "platform/base/loaded_library.h"

// clang-format off
#define OSTREL_ODBC_FUNCTIONS(X) \
    X(SQLAllocHandle)            \
    X(SQLBindCol)                \
    X(SQLBindParameter)          \
    X(SQLColAttribute)           \
    X(SQLDataSources)            \
    X(SQLDescribeCol)            \
    X(SQLDisconnect)             \
    X(SQLDriverConnect)          \
    X(SQLDrivers)                \
    X(SQLExecDirect)             \
    X(SQLExecute)                \
    X(SQLFetch)                  \
    X(SQLFetchScroll)            \
    X(SQLFreeHandle)             \
    X(SQLGetConnectAttr)         \
    X(SQLGetData)                \
    X(SQLGetDiagRec)             \
    X(SQLGetFunctions)           \
    X(SQLGetInfo)                \
    X(SQLNumResultCols)          \
    X(SQLPrepare)                \
    X(SQLPrimaryKeys)            \
    X(SQLSetConnectAttr)         \
    X(SQLSetEnvAttr)             \
    X(SQLSetPos)                 \
    X(SQLSetStmtAttr)            \
    X(SQLTables)
// clang-format on

struct OdbcLibrary {
    OSTREL_ODBC_FUNCTIONS(OSTREL_LOADED_LIBRARY_MEMBER)
};

// The manager's functions, loaded on the first call (once per process); null when it cannot be loaded.
const OdbcLibrary* odbc_library();

// The loaded manager, for code that holds a handle it gave (and so knows it is loaded).
inline const OdbcLibrary& odbc() {
    return *odbc_library();
}
