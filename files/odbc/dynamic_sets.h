// The record sets of the ODBC verbs, whose columns are named at run time: the read set of the get and delete
// verbs and the write set of the save verb. Every column is exchanged as a whole text.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "files/odbc/odbc_database.h"

class CDynamicColumnSet : public CRecordset {
public:
    explicit CDynamicColumnSet(CDatabase* db) : CRecordset(db) {}
    // Appends a column and its (empty) value.
    void AddColumn(const std::string& name);
    // Sets the field and column counts to the number of `names` and appends each.
    void AddColumns(const std::vector<std::string>& names);
    const std::string& ColumnValue(size_t index) const { return m_values.at(index); }

    int m_nColumns = 0;

protected:
    void DoFieldExchange(CFieldExchange* exchange) override;

private:
    std::vector<std::string> m_names;
    std::deque<std::string> m_values;
};

class CDynamicSaveSet : public CRecordset {
public:
    explicit CDynamicSaveSet(CDatabase* db) : CRecordset(db) {}
    // Appends a column; its value is set through SetValue.
    void AddColumn(const std::string& name);
    // Sets values 0 to the field count - 1 to "".
    void ClearValues();
    void SetValue(size_t index, const std::string& value) { m_values.at(index) = value; }

protected:
    void DoFieldExchange(CFieldExchange* exchange) override;

private:
    std::vector<std::string> m_names;
    std::deque<std::string> m_values;
};
