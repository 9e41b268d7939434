#include "files/odbc/table_catalog_set.h"

#include <sql.h>
#include <sqlext.h>

#include "files/odbc/odbc_library.h"

namespace {

// A catalogue pattern: null matches everything.
SQLCHAR* pattern(const char* text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text));
}

SQLSMALLINT pattern_length(const char* text) {
    return text ? SQL_NTS : 0;
}

} // namespace

CTableCatalogSet::CTableCatalogSet(CDatabase* db) : CRecordset(db) {
    m_nFields = 5;
}

bool CTableCatalogSet::OpenTables(const char* qualifier, const char* owner, const char* name,
                                  const char* type, unsigned openType) {
    if (!m_pDatabase || !m_pDatabase->IsOpen()) return false;
    SQLUSMALLINT supported = SQL_FALSE;
    if (!SQL_SUCCEEDED(odbc().SQLGetFunctions(m_pDatabase->m_hdbc, SQL_API_SQLTABLES, &supported)) ||
        supported != SQL_TRUE)
        return false;
    PrepareStatement(openType, READ_ONLY);
    try {
        SQLRETURN code;
        do {
            code = odbc().SQLTables(m_hstmt, pattern(qualifier), pattern_length(qualifier), pattern(owner),
                                    pattern_length(owner), pattern(name), pattern_length(name), pattern(type),
                                    pattern_length(type));
        } while (code == SQL_STILL_EXECUTING);
        ThrowDBException(code);
        ReadResultColumns();
    } catch (...) {
        Close();
        throw;
    }
    return true;
}

void CTableCatalogSet::DoFieldExchange(CFieldExchange* exchange) {
    RFX_Text(exchange, "TABLE_QUALIFIER", m_strTableQualifier);
    RFX_Text(exchange, "TABLE_OWNER", m_strTableOwner);
    RFX_Text(exchange, "TABLE_NAME", m_strTableName);
    RFX_Text(exchange, "TABLE_TYPE", m_strTableType);
    RFX_Text(exchange, "REMARKS", m_strRemarks);
}

// The data source's tables, listed through the catalogue (odbc_database.h).
std::vector<OdbcTableName> CDatabase::Tables() const {
    CTableCatalogSet catalogue(const_cast<CDatabase*>(this));
    std::vector<OdbcTableName> tables;
    if (!catalogue.OpenTables(nullptr, nullptr, nullptr, "TABLE", CRecordset::FORWARD_ONLY)) return tables;
    for (; !catalogue.IsEOF(); catalogue.MoveNext())
        if (!catalogue.m_strTableName.empty())
            tables.push_back(OdbcTableName{catalogue.m_strTableOwner, catalogue.m_strTableName});
    return tables;
}

bool CDatabase::HasTable(const std::string& name) const {
    for (const OdbcTableName& table : Tables())
        if (table.name == name) return true;
    return false;
}
