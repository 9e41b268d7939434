// The forms' side of the interpreter's run-form step: the form's dialog built, made the current form and
// run modally.
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_template.h"
#include "runtime/host/interp_services.h"

namespace {

FormRunState g_form_run_state;

class DialogFormRunner : public FormDialogRunner {
public:
    INT_PTR RunFormDialog(FormDefinition* form, int* endCode) override {
        FormRunState& run = form_run_state();
        run.formEditorMode = 0;
        CForm built(form);
        CFormDialog* previous = run.currentForm;
        run.currentForm = built.m_dialog.get();
        const INT_PTR modal = built.m_dialog->DoModal();
        *endCode = built.m_dialog->m_endCode;
        run.currentForm = previous;
        return modal;
    }
};

} // namespace

FormRunState& form_run_state() {
    return g_form_run_state;
}

FormDialogRunner& dialog_form_runner() {
    static DialogFormRunner runner;
    return runner;
}
