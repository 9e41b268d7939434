/*
 * Creates a modeless dialog from a resource and fills its controls with fixed sample data, almost
 * entirely by sending them messages. The dialog has to exist first, because the fill functions
 * work on its child controls, and a full repaint is requested last. No message loop runs here: the
 * caller gets the window handle and must pump messages, and common_proc destroys the window on OK
 * or Cancel.
 */
#include "common_page.h"

#include <cstdio>
#include <string>

#include "platform/controls/date_time.h"
#include "platform/controls/list_view.h"
#include "platform/controls/progress_bar.h"
#include "platform/controls/rich_edit.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/up_down.h"
#include "platform/dialog/dialog.h"

namespace {

constexpr int IDD_COMMON = 400;
constexpr int ID_TABS = 401, ID_LIST = 402, ID_PROGRESS = 403, ID_SMOOTH = 404, ID_SPIN = 406;
constexpr int ID_SHORT = 410, ID_LONG = 411, ID_TIME = 412, ID_UPDOWN = 413, ID_CALENDAR = 420, ID_RICH = 430;

// Returning TRUE for WM_INITDIALOG lets the dialog manager place the initial focus. As the dialog
// is modeless, it is closed with DestroyWindow, not EndDialog.
INT_PTR common_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK)) {
        DestroyWindow(dlg);
        return TRUE;
    }
    return FALSE;
}

void fill_tabs(HWND tabs) {
    const char* names[] = {"General", "Columns", "Dates"};
    for (int i = 0; i < 3; ++i) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(names[i]);
        SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // Tabs count from 0, so this makes "Columns" the current one.
    SendMessage(tabs, TCM_SETCURSEL, 1, 0);
}

// The columns go in before the rows, since report view shows a row's further texts only in columns
// that exist.
void fill_list(HWND list) {
    const char* heads[] = {"Name", "Kind", "Size"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMN col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.pszText = const_cast<LPSTR>(heads[c]);
        col.cx = c == 0 ? 120 : 80;
        col.fmt = c == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    const char* rows[][3] = {{"CUSTOMER", "File", "2048"},
                             {"ENTER.ORDER", "Verb", "312"},
                             {"ORDER.FORM", "Form", "1204"},
                             {"TOTAL", "Noun", "8"},
                             {"PRINT.LIST", "Verb", "96"}};
    for (int i = 0; i < 5; ++i) {
        // Inserting an item can set only its first text; the others follow one by one through
        // LVM_SETITEMTEXT. That message takes the row in wParam, so using i there relies on the
        // list keeping the order of insertion and not sorting.
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<LPSTR>(rows[i][0]);
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < 3; ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<LPSTR>(rows[i][c]);
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
    }
    LVITEM state{};
    // stateMask names the bits to change and state gives their values, so both must hold them. The
    // row, "ENTER.ORDER", is given by the 1 in wParam.
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
}

SYSTEMTIME day(WORD year, WORD month, WORD d, WORD hour = 0, WORD minute = 0) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = d;
    t.wHour = hour;
    t.wMinute = minute;
    return t;
}

void fill_dates(HWND dlg) {
    // Fixed dates, so that the page looks the same on every day it is shown.
    SYSTEMTIME leap = day(2004, 2, 29, 14, 35);
    for (int id : {ID_SHORT, ID_LONG, ID_TIME, ID_UPDOWN})
        SendDlgItemMessage(dlg, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&leap));
    // The quoted marks are literal text, MM is the month and mm the minute, and HH counts 24
    // hours: the value above shows as 29.02.2004 14:35.
    SendDlgItemMessage(dlg, ID_UPDOWN, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("dd'.'MM'.'yyyy HH':'mm"));
    SYSTEMTIME today = day(2004, 3, 15);
    SendDlgItemMessage(dlg, ID_CALENDAR, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    // Chosen in the same month as "today" but on another day, so the calendar shows both marks at
    // once.
    SYSTEMTIME chosen = day(2004, 3, 9);
    SendDlgItemMessage(dlg, ID_CALENDAR, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
}

void fill_rich_edit(HWND rich) {
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    // Only the fields named in the mask take effect. Bold needs both its bit here and CFE_BOLD in
    // the effects; the mask bit alone would turn bold off.
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    cf.yHeight = 200; // 10 points
    cf.crTextColor = RGB(0, 0, 128);
    std::snprintf(cf.szFaceName, sizeof cf.szFaceName, "%s", "Courier New");
    SendMessage(rich, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    SendMessage(rich, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 224));
    SetWindowText(rich, "Rich edit as plain text:\r\none face, size and colour\r\nfor all of its lines.");
}

} // namespace

HWND create_common_page() {
    HWND dlg = CreateDialog(nullptr, MAKEINTRESOURCE(IDD_COMMON), nullptr, common_proc);
    if (!dlg) return nullptr;
    fill_tabs(GetDlgItem(dlg, ID_TABS));
    fill_list(GetDlgItem(dlg, ID_LIST));
    SendDlgItemMessage(dlg, ID_PROGRESS, PBM_SETPOS, 40, 0);
    SendDlgItemMessage(dlg, ID_SMOOTH, PBM_SETPOS, 75, 0);
    // The upper limit is in the low word and the lower in the high word: 0 to 99. The range is set
    // first so that position 12 is checked against it.
    SendDlgItemMessage(dlg, ID_SPIN, UDM_SETRANGE, 0, MAKELONG(99, 0));
    SendDlgItemMessage(dlg, ID_SPIN, UDM_SETPOS, 0, 12);
    fill_dates(dlg);
    fill_rich_edit(GetDlgItem(dlg, ID_RICH));
    // The progress bars drew themselves at once; the dialog's first painting must not cover them.
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return dlg;
}
