/*
 * Drives the framework's wrappers for the common controls through real child windows and checks
 * what the controls report back. Each test sets up a DialogDesktop, then a ControlHost whose
 * window is the parent, then creates the control under test with its own ID. Values usually go in
 * through one wrapper method and come back through another, so a wrong message, mask or structure
 * field on either side shows up. Steps within a test build on the state left by earlier ones, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "tests/platform/control_host.h"
#include "tests/platform/framework/framework_harness.h"

namespace {

// Turns a CString into a std::string, so that comparisons go by content and not by pointer.
std::string text(const CString& s) {
    return static_cast<LPCSTR>(s);
}

// Orders the list's items by their data, largest first.
int by_data_descending(LPARAM a, LPARAM b, LPARAM) {
    // Returning -1 puts a first, which gives the descending order. The values are compared, not
    // subtracted, because an LPARAM difference may not fit in an int.
    return a > b ? -1 : a < b ? 1 : 0;
}

} // namespace

TEST(CListCtrl, ColumnsItemsSelectionFindingAndSorting) {
    DialogDesktop desk;
    ControlHost host;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 410, 210),
                            CWnd::FromHandle(host.hwnd()), 5));
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_RIGHT, 80, 1), 1);
    LVCOLUMN column{};
    // The mask names the fields GetColumn has to fill; the others stay zero.
    column.mask = LVCF_FMT | LVCF_WIDTH;
    ASSERT_TRUE(list.GetColumn(1, &column));
    // The format can carry other bits beside the alignment, so they are masked off first.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    EXPECT_EQ(column.cx, 80);
    EXPECT_TRUE(list.SetColumnWidth(1, 60));
    EXPECT_EQ(list.GetColumnWidth(1), 60);

    std::string long_name(700, 'x'); // longer than the first buffer GetItemText tries
    struct Row {
        const char* name;
        const char* size;
        DWORD_PTR data;
    };
    const Row rows[] = {{"Beta", "20", 2}, {"Alpha", "10", 1}, {"Alpine", "30", 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.InsertItem(i, rows[i].name), i);
        EXPECT_TRUE(list.SetItemText(i, 1, rows[i].size));
        EXPECT_TRUE(list.SetItemData(i, rows[i].data));
    }
    // Reading back waits until the three rows are in, so a later insertion that disturbed an
    // earlier row would be noticed.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(list.GetItemText(i, 0)), rows[i].name);
        EXPECT_EQ(text(list.GetItemText(i, 1)), rows[i].size);
        EXPECT_EQ(list.GetItemData(i), rows[i].data);
    }
    EXPECT_EQ(list.InsertItem(3, long_name.c_str()), 3);
    EXPECT_EQ(text(list.GetItemText(3, 0)), long_name);
    // The long row goes again, because the selection, search and sort checks below count on three
    // rows.
    EXPECT_TRUE(list.DeleteItem(3));
    EXPECT_EQ(list.GetItemCount(), 3);

    // Selection and focus, then the next selected item from a start.
    EXPECT_TRUE(list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    // The last argument limits which bits change. Row 2 becomes selected without touching row 0,
    // which keeps its selection and the focus.
    EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    // A start of -1 means before the first row. The start itself is not examined, so searching
    // from 0 passes over row 0 and finds row 2.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), static_cast<UINT>(LVIS_SELECTED));

    // Finding by the start of a text.
    struct Find {
        const char* text;
        UINT flags;
        int found;
    };
    // "Alp" begins both Alpha and Alpine, and the lower index 1 wins. "alpi" shows that case is
    // ignored and fits Alpine alone. Without LVFI_PARTIAL the whole text must match, so "Alp"
    // finds nothing.
    const Find finds[] = {{"Alp", LVFI_PARTIAL | LVFI_STRING, 1},
                          {"alpi", LVFI_PARTIAL | LVFI_STRING, 2},
                          {"Alp", LVFI_STRING, -1},
                          {"Gamma", LVFI_PARTIAL | LVFI_STRING, -1}};
    for (const Find& f : finds) {
        SCOPED_TRACE(f.text);
        LVFINDINFO info{};
        info.flags = f.flags;
        info.psz = f.text;
        EXPECT_EQ(list.FindItem(&info), f.found);
    }

    // Rectangles and hits agree; sorting by the data moves texts, data and states together.
    CRect row;
    ASSERT_TRUE(list.GetItemRect(1, &row, LVIR_BOUNDS));
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
    EXPECT_EQ(cell.top, row.top);
    // The second column begins where the first, 120 wide, ends.
    EXPECT_EQ(cell.left, 120);
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(CPoint(row.left + 5, row.top + 2), &flags), 1);
    EXPECT_NE(flags & LVHT_ONITEM, 0u);
    // Before sorting, Beta at 0 and Alpine at 2 are selected, with data 2 and 3. Descending order
    // moves Alpine to 0 and Beta to 1, so a selection tied to positions would show up as rows 0
    // and 2.
    EXPECT_TRUE(list.SortItems(by_data_descending, 0));
    const char* sorted[] = {"Alpine", "Beta", "Alpha"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(list.GetItemText(i, 0)), sorted[i]);
    }
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0); // Alpine kept its selection
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 1);  // and Beta its own

    // Colours.
    EXPECT_TRUE(list.SetBkColor(RGB(1, 2, 3)));
    EXPECT_TRUE(list.SetTextColor(RGB(4, 5, 6)));
    EXPECT_TRUE(list.SetTextBkColor(CLR_NONE));
    EXPECT_EQ(list.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(list.GetTextColor(), RGB(4, 5, 6));
    EXPECT_EQ(list.GetTextBkColor(), CLR_NONE);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(CTabCtrl, TabsSelectionAndTheDisplayArea) {
    DialogDesktop desk;
    ControlHost host;
    CTabCtrl tabs;
    ASSERT_TRUE(
        tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), CWnd::FromHandle(host.hwnd()), 6));
    // Inserting at the current count appends, which keeps the tabs in the order of the list.
    for (const char* name : {"General", "Files", "Display"})
        tabs.InsertItem(tabs.GetItemCount(), name);
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // SetCurSel returns the tab that was selected before, here the first one, which became current
    // without a call.
    EXPECT_EQ(tabs.SetCurSel(2), 0);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    char name[32] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    // The control copies the text into this caller's buffer, and cchTextMax keeps it within the 32
    // bytes.
    item.pszText = name;
    item.cchTextMax = sizeof name;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ(name, "Files");
    // The display area of the window and the window of that area are each other's inverse.
    CRect area(0, 0, 300, 200);
    // FALSE turns a window rectangle into the area left for the page below the tabs; TRUE goes the
    // other way.
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, 0);
    EXPECT_LT(area.Width(), 300);
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, CRect(0, 0, 300, 200));
    CRect first;
    ASSERT_TRUE(tabs.GetItemRect(0, &first));
    TCHITTESTINFO hit{};
    // The centre of the tab's own rectangle is used, so the test does not depend on how wide the
    // font makes the tab.
    hit.pt = first.CenterPoint();
    EXPECT_EQ(tabs.HitTest(&hit), 0);
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(tabs.GetItemCount(), 2);
}

TEST(CProgressCtrl, RangePositionAndSteps) {
    DialogDesktop desk;
    ControlHost host;
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), CWnd::FromHandle(host.hwnd()), 7));
    // A range that starts below zero and is not symmetric shows lost signs or swapped bounds.
    bar.SetRange32(-50, 150);
    int lower = 0, upper = 0;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, -50);
    EXPECT_EQ(upper, 150);
    struct Step {
        const char* name;
        int (*act)(CProgressCtrl&);
        int before;
        int after;
    };
    // The rows form a chain: each call returns the position the previous row left, starting at 0.
    // StepIt adds the default step of 10, from 35 to 45, and a position of 400 is held at the
    // upper bound of 150.
    const Step steps[] = {
        {"set", [](CProgressCtrl& b) { return b.SetPos(20); }, 0, 20},
        {"offset", [](CProgressCtrl& b) { return b.OffsetPos(15); }, 20, 35},
        {"step", [](CProgressCtrl& b) { return b.StepIt(); }, 35, 45},
        {"past the end", [](CProgressCtrl& b) { return b.SetPos(400); }, 45, 150},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The action has to run first, since GetPos below checks the position it leaves.
        EXPECT_EQ(s.act(bar), s.before);
        EXPECT_EQ(bar.GetPos(), s.after);
    }
    // SetStep returns the old step, which is still the default 10.
    EXPECT_EQ(bar.SetStep(25), 10);
    bar.SetBarColor(RGB(0, 128, 0));
    // The setter hands back the colour it replaces, so this second call reads the first one's
    // value while restoring the default.
    EXPECT_EQ(bar.SetBarColor(CLR_DEFAULT), RGB(0, 128, 0));
}

TEST(CSpinButtonCtrl, BuddyRangeAndPosition) {
    DialogDesktop desk;
    ControlHost host;
    CWnd* parent = CWnd::FromHandle(host.hwnd());
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 32), parent, 8));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(0, 0, 16, 22),
                            parent, 9));
    // The style has no UDS_AUTOBUDDY, so the edit field is tied to the spin control here.
    // UDS_SETBUDDYINT then makes the control write its position into that field.
    spin.SetBuddy(&edit);
    EXPECT_EQ(spin.GetBuddy()->m_hWnd, edit.m_hWnd);
    spin.SetRange32(1, 100000);
    int lower = 0, upper = 0;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 100000);
    spin.SetPos(4096);
    // Digits are grouped in thousands because UDS_NOTHOUSANDS is not set.
    EXPECT_EQ(text(AfxGetWindowText(edit.m_hWnd)), "4,096");
    // The low word carries the position and the high word is an error flag, so only the low word
    // is compared.
    EXPECT_EQ(LOWORD(spin.GetPos()), 4096);
}

TEST(CDateTimeCtrl, TimesRoundTripAcrossMonthAndYearEndsAndLeapDays) {
    DialogDesktop desk;
    ControlHost host;
    CWnd* parent = CWnd::FromHandle(host.hwnd());
    CDateTimeCtrl picker;
    ASSERT_TRUE(
        picker.Create(WS_CHILD | WS_VISIBLE | DTS_LONGDATEFORMAT, CRect(10, 10, 250, 32), parent, 10));
    struct Case {
        int year, month, day, hour, minute;
        const char* shown;
    };
    // The cases cover a leap day, the last minute of a year, the first minute of the next, and the
    // end of a 30-day month. The last one also leaves the date that the refusal check below relies
    // on.
    const Case cases[] = {
        {2004, 2, 29, 10, 30, "Sunday, February 29, 2004"},
        {1999, 12, 31, 23, 59, "Friday, December 31, 1999"},
        {2000, 1, 1, 0, 0, "Saturday, January 01, 2000"},
        {2023, 4, 30, 12, 0, "Sunday, April 30, 2023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CTime in(c.year, c.month, c.day, c.hour, c.minute, 0);
        ASSERT_TRUE(picker.SetTime(&in));
        CTime out;
        EXPECT_EQ(picker.GetTime(out), static_cast<DWORD>(GDT_VALID));
        EXPECT_EQ(out, in);
        SYSTEMTIME st{};
        picker.GetTime(&st);
        // CTime counts Sunday as 1 and SYSTEMTIME counts it as 0. For February 29, 2004, a Sunday,
        // that is 1 against 0.
        EXPECT_EQ(st.wDayOfWeek, static_cast<WORD>(in.GetDayOfWeek() - 1));
        EXPECT_EQ(text(AfxGetWindowText(picker.m_hWnd)), c.shown);
    }
    // A day that does not exist is refused and the date stays.
    SYSTEMTIME bad{2023, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(picker.SetTime(&bad));
    // The quotes make the hyphens literal text. The new format also shows that April 30, 2023 from
    // the last case survived the refused date.
    EXPECT_TRUE(picker.SetFormat("yyyy'-'MM'-'dd"));
    EXPECT_EQ(text(AfxGetWindowText(picker.m_hWnd)), "2023-04-30");
    picker.SetMonthCalColor(MCSC_TITLEBK, RGB(0, 0, 128));
    EXPECT_EQ(picker.GetMonthCalColor(MCSC_TITLEBK), RGB(0, 0, 128));
    EXPECT_EQ(picker.GetMonthCalCtrl(), nullptr); // closed
}

TEST(CMonthCalCtrl, SelectionTodayAndRangesCappedAtTheCount) {
    DialogDesktop desk;
    ControlHost host;
    CWnd* parent = CWnd::FromHandle(host.hwnd());
    CMonthCalCtrl single;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 240, 170), parent, 11));
    CTime leap(2024, 2, 29, 0, 0, 0);
    ASSERT_TRUE(single.SetCurSel(leap));
    CTime got;
    ASSERT_TRUE(single.GetCurSel(got));
    EXPECT_EQ(got, leap);
    // The third field is the day of the week, left at 0; the fourth is the day, so this is
    // December 31.
    SYSTEMTIME today{2024, 12, 0, 31, 0, 0, 0, 0};
    single.SetToday(&today);
    SYSTEMTIME back{};
    single.GetToday(&back);
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wDay, 31);
    single.SetColor(MCSC_MONTHBK, RGB(255, 255, 224));
    EXPECT_EQ(single.GetColor(MCSC_MONTHBK), RGB(255, 255, 224));

    CMonthCalCtrl multi;
    ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | MCS_MULTISELECT, CRect(250, 10, 480, 170), parent, 12));
    // The limit counts days with both ends included, as the ranges below show.
    EXPECT_TRUE(multi.SetMaxSelCount(7));
    EXPECT_EQ(multi.GetMaxSelCount(), 7);
    struct Range {
        const char* name;
        SYSTEMTIME first, last;
        bool taken;
    };
    // December 29 to January 2 is 5 days. February 26 to March 3 is exactly 7, because 2024 has a
    // February 29; one day more makes 8 and is refused.
    const Range ranges[] = {
        {"across the year end", {2023, 12, 0, 29, 0, 0, 0, 0}, {2024, 1, 0, 2, 0, 0, 0, 0}, true},
        {"seven days", {2024, 2, 0, 26, 0, 0, 0, 0}, {2024, 3, 0, 3, 0, 0, 0, 0}, true},
        {"eight days", {2024, 2, 0, 26, 0, 0, 0, 0}, {2024, 3, 0, 4, 0, 0, 0, 0}, false},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(multi.SetSelRange(&r.first, &r.last) != FALSE, r.taken);
    }
    SYSTEMTIME first{}, last{};
    // The refused range came last, so the selection must still be the seven days accepted before
    // it.
    ASSERT_TRUE(multi.GetSelRange(&first, &last));
    EXPECT_EQ(first.wMonth, 2);
    EXPECT_EQ(first.wDay, 26);
    EXPECT_EQ(last.wMonth, 3);
    EXPECT_EQ(last.wDay, 3);
    EXPECT_FALSE(single.GetSelRange(&first, &last)); // one day only
}

TEST(CRichEditCtrl, PlainTextLinesSelectionFindingFormatAndTheEventMask) {
    DialogDesktop desk;
    ControlHost host;
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 310, 210),
                            CWnd::FromHandle(host.hwnd()), 13));
    // Nothing is reported until the mask asks for it.
    rich.SetWindowText("first line\r\nsecond line");
    EXPECT_TRUE(host.notes.empty());
    // SetEventMask returns the mask it replaces, which starts out empty; that is why setting the
    // text above reported nothing.
    EXPECT_EQ(rich.SetEventMask(ENM_CHANGE), ENM_NONE);
    // Replacing the 5 characters of "first" with "1st" shortens the line to 8. The positions in
    // the checks below all refer to this changed text.
    rich.SetSel(0, 5);
    rich.ReplaceSel("1st");
    EXPECT_EQ(host.notes, (std::vector<Note>{{13, EN_CHANGE}}));
    EXPECT_EQ(rich.GetEventMask(), ENM_CHANGE);

    EXPECT_EQ(rich.GetLineCount(), 2);
    char line[64] = {};
    int n = rich.GetLine(1, line, sizeof line);
    // The string is built from the returned count, so it does not rely on a terminator in the
    // buffer.
    EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "second line");
    // The first line takes 8 characters and its "\r\n" takes 2, so the second line starts at 10.
    EXPECT_EQ(rich.LineIndex(1), 10);
    EXPECT_EQ(rich.LineFromChar(12), 1);
    // The end position is not included: 4 to 8 gives four characters. An end of -1 means the end
    // of the text.
    EXPECT_EQ(text(rich.GetTextRange(4, 8)), "line");
    EXPECT_EQ(text(rich.GetTextRange(10, -1)), "second line");
    rich.SetSel(10, 16);
    EXPECT_EQ(text(rich.GetSelText()), "second");
    LONG first = 0, last = 0;
    rich.GetSel(first, last);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 16);

    struct Find {
        const char* what;
        DWORD flags;
        LONG from;
        LONG found;
    };
    // The text has "line" at 4 and at 10 + 7 = 17. Starting from 5 skips the first one. Capitals
    // match unless FR_MATCHCASE is set, and "lin" is never a whole word here.
    const Find finds[] = {{"LINE", FR_DOWN, 0, 4},
                          {"LINE", FR_DOWN | FR_MATCHCASE, 0, -1},
                          {"line", FR_DOWN, 5, 17},
                          {"lin", FR_DOWN | FR_WHOLEWORD, 0, -1}};
    for (const Find& f : finds) {
        SCOPED_TRACE(f.what);
        // The range runs from the start position to -1, the end of the text; the last pair
        // receives the match.
        FINDTEXTEX find{{f.from, -1}, f.what, {0, 0}};
        EXPECT_EQ(rich.FindText(f.flags, &find), f.found);
    }

    // The one character format of the text, and the limit.
    CHARFORMAT format{};
    // The mask says which fields count; one left out of it would be ignored.
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_COLOR;
    format.dwEffects = CFE_BOLD;
    // Heights are in twips, 20 to a point, so 240 is 12 points.
    format.yHeight = 240;
    format.crTextColor = RGB(128, 0, 0);
    std::strcpy(format.szFaceName, "Courier New");
    EXPECT_TRUE(rich.SetDefaultCharFormat(format));
    CHARFORMAT back{};
    rich.GetDefaultCharFormat(back);
    EXPECT_STREQ(back.szFaceName, "Courier New");
    EXPECT_EQ(back.yHeight, 240);
    EXPECT_NE(back.dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(back.crTextColor, RGB(128, 0, 0));
    rich.LimitText(30);
    EXPECT_EQ(rich.GetLimitText(), 30);
    EXPECT_TRUE(rich.SetReadOnly());
}

TEST(CToolTipCtrl, ToolsOfWindowsAndAreasShowTheirTextsOnTheClock) {
    DialogDesktop desk;
    const char* strings = "strings\n    500 \"From the table\"\nend\n";
    // The string table must be in place before a tool refers to string 500.
    desk.resources(strings);
    ControlHost host;
    CWnd* parent = CWnd::FromHandle(host.hwnd());
    CButton ok;
    ASSERT_TRUE(ok.Create("OK", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), parent, IDOK));
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(parent, TTS_ALWAYSTIP));
    ASSERT_TRUE(tips.AddTool(&ok, "Accept"));
    CRect area(200, 10, 300, 40);
    // This tool is a part of the parent's client area, told apart by its ID 77. Its text is given
    // as a string ID, not as a pointer.
    ASSERT_TRUE(tips.AddTool(parent, 500u, &area, 77));
    EXPECT_EQ(tips.GetToolCount(), 2);
    CString got;
    tips.GetText(got, &ok);
    EXPECT_EQ(text(got), "Accept");
    tips.GetText(got, parent, 77);
    EXPECT_EQ(text(got), "From the table");
    EXPECT_EQ(ui_tooltip_text(ok.m_hWnd), "Accept");
    // The point (250, 20) lies within the area, which spans 200 to 300 across and 10 to 40 down.
    EXPECT_EQ(ui_tooltip_text(host.hwnd(), 250, 20), "From the table");

    // The owner relays the mouse; the tip comes after the delay it was given.
    tips.SetDelayTime(TTDT_INITIAL, 300);
    EXPECT_EQ(tips.GetDelayTime(TTDT_INITIAL), 300);
    // This is the middle of the 80 by 24 button in its own coordinates; the mouse input needs
    // screen coordinates.
    POINT p{40, 12};
    ok.ClientToScreen(&p);
    input_mouse_move(p.x, p.y);
    MSG m;
    // PeekMessage returns at once when the queue is empty, so the loop ends. The tip control sees
    // each message before it is dispatched, which is how it learns that the mouse is over the
    // button.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        tips.RelayEvent(&m);
        DispatchMessage(&m);
    }
    // One millisecond short of the delay of 300, nothing may show yet; the next one completes it.
    ui_advance(299);
    EXPECT_EQ(ui_shown_tooltip(), "");
    ui_advance(1);
    EXPECT_EQ(ui_shown_tooltip(), "Accept");
    tips.UpdateTipText("Accept it", &ok);
    EXPECT_EQ(ui_tooltip_text(ok.m_hWnd), "Accept it");
    // Deactivating hides the tip that is on screen now, while the tool stays registered until
    // DelTool.
    tips.Activate(FALSE);
    EXPECT_EQ(ui_shown_tooltip(), "");
    tips.DelTool(&ok);
    EXPECT_EQ(tips.GetToolCount(), 1);
    EXPECT_EQ(ui_tooltip_text(ok.m_hWnd), "");
}
