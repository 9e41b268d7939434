// The database classes over the ODBC driver manager: a connection (CDatabase), the errors a driver reports
// (CDBException) and a record set (CRecordset) whose columns are all exchanged as whole texts.
//
// A record set prepares its statement and then executes it, on a static cursor, so that it can move to the
// first, last, next, prior or an absolute row; a forward-only set moves to the next row only. A driver that
// compiles one statement at a time thus runs the first statement of a text and no other. Rows are changed by
// statements of their own with parameters: AddNew then Update inserts a row; Edit then Update and Delete
// change the row the set is on, found by the table's key columns (by all of its columns when the table has
// none), and refuse when those values match more than one row of the table.
//
// The driver manager's own header is included by the implementation only (its Windows-style type names clash
// with the platform's), so handles and numbers appear here in their plain C++ forms.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The driver manager's handles, return codes and row numbers as its header defines them.
using OdbcHandle = void*;
using OdbcReturn = int16_t;
using OdbcRowCount = int64_t;

// The fetch types of Move, as the driver manager numbers them.
enum OdbcFetch : uint16_t {
    ODBC_FETCH_NEXT = 1,
    ODBC_FETCH_FIRST = 2,
    ODBC_FETCH_LAST = 3,
    ODBC_FETCH_PRIOR = 4,
    ODBC_FETCH_ABSOLUTE = 5,
    ODBC_FETCH_RELATIVE = 6,
};

// An error the driver manager or a driver reported, with the driver's own text.
class CDBException : public std::runtime_error {
public:
    CDBException(OdbcReturn code, const std::string& error);
    OdbcReturn m_nRetCode;
    std::string m_strError;
};

// One value of a column: none for NULL.
using OdbcValue = std::optional<std::string>;

// A table of the catalogue: its owner (schema; "" when the data source has none) and name.
struct OdbcTableName {
    std::string owner;
    std::string name;
};

class CDatabase {
public:
    // OpenEx options.
    static constexpr uint32_t OPEN_READ_ONLY = 0x0001;
    static constexpr uint32_t FORCE_ODBC_DIALOG = 0x0010;

    CDatabase() = default;
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens a connection on `connect` (an ODBC connect string; a leading "ODBC;" is dropped). An empty
    // connect string and the dialog option show the data-source dialog (data_source_prompt.h) and connect to
    // the source chosen; false when the user cancels it. A driver's refusal throws CDBException.
    bool OpenEx(const std::string& connect, uint32_t options = 0);
    void Close();
    bool IsOpen() const { return m_hdbc != nullptr; }
    // The connect string the driver completed, with every password masked.
    std::string GetConnect() const;
    std::string GetDatabaseName() const;
    bool CanUpdate() const;
    bool CanTransact() const;
    // False when the driver knows the connection to be lost.
    bool IsAlive() const;
    // Whether the driver runs a text of several statements as a batch, by its own answer (batch support or
    // several result sets; a driver that does not answer is taken to). Such a driver splits a text at every
    // ";" it finds between statements and runs each part.
    bool RunsBatches() const;
    // `name` as an identifier of this data source: in its quote characters, an inner quote doubled.
    std::string QuoteIdentifier(const std::string& name) const;
    // The tables of the data source (objects of type TABLE), in the catalogue's order.
    std::vector<OdbcTableName> Tables() const;
    // Whether the data source has a table named exactly `name`.
    bool HasTable(const std::string& name) const;
    // The key columns of table `name`, in key order; empty when it has none or the driver cannot tell.
    std::vector<std::string> KeyColumns(const std::string& name) const;

    OdbcHandle m_hdbc = nullptr;

private:
    OdbcHandle m_henv = nullptr;
    std::string m_strConnect;
};

// A parameter of a statement: a text, converted by the driver to the SQL type given.
struct OdbcParameter {
    OdbcValue value;
    int16_t type = 12; // SQL_VARCHAR
    int16_t scale = 0;
};

// A statement handle of a connection, freed at the end of its scope.
class OdbcStatement {
public:
    explicit OdbcStatement(const CDatabase& db);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;
    OdbcHandle Handle() const { return handle_; }
    // Runs `sql` with `parameters` bound as texts (none for NULL); throws CDBException when it fails.
    void Execute(const std::string& sql, const std::vector<OdbcParameter>& parameters = {});
    // Fetches the next row; false at the end.
    bool Fetch();
    // Column `column` (from 1) of the row fetched, as a whole text.
    OdbcValue Text(uint16_t column);

private:
    OdbcHandle handle_ = nullptr;
};

// Column `column` (from 1) of the row a statement is on, as a whole text; none for NULL.
OdbcValue odbc_read_text(OdbcHandle statement, uint16_t column);

// Throws CDBException for a failed return code, with the diagnostics of the handle.
void odbc_check(OdbcReturn code, int16_t handleType, OdbcHandle handle);
// The diagnostic records of a handle, each as the driver's text and "State:" with its state.
std::string odbc_diagnostics(int16_t handleType, OdbcHandle handle);

// The name and SQL type of a result column.
struct CODBCFieldInfo {
    std::string m_strName;
    int16_t m_nSQLType = 0;
    uint64_t m_nPrecision = 0;
    int16_t m_nScale = 0;
    int16_t m_nNullability = 0;
};

// The fields of a set: the columns it exchanges, by name, and their texts.
struct CFieldExchange {
    std::vector<std::string> names;
    std::vector<std::string*> values;
};

// Binds `value` to the column `name` (to the column at the field's own place when no column has that name):
// the row's text is copied into it, and Update writes it back.
void RFX_Text(CFieldExchange* exchange, const std::string& name, std::string& value);

class CRecordset {
public:
    enum OpenType { DYNASET = 0, SNAPSHOT = 1, FORWARD_ONLY = 2 };
    // Options.
    static constexpr uint32_t NO_OPTIONS = 0;
    static constexpr uint32_t READ_ONLY = 0x0004;

    explicit CRecordset(CDatabase* db);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs `sql`, with " WHERE (" m_strFilter ")" and " ORDER BY " m_strSort added when they are set, and
    // moves to the first row. Throws CDBException when the driver refuses.
    virtual bool Open(unsigned openType, const std::string& sql, uint32_t options = NO_OPTIONS);
    // The text Open runs for `sql`: with the filter and the sort text added.
    std::string StatementText(const std::string& sql) const;
    virtual void Close();
    bool IsOpen() const { return m_hstmt != nullptr; }
    bool IsBOF() const { return m_bBOF; }
    bool IsEOF() const { return m_bEOF; }
    bool IsDeleted() const { return m_bDeleted; }
    // Moves by `rows` (ODBC_FETCH_RELATIVE) or as `fetchType` says (next, first, last, prior, absolute).
    void Move(OdbcRowCount rows, uint16_t fetchType = ODBC_FETCH_RELATIVE);
    void MoveNext() { Move(1, ODBC_FETCH_NEXT); }
    void MovePrev() { Move(1, ODBC_FETCH_PRIOR); }
    void MoveFirst() { Move(1, ODBC_FETCH_FIRST); }
    void MoveLast() { Move(1, ODBC_FETCH_LAST); }
    void SetAbsolutePosition(OdbcRowCount row) { Move(row, ODBC_FETCH_ABSOLUTE); }

    short GetODBCFieldCount() const { return static_cast<short>(m_columns.size()); }
    void GetODBCFieldInfo(short index, CODBCFieldInfo& info) const { info = m_columns.at(index); }
    // The value of result column `index` in the row the set is on.
    const OdbcValue& Value(size_t index) const { return m_row.at(index); }

    // Rows can be added (changed, deleted) through the set: it is open and not read-only, the data source can
    // be written, and the driver tells that every result column is writable and of one base table (or the
    // update table was named).
    bool CanAppend() const;
    bool CanUpdate() const;
    bool CanScroll() const { return m_nOpenType != FORWARD_ONLY; }
    bool CanBookmark() const { return false; }

    // The table that AddNew, Edit and Delete change (a plain name; without one, the base table the driver
    // names for the result columns); the values written are the set's text fields, named as DoFieldExchange
    // names them.
    void SetUpdateTable(const std::string& name) { m_strTable = name; }
    void AddNew();
    void Edit();
    // Writes what AddNew or Edit began; throws CDBException when the data source refuses.
    bool Update();
    // After an Update that changed the set's row: reads that row back from the table, found by its identity
    // with the values written (the data source compares them as their columns' types, so that a number
    // written as "07" finds the 7 it stored), into the set's row. False when the table holds no such row or
    // several; the set's row then stays as it was.
    bool ReadBackEditedRow();
    void Delete();

    std::string m_strFilter;
    std::string m_strSort;
    CDatabase* m_pDatabase;
    OdbcHandle m_hstmt = nullptr;
    long m_nFields = 0;

protected:
    // Names the set's text fields, each bound to the result column of its name (RFX_Text).
    virtual void DoFieldExchange(CFieldExchange* exchange) { (void)exchange; }
    // Copies the row's values into the set's fields.
    void ExchangeOut();
    // Closes the set and makes its statement for `openType` (with the hooks' options) on the open database;
    // throws CDBException when there is none.
    void PrepareStatement(unsigned openType, uint32_t options);
    // After the statement ran: learns its result columns, binds them and moves to the first row.
    void ReadResultColumns();
    // Throws the exception of a failed code of the set's statement.
    virtual void ThrowDBException(OdbcReturn code);
    // Judges the code of a fetch: by default as ThrowDBException does.
    virtual void CheckRowsetError(OdbcReturn code) { ThrowDBException(code); }
    // Hooks of the sets that fetch many rows at once: statement options before the statement runs, the
    // binding of the result columns before the first fetch, and the reading of a fetched row.
    virtual void SetStatementOptions() {}
    virtual void BindColumns() {}
    virtual void ReadRow();

private:
    // Learns from the driver whether the result columns are writable and of which base table.
    void ReadWritability();
    const std::string& UpdateTable() const { return m_strTable.empty() ? m_strBaseTable : m_strTable; }
    OdbcParameter Parameter(size_t column, const OdbcValue& value) const;
    // The WHERE text (and its parameters) that finds `row` by the table's key columns, by all columns when
    // it has none.
    std::string Identity(const std::vector<OdbcValue>& row, std::vector<OdbcParameter>* parameters) const;
    void CheckSingleRow(const std::string& where, const std::vector<OdbcParameter>& parameters) const;

    unsigned m_nOpenType = SNAPSHOT;
    uint32_t m_dwOptions = 0;
    bool m_bBOF = true;
    bool m_bEOF = true;
    bool m_bDeleted = false;
    enum { kNoMode, kAddNew, kEdit } m_nEditMode = kNoMode;
    std::vector<CODBCFieldInfo> m_columns;
    std::vector<OdbcValue> m_row;
    // The row as the last Update of an edit wrote it: the set's row with the values written.
    std::vector<OdbcValue> m_edited;
    std::string m_strTable;
    std::string m_strBaseTable;
    bool m_bColumnsWritable = false;
};
