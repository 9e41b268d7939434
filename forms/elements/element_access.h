// How the element built-ins reach the running form: its dialog, an element's control (element number +
// 4096) and its place in the control's parent, and the conversions of their arguments and results. With no
// form running, or for an element without a control, there is nothing to work on and the verbs do nothing.
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"
#include "platform/base/types.h"
#include "runtime/grid/form_grid.h"

class CFormDialog;
struct ValueCell;

// The dialog of the running form, or nullptr.
CFormDialog* running_dialog();
// The control of an element of the running form (the grid's window for the grid), or nullptr.
HWND element_control(const ElementRecord* element);
UINT element_control_id(const ElementRecord* element);

// A value as an integer (a text read as a number, a binary value 0) and as a text in the ANSI code page.
int value_int(ValueCell* value);
std::string value_ansi(ValueCell* value);
// Results: an integer cell, or a text cell holding an ANSI text in the OEM code page.
void set_int_result(ValueCell* result, int value);
void set_text_result(ValueCell* result, const std::string& ansiText);

// The control's window rectangle in the client coordinates of the form.
RECT control_rect_in_form(HWND control);
