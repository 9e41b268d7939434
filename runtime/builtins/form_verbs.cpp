/*
 * Passes a verb's operands to the forms' handler, looking the forms up in the runtime services on
 * each call.
 */
#include "runtime/builtins/form_verbs.h"

#include "runtime/services/runtime_services.h"

FormVerbs* form_verbs() {
    return runtime_services().formVerbs;
}

int call_form_verb(DWORD row, void* const* operands) {
    const FormVerbs* forms = form_verbs();
    const BuiltinHandler* handler = forms ? forms->RowHandler(row) : nullptr;
    return handler ? handler->call(operands) : 0;
}
