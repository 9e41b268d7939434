/*
 * Maps built-in verb rows 327 to 330 to the ODBC get, save, delete and close handlers, and offers
 * the lookup through one shared OdbcVerbs object, built on first use.
 */
#include "files/odbc/odbc_verb_table.h"

#include <utility>

#include "files/odbc/odbc_verbs.h"
#include "runtime/builtins/odbc_verb_rows.h"

namespace {

constexpr std::pair<DWORD, const BuiltinHandler*> kRows[] = {
    odbc_row<327, &verb_odbc_get>(),
    odbc_row<328, &verb_odbc_save>(),
    odbc_row<329, &verb_odbc_delete>(),
    odbc_row<330, &verb_odbc_close>(),
};

class OdbcVerbRows : public OdbcVerbs {
public:
    const BuiltinHandler* RowHandler(DWORD row) const override { return row_handler_in(kRows, row); }
};

} // namespace

OdbcVerbs& odbc_verb_rows() {
    static OdbcVerbRows rows;
    return rows;
}
