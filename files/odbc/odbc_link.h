// The link between a user file of mock flag 32 and its ODBC data source: the DSN file, the connections the
// ODBC verbs share (one per connection name, kept until the close verb or the end of a run) and the
// file-status cells the verbs set.
//
// A connection name is the table's name, ";" and the DSN file's path, in the OEM code page. Names that differ
// in any way, letter case included, get connections of their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/odbc/odbc_database.h"
#include "platform/base/types.h"

// One connection of the cache, with the row position the verbs keep on it: 0 no current row, n > 0 the n-th
// row from the first, n < 0 the n-th from the last (-1 the last row).
struct OdbcConnection {
    std::string key;
    LONG row = 0;
    std::unique_ptr<CDatabase> database;
    // The current row, by column name: the row the last successful get delivered (a get that finds no row
    // leaves it), the row a save with reference 1 wrote (as the table holds it now) or the row a delete moved
    // to. Empty before the first get, after a get that failed and after the delete of the table's last row.
    // Save with reference 1 and delete act on this row only.
    std::vector<std::string> rowColumns;
    std::vector<OdbcValue> rowValues;

    bool HasRow() const { return !rowColumns.empty(); }
    void ForgetRow() {
        rowColumns.clear();
        rowValues.clear();
    }
};

// The connections of the ODBC verbs, in the order they were made.
std::vector<OdbcConnection>& odbc_connections();

class COdbcLink {
public:
    // The connect string of a DSN file; "" (after a message) when it is not one.
    std::string BuildConnectString(const std::string& dsnFilePath);
    // The connect string's part for `key` from the [ODBC] section of the DSN text last read; "" when absent.
    std::string GetDsnEntry(const std::string& key) const;
    // The index of the connection for `connectionName` in odbc_connections(), found or newly opened, or -16
    // after a message when it cannot be made or its table is not in the data source. A cached connection that
    // the driver reports lost is opened again once. Sets the link's table name.
    int Connect(const std::string& connectionName);

    // The table's name as the connection name gives it (OEM).
    std::string m_strTable;
    std::string m_strDsnText;

private:
    // Whether the connection's data source has the link's table; false after a message.
    bool CheckTable(const OdbcConnection& connection) const;
};

// Shows `message` when it is not empty (ANSI), then sets the file-status cells to `status`.
void SetOdbcVerbStatus(int status, const std::string& message);

// Closes every connection of the cache and empties it.
void CloseOdbcConnections();
// Closes the connection of `connectionName`, when there is one.
void CloseOdbcConnection(const std::string& connectionName);
