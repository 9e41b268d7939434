// The form dialog's start: each element's control set up as its kind's row says (element_behaviour.h) once
// the controls exist, then at the first paint the start scripts and the first focus.
#include "core/vocab/form_properties.h"
#include "forms/runtime/element_behaviour.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"

void CFormDialog::SetUpElement(const ElementRecord& e) {
    const ElementBehaviour& behaviour = element_behaviour(e.kind);
    // GetDlgItem gives null when the dialog has no control with this id, and setUp is called with
    // that null.
    if (behaviour.setUp) behaviour.setUp(*this, e, ::GetDlgItem(m_hWnd, int(e.number + ELEMENT_ID_BASE)));
}

void CFormDialog::StartForm() {
    FormDefinition* form = Form();
    FormRunState& run = form_run_state();
    // A script that sets m_endCode stops the loop, so later start scripts do not run.
    for (DWORD i = 0; i < form->elementCount && m_endCode == 0; ++i) {
        if (form->elements[i].kind != ELEMENT_SCRIPT) continue;
        run.formStarting = 1;
        RunScriptElement(i, SCRIPT_AT_START);
        run.formStarting = 0;
    }
    // A start script may have destroyed the window or ended the form; there is then nothing to
    // focus.
    if (!IsWindow(m_hWnd) || m_endCode != 0) return;
    // A focus stored by a script wins. Otherwise the lowest non-zero tab stop is taken, the first
    // element winning a tie: tab stops 0, 3, 2, 2 choose the third element.
    if (run.pendingFocus == 0 && form->elementCount > 0) {
        DWORD lowest = 0;
        for (DWORD i = 0; i < form->elementCount; ++i) {
            const DWORD t = GetElementIntProperty(&form->elements[i], PROPERTY_TAB_STOP);
            if (t != 0 && (lowest == 0 || t < lowest)) {
                lowest = t;
                run.pendingFocus = form->elements[i].number + ELEMENT_ID_BASE;
            }
        }
    }
    if (run.pendingFocus == 0) {
        ::SetFocus(m_hWnd);
        return;
    }
    HWND control = ::GetDlgItem(m_hWnd, int(run.pendingFocus));
    const LONG kind = GetElementType(form, run.pendingFocus - ELEMENT_ID_BASE);
    // Cleared before the early return below, so that a request is used up even when its element
    // cannot take the focus.
    run.pendingFocus = 0;
    if (kind == ELEMENT_PICTURE || kind == ELEMENT_GRID || !control) return;
    focus_element_control(control, DWORD(kind));
}
