/*
 * Turns the form language's list view verbs into list-view messages to the element's control. A
 * verb fetches the control, returns 0 at once if there is none, reads its arguments from value
 * cells and writes any answer to a result cell. Programs count rows and columns from 1 and the
 * control counts from 0, so the verbs subtract 1 on the way in and add 1 on the way out. The row
 * and cell helpers work on the control directly with zero-based numbers and are shared with the
 * page-by-page fill.
 */
#include "forms/elements/list_view_verbs.h"

#include <algorithm>

#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "forms/elements/element_access.h"
#include "forms/runtime/form_dialog.h"
#include "platform/controls/list_view.h"

namespace {

// Size of the buffer for reading a cell, terminating zero included, so at most 4095 characters
// come back.
constexpr int kMaxCellText = 4096;

// The element's columns (property 41; a list view always has at least one).
int column_count(const ElementRecord* e) {
    return std::max(1, int(GetElementIntProperty(e, PROPERTY_COLUMNS)));
}

// Changes the selected bit alone, as the mask leaves focus and other states untouched. Row -1
// addresses all rows at once.
void set_row_state(HWND control, int row, UINT state) {
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = state;
    ::SendMessage(control, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

} // namespace

// A negative answer is raised to 0, so callers can use the count as an index for appending.
int list_view_row_count(HWND control) {
    return std::max(0, int(::SendMessage(control, LVM_GETITEMCOUNT, 0, 0)));
}

int list_view_insert_row(HWND control, int index, const std::string& ansiText) {
    // The item structure wants a writable pointer, so the text is copied rather than its constness
    // cast away.
    std::string text = ansiText;
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = text.data();
    // The zero-based index of the new row, or -1 when the control refuses it.
    return int(::SendMessage(control, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

void list_view_set_cell(HWND control, int row, int column, const std::string& ansiText) {
    std::string text = ansiText;
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text.data();
    ::SendMessage(control, LVM_SETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

std::string list_view_cell(HWND control, int row, int column) {
    std::string text(kMaxCellText, '\0');
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = kMaxCellText;
    const LRESULT n = ::SendMessage(control, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    // The control answers with the number of characters copied; clamping keeps the resize within
    // the buffer, and it drops the unused zeros.
    text.resize(size_t(std::clamp<LRESULT>(n, 0, kMaxCellText - 1)));
    return text;
}

int verb_listview_put_text(ElementRecord* element, ValueCell* text, ValueCell* row, ValueCell* column) {
    HWND control = element_control(element);
    if (!control) return 0;
    // Column 0 and negative columns mean the first one; a column past the element's last is
    // ignored, before any row is added for it.
    const int c = std::max(1, value_int(column));
    if (c > column_count(element)) return 0;
    int r = value_int(row);
    const int rows = list_view_row_count(control);
    // Row 0, a row past the last or a negative row: a new row at the end.
    if (r < 1 || r > rows) r = list_view_insert_row(control, rows, "") + 1;
    // A failed insert gives -1, which the addition turned into 0, so this test catches it. A
    // successful append to 4 rows gives index 4 and thus row 5.
    if (r < 1) return 0;
    list_view_set_cell(control, r - 1, c - 1, value_ansi(text));
    return 0;
}

int verb_listview_insert_row(ElementRecord* element, ValueCell* position, ValueCell* text) {
    HWND control = element_control(element);
    if (!control) return 0;
    // The position is the number of rows that stay above the new one. In a list of 5, position 0
    // puts it at the top, 2 makes it the third row and 9 is cut to 5, which appends it.
    const int at = std::max(0, value_int(position));
    list_view_insert_row(control, std::min(at, list_view_row_count(control)), value_ansi(text));
    return 0;
}

int verb_listview_delete_row(ElementRecord* element, ValueCell* row) {
    HWND control = element_control(element);
    if (!control) return 0;
    // A row outside the list is ignored, so 0 deletes nothing.
    const int r = value_int(row);
    if (r >= 1 && r <= list_view_row_count(control)) ::SendMessage(control, LVM_DELETEITEM, WPARAM(r - 1), 0);
    return 0;
}

int verb_listview_clear(ElementRecord* element) {
    HWND control = element_control(element);
    if (control) ::SendMessage(control, LVM_DELETEALLITEMS, 0, 0);
    return 0;
}

int verb_listview_count(ElementRecord* element, ValueCell* result) {
    HWND control = element_control(element);
    // Without a control the result cell is left as it was.
    if (control) set_int_result(result, list_view_row_count(control));
    return 0;
}

// Sets heading, alignment and width of a column that the control already has; it does not add one.
// The dialog is needed because the width comes in dialog units, whose size in pixels depends on
// it.
int verb_listview_set_column(ElementRecord* element, ValueCell* column, ValueCell* heading,
                             ValueCell* alignment, ValueCell* width) {
    CFormDialog* dialog = running_dialog();
    HWND control = element_control(element);
    if (!dialog || !control) return 0;
    const int n = value_int(column);
    std::string title = value_ansi(heading);
    const int align = value_int(alignment);
    LVCOLUMNA c{};
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    // The first column is always left-aligned.
    c.fmt = n == 1 ? LVCFMT_LEFT : align == 1 ? LVCFMT_RIGHT : align == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
    c.cx = CConvert().DialogUnitsToPixelsX(dialog, value_int(width));
    c.pszText = title.data();
    ::SendMessage(control, LVM_SETCOLUMN, WPARAM(n - 1), reinterpret_cast<LPARAM>(&c));
    return 0;
}

int verb_listview_select(ElementRecord* element, ValueCell* row) {
    HWND control = element_control(element);
    if (!control) return 0;
    const int r = value_int(row);
    // A negative row selects all rows, 0 clears the selection, and a positive row becomes the sole
    // selected one.
    if (r < 0) {
        set_row_state(control, -1, LVIS_SELECTED);
        return 0;
    }
    // Cleared first, because selecting a row in a multiple-selection list leaves the others
    // selected.
    set_row_state(control, -1, 0);
    if (r >= 1) set_row_state(control, r - 1, LVIS_SELECTED);
    return 0;
}

int verb_listview_get_selection(ElementRecord* element, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    // Collects the selected rows, each number followed by ";". With indexes 1 and 4 selected the
    // result is "2;5;"; with none it is "0". The search starts at -1 so that row 0 is included,
    // and then goes on after each row found.
    std::string text;
    for (LRESULT at = ::SendMessage(control, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED); at >= 0;
         at = ::SendMessage(control, LVM_GETNEXTITEM, WPARAM(at), LVNI_SELECTED))
        text += std::to_string(at + 1) + ";";
    set_text_result(result, text.empty() ? "0" : text);
    return 0;
}

int verb_listview_show_row(ElementRecord* element, ValueCell* row) {
    HWND control = element_control(element);
    // FALSE makes the control scroll a partly visible row fully into view.
    if (control) ::SendMessage(control, LVM_ENSUREVISIBLE, WPARAM(value_int(row) - 1), FALSE);
    return 0;
}

int verb_listview_find(ElementRecord* element, ValueCell* text, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    const std::string prefix = value_ansi(text);
    // An empty text is answered with 0, not found, instead of being used as a prefix that would
    // fit whatever row comes first.
    if (prefix.empty()) {
        set_int_result(result, 0);
        return 0;
    }
    // Looks for the first row whose first-column text begins with the given text. The search
    // starts from -1, the top of the list, and a miss gives 0.
    LVFINDINFOA find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = prefix.c_str();
    const LRESULT at = ::SendMessage(control, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find));
    set_int_result(result, at < 0 ? 0 : int(at) + 1);
    return 0;
}

int verb_listview_get_text(ElementRecord* element, ValueCell* row, ValueCell* column, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    const int r = value_int(row), c = value_int(column), columns = column_count(element);
    std::string text;
    // Column 0 is allowed here and means the whole row. Outside these ranges the text stays empty,
    // and the result is still set.
    if (r >= 1 && r <= list_view_row_count(control) && c >= 0 && c - 1 < columns) {
        // The cells are joined with ";" after each one: a row of "Bolt" and "12" gives "Bolt;12;".
        if (c == 0) {
            for (int i = 0; i < columns; ++i)
                text += list_view_cell(control, r - 1, i) + ";";
        } else {
            text = list_view_cell(control, r - 1, c - 1);
        }
    }
    set_text_result(result, text);
    return 0;
}

int verb_listview_set_item_data(ElementRecord* element, ValueCell* row, ValueCell* value) {
    HWND control = element_control(element);
    if (!control) return 0;
    // The number is kept in the row's lParam, which the control stores without interpreting and
    // verb_listview_get_item_data reads back.
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = value_int(row) - 1;
    item.lParam = LPARAM(value_int(value));
    ::SendMessage(control, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return 0;
}

int verb_listview_get_item_data(ElementRecord* element, ValueCell* row, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = value_int(row) - 1;
    // The result is written only when the control knows the row; otherwise the cell keeps its
    // former value.
    if (::SendMessage(control, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)))
        set_int_result(result, int(item.lParam));
    return 0;
}
