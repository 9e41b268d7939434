// Small helpers of the form editor's dialogs: rows of list boxes with their item data, texts of controls.
#pragma once

#include <string>

#include "platform/base/types.h"

class CWnd;

// Adds a row to a list box (LB_ADDSTRING, then LB_SETITEMDATA on the row it went to); false when the list
// refused it.
bool list_add(CWnd* dialog, int id, const std::string& text, LONG data);
// The text of a row, "" for none.
std::string list_text(CWnd* dialog, int id, LONG row);
// Selects the row, or nothing when the number is -1 or beyond the end.
void list_select_row(CWnd* dialog, int id, int row);
// The first row whose item data is `data`, -1 when none.
LONG list_find_data(CWnd* dialog, int id, LONG data);
// Whether a row of the list shows exactly that text.
bool list_has_text(CWnd* dialog, int id, const std::string& text);
// The text of a control.
std::string dialog_text(CWnd* dialog, int id);
// Gives the field the focus with all its text selected.
void focus_and_select(CWnd* dialog, int id);
