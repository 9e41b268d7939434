// The built-ins that work on the elements of the running form (element properties, tabs, progress bars,
// lists, combo boxes and list views) belong to the forms, which lie above the runtime. Their rows of the
// built-in verb table call form_verb, which hands the operands to the handler the forms give for that row
// (RuntimeServices::formVerbs). Without the forms in place no form can run, and the verbs do nothing.
#pragma once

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

// The table's handler of a row that the forms serve, with the parameters of the forms' handler.
template <DWORD Row, typename... A> int form_verb(A... operands) {
    void* const list[] = {static_cast<void*>(operands)..., nullptr};
    return call_form_verb(Row, list);
}
