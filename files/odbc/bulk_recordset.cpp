/*
 * Fetches rows in blocks of 25 into buffers bound to the ODBC statement, and updates, adds or
 * deletes single rows of the block. SetStatementOptions gives the driver the addresses of the
 * status array and the row counter, and BindColumns those of the cell buffers. A fetch fills them,
 * and CellText and CheckRowStatus read them. The buffers must therefore not move while the
 * statement can still write to them.
 */
#include "files/odbc/bulk_recordset.h"

#include <cstring>

#include "files/odbc/odbc_library.h"

// The driver fills m_rowStatus with its own numbers, so the build stops if the header's constants
// differ from them.
static_assert(CBulkRecordsetMod::ROW_SUCCESS == SQL_ROW_SUCCESS &&
              CBulkRecordsetMod::ROW_DELETED == SQL_ROW_DELETED &&
              CBulkRecordsetMod::ROW_UPDATED == SQL_ROW_UPDATED &&
              CBulkRecordsetMod::ROW_NOROW == SQL_ROW_NOROW && CBulkRecordsetMod::ROW_ADDED == SQL_ROW_ADDED);

OdbcReturn rowset_information_error(const std::string& diagnostics) {
    // The cut value is tested first, so it wins when both states are reported. The search depends
    // on the "State:" form of the diagnostics text.
    if (diagnostics.find("State:01004") != std::string::npos) return 0;
    return diagnostics.find("State:01S01") != std::string::npos ? ROWSET_ROW_ERROR : 0;
}

void CBulkRecordsetMod::SetStatementOptions() {
    odbc().SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN),
                          0);
    ThrowDBException(odbc().SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE,
                                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(ROWSET_SIZE)),
                                           0));
    ThrowDBException(odbc().SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0));
    ThrowDBException(odbc().SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_rowsFetched, 0));
}

bool CBulkRecordsetMod::SetPos(uint16_t row, uint16_t operation, uint16_t lockType, uint16_t expected) {
    SQLRETURN code;
    // A driver working asynchronously wants the same call repeated until it has finished.
    do {
        code = odbc().SQLSetPos(m_hstmt, row, operation, lockType);
    } while (code == SQL_STILL_EXECUTING);
    ThrowDBException(code);
    return CheckRowStatus(row, expected);
}

bool CBulkRecordsetMod::UpdateRow(uint16_t row, uint16_t lockType) {
    return SetPos(row, SQL_UPDATE, lockType, ROW_UPDATED);
}

bool CBulkRecordsetMod::AddRow(uint16_t row, uint16_t lockType) {
    return SetPos(row, SQL_ADD, lockType, ROW_ADDED);
}

bool CBulkRecordsetMod::DeleteRow(uint16_t row, uint16_t lockType) {
    return SetPos(row, SQL_DELETE, lockType, ROW_DELETED);
}

bool CBulkRecordsetMod::CheckRowStatus(uint16_t row, uint16_t expected) const {
    // Rows count from 1 but the array from 0: row 3 reads m_rowStatus[2]. Row 0 stands for the
    // whole rowset, as in SQLSetPos.
    if (row != 0) return row <= m_rowStatus.size() && m_rowStatus[row - 1] == expected;
    for (uint64_t r = 0; r < m_rowsFetched && r < m_rowStatus.size(); ++r)
        if (m_rowStatus[r] != expected) return false;
    return true;
}

void CDynamicBulkSet::BindColumns() {
    const size_t columns = static_cast<size_t>(GetODBCFieldCount());
    // Buffers are made only for the first binding after a Close; later ones bind the same
    // addresses again. Each column takes 40 * 25 = 1000 bytes.
    if (m_nBoundColumns == 0) {
        m_values.assign(columns, std::vector<char>(CELL_BYTES * ROWSET_SIZE, 0));
        m_lengths.assign(columns, std::vector<OdbcRowCount>(ROWSET_SIZE, 0));
        m_nBoundColumns = static_cast<int>(columns);
        m_nFields = static_cast<long>(columns);
    }
    for (size_t c = 0; c < columns; ++c)
        ThrowDBException(odbc().SQLBindCol(m_hstmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR,
                                           m_values[c].data(), CELL_BYTES, m_lengths[c].data()));
}

void CDynamicBulkSet::CheckRowsetError(OdbcReturn code) {
    if (code != SQL_SUCCESS_WITH_INFO) {
        ThrowDBException(code);
        return;
    }
    const OdbcReturn error = rowset_information_error(odbc_diagnostics(SQL_HANDLE_STMT, m_hstmt));
    if (error != 0) throw CDBException(error, "A row of the rowset could not be fetched.");
}

void CDynamicBulkSet::Close() {
    // The base closes first, while the bound buffers still exist. The zero count then makes the
    // next BindColumns allocate afresh.
    CBulkRecordsetMod::Close();
    m_values.clear();
    m_lengths.clear();
    m_nBoundColumns = 0;
}

std::string CDynamicBulkSet::CellText(unsigned row, unsigned column) const {
    // Status is judged before the buffers are read, since a row not fetched may still hold an
    // earlier rowset's text.
    const uint16_t status = row < RowsFetched() ? RowStatus(row) : ROW_NOROW;
    if (status == ROW_DELETED) return "<DELETED>";
    if (status == ROW_NOROW || column >= m_values.size()) return "<NO ROW>";
    if (m_lengths[column][row] == SQL_NULL_DATA) return "<NULL>";
    // Cells of a column lie one after another, so row 2 starts at byte 80.
    const char* cell = m_values[column].data() + static_cast<size_t>(row) * CELL_BYTES;
    return std::string(cell, strnlen(cell, CELL_BYTES - 1));
}
