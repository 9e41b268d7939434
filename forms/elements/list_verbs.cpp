/*
 * Carries out the built-ins for list boxes and combo boxes. Both kinds share the same code:
 * messages_of picks a table of window messages by element kind, and the verbs send whatever
 * message that table names. Items count from 1 in the cells and from 0 in the controls, so
 * positions are shifted on the way in and on the way out. Multiple selection and filling exist for
 * list boxes only and use their messages directly.
 */
#include "forms/elements/list_verbs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "core/values/value_cell.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "forms/elements/element_access.h"
#include "platform/controls/controls.h"
#include "platform/gdi/printing.h"

namespace {

constexpr LONG MSG_FILL_NEEDS_NUMBER = 52114;
// The numbers verb_list_fill accepts as its `what` argument; others add nothing.
constexpr int kFillDirectory = 1, kFillPrinters = 2;

// The messages of one kind of list.
struct ListMessages {
    // Both tables below are filled by position, so a new message must go in at the same place in
    // this list and in each table.
    UINT count, getData, setData, getText, getTextLength, getSelection, setSelection, add, remove, insert,
        reset, find;
};
constexpr ListMessages kListBox{LB_GETCOUNT,     LB_GETITEMDATA,  LB_SETITEMDATA,  LB_GETTEXT,
                                LB_GETTEXTLEN,   LB_GETCURSEL,    LB_SETCURSEL,    LB_ADDSTRING,
                                LB_DELETESTRING, LB_INSERTSTRING, LB_RESETCONTENT, LB_FINDSTRING};
constexpr ListMessages kComboBox{CB_GETCOUNT,     CB_GETITEMDATA,  CB_SETITEMDATA,  CB_GETLBTEXT,
                                 CB_GETLBTEXTLEN, CB_GETCURSEL,    CB_SETCURSEL,    CB_ADDSTRING,
                                 CB_DELETESTRING, CB_INSERTSTRING, CB_RESETCONTENT, CB_FINDSTRING};

const ListMessages& messages_of(const ElementRecord* e) {
    // Whatever is not a list box gets the combo box messages.
    return e->kind == ELEMENT_LIST_BOX ? kListBox : kComboBox;
}

bool multiple_selection(const ElementRecord* e) {
    return e->kind == ELEMENT_LIST_BOX && GetElementIntProperty(e, PROPERTY_STYLE) == 1;
}

int item_count(HWND control, const ListMessages& m) {
    const LRESULT n = ::SendMessage(control, m.count, 0, 0);
    // The control answers an error with a negative number, which counts here as an empty list.
    return n < 0 ? 0 : int(n);
}

// The printers of this computer, by name.
std::vector<std::string> printer_names() {
    DWORD needed = 0, returned = 0;
    // The first call passes no buffer and serves only to learn the size needed, so its result is
    // not tested.
    EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed ? needed : 1);
    std::vector<std::string> names;
    if (!EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), DWORD(buffer.size()), &needed,
                      &returned))
        return names;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4*>(buffer.data());
    // The names point into the buffer, so they are copied into strings before it goes away.
    for (DWORD i = 0; i < returned; ++i)
        if (printers[i].pPrinterName) names.push_back(printers[i].pPrinterName);
    return names;
}

} // namespace

int verb_list_count(ElementRecord* element, ValueCell* result) {
    HWND control = element_control(element);
    if (control) set_int_result(result, item_count(control, messages_of(element)));
    return 0;
}

int verb_list_get_item_data(ElementRecord* element, ValueCell* item, ValueCell* result) {
    // Item 3 is asked for as index 2. An item that does not exist gives -1, which cannot be told
    // from a stored -1.
    HWND control = element_control(element);
    if (control)
        set_int_result(result, int(::SendMessage(control, messages_of(element).getData,
                                                 WPARAM(value_int(item) - 1), 0)));
    return 0;
}

int verb_list_set_item_data(ElementRecord* element, ValueCell* item, ValueCell* value) {
    HWND control = element_control(element);
    if (control)
        ::SendMessage(control, messages_of(element).setData, WPARAM(value_int(item) - 1),
                      LPARAM(value_int(value)));
    return 0;
}

int verb_list_get_text(ElementRecord* element, ValueCell* item, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    const ListMessages& m = messages_of(element);
    const int n = value_int(item);
    std::string text;
    // The position is checked first, and an item out of range leaves the text empty. The result is
    // still written, so the cell never keeps an old text.
    if (n >= 1 && n <= item_count(control, m)) {
        const LRESULT length = ::SendMessage(control, m.getTextLength, WPARAM(n - 1), 0);
        if (length > 0) {
            // The control also writes a terminating null, which its length leaves out. For "Oslo"
            // the length is 4, the buffer 5, and the text is then cut to the 4 characters reported
            // as copied.
            text.assign(size_t(length) + 1, '\0');
            const LRESULT got =
                ::SendMessage(control, m.getText, WPARAM(n - 1), reinterpret_cast<LPARAM>(text.data()));
            text.resize(got > 0 ? size_t(got) : 0);
        }
    }
    set_text_result(result, text);
    return 0;
}

int verb_list_get_selection(ElementRecord* element, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    if (!multiple_selection(element)) {
        // No selection is -1 in the control and so 0 in the result.
        set_int_result(result, int(::SendMessage(control, messages_of(element).getSelection, 0, 0)) + 1);
        return 0;
    }
    // Every selected position, however many there are.
    const LRESULT selected = ::SendMessage(control, LB_GETSELCOUNT, 0, 0);
    std::vector<int> positions(selected > 0 ? size_t(selected) : 0);
    if (!positions.empty())
        ::SendMessage(control, LB_GETSELITEMS, positions.size(), reinterpret_cast<LPARAM>(positions.data()));
    // Each position is followed by a semicolon, the last one too: indexes 0 and 2 give "1;3;".
    std::string text;
    for (int p : positions)
        text += std::to_string(p + 1) + ";";
    set_text_result(result, text);
    return 0;
}

int verb_list_select(ElementRecord* element, ValueCell* item) {
    HWND control = element_control(element);
    if (!control) return 0;
    const int n = value_int(item);
    // With multiple selection, a position from 1 up is added to what is already selected, 0 clears
    // every item because index -1 means all of them, and negative numbers do nothing. With single
    // selection the new item replaces the old one, and 0 becomes -1, which removes the selection.
    if (multiple_selection(element)) {
        if (n >= 1)
            ::SendMessage(control, LB_SETSEL, TRUE, LPARAM(n - 1));
        else if (n == 0)
            ::SendMessage(control, LB_SETSEL, FALSE, -1);
        return 0;
    }
    ::SendMessage(control, messages_of(element).setSelection, WPARAM(n - 1), 0);
    return 0;
}

int verb_list_add(ElementRecord* element, ValueCell* text, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    const std::string item = value_ansi(text);
    // A sorted list chooses the place itself, so the position comes from the control's answer. A
    // plain error, -1, becomes 0.
    const LRESULT at =
        ::SendMessage(control, messages_of(element).add, 0, reinterpret_cast<LPARAM>(item.c_str()));
    set_int_result(result, int(at) + 1);
    return 0;
}

int verb_list_delete(ElementRecord* element, ValueCell* item) {
    HWND control = element_control(element);
    if (control) ::SendMessage(control, messages_of(element).remove, WPARAM(value_int(item) - 1), 0);
    return 0;
}

int verb_list_insert(ElementRecord* element, ValueCell* text, ValueCell* item) {
    HWND control = element_control(element);
    if (!control) return 0;
    const std::string line = value_ansi(text);
    // Item 0 is sent as -1, which appends at the end, while 2 is sent as index 1 and puts the line
    // before the present second item. Unlike adding, inserting does not sort.
    const int n = value_int(item);
    ::SendMessage(control, messages_of(element).insert, WPARAM(n == 0 ? -1 : n - 1),
                  reinterpret_cast<LPARAM>(line.c_str()));
    return 0;
}

int verb_list_clear(ElementRecord* element) {
    HWND control = element_control(element);
    if (control) ::SendMessage(control, messages_of(element).reset, 0, 0);
    return 0;
}

int verb_list_find(ElementRecord* element, ValueCell* text, ValueCell* result) {
    HWND control = element_control(element);
    if (!control) return 0;
    const std::string prefix = value_ansi(text);
    // A start of -1 searches the list from the top. The message matches the beginning of an item
    // without regard to case, so "ab" finds "Abel".
    const LRESULT at = ::SendMessage(control, messages_of(element).find, WPARAM(-1),
                                     reinterpret_cast<LPARAM>(prefix.c_str()));
    set_int_result(result, at < 0 ? 0 : int(at) + 1);
    return 0;
}

int verb_list_fill(ElementRecord* element, ValueCell* what, ValueCell* pattern, ValueCell* attributes) {
    HWND control = element_control(element);
    // The fill sends LB_ messages directly, which a combo box would not understand, so other kinds
    // are turned away.
    if (!control || element->kind != ELEMENT_LIST_BOX || !what) return 0;
    // Checked before value_int, which would read a text as a number and so accept it without a
    // word.
    if (!value_is_number_type(what->type)) {
        CMessageFile().ShowRuntimeError(MSG_FILL_NEEDS_NUMBER);
        return 0;
    }
    // The list is not cleared first: new entries join those already there.
    switch (value_int(what)) {
    case kFillDirectory: {
        const std::string files = value_ansi(pattern);
        // The attributes are read as a decimal number and passed on as the LB_DIR file flags. Text
        // that does not start with a number gives 0.
        const UINT flags = UINT(std::strtoul(value_ansi(attributes).c_str(), nullptr, 10));
        ::SendMessage(control, LB_DIR, flags, reinterpret_cast<LPARAM>(files.c_str()));
        break;
    }
    case kFillPrinters:
        for (const std::string& name : printer_names())
            ::SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        break;
    default:
        break;
    }
    return 0;
}
