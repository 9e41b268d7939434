// Driving the common dialogs in tests: each dialog runs modally, so a test queues the steps that run inside
// its loop (type into a field, press a key, click a control or a point, read what the dialog shows) and then
// calls the dialog function, which returns when a step has closed the dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/dialog_ids.h"
#include "tests/support/dialog_harness.h"

// The common dialog that is up (the active window).
inline HWND common_dialog() {
    return GetActiveWindow();
}

inline std::string item_text(int id) {
    HWND item = GetDlgItem(common_dialog(), id);
    char buf[512] = {};
    GetWindowText(item, buf, sizeof buf);
    return buf;
}

// The lines of a list box or of a combo box's list.
inline std::vector<std::string> list_lines(int id) {
    HWND item = GetDlgItem(common_dialog(), id);
    char cls[32] = {};
    GetClassName(item, cls, sizeof cls);
    const bool combo = std::string(cls) == "ComboBox";
    int n = static_cast<int>(SendMessage(item, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        char buf[512] = {};
        SendMessage(item, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

// Replaces a field's text by typing (the field gets the focus and its text is selected first), then presses
// Enter when asked.
inline void type_into(int id, const std::string& text, bool enter = false) {
    HWND item = GetDlgItem(common_dialog(), id);
    char cls[32] = {};
    GetClassName(item, cls, sizeof cls);
    if (std::string(cls) == "ComboBox") {
        HWND edit = GetWindow(item, GW_CHILD);
        if (edit) item = edit;
    }
    SetFocus(item);
    SendMessage(item, EM_SETSEL, 0, -1);
    DialogDesktop::queue_text(text);
    if (enter) DialogDesktop::queue_key(VK_RETURN);
}

// Clicks line `line` of a list box (twice for a double click).
inline void click_line(int id, int line, bool dbl = false) {
    HWND list = GetDlgItem(common_dialog(), id);
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(line), 0);
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
    DialogDesktop::queue_click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2, dbl);
}

inline void click_item(int id) {
    DialogDesktop::queue_click(GetDlgItem(common_dialog(), id));
}

// Chooses a line of a drop-down list as the keyboard does (the combo box tells the dialog).
inline void choose_line(int id, const std::string& text) {
    HWND combo = GetDlgItem(common_dialog(), id);
    SetFocus(combo);
    LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(text.c_str()));
    LRESULT now = SendMessage(combo, CB_GETCURSEL, 0, 0);
    for (LRESULT i = now; i < at; ++i)
        DialogDesktop::queue_key(VK_DOWN);
    for (LRESULT i = now; i > at; --i)
        DialogDesktop::queue_key(VK_UP);
}

// The colour dialog's swatches: clicks swatch `i` of a placeholder's grid of `columns` by `rows` (the basic
// colours, COLOR_BOX1, are 8 by 6; the custom ones, COLOR_CUSTOM1, 8 by 2).
inline POINT colour_swatch_centre(int placeholder, int columns, int rows, int i) {
    HWND dlg = common_dialog();
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, placeholder), &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    const int w = (r.right - r.left) / columns, h = (r.bottom - r.top) / rows;
    return {r.left + (i % columns) * w + w / 2, r.top + (i / columns) * h + h / 2};
}
inline void click_colour_swatch(int placeholder, int columns, int rows, int i) {
    const POINT p = colour_swatch_centre(placeholder, columns, rows, i);
    DialogDesktop::queue_click(common_dialog(), p.x, p.y);
}
