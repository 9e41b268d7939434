/*
 * Creates dialogs from text templates and checks what creation itself settles: sizes in dialog
 * units, fonts, borders, the first focus, control colours and the close box. A test loads a
 * template through the desktop object, creates a modeless dialog from it, pumps messages where
 * needed and then reads the windows back. The dialog procedures have no object to write to, so
 * they note what they receive in globals or function statics. Such lists outlive a test and are
 * cleared before use.
 */
#include <string>
#include <vector>

#include "tests/platform/control_host.h"

namespace {

const char* kUnits = R"(
dialog 1 0 0 100 50
    caption "Units"
    style WS_POPUP | WS_CAPTION
    font 8 "MS Sans Serif"
    control Static 5 "Label" 0 0 20 10
    control Edit 6 "initial" 4 16 40 12 WS_TABSTOP | WS_BORDER
    control Button 7 "Push" 50 16 40 14 WS_TABSTOP
end
dialog 2 0 0 100 50
    caption "System font"
    style WS_POPUP | WS_CAPTION
    control Edit 6 "" 4 16 40 12 WS_TABSTOP
end
dialog 3 0 0 100 50
    caption "Arial"
    style WS_POPUP | WS_CAPTION
    font 10 "ARIAL"
    control Edit 6 "" 4 16 40 12 WS_TABSTOP
end
)";

std::vector<std::string> g_seen;

// Notes the font and init messages in the order they arrive. The last argument of
// CreateDialogParam comes in as lp and selects the behaviour: 1 moves the focus to the button and
// answers FALSE, another value accepts the control proposed in wp.
INT_PTR units_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SETFONT:
        g_seen.push_back("setfont");
        return FALSE;
    case WM_INITDIALOG:
        g_seen.push_back("init focus-arg " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(wp))));
        if (lp == 1) {
            // The procedure picks the focus itself and says so by returning FALSE.
            SetFocus(GetDlgItem(dlg, 7));
            return FALSE;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Gives the outer rectangle of a control, borders included, in client coordinates of its parent.
// GetWindowRect answers in screen coordinates, so both corners are converted.
RECT client_in_parent(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(GetParent(h), &a);
    ScreenToClient(GetParent(h), &b);
    return RECT{a.x, a.y, b.x, b.y};
}

} // namespace

TEST(DialogCreate, DialogUnitsComeFromTheDialogFont) {
    DialogDesktop desk;
    HMODULE m = desk.resources(kUnits);
    g_seen.clear();
    HWND dlg = CreateDialogParam(m, MAKEINTRESOURCE(1), nullptr, units_proc, 0);
    ASSERT_NE(dlg, nullptr);
    // The 8-point dialog font has base units 6 x 13.
    RECT r{4, 8, 40, 80};
    MapDialogRect(dlg, &r);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 130);
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, 150);
    // Sizes are rounded to the nearest pixel: 50 * 13 / 8 = 81.25 gives 81 here, and the edit's 12
    // * 13 / 8 = 19.5 gives 20 below. Cutting off the fraction would make the edit 19 high.
    EXPECT_EQ(client.bottom, 81);
    RECT e = client_in_parent(GetDlgItem(dlg, 6));
    EXPECT_EQ(e.left, 6);
    EXPECT_EQ(e.top, 26);
    EXPECT_EQ(e.right - e.left, 60);
    EXPECT_EQ(e.bottom - e.top, 20);
    // The font reaches the dialog before WM_INITDIALOG, and every control.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"setfont", "init focus-arg 6"}));
    HFONT font = reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
    EXPECT_NE(font, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessage(dlg, 7, WM_GETFONT, 0, 0)), font);
    DestroyWindow(dlg);

    // Without a font the system font's units apply; another font gives its own units.
    HWND sys = CreateDialogParam(m, MAKEINTRESOURCE(2), nullptr, units_proc, 0);
    LONG base = GetDialogBaseUnits();
    // One full base unit each way, 4 quarters by 8 eighths, so the mapped corner equals the base
    // units with no rounding.
    RECT s{4, 8, 4, 8};
    MapDialogRect(sys, &s);
    EXPECT_EQ(s.left, LOWORD(base));
    EXPECT_EQ(s.top, HIWORD(base));
    EXPECT_EQ(SendMessage(sys, WM_GETFONT, 0, 0), 0);
    DestroyWindow(sys);
    HWND arial = CreateDialogParam(m, MAKEINTRESOURCE(3), nullptr, units_proc, 0);
    HFONT af = reinterpret_cast<HFONT>(SendMessage(arial, WM_GETFONT, 0, 0));
    HDC dc = GetDC(nullptr);
    // Measures the dialog's own font for the expected units. The old font goes back into the
    // device context before it is released.
    HGDIOBJ old = SelectObject(dc, af);
    TEXTMETRIC tm;
    LONG h = 0;
    LONG w = GdiGetCharDimensions(dc, &tm, &h);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    RECT a{4, 8, 4, 8};
    MapDialogRect(arial, &a);
    EXPECT_EQ(a.left, w);
    EXPECT_EQ(a.top, h);
    EXPECT_NE(a.top, 13);
    DestroyWindow(arial);
}

TEST(DialogCreate, BorderedControlsGetTheSunkenClientEdge) {
    DialogDesktop desk;
    HMODULE m = desk.resources(kUnits);
    HWND dlg = CreateDialogParam(m, MAKEINTRESOURCE(1), nullptr, units_proc, 0);
    ASSERT_NE(dlg, nullptr);
    struct Case {
        int id;
        bool edge;
    };
    for (Case c : {Case{6, true}, Case{5, false}, Case{7, false}}) {
        SCOPED_TRACE(c.id);
        HWND h = GetDlgItem(dlg, c.id);
        EXPECT_EQ((GetWindowLong(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, c.edge);
        // The template's WS_BORDER on the edit is traded for the extended style, so the plain
        // border bit must be gone; with both, the edit would have two frames.
        EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_BORDER);
        // The sunken edge is two pixels on every side.
        RECT w, client;
        GetWindowRect(h, &w);
        GetClientRect(h, &client);
        EXPECT_EQ((w.right - w.left) - client.right, c.edge ? 4 : 0);
        EXPECT_EQ((w.bottom - w.top) - client.bottom, c.edge ? 4 : 0);
    }
    DestroyWindow(dlg);
}

TEST(DialogCreate, InitialFocusFollowsTheAnswerToWmInitDialog) {
    DialogDesktop desk;
    HMODULE m = desk.resources(kUnits);
    // TRUE: the first tab stop, an edit, with all its text selected.
    HWND dlg = CreateDialogParam(m, MAKEINTRESOURCE(1), nullptr, units_proc, 0);
    ShowWindow(dlg, SW_SHOW);
    desk.pump(dlg);
    EXPECT_EQ(focus_id(), 6);
    // Both start with values the answer cannot have, so the check passes only if EM_GETSEL writes
    // them. "initial" has 7 characters, hence 0 to 7.
    DWORD a = 1, b = 0;
    SendDlgItemMessage(dlg, 6, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 7u);
    DestroyWindow(dlg);
    // FALSE: the procedure's own choice stands.
    dlg = CreateDialogParam(m, MAKEINTRESOURCE(1), nullptr, units_proc, 1);
    ShowWindow(dlg, SW_SHOW);
    desk.pump(dlg);
    EXPECT_EQ(focus_id(), 7);
    // EndDialog hides a modeless dialog; its window stays until it is destroyed.
    EndDialog(dlg, 3);
    EXPECT_FALSE(IsWindowVisible(dlg));
    EXPECT_TRUE(IsWindow(dlg));
    DestroyWindow(dlg);
}

TEST(DialogCreate, ControlsAskTheirDialogForColours) {
    DialogDesktop desk;
    HMODULE m = desk.resources(R"(
dialog 1 0 0 200 100
    style WS_POPUP | WS_VISIBLE
    font 8 "MS Sans Serif"
    control Static 1 "Text" 0 0 40 10
    control Edit 2 "edit" 0 12 40 12
    control Edit 3 "read" 0 26 40 12 ES_READONLY
    control ListBox 4 "" 50 0 40 40 LBS_NOINTEGRALHEIGHT
    control Button 5 "Check" 100 0 40 10 BS_AUTOCHECKBOX
    control Button 6 "Push" 100 12 40 14
    control ScrollBar 7 "" 100 30 40 10
end
)");
    // The lambda below must convert to a plain function pointer and so cannot capture; what it
    // shares with the test has to be static.
    static std::vector<std::pair<int, UINT>> asked;
    static HBRUSH blue;
    blue = CreateSolidBrush(RGB(0, 0, 255));
    asked.clear();
    HWND dlg = CreateDialog(m, MAKEINTRESOURCE(1), nullptr, [](HWND, UINT msg, WPARAM, LPARAM lp) -> INT_PTR {
        // The colour messages have consecutive numbers from WM_CTLCOLORMSGBOX to
        // WM_CTLCOLORSTATIC, so one range test picks them out.
        if (msg < WM_CTLCOLORMSGBOX || msg > WM_CTLCOLORSTATIC) return FALSE;
        HWND c = reinterpret_cast<HWND>(lp);
        asked.push_back({GetDlgCtrlID(c), msg});
        // Controls 3 and 5 ask with the same message, so the id is needed to give the brush to the
        // first static alone. FALSE for the others leaves the default colours.
        if (msg == WM_CTLCOLORSTATIC && GetDlgCtrlID(c) == 1) return reinterpret_cast<INT_PTR>(blue);
        return FALSE;
    });
    UpdateWindow(dlg);
    desk.pump(dlg);
    // Returns the first message noted for a control, or 0 if it never asked, which matches none of
    // the expected values.
    auto asked_with = [&](int id) {
        for (auto& [i, msg] : asked)
            if (i == id) return msg;
        return 0u;
    };
    EXPECT_EQ(asked_with(0), WM_CTLCOLORDLG); // the dialog's own background
    EXPECT_EQ(asked_with(1), WM_CTLCOLORSTATIC);
    EXPECT_EQ(asked_with(2), WM_CTLCOLOREDIT);
    EXPECT_EQ(asked_with(3), WM_CTLCOLORSTATIC); // read-only edits look like statics
    EXPECT_EQ(asked_with(4), WM_CTLCOLORLISTBOX);
    EXPECT_EQ(asked_with(5), WM_CTLCOLORSTATIC);
    EXPECT_EQ(asked_with(6), WM_CTLCOLORBTN);
    EXPECT_EQ(asked_with(7), WM_CTLCOLORSCROLLBAR);
    // The brush the dialog gave is the static's background.
    HDC dc = GetDC(GetDlgItem(dlg, 1));
    // The static is 40 * 6 / 4 = 60 pixels wide, so x = 38 is inside it but to the right of its
    // four letters, where only background shows.
    EXPECT_EQ(GetPixel(dc, 38, 1), RGB(0, 0, 255));
    ReleaseDC(GetDlgItem(dlg, 1), dc);
    DestroyWindow(dlg);
    DeleteObject(blue);
}

TEST(DialogCreate, TheCloseBoxIsCancel) {
    DialogDesktop desk;
    HMODULE m = desk.resources(R"(
dialog 1 0 0 100 50
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
    control Button IDCANCEL "Cancel" 10 10 40 14
end
)");
    static std::vector<int> commands;
    commands.clear();
    // The procedure leaves WM_CLOSE unhandled, so the default dialog handling turns it into the
    // Cancel command. That command does not destroy the window here, so the second WM_CLOSE meets
    // the same dialog.
    HWND dlg = CreateDialog(m, MAKEINTRESOURCE(1), nullptr, [](HWND, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
        if (msg == WM_COMMAND) commands.push_back(LOWORD(wp));
        return msg == WM_COMMAND;
    });
    SendMessage(dlg, WM_CLOSE, 0, 0);
    desk.pump(dlg);
    EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
    SendMessage(dlg, WM_CLOSE, 0, 0); // refused with a beep while Cancel is disabled
    desk.pump(dlg);
    EXPECT_EQ(commands, (std::vector<int>{IDCANCEL}));
    DestroyWindow(dlg);
}
