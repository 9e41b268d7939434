/*
 * Finds the running form's dialog and the windows of its elements, and converts between value
 * cells and plain C++ types. Each lookup passes a missing dialog or element on as a null result,
 * so callers need to test only the final handle. Text in cells is OEM, while window calls take
 * ANSI, and the conversion happens here in both directions.
 */
#include "forms/elements/element_access.h"

#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "core/vocab/element_kinds.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "platform/base/codepage.h"

CFormDialog* running_dialog() {
    // The pointer alone is not enough: a dialog without a live window counts as no running form.
    CFormDialog* dialog = form_run_state().currentForm;
    return dialog && ::IsWindow(dialog->GetSafeHwnd()) ? dialog : nullptr;
}

UINT element_control_id(const ElementRecord* element) {
    return element ? UINT(element->number + ELEMENT_ID_BASE) : 0;
}

HWND element_control(const ElementRecord* element) {
    CFormDialog* dialog = running_dialog();
    if (!dialog || !element) return nullptr;
    // The form's one grid is a window of its own id.
    const int id =
        element->kind == ELEMENT_GRID ? int(FORM_GRID_WINDOW_ID) : int(element_control_id(element));
    return ::GetDlgItem(dialog->GetSafeHwnd(), id);
}

int value_int(ValueCell* value) {
    return value ? CConvert().ValueToInt(value) : 0;
}

std::string value_ansi(ValueCell* value) {
    return value ? oem_to_ansi(CConvert().ValueToText(value)) : std::string();
}

void set_int_result(ValueCell* result, int value) {
    if (result) CConvert().SetIntValue(result, value);
}

void set_text_result(ValueCell* result, const std::string& ansiText) {
    if (result) value_set_text(result, ansi_to_oem(ansiText));
}

RECT control_rect_in_form(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
