// CTableCatalogSet: the catalogue of a data source as a record set, one row per table the driver lists, with
// its qualifier, owner, name, type and remarks as texts.
#pragma once

#include <string>

#include "files/odbc/odbc_database.h"

class CTableCatalogSet : public CRecordset {
public:
    explicit CTableCatalogSet(CDatabase* db);

    // Lists the tables whose qualifier, owner, name and type match the texts given (nullptr matches every
    // one) and moves to the first. False, without a set, when the driver cannot list tables; a failure of the
    // listing closes the set and throws CDBException. The set is read only.
    bool OpenTables(const char* qualifier, const char* owner, const char* name, const char* type,
                    unsigned openType);

    std::string m_strTableQualifier;
    std::string m_strTableOwner;
    std::string m_strTableName;
    std::string m_strTableType;
    std::string m_strRemarks;

protected:
    void DoFieldExchange(CFieldExchange* exchange) override;
};
