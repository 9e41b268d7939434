/*
 * Carries out connections, statements and record sets as driver manager calls made through odbc().
 * OpenEx makes the environment and connection handles on which statements are then allocated;
 * odbc_check turns a failed code and its handle's diagnostics into a CDBException. A record set
 * goes through PrepareStatement, execution and ReadResultColumns, after which Move fills m_row
 * and, through DoFieldExchange, the derived set's texts. Changes go the other way: Update takes
 * those texts, builds SQL and runs it on a separate OdbcStatement, so the set's own cursor keeps
 * its place.
 */
#include "files/odbc/odbc_database.h"

#include <strings.h>

#include <algorithm>
#include <type_traits>

#include "files/odbc/connect_string.h"
#include "files/odbc/data_source_prompt.h"
#include "files/odbc/odbc_library.h"

// The header writes these numbers out itself, and Move hands them to SQLFetchScroll unconverted. A
// difference stops the build here instead of fetching the wrong row.
static_assert(ODBC_FETCH_NEXT == SQL_FETCH_NEXT && ODBC_FETCH_FIRST == SQL_FETCH_FIRST &&
              ODBC_FETCH_LAST == SQL_FETCH_LAST && ODBC_FETCH_PRIOR == SQL_FETCH_PRIOR &&
              ODBC_FETCH_ABSOLUTE == SQL_FETCH_ABSOLUTE && ODBC_FETCH_RELATIVE == SQL_FETCH_RELATIVE);
static_assert(std::is_same_v<OdbcReturn, SQLRETURN> && std::is_same_v<OdbcHandle, SQLHANDLE> &&
              std::is_same_v<OdbcRowCount, SQLLEN>);

namespace {

// Reads records from 1 upwards until the manager has no more, giving for example "Login
// failed\nState:28000" for one record. A null handle has no records, so it gets the general text
// below, and an exception is never left without a message.
std::string diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::string text;
    for (SQLSMALLINT record = 1; handle != nullptr; ++record) {
        SQLCHAR state[6] = {0};
        SQLCHAR message[1024] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(odbc().SQLGetDiagRec(handleType, handle, record, state, &native, message,
                                                sizeof message, &length)))
            break;
        if (!text.empty()) text += "\n";
        text += reinterpret_cast<const char*>(message);
        text += "\nState:";
        text += reinterpret_cast<const char*>(state);
    }
    return text.empty() ? std::string("The data source reported an error.") : text;
}

// A 32-bit answer of the driver; none when it does not answer.
std::optional<SQLUINTEGER> get_info_long(SQLHDBC hdbc, SQLUSMALLINT info) {
    SQLUINTEGER value = 0;
    // No answer is kept apart from an answer of 0, because RunsBatches decides differently for the
    // two.
    if (!SQL_SUCCEEDED(odbc().SQLGetInfo(hdbc, info, &value, sizeof value, nullptr))) return std::nullopt;
    return value;
}

SQLUSMALLINT get_info_short(SQLHDBC hdbc, SQLUSMALLINT info) {
    SQLUSMALLINT value = 0;
    // An unanswered question gives 0, which equals SQL_TC_NONE, so CanTransact reports false for
    // such a driver.
    if (!SQL_SUCCEEDED(odbc().SQLGetInfo(hdbc, info, &value, sizeof value, nullptr))) return 0;
    return value;
}

std::string get_info_text(SQLHDBC hdbc, SQLUSMALLINT info) {
    char value[512] = {0};
    SQLSMALLINT length = 0;
    // An unanswered question gives "". CanUpdate compares with "Y", so a driver that does not say
    // whether it is read-only counts as writable.
    if (!SQL_SUCCEEDED(odbc().SQLGetInfo(hdbc, info, value, sizeof value, &length))) return std::string();
    return value;
}

} // namespace

CDBException::CDBException(SQLRETURN code, const std::string& error)
    : std::runtime_error(error), m_nRetCode(code), m_strError(error) {}

std::string odbc_diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    return diagnostics(handleType, handle);
}

// SQL_SUCCESS_WITH_INFO and SQL_NO_DATA pass without an exception, so a caller that cares about
// the end of the data must test for SQL_NO_DATA itself, as Fetch and Move do.
void odbc_check(SQLRETURN code, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (SQL_SUCCEEDED(code) || code == SQL_NO_DATA) return;
    throw CDBException(code, diagnostics(handleType, handle));
}

// ---- CDatabase

CDatabase::~CDatabase() {
    Close();
}

bool CDatabase::OpenEx(const std::string& connect, uint32_t options) {
    // Any earlier connection is dropped first, even if the user then cancels the dialog: on a
    // false return the object is closed.
    Close();
    std::string text = without_odbc_prefix(connect);
    // A connect string that names no data source, or the dialog asked for, lets the user choose one.
    if (text.empty() || (options & FORCE_ODBC_DIALOG)) text = prompt_for_data_source();
    if (text.empty()) return false;
    if (!odbc_library()) throw CDBException(SQL_ERROR, "The ODBC driver manager could not be loaded.");
    odbc_check(odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_henv), SQL_HANDLE_ENV, m_henv);
    // The version must be set before a connection handle is allocated from the environment; the
    // manager refuses the allocation otherwise.
    odbc().SQLSetEnvAttr(m_henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLRETURN code = odbc().SQLAllocHandle(SQL_HANDLE_DBC, m_henv, &m_hdbc);
    if (!SQL_SUCCEEDED(code)) {
        // The diagnostics belong to the handle and vanish when it is freed, so the exception is
        // built before Close.
        CDBException error(code, diagnostics(SQL_HANDLE_ENV, m_henv));
        Close();
        throw error;
    }
    // The access mode is set before connecting so that the driver knows it while it opens the
    // connection.
    if (options & OPEN_READ_ONLY)
        odbc().SQLSetConnectAttr(m_hdbc, SQL_ATTR_ACCESS_MODE,
                                 reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    SQLCHAR completed[2048] = {0};
    SQLSMALLINT length = 0;
    code = odbc().SQLDriverConnect(m_hdbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                   static_cast<SQLSMALLINT>(text.size()), completed, sizeof completed,
                                   &length, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(code)) {
        CDBException error(code, diagnostics(SQL_HANDLE_DBC, m_hdbc));
        // The handle never connected, so it is freed here and set to null; Close then skips its
        // SQLDisconnect and only frees the environment.
        odbc().SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = SQL_NULL_HDBC;
        Close();
        throw error;
    }
    // The driver's completed string replaces the caller's, with the prefix put back that
    // without_odbc_prefix took off. It may hold passwords in the clear; GetConnect masks them on
    // the way out.
    m_strConnect = "ODBC;" + std::string(reinterpret_cast<const char*>(completed));
    return true;
}

// The order is fixed: disconnect, free the connection, then free the environment it came from.
// Nulling each handle makes a second call harmless, which OpenEx and the destructor rely on.
// Record sets on this connection should be closed earlier, since disconnecting also frees their
// statements.
void CDatabase::Close() {
    if (m_hdbc != SQL_NULL_HDBC) {
        odbc().SQLDisconnect(m_hdbc);
        odbc().SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = SQL_NULL_HDBC;
    }
    if (m_henv != SQL_NULL_HENV) {
        odbc().SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
        m_henv = SQL_NULL_HENV;
    }
    m_strConnect.clear();
}

std::string CDatabase::GetConnect() const {
    return mask_passwords(m_strConnect);
}

std::string CDatabase::GetDatabaseName() const {
    return IsOpen() ? get_info_text(m_hdbc, SQL_DATABASE_NAME) : std::string();
}

bool CDatabase::CanUpdate() const {
    return IsOpen() && get_info_text(m_hdbc, SQL_DATA_SOURCE_READ_ONLY) != "Y";
}

bool CDatabase::CanTransact() const {
    return IsOpen() && get_info_short(m_hdbc, SQL_TXN_CAPABLE) != SQL_TC_NONE;
}

bool CDatabase::IsAlive() const {
    if (!IsOpen()) return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    // Only a clear "dead" from the driver counts. A driver that does not support the attribute
    // leaves the connection reported as alive.
    if (SQL_SUCCEEDED(odbc().SQLGetConnectAttr(m_hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
        dead == SQL_CD_TRUE)
        return false;
    return true;
}

bool CDatabase::RunsBatches() const {
    if (!IsOpen()) return false;
    const std::optional<SQLUINTEGER> batches = get_info_long(m_hdbc, SQL_BATCH_SUPPORT);
    // False needs two answers: batch support of 0, and several result sets not answered with "Y".
    // When batch support is not answered, the second question is not asked.
    return !batches || *batches != 0 || get_info_text(m_hdbc, SQL_MULT_RESULT_SETS) == "Y";
}

std::string CDatabase::QuoteIdentifier(const std::string& name) const {
    std::string quote = IsOpen() ? get_info_text(m_hdbc, SQL_IDENTIFIER_QUOTE_CHAR) : std::string("\"");
    // ODBC drivers report a single space when they have no identifier quoting; the standard double
    // quote is used then, and also when there is no answer.
    if (quote.empty() || quote == " ") quote = "\"";
    std::string out = quote;
    for (size_t at = 0; at < name.size(); ++at) {
        out += name[at];
        // With the quote character ", the name a"b becomes "a""b": the inner quote is copied by
        // the line above and then added once more here.
        if (name.compare(at, quote.size(), quote) == 0) out += quote;
    }
    return out + quote;
}

// Any driver error, including a driver without SQLPrimaryKeys, gives an empty list rather than an
// exception. Identity then falls back to comparing all columns.
std::vector<std::string> CDatabase::KeyColumns(const std::string& name) const {
    std::vector<std::pair<int, std::string>> keys;
    try {
        OdbcStatement statement(*this);
        std::string table = name;
        odbc_check(odbc().SQLPrimaryKeys(statement.Handle(), nullptr, 0, nullptr, 0,
                                         reinterpret_cast<SQLCHAR*>(table.data()),
                                         static_cast<SQLSMALLINT>(table.size())),
                   SQL_HANDLE_STMT, statement.Handle());
        while (statement.Fetch()) {
            // Columns 4 and 5 of the SQLPrimaryKeys result are the column's name and its place in
            // the key. They are read in rising order, as many drivers require of SQLGetData.
            OdbcValue column = statement.Text(4);
            OdbcValue sequence = statement.Text(5);
            if (column) keys.emplace_back(sequence ? std::atoi(sequence->c_str()) : 0, *column);
        }
    } catch (const CDBException&) {
        return {};
    }
    // The rows are put in key order by number, whatever order the driver sent them in; equal
    // numbers keep the driver's order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& key : keys)
        names.push_back(key.second);
    return names;
}

// ---- OdbcStatement

OdbcStatement::OdbcStatement(const CDatabase& db) {
    // No statement handle exists yet if this fails, so the diagnostics are taken from the
    // connection.
    odbc_check(odbc().SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &handle_), SQL_HANDLE_DBC, db.m_hdbc);
}

OdbcStatement::~OdbcStatement() {
    if (handle_ != SQL_NULL_HSTMT) odbc().SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

void OdbcStatement::Execute(const std::string& sql, const std::vector<OdbcParameter>& parameters) {
    // SQLBindParameter stores addresses and the driver reads them only when the statement runs.
    // The vector is therefore sized once and never grows, and `parameters` must stay unchanged
    // until SQLExecDirect returns.
    std::vector<SQLLEN> lengths(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        const OdbcValue& value = parameters[i].value;
        lengths[i] = value ? static_cast<SQLLEN>(value->size()) : SQL_NULL_DATA;
        // The column size is at least 1, so that an empty text or a NULL is not bound with a size
        // of 0. The true length, or SQL_NULL_DATA, travels in lengths[i].
        SQLULEN size = value ? std::max<SQLULEN>(value->size(), 1) : 1;
        odbc_check(odbc().SQLBindParameter(handle_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                           SQL_C_CHAR, parameters[i].type, size, parameters[i].scale,
                                           value ? const_cast<char*>(value->data()) : nullptr,
                                           static_cast<SQLLEN>(value ? value->size() : 0), &lengths[i]),
                   SQL_HANDLE_STMT, handle_);
    }
    std::string text = sql;
    odbc_check(odbc().SQLExecDirect(handle_, reinterpret_cast<SQLCHAR*>(text.data()),
                                    static_cast<SQLINTEGER>(text.size())),
               SQL_HANDLE_STMT, handle_);
}

bool OdbcStatement::Fetch() {
    SQLRETURN code = odbc().SQLFetch(handle_);
    if (code == SQL_NO_DATA) return false;
    odbc_check(code, SQL_HANDLE_STMT, handle_);
    return true;
}

OdbcValue OdbcStatement::Text(SQLUSMALLINT column) {
    return odbc_read_text(handle_, column);
}

// SQLGetData hands out a long value in pieces, each call going on where the last one stopped. A
// text of 5000 bytes first fills the buffer with 4095 and a terminator, with length 5000; the
// second call reports the remaining 905 and ends the loop. An empty text returns "", a NULL
// returns none.
OdbcValue odbc_read_text(SQLHSTMT statement, SQLUSMALLINT column) {
    char buffer[4096];
    std::string text;
    for (;;) {
        SQLLEN length = 0;
        SQLRETURN code = odbc().SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &length);
        if (code == SQL_NO_DATA) break;
        odbc_check(code, SQL_HANDLE_STMT, statement);
        if (length == SQL_NULL_DATA) return std::nullopt;
        // The length is what was left before this call, so 4096 or more did not fit beside the
        // terminator, while 4095 did. SQL_NO_TOTAL means more is to come but the driver cannot say
        // how much. Other warnings fall through as a complete value.
        if (code == SQL_SUCCESS_WITH_INFO &&
            (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer))) {
            text.append(buffer, sizeof buffer - 1);
            continue;
        }
        text.append(buffer, static_cast<size_t>(length));
        break;
    }
    return text;
}

// ---- CRecordset

void RFX_Text(CFieldExchange* exchange, const std::string& name, std::string& value) {
    exchange->names.push_back(name);
    exchange->values.push_back(&value);
}

CRecordset::CRecordset(CDatabase* db) : m_pDatabase(db) {}

CRecordset::~CRecordset() {
    Close();
}

std::string CRecordset::StatementText(const std::string& sql) const {
    std::string text = sql;
    // The brackets keep a filter with OR in one piece. "SELECT * FROM t" with filter "a=1 OR b=2"
    // and sort "a" gives "SELECT * FROM t WHERE (a=1 OR b=2) ORDER BY a", so `sql` must not bring
    // a WHERE or ORDER BY of its own.
    if (!m_strFilter.empty()) text += " WHERE (" + m_strFilter + ")";
    if (!m_strSort.empty()) text += " ORDER BY " + m_strSort;
    return text;
}

bool CRecordset::Open(unsigned openType, const std::string& sql, uint32_t options) {
    PrepareStatement(openType, options);
    std::string text = StatementText(sql);
    try {
        ThrowDBException(odbc().SQLPrepare(m_hstmt, reinterpret_cast<SQLCHAR*>(text.data()),
                                           static_cast<SQLINTEGER>(text.size())));
        ThrowDBException(odbc().SQLExecute(m_hstmt));
        ReadResultColumns();
    } catch (...) {
        // The exception already carries the statement's diagnostics, so the handle can be freed. A
        // failed Open leaves the set closed, not half open.
        Close();
        throw;
    }
    return true;
}

// Closing first lets the same set be opened again. The cursor type and the hook's options are set
// here because they must be in place before the statement runs. DYNASET and SNAPSHOT both get a
// static cursor.
void CRecordset::PrepareStatement(unsigned openType, uint32_t options) {
    Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen()) throw CDBException(SQL_ERROR, "The database is not open.");
    m_nOpenType = openType;
    m_dwOptions = options;
    odbc_check(odbc().SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &m_hstmt), SQL_HANDLE_DBC,
               m_pDatabase->m_hdbc);
    if (openType != FORWARD_ONLY)
        odbc().SQLSetStmtAttr(m_hstmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC),
                              0);
    SetStatementOptions();
}

void CRecordset::ReadResultColumns() {
    SQLSMALLINT count = 0;
    ThrowDBException(odbc().SQLNumResultCols(m_hstmt, &count));
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLCHAR name[512] = {0};
        SQLSMALLINT nameLength = 0;
        CODBCFieldInfo info;
        ThrowDBException(odbc().SQLDescribeCol(m_hstmt, static_cast<SQLUSMALLINT>(c), name, sizeof name,
                                               &nameLength, &info.m_nSQLType, &info.m_nPrecision,
                                               &info.m_nScale, &info.m_nNullability));
        info.m_strName = reinterpret_cast<const char*>(name);
        m_columns.push_back(info);
    }
    // m_row gets one slot for each column before the first Move, because ReadRow assigns by index.
    // Derived sets bind their columns after these are known and before that first fetch.
    m_row.assign(m_columns.size(), std::nullopt);
    ReadWritability();
    BindColumns();
    // A forward-only cursor cannot be asked for the first row, but its next row is the first one.
    Move(1, m_nOpenType == FORWARD_ONLY ? SQL_FETCH_NEXT : SQL_FETCH_FIRST);
}

// A column counts as read-only only when the driver says so; an unknown or failed answer leaves it
// writable. The base table is kept only if all columns name the same one: "orders", "orders", ""
// (such as a computed column) gives "", and CanAppend then needs a table from SetUpdateTable.
void CRecordset::ReadWritability() {
    m_strBaseTable.clear();
    m_bColumnsWritable = !m_columns.empty();
    bool oneTable = true;
    for (size_t c = 1; c <= m_columns.size(); ++c) {
        const SQLUSMALLINT column = static_cast<SQLUSMALLINT>(c);
        SQLLEN updatable = SQL_ATTR_READWRITE_UNKNOWN;
        if (SQL_SUCCEEDED(odbc().SQLColAttribute(m_hstmt, column, SQL_DESC_UPDATABLE, nullptr, 0, nullptr,
                                                 &updatable)) &&
            updatable == SQL_ATTR_READONLY)
            m_bColumnsWritable = false;
        SQLCHAR base[512] = {0};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(odbc().SQLColAttribute(m_hstmt, column, SQL_DESC_BASE_TABLE_NAME, base,
                                                  sizeof base, &length, nullptr)))
            base[0] = 0;
        const std::string name = reinterpret_cast<const char*>(base);
        if (c == 1)
            m_strBaseTable = name;
        else if (name != m_strBaseTable)
            oneTable = false;
    }
    if (!oneTable) m_strBaseTable.clear();
}

// Returns the set to its unopened state, in which both BOF and EOF are true. The filter, the sort
// text and the table given to SetUpdateTable are kept, so they still apply when the set is opened
// again.
void CRecordset::Close() {
    if (m_hstmt != SQL_NULL_HSTMT) {
        odbc().SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = SQL_NULL_HSTMT;
    }
    m_columns.clear();
    m_row.clear();
    m_edited.clear();
    m_bBOF = m_bEOF = true;
    m_bDeleted = false;
    m_nEditMode = kNoMode;
    m_strBaseTable.clear();
    m_bColumnsWritable = false;
}

void CRecordset::ThrowDBException(SQLRETURN code) {
    odbc_check(code, SQL_HANDLE_STMT, m_hstmt);
}

void CRecordset::Move(OdbcRowCount rows, uint16_t fetchType) {
    if (!IsOpen()) throw CDBException(SQL_ERROR, "The record set is not open.");
    // A relative move by 0 does nothing at all: it does not fetch the row again, and a begun
    // AddNew or Edit stays in force.
    if (fetchType == SQL_FETCH_RELATIVE && rows == 0) return;
    if (m_nOpenType == FORWARD_ONLY && fetchType != SQL_FETCH_NEXT &&
        !(fetchType == SQL_FETCH_RELATIVE && rows == 1))
        throw CDBException(SQL_ERROR, "A forward-only record set moves to the next row only.");
    // A move drops a begun AddNew or Edit without writing it, even when the fetch then fails.
    m_nEditMode = kNoMode;
    SQLRETURN code = m_nOpenType == FORWARD_ONLY ? odbc().SQLFetch(m_hstmt)
                                                 : odbc().SQLFetchScroll(m_hstmt, fetchType, rows);
    if (code == SQL_NO_DATA) {
        // Running out of rows backwards sets BOF, forwards EOF. Finding none on a first or last
        // fetch means the result is empty and sets both. A forward-only set starts with a next
        // fetch, but there BOF is still true from Close, so an empty result shows both as well.
        const bool backwards = fetchType == SQL_FETCH_PRIOR ||
                               (fetchType == SQL_FETCH_RELATIVE && rows < 0) ||
                               (fetchType == SQL_FETCH_ABSOLUTE && rows < 0);
        const bool nowhere = fetchType == SQL_FETCH_FIRST || fetchType == SQL_FETCH_LAST;
        if (backwards || nowhere) m_bBOF = true;
        if (!backwards || nowhere) m_bEOF = true;
        // Off the rows the values become NULL, but the set's text fields are not touched and still
        // hold the last row's texts.
        m_row.assign(m_columns.size(), std::nullopt);
        m_bDeleted = false;
        return;
    }
    CheckRowsetError(code);
    m_bBOF = m_bEOF = false;
    m_bDeleted = false;
    ReadRow();
}

void CRecordset::ReadRow() {
    // Columns are read from left to right, the order that many drivers demand of SQLGetData.
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_row[c] = odbc_read_text(m_hstmt, static_cast<SQLUSMALLINT>(c + 1));
    ExchangeOut();
}

// DoFieldExchange is asked anew for names and addresses, so fields added since the last row are
// included. Names are compared exactly, case included. A NULL arrives in a field as "", so only
// Value can tell the two apart.
void CRecordset::ExchangeOut() {
    CFieldExchange exchange;
    DoFieldExchange(&exchange);
    for (size_t f = 0; f < exchange.names.size(); ++f) {
        size_t c = 0;
        while (c < m_columns.size() && m_columns[c].m_strName != exchange.names[f])
            ++c;
        // A field that no result column names takes the column at its own place, as a catalogue's columns
        // are bound whatever the driver's version of the standard names them.
        if (c == m_columns.size()) c = f;
        if (c < m_columns.size()) *exchange.values[f] = m_row[c].value_or(std::string());
    }
}

bool CRecordset::CanAppend() const {
    return IsOpen() && !(m_dwOptions & READ_ONLY) && m_bColumnsWritable && !UpdateTable().empty() &&
           m_pDatabase->CanUpdate();
}

bool CRecordset::CanUpdate() const {
    return CanAppend();
}

void CRecordset::AddNew() {
    if (!CanAppend()) throw CDBException(SQL_ERROR, "The record set cannot append.");
    CFieldExchange exchange;
    DoFieldExchange(&exchange);
    // The fields lose the current row's texts. A field the caller does not fill before Update is
    // inserted as "", not as NULL or the column's default.
    for (std::string* value : exchange.values)
        value->clear();
    m_nEditMode = kAddNew;
}

void CRecordset::Edit() {
    if (!CanUpdate()) throw CDBException(SQL_ERROR, "The record set cannot update.");
    if (m_bBOF || m_bEOF || m_bDeleted) throw CDBException(SQL_ERROR, "There is no current row to edit.");
    // The fields keep the texts of the current row, so the caller changes only those it wants and
    // Update writes all of them.
    m_nEditMode = kEdit;
}

OdbcParameter CRecordset::Parameter(size_t column, const OdbcValue& value) const {
    OdbcParameter parameter;
    parameter.value = value;
    // The type the driver described lets it convert the text, for instance "12" for an integer
    // column. A column not in the result stays a VARCHAR with scale 0.
    if (column < m_columns.size()) {
        parameter.type = m_columns[column].m_nSQLType;
        parameter.scale = m_columns[column].m_nScale;
    }
    return parameter;
}

std::string CRecordset::Identity(const std::vector<OdbcValue>& row,
                                 std::vector<OdbcParameter>* parameters) const {
    std::vector<size_t> columns;
    for (const std::string& key : m_pDatabase->KeyColumns(UpdateTable())) {
        auto found = std::find_if(m_columns.begin(), m_columns.end(), [&](const CODBCFieldInfo& info) {
            return strcasecmp(info.m_strName.c_str(), key.c_str()) == 0;
        });
        // A key column that the result lacks makes the rest of the key useless, since part of a
        // key may match several rows. The list is emptied and all columns are compared instead.
        if (found == m_columns.end()) {
            columns.clear();
            break;
        }
        columns.push_back(static_cast<size_t>(found - m_columns.begin()));
    }
    if (columns.empty())
        for (size_t c = 0; c < m_columns.size(); ++c)
            columns.push_back(c);
    std::string where;
    for (size_t c : columns) {
        if (!where.empty()) where += " AND ";
        const std::string name = m_pDatabase->QuoteIdentifier(m_columns[c].m_strName);
        // In SQL "= NULL" is never true, so a NULL is tested with IS NULL and adds no parameter. A
        // row with id 7 and a NULL note gives "id" = ? AND "note" IS NULL with the one parameter
        // 7.
        if (!row[c]) {
            where += name + " IS NULL";
        } else {
            where += name + " = ?";
            parameters->push_back(Parameter(c, row[c]));
        }
    }
    return where;
}

// Counts with the same WHERE text and parameters that the change will use, and throws unless
// exactly one row matches. It must run before the UPDATE or DELETE, which would otherwise change
// all rows that match.
void CRecordset::CheckSingleRow(const std::string& where,
                                const std::vector<OdbcParameter>& parameters) const {
    OdbcStatement count(*m_pDatabase);
    count.Execute("SELECT COUNT(*) FROM " + m_pDatabase->QuoteIdentifier(UpdateTable()) + " WHERE " + where,
                  parameters);
    OdbcValue rows = count.Fetch() ? count.Text(1) : std::nullopt;
    const long found = rows ? std::atol(rows->c_str()) : 0;
    if (found == 0) throw CDBException(SQL_ERROR, "The row is no longer in the table.");
    if (found > 1)
        throw CDBException(SQL_ERROR, "The row's values match " + std::to_string(found) +
                                          " rows of the table; none of them is changed.");
}

bool CRecordset::Update() {
    if (m_nEditMode == kNoMode) throw CDBException(SQL_ERROR, "Update without AddNew or Edit.");
    CFieldExchange exchange;
    DoFieldExchange(&exchange);
    auto column_of = [&](const std::string& name) {
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].m_strName == name) return c;
        // The column count stands for "not found"; Parameter and the bounds check on m_edited
        // below both rely on that.
        return m_columns.size();
    };
    const std::string table = m_pDatabase->QuoteIdentifier(UpdateTable());
    std::vector<OdbcParameter> parameters;
    std::string sql;
    if (m_nEditMode == kAddNew) {
        std::string names;
        std::string marks;
        for (size_t f = 0; f < exchange.names.size(); ++f) {
            if (f) {
                names += ", ";
                marks += ", ";
            }
            names += m_pDatabase->QuoteIdentifier(exchange.names[f]);
            marks += "?";
            parameters.push_back(Parameter(column_of(exchange.names[f]), *exchange.values[f]));
        }
        sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    } else {
        std::string sets;
        // Starts from the whole old row, since the fields may cover only some columns; those
        // written are replaced below. ReadBackEditedRow later looks for the row by these values.
        m_edited = m_row;
        for (size_t f = 0; f < exchange.names.size(); ++f) {
            if (f) sets += ", ";
            sets += m_pDatabase->QuoteIdentifier(exchange.names[f]) + " = ?";
            const size_t column = column_of(exchange.names[f]);
            parameters.push_back(Parameter(column, *exchange.values[f]));
            if (column < m_edited.size()) m_edited[column] = *exchange.values[f];
        }
        std::vector<OdbcParameter> keys;
        // The row is found by its old values in m_row, not by the new ones, so a key column can
        // itself be changed.
        const std::string where = Identity(m_row, &keys);
        CheckSingleRow(where, keys);
        // Parameters go by position, and the SET marks come before those of the WHERE. Changing id
        // 7 to 8 gives "SET id = ? WHERE id = ?" with 8, then 7.
        parameters.insert(parameters.end(), keys.begin(), keys.end());
        sql = "UPDATE " + table + " SET " + sets + " WHERE " + where;
    }
    // The mode ends before the statement runs, so if the data source refuses it, a new AddNew or
    // Edit is needed before another Update.
    m_nEditMode = kNoMode;
    if (exchange.names.empty()) return false;
    OdbcStatement statement(*m_pDatabase);
    statement.Execute(sql, parameters);
    return true;
}

bool CRecordset::ReadBackEditedRow() {
    // m_edited is filled only by the Update of an edit and emptied by Close and by a successful
    // read back, so without such an Update there is nothing to look for.
    if (m_edited.size() != m_columns.size() || m_columns.empty()) return false;
    std::vector<OdbcParameter> keys;
    const std::string where = Identity(m_edited, &keys);
    std::string names;
    for (const CODBCFieldInfo& column : m_columns)
        names += (names.empty() ? "" : ", ") + m_pDatabase->QuoteIdentifier(column.m_strName);
    OdbcStatement read(*m_pDatabase);
    read.Execute(
        "SELECT " + names + " FROM " + m_pDatabase->QuoteIdentifier(UpdateTable()) + " WHERE " + where, keys);
    if (!read.Fetch()) return false;
    std::vector<OdbcValue> row;
    for (size_t c = 0; c < m_columns.size(); ++c)
        row.push_back(read.Text(static_cast<uint16_t>(c + 1)));
    // A second match means the values do not identify the row. m_row is replaced only after this
    // test, so a false return leaves it unchanged.
    if (read.Fetch()) return false;
    m_row = std::move(row);
    m_edited.clear();
    m_bDeleted = false;
    return true;
}

void CRecordset::Delete() {
    if (!CanUpdate()) throw CDBException(SQL_ERROR, "The record set cannot delete.");
    if (m_bBOF || m_bEOF || m_bDeleted) throw CDBException(SQL_ERROR, "There is no current row to delete.");
    std::vector<OdbcParameter> keys;
    const std::string where = Identity(m_row, &keys);
    CheckSingleRow(where, keys);
    OdbcStatement statement(*m_pDatabase);
    statement.Execute("DELETE FROM " + m_pDatabase->QuoteIdentifier(UpdateTable()) + " WHERE " + where, keys);
    // The cursor stays on the deleted row and m_row keeps its values. The flag stops a further
    // Edit or Delete until a Move clears it.
    m_bDeleted = true;
}
