/*
 * Asks the driver manager for its drivers and data sources through one environment handle that
 * lives only for the call. Without the library or the handle the lists stay empty; a listing that
 * fails midway ends there and keeps the names got so far.
 */
#include "files/odbc/driver_manager_lists.h"

#include <utility>

#include "files/odbc/odbc_library.h"

DriverManagerLists driver_manager_lists() {
    DriverManagerLists lists;
    if (!odbc_library()) return lists;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return lists;
    // The version must be set before the environment is used; the listing calls below fail without
    // it.
    odbc().SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[512];
    SQLCHAR other[1024];
    SQLSMALLINT nameLength = 0, otherLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST; SQL_SUCCEEDED(odbc().SQLDrivers(
             env, direction, name, sizeof name, &nameLength, other, sizeof other, &otherLength));
         direction = SQL_FETCH_NEXT)
        lists.drivers.push_back(reinterpret_cast<const char*>(name));
    const std::pair<SQLUSMALLINT, const char*> kinds[] = {{SQL_FETCH_FIRST_USER, "User"},
                                                          {SQL_FETCH_FIRST_SYSTEM, "System"}};
    // NEXT continues within the kind the first fetch chose, so `type` fits each source and user
    // sources come first.
    for (const auto& [first, type] : kinds) {
        for (SQLUSMALLINT direction = first; SQL_SUCCEEDED(odbc().SQLDataSources(
                 env, direction, name, sizeof name, &nameLength, other, sizeof other, &otherLength));
             direction = SQL_FETCH_NEXT)
            lists.sources.push_back(
                {reinterpret_cast<const char*>(name), type, reinterpret_cast<const char*>(other)});
    }
    odbc().SQLFreeHandle(SQL_HANDLE_ENV, env);
    return lists;
}
