/*
 * Turns a connection name into an open connection whose data source has the named table, and
 * reports verb results through the file-status cells. Connect splits the name, looks it up in the
 * shared cache and, on a miss or a failed check, reads the DSN file and opens a database. Connect
 * shows messages but leaves the status cells alone; its caller sets them with SetOdbcVerbStatus.
 */
#include "files/odbc/odbc_link.h"

#include <algorithm>

#include "core/base/message_box.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"
#include "files/odbc/connect_string.h"
#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"

namespace {

// A DSN file is a few lines; a larger one is not read.
constexpr size_t kDsnFileBytes = 64 * 1024;

void show(const std::string& ansiText) {
    plain_message_box(ansiText.c_str());
}

// Opens a connection on `connect`; null after a message when it cannot be made.
std::unique_ptr<CDatabase> open_database(const std::string& connect) {
    auto database = std::make_unique<CDatabase>();
    try {
        if (!database->OpenEx(connect, 0)) {
            show("No connection");
            return nullptr;
        }
    } catch (const CDBException& e) {
        show(mask_passwords(e.m_strError));
        return nullptr;
    }
    return database;
}

} // namespace

std::vector<OdbcConnection>& odbc_connections() {
    // Adding or erasing an entry can move the others, so a pointer into the vector must not be
    // held across either.
    static std::vector<OdbcConnection> connections;
    return connections;
}

std::string COdbcLink::BuildConnectString(const std::string& dsnFilePath) {
    // Text from an earlier DSN file must not remain, because GetDsnEntry answers from this member.
    m_strDsnText.clear();
    if (!dsnFilePath.empty() &&
        read_whole_file(map_path(to_ansi(OemText(dsnFilePath)).Bytes()), &m_strDsnText, kDsnFileBytes) != 0)
        m_strDsnText.clear();
    std::string connect = dsn_connect_string(m_strDsnText);
    if (connect.empty())
        show(to_ansi(OemText(dsnFilePath)).Bytes() + " is not a valid DSN file.  Unable to continue.");
    return connect;
}

std::string COdbcLink::GetDsnEntry(const std::string& key) const {
    for (const auto& [name, value] : dsn_section_entries(m_strDsnText, "ODBC"))
        if (name == key) return connect_part(key, value);
    return std::string();
}

int COdbcLink::Connect(const std::string& connectionName) {
    const size_t separator = connectionName.find(';');
    if (separator == std::string::npos) {
        show("The shortname of the file does not have a separator.  Unable to continue");
        return -16;
    }
    // Only the first ";" separates: "ORDERS;/data/a;b.dsn" gives table "ORDERS" and path
    // "/data/a;b.dsn".
    m_strTable = connectionName.substr(0, separator);
    const std::string path = connectionName.substr(separator + 1);
    std::vector<OdbcConnection>& cache = odbc_connections();
    auto found = std::find_if(cache.begin(), cache.end(),
                              [&](const OdbcConnection& c) { return c.key == connectionName; });
    // Taken before push_back, which may invalidate `found`. On a miss it equals the old size, so
    // with two entries cached the new one gets index 2.
    const int index = static_cast<int>(found - cache.begin());
    if (found == cache.end()) {
        std::unique_ptr<CDatabase> database = open_database(BuildConnectString(path));
        if (!database) return -16;
        // The entry is cached before its table is checked, so it stays in the cache even when -16
        // is returned.
        cache.push_back(OdbcConnection{connectionName, 0, std::move(database), {}, {}});
        return CheckTable(cache.back()) ? index : -16;
    }
    // A connection the data source dropped is opened again once; the row position stays.
    bool known = false;
    // An exception here counts as a lost connection, and a live connection that lacks the table is
    // reopened too.
    try {
        if (found->database->IsAlive()) known = found->database->HasTable(oem_to_utf8(m_strTable));
    } catch (const CDBException&) {
    }
    if (known) return index;
    std::unique_ptr<CDatabase> database = open_database(BuildConnectString(path));
    if (!database) return -16;
    // Replaced only once the new database is open; the entry keeps its key, row number and
    // remembered row values.
    found->database = std::move(database);
    return CheckTable(*found) ? index : -16;
}

bool COdbcLink::CheckTable(const OdbcConnection& connection) const {
    try {
        if (connection.database->HasTable(oem_to_utf8(m_strTable))) return true;
    } catch (const CDBException& e) {
        show(mask_passwords(e.m_strError));
        return false;
    }
    show("The table " + to_ansi(OemText(m_strTable)).Bytes() +
         " is not in the data source.  Unable to continue.");
    return false;
}

void SetOdbcVerbStatus(int status, const std::string& message) {
    if (!message.empty()) show(message);
    // An out-of-range status borrows the internal error's text, while the status cell still
    // receives the number itself: -1 is stored as -1.
    const int index = status >= 0 && status < FILE_STATUS_COUNT ? status : FILE_STATUS_INTERNAL_ERROR;
    const std::string& text = g_runtime_config.file_status_texts[index];
    value_set_text(file_status_text_cell, text.data(), static_cast<DWORD>(text.size()));
    value_set_int(file_status_cell, status);
}

void CloseOdbcConnections() {
    odbc_connections().clear();
}

void CloseOdbcConnection(const std::string& connectionName) {
    std::vector<OdbcConnection>& cache = odbc_connections();
    // Erasing moves later entries down, so indexes that Connect returned earlier may no longer
    // match.
    cache.erase(std::remove_if(cache.begin(), cache.end(),
                               [&](const OdbcConnection& c) { return c.key == connectionName; }),
                cache.end());
}
