#include "files/odbc/odbc_verbs.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/message_box.h"
#include "core/files/file_handle.h"
#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "core/vocab/vocab_item.h"
#include "files/odbc/connect_string.h"
#include "files/odbc/dynamic_sets.h"
#include "files/odbc/odbc_link.h"
#include "files/odbc/statement_guard.h"
#include "platform/base/codepage.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusNotFound = 1;
constexpr int kStatusFailed = 16;

// False, with status 16 set, for a statement that names no file (it has fewer operands than the verb takes).
bool has_file(const FileHandle* file, const char* verb) {
    if (file) return true;
    SetOdbcVerbStatus(kStatusFailed, std::string("You are trying to ") + verb +
                                         " without a file.  This verb will not be executed.");
    return false;
}

bool is_odbc_file(const FileHandle* file, const char* verb) {
    if (!has_file(file, verb)) return false;
    if (file->fileMode >= FILE_MODE_ODBC) return true;
    SetOdbcVerbStatus(kStatusFailed,
                      std::string("You are trying to ") + verb +
                          " in a file that is not mock flag 32.  This verb will not be executed.");
    return false;
}

std::string connection_name(FileHandle* file) {
    return CConvert().ValueToText(&file->fileNameCell);
}

// The names of the table's columns, in column order.
std::vector<std::string> column_names(CDatabase* db, const std::string& table) {
    CRecordset names(db);
    names.Open(CRecordset::FORWARD_ONLY, "SELECT * FROM " + table + " WHERE 1 = 0");
    std::vector<std::string> result;
    for (short c = 0; c < names.GetODBCFieldCount(); ++c) {
        CODBCFieldInfo info;
        names.GetODBCFieldInfo(c, info);
        result.push_back(info.m_strName);
    }
    return result;
}

// The file's data nouns take the values of the row the set is on.
void copy_row_to_nouns(const CRecordset& set, FileHandle* file) {
    for (short c = 0; c < set.GetODBCFieldCount() && static_cast<DWORD>(c) < file->fieldCount; ++c) {
        const std::string oem = utf8_to_oem(set.Value(static_cast<size_t>(c)).value_or(std::string()));
        value_set_text(file->fieldCells[c], oem);
    }
}

// The connection keeps the row the set is on as its current row.
void remember_row(const CRecordset& set, OdbcConnection* connection) {
    connection->ForgetRow();
    for (short c = 0; c < set.GetODBCFieldCount(); ++c) {
        CODBCFieldInfo info;
        set.GetODBCFieldInfo(c, info);
        connection->rowColumns.push_back(info.m_strName);
        connection->rowValues.push_back(set.Value(static_cast<size_t>(c)));
    }
}

// The file's data nouns take the values of the row the set is on, and that row becomes the current row.
void deliver_row(const CRecordset& set, FileHandle* file, OdbcConnection* connection) {
    remember_row(set, connection);
    copy_row_to_nouns(set, file);
}

// Refuses a save or delete on the current row when there is none.
bool has_current_row(const OdbcConnection& connection, const char* verb) {
    if (connection.HasRow()) return true;
    SetOdbcVerbStatus(kStatusFailed, std::string("You are trying to ") + verb +
                                         " the current row, but there is none: get a row first.  This verb "
                                         "will not be executed.");
    return false;
}

// Moves the set to the current row, found by its values. False when that row is not in the
// set.
bool move_to_current_row(CRecordset* set, const OdbcConnection& connection) {
    for (set->MoveFirst(); !set->IsEOF(); set->MoveNext()) {
        bool same = true;
        for (size_t i = 0; same && i < connection.rowColumns.size(); ++i) {
            bool found = false;
            for (short c = 0; c < set->GetODBCFieldCount() && !found; ++c) {
                CODBCFieldInfo info;
                set->GetODBCFieldInfo(c, info);
                if (info.m_strName != connection.rowColumns[i]) continue;
                found = true;
                same = set->Value(static_cast<size_t>(c)) == connection.rowValues[i];
            }
            same = same && found;
        }
        if (same) return true;
    }
    return false;
}

// The sort text of key number k over `names`: column |k| (the first when |k| is too large), descending for
// a negative k.
std::string sort_text(CDatabase* db, const std::vector<std::string>& names, LONG k) {
    const size_t n = names.size();
    const unsigned long magnitude = static_cast<unsigned long>(std::labs(k));
    if (magnitude >= n) k = 0;
    if (n == 0) return std::string();
    return db->QuoteIdentifier(names[static_cast<size_t>(std::labs(k))]) + (k < 0 ? " DESC" : " ASC");
}

// One connected verb's common start: the link's connection, or null after the status was set.
OdbcConnection* connect(COdbcLink* link, FileHandle* file, const std::string& message) {
    const int index = link->Connect(connection_name(file));
    if (index < 0) {
        SetOdbcVerbStatus(kStatusFailed, message);
        return nullptr;
    }
    return &odbc_connections()[static_cast<size_t>(index)];
}

// Makes `set` the read set of a get: every column, the condition and the sort of the file's key number.
void prepare_get_set(CDynamicColumnSet* set, CDatabase* db, const std::vector<std::string>& names,
                     const std::string& condition, const FileHandle* file) {
    set->AddColumns(names);
    set->m_strFilter = condition;
    const LONG k = file->keyNumberCell ? CConvert().ValueToInt(file->keyNumberCell) : 0;
    set->m_strSort = sort_text(db, names, k);
}

int get_row(int reference, const std::string& condition, FileHandle* file, OdbcConnection* connection,
            const std::string& table) {
    CDatabase* db = connection->database.get();
    const std::vector<std::string> names = column_names(db, table);
    CDynamicColumnSet set(db);
    prepare_get_set(&set, db, names, condition, file);
    const std::string sql = "SELECT * FROM " + table;
    if (!condition.empty() && may_run_a_second_statement(set.StatementText(sql), db->RunsBatches())) {
        SetOdbcVerbStatus(kStatusFailed,
                          "The condition may hold more than one statement.  This verb will not "
                          "be executed.");
        return -1;
    }
    set.Open(CRecordset::SNAPSHOT, sql);
    if (set.IsBOF() && set.IsEOF()) return kStatusNotFound;
    LONG m = connection->row;
    if (m == 0) {
        set.MoveFirst();
        m = 1;
    } else {
        set.SetAbsolutePosition(m);
    }
    switch (reference) {
    case 2:
    case 3:
        do {
            if (reference == 2)
                set.MoveNext();
            else
                set.MovePrev();
            if (set.IsEOF() || set.IsBOF()) return kStatusNotFound;
        } while (set.IsDeleted());
        m += reference == 2 ? 1 : -1;
        break;
    case 4:
        set.MoveFirst();
        m = 1;
        break;
    case 5:
        set.MoveLast();
        m = -1;
        break;
    default:
        if (set.IsEOF() || set.IsBOF()) return kStatusNotFound;
        break;
    }
    connection->row = m;
    deliver_row(set, file, connection);
    return kStatusOk;
}

int save_row(int reference, FileHandle* file, OdbcConnection* connection, const std::string& plainTable,
             const std::string& table) {
    CDatabase* db = connection->database.get();
    const std::vector<std::string> names = column_names(db, table);
    const size_t w = std::min<size_t>(names.size(), file->fieldCount);
    CDynamicSaveSet set(db);
    set.m_nFields = static_cast<long>(w);
    set.ClearValues();
    for (size_t j = 0; j < w; ++j)
        set.AddColumn(names[j]);
    set.SetUpdateTable(plainTable);
    set.Open(CRecordset::DYNASET, "SELECT * FROM " + table);
    if (reference == 0) {
        if (!set.CanAppend()) {
            SetOdbcVerbStatus(kStatusFailed, "You cannot append to this database");
            return -1;
        }
        set.AddNew();
    } else {
        if (!set.CanUpdate()) {
            SetOdbcVerbStatus(kStatusFailed, "You cannot update this database");
            return -1;
        }
        if (set.IsBOF() && set.IsEOF()) return kStatusFailed;
        if (!has_current_row(*connection, "save to")) return -1;
        if (!move_to_current_row(&set, *connection)) {
            SetOdbcVerbStatus(kStatusFailed, "The current row is no longer in the table.");
            return -1;
        }
        set.Edit();
    }
    for (size_t j = 0; j < w; ++j)
        set.SetValue(j, oem_to_utf8(CConvert().ValueToText(file->fieldCells[j])));
    set.Update();
    // The row just written stays the current row, known by its values as the table now holds them; an
    // append leaves the current row as it was.
    if (reference == 1) {
        if (set.ReadBackEditedRow())
            remember_row(set, connection);
        else
            connection->ForgetRow();
    }
    return kStatusOk;
}

// The sort text that puts a table's rows in the order of its key columns; "" for a table without keys, whose
// rows come in the data source's own order.
std::string key_order(CDatabase* db, const std::string& plainTable) {
    std::string order;
    for (const std::string& key : db->KeyColumns(plainTable))
        order += (order.empty() ? "" : ", ") + db->QuoteIdentifier(key);
    return order;
}

// After the delete of the row `set` is on, the set moves on to the row that followed it in the table, which
// fills the nouns and becomes the current row; the current-row number stays as it was. When the deleted row
// was the last one there is none: the nouns keep the deleted row's values and no row is current, so that a
// further save with reference 1 or delete waits for a get. A database error here is shown; the delete itself
// stands.
void move_past_deleted_row(CRecordset* set, FileHandle* file, OdbcConnection* connection) {
    connection->ForgetRow();
    try {
        set->MoveNext();
        if (!set->IsEOF()) deliver_row(*set, file, connection);
    } catch (const CDBException& e) {
        plain_message_box(mask_passwords(e.m_strError).c_str());
    }
}

// Deletes the current row from the whole table (no condition), whose rows are in the order of its key, so
// that the row after it is the same on every data source (an unsorted result may give a changed row last).
int delete_row(FileHandle* file, OdbcConnection* connection, const std::string& plainTable,
               const std::string& table) {
    CDatabase* db = connection->database.get();
    const std::vector<std::string> names = column_names(db, table);
    CDynamicColumnSet set(db);
    set.AddColumns(names);
    set.SetUpdateTable(plainTable);
    set.m_strSort = key_order(db, plainTable);
    set.Open(CRecordset::DYNASET, "SELECT * FROM " + table);
    if (set.IsBOF() && set.IsEOF()) return kStatusNotFound;
    if (!has_current_row(*connection, "delete")) return -1;
    if (!move_to_current_row(&set, *connection)) {
        SetOdbcVerbStatus(kStatusFailed, "The current row is no longer in the table.");
        return -1;
    }
    if (!set.CanUpdate()) {
        SetOdbcVerbStatus(kStatusFailed, "You cannot delete to this database");
        return -1;
    }
    set.Delete();
    move_past_deleted_row(&set, file, connection);
    return kStatusOk;
}

// Runs one verb's work on its connection: a database error becomes status 16 with the driver's text; a
// status of -1 was set already. Returns the status set.
template <typename Work> int run_verb(Work work) {
    int status;
    try {
        status = work();
    } catch (const CDBException& e) {
        SetOdbcVerbStatus(kStatusFailed, mask_passwords(e.m_strError));
        return kStatusFailed;
    }
    if (status < 0) return kStatusFailed;
    SetOdbcVerbStatus(status, "");
    return status;
}

// The cached connection of `connectionName`, or null.
OdbcConnection* cached_connection(const std::string& connectionName) {
    for (OdbcConnection& connection : odbc_connections())
        if (connection.key == connectionName) return &connection;
    return nullptr;
}

} // namespace

int verb_odbc_get(ValueCell* reference, ValueCell* condition, FileHandle* file) {
    const int code = CConvert().ValueToInt(reference);
    const std::string where = oem_to_utf8(CConvert().ValueToText(condition));
    if (!is_odbc_file(file, "get")) return 0;
    COdbcLink link;
    OdbcConnection* connection =
        connect(&link, file, "Unable to connect to the database.  This verb will not be executed.");
    if (!connection) {
        // A get that failed leaves no current row.
        if (OdbcConnection* cached = cached_connection(connection_name(file))) cached->ForgetRow();
        return 0;
    }
    const std::string table = connection->database->QuoteIdentifier(oem_to_utf8(link.m_strTable));
    // A get that finds no row keeps the current row; one that fails leaves none.
    if (run_verb([&] { return get_row(code, where, file, connection, table); }) == kStatusFailed)
        connection->ForgetRow();
    return 0;
}

int verb_odbc_save(ValueCell* reference, FileHandle* file) {
    if (!is_odbc_file(file, "save")) return 0;
    const int code = CConvert().ValueToInt(reference);
    if (code != 0 && code != 1) {
        SetOdbcVerbStatus(kStatusFailed, "Only references of 0 and 1 are supported");
        return 0;
    }
    COdbcLink link;
    OdbcConnection* connection = connect(&link, file, "");
    if (!connection) return 0;
    const std::string plain = oem_to_utf8(link.m_strTable);
    const std::string table = connection->database->QuoteIdentifier(plain);
    run_verb([&] { return save_row(code, file, connection, plain, table); });
    return 0;
}

int verb_odbc_delete(ValueCell* reference, FileHandle* file) {
    (void)CConvert().ValueToInt(reference);
    if (!is_odbc_file(file, "delete")) return 0;
    COdbcLink link;
    OdbcConnection* connection = connect(&link, file, "");
    if (!connection) return 0;
    const std::string plain = oem_to_utf8(link.m_strTable);
    const std::string table = connection->database->QuoteIdentifier(plain);
    run_verb([&] { return delete_row(file, connection, plain, table); });
    return 0;
}

int verb_odbc_close(FileHandle* file) {
    if (!has_file(file, "close")) return 0;
    if (file->fileMode < FILE_MODE_ODBC) {
        plain_message_box(
            "You are trying to close a file that is not mock flag 32.  This verb will not be executed.");
        return 0;
    }
    CloseOdbcConnection(connection_name(file));
    return 0;
}
