// The built-ins on ODBC tables belong to the files library, which lies above the runtime. Their rows of the
// built-in verb table call OdbcVerb<row>::Call, which hands the operands to the handler the files library
// gives for that row (RuntimeServices::odbcVerbs). Without it in place the verbs set file status 16.
#pragma once

#include <tuple>
#include <utility>

#include "runtime/builtins/served_rows.h"
#include "runtime/interp/builtin_table.h"

class OdbcVerbs {
public:
    virtual ~OdbcVerbs() = default;
    // The files library's handler of a row of the built-in verb table; nullptr for a row that is not theirs.
    virtual const BuiltinHandler* RowHandler(DWORD row) const = 0;
};

// Calls the handler of `row` with the operands; without one, sets file status 16 and does nothing else.
int call_odbc_verb(DWORD row, void* const* operands);

// The rows the files library serves, each with its handler's parameters.
// clang-format off
using OdbcServedRows = std::tuple<
    ServedRow<327, ValueCell*, ValueCell*, FileHandle*>,
    ServedRow<328, ValueCell*, FileHandle*>,
    ServedRow<329, ValueCell*, FileHandle*>,
    ServedRow<330, FileHandle*>>;
// clang-format on

// The table's handler of a row that the files library serves.
template <DWORD Row> using OdbcVerb = ServedVerb<call_odbc_verb, Row, OdbcServedRows>;

// The files library's handler of a row, checked against the row's parameters.
template <DWORD Row, auto F> constexpr std::pair<DWORD, const BuiltinHandler*> odbc_row() {
    return served_row<call_odbc_verb, Row, OdbcServedRows, F>();
}
