#include "files/odbc/odbc_verb_table.h"

#include <utility>

#include "files/odbc/odbc_verbs.h"
#include "runtime/builtins/odbc_verb_rows.h"

namespace {

constexpr std::pair<DWORD, const BuiltinHandler*> kRows[] = {
    {327, builtin_handler<&verb_odbc_get>},
    {328, builtin_handler<&verb_odbc_save>},
    {329, builtin_handler<&verb_odbc_delete>},
    {330, builtin_handler<&verb_odbc_close>},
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
