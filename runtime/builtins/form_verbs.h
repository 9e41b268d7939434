// The built-ins that work on the elements of the running form (element properties, tabs, progress bars,
// lists, combo boxes and list views) belong to the forms, which lie above the runtime. Their rows of the
// built-in verb table call FormVerb<row>::Call, which hands the operands to the handler the forms give for
// that row (RuntimeServices::formVerbs). Without the forms in place no form can run, and the verbs do
// nothing.
#pragma once

#include <tuple>
#include <utility>

#include "runtime/builtins/served_rows.h"
#include "runtime/interp/builtin_table.h"

class FormVerbs {
public:
    virtual ~FormVerbs() = default;
    // The forms' handler of a row of the built-in verb table; nullptr for a row that is not theirs.
    virtual const BuiltinHandler* RowHandler(DWORD row) const = 0;
};

// The forms in force, nullptr while none are in place.
FormVerbs* form_verbs();

// Calls the forms' handler of `row` with the operands; 0, doing nothing, without one.
int call_form_verb(DWORD row, void* const* operands);

// The rows the forms serve, each with its handler's parameters.
// clang-format off
using FormServedRows = std::tuple<
    ServedRow<51, ElementRecord*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<91, ElementRecord*, ValueCell*>,
    ServedRow<234, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<235, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<238, ElementRecord*, ValueCell*>,
    ServedRow<239, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<240, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<241, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<242, ElementRecord*, ValueCell*>,
    ServedRow<243, ElementRecord*, ValueCell*>,
    ServedRow<244, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<245, ElementRecord*, ValueCell*>,
    ServedRow<246, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<247, ElementRecord*>,
    ServedRow<248, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<258, ElementRecord*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<271, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<272, ElementRecord*, ValueCell*>,
    ServedRow<273, ElementRecord*, ValueCell*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<314, ElementRecord*, ValueCell*>,
    ServedRow<336, ElementRecord*, ValueCell*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<339, ElementRecord*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<340, ElementRecord*, ValueCell*>,
    ServedRow<341, ElementRecord*>,
    ServedRow<342, ElementRecord*, ValueCell*>,
    ServedRow<343, ElementRecord*, ValueCell*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<344, ElementRecord*, ValueCell*>,
    ServedRow<345, ElementRecord*, ValueCell*>,
    ServedRow<346, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<347, ElementRecord*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<348, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<349, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<350, ElementRecord*, ValueCell*, ValueCell*, ValueCell*, ValueCell*, ValueCell*>,
    ServedRow<351, ElementRecord*, ValueCell*>,
    ServedRow<354, ElementRecord*, ValueCell*, ValueCell*>,
    ServedRow<355, ElementRecord*, ValueCell*>,
    ServedRow<359, ElementRecord*, ValueCell*, ValueCell*, ValueCell*>>;
// clang-format on

// The table's handler of a row that the forms serve.
template <DWORD Row> using FormVerb = ServedVerb<call_form_verb, Row, FormServedRows>;

// The forms' handler of a row, checked against the row's parameters.
template <DWORD Row, auto F> constexpr std::pair<DWORD, const BuiltinHandler*> form_row() {
    return served_row<call_form_verb, Row, FormServedRows, F>();
}
