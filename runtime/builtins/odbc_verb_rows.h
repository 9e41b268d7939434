// The built-ins on ODBC tables belong to the files library, which lies above the runtime. Their rows of the
// built-in verb table call odbc_verb, which hands the operands to the handler the files library gives for
// that row (RuntimeServices::odbcVerbs). Without it in place the verbs set file status 16.
#pragma once

#include "runtime/interp/builtin_table.h"

class OdbcVerbs {
public:
    virtual ~OdbcVerbs() = default;
    // The files library's handler of a row of the built-in verb table; nullptr for a row that is not theirs.
    virtual const BuiltinHandler* RowHandler(DWORD row) const = 0;
};

// Calls the handler of `row` with the operands; without one, sets file status 16 and does nothing else.
int call_odbc_verb(DWORD row, void* const* operands);

// The table's handler of a row that the files library serves, with the parameters of its handler.
template <DWORD Row, typename... A> int odbc_verb(A... operands) {
    void* const list[] = {static_cast<void*>(operands)..., nullptr};
    return call_odbc_verb(Row, list);
}
