// The record sets that fetch a rowset of many rows at once, for the data view: CBulkRecordsetMod with the
// positioned row operations, and CDynamicBulkSet, which binds every result column as text of at most 39
// characters a cell and tells each cell's text as the view shows it.
#pragma once

#include <string>
#include <vector>

#include "files/odbc/odbc_database.h"

// The code of a rowset of which a row could not be fetched.
constexpr OdbcReturn ROWSET_ROW_ERROR = 1022;

// What a rowset fetch that succeeded with information comes to, by the driver's diagnostics: 0 to go on (a
// value cut to its cell among them, silently), ROWSET_ROW_ERROR when a row failed and no value was cut.
OdbcReturn rowset_information_error(const std::string& diagnostics);

class CBulkRecordsetMod : public CRecordset {
public:
    // The rows of a rowset.
    static constexpr unsigned ROWSET_SIZE = 25;
    // The row statuses a rowset reports, as the driver manager numbers them.
    static constexpr uint16_t ROW_SUCCESS = 0;
    static constexpr uint16_t ROW_DELETED = 1;
    static constexpr uint16_t ROW_UPDATED = 2;
    static constexpr uint16_t ROW_NOROW = 3;
    static constexpr uint16_t ROW_ADDED = 4;

    explicit CBulkRecordsetMod(CDatabase* db) : CRecordset(db) {}

    // Positioned operations on row `row` (from 1) of the rowset; true when the row then has the status the
    // operation gives it.
    virtual bool UpdateRow(uint16_t row, uint16_t lockType);
    virtual bool AddRow(uint16_t row, uint16_t lockType);
    virtual bool DeleteRow(uint16_t row, uint16_t lockType);
    // Row `row` has status `expected`; for row 0, every row fetched has it (also when none was).
    bool CheckRowStatus(uint16_t row, uint16_t expected) const;

    uint16_t RowStatus(unsigned row) const { return row < m_rowStatus.size() ? m_rowStatus[row] : ROW_NOROW; }
    uint64_t RowsFetched() const { return m_rowsFetched; }

protected:
    void SetStatementOptions() override;
    void ReadRow() override {}

private:
    bool SetPos(uint16_t row, uint16_t operation, uint16_t lockType, uint16_t expected);

    std::vector<uint16_t> m_rowStatus = std::vector<uint16_t>(ROWSET_SIZE, ROW_NOROW);
    uint64_t m_rowsFetched = 0;
};

class CDynamicBulkSet : public CBulkRecordsetMod {
public:
    // Bytes of a cell's buffer: 39 characters and the terminator.
    static constexpr unsigned CELL_BYTES = 40;

    explicit CDynamicBulkSet(CDatabase* db) : CBulkRecordsetMod(db) {}
    void Close() override;
    // The text of the cell of rowset row `row` (from 0) and column `column`: "<DELETED>", "<NO ROW>",
    // "<NULL>" or the value's first 39 bytes.
    std::string CellText(unsigned row, unsigned column) const;

protected:
    void BindColumns() override;
    // A fetch with information goes on or fails as rowset_information_error says; other codes as usual.
    void CheckRowsetError(OdbcReturn code) override;

private:
    int m_nBoundColumns = 0;
    std::vector<std::vector<char>> m_values;
    std::vector<std::vector<OdbcRowCount>> m_lengths;
};
