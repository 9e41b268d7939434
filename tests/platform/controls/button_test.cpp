#include "platform/controls/control_base.h"
#include "tests/platform/control_host.h"

TEST(Button, AutomaticStylesChangeStateBeforeTheClickIsReported) {
    DialogDesktop desk;
    ControlHost host;
    HWND check = host.add(WC_BUTTON, 1, "Check", BS_AUTOCHECKBOX | BS_NOTIFY, 10, 10, 100, 20);
    HWND tri = host.add(WC_BUTTON, 2, "Three", BS_AUTO3STATE, 10, 40, 100, 20);
    HWND r1 = host.add(WC_BUTTON, 3, "One", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 70, 100, 20);
    HWND r2 = host.add(WC_BUTTON, 4, "Two", BS_AUTORADIOBUTTON, 10, 100, 100, 20);
    HWND other = host.add(WC_BUTTON, 5, "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 10, 130, 100, 20);
    HWND plain = host.add(WC_BUTTON, 6, "Manual", BS_CHECKBOX, 10, 160, 100, 20);
    SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);

    // What the parent sees from inside BN_CLICKED: the state after the click.
    std::vector<std::string> seen;
    host.on_command = [&](int id, int code, HWND c) {
        if (code != BN_CLICKED) return;
        std::string s = std::to_string(id) + ":" + std::to_string(SendMessage(c, BM_GETCHECK, 0, 0));
        if (id == 4) s += " one:" + std::to_string(SendMessage(r1, BM_GETCHECK, 0, 0));
        seen.push_back(s);
    };
    desk.click(check);
    desk.click(check);
    desk.click(tri);
    desk.click(tri);
    desk.click(tri);
    desk.click(r2);
    desk.click(plain);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1", "1:0", "2:1", "2:2", "2:0", "4:1 one:0", "6:0"}));
    // Radio buttons of another group are left alone; the checked radio button is its group's tab stop.
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(GetWindowLong(r2, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLong(r1, GWL_STYLE) & WS_TABSTOP);
}

TEST(Button, AGroupBoxLetsTheMouseThroughToTheControlsInIt) {
    DialogDesktop desk;
    ControlHost host;
    HWND group = host.add(WC_BUTTON, 1, "Group", BS_GROUPBOX, 10, 10, 200, 100);
    HWND radio = host.add(WC_BUTTON, 2, "Inside", BS_AUTORADIOBUTTON | WS_GROUP, 20, 40, 100, 20);
    desk.click(radio);
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(host.notes, (std::vector<Note>{{2, BN_CLICKED}}));
    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

TEST(Button, NotificationsAndStates) {
    DialogDesktop desk;
    ControlHost host;
    HWND push = host.add(WC_BUTTON, 1, "Push", BS_PUSHBUTTON | BS_NOTIFY, 10, 10, 80, 24);
    HWND quiet = host.add(WC_BUTTON, 2, "Quiet", BS_PUSHBUTTON, 10, 40, 80, 24);
    HWND check = host.add(WC_BUTTON, 3, "Check", BS_AUTOCHECKBOX, 10, 70, 80, 24);
    HWND group = host.add(WC_BUTTON, 4, "Group", BS_GROUPBOX, 200, 10, 200, 100);

    desk.click(push);
    desk.click(quiet);
    desk.double_click(push);
    // BS_NOTIFY buttons report the focus and double clicks; others only clicks.
    EXPECT_EQ(host.notes, (std::vector<Note>{{1, BN_SETFOCUS},
                                             {1, BN_CLICKED},
                                             {1, BN_KILLFOCUS},
                                             {2, BN_CLICKED},
                                             {1, BN_SETFOCUS},
                                             {1, BN_CLICKED},
                                             {1, BN_DOUBLECLICKED},
                                             {1, BN_CLICKED}}));
    host.notes.clear();

    // Indeterminate may be set on any check box; BM_GETSTATE adds focus and pushed bits.
    SendMessage(check, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    SetFocus(check);
    SendMessage(check, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(check, BM_GETSTATE, 0, 0), BST_INDETERMINATE | BST_PUSHED | BST_FOCUS);
    SendMessage(check, BM_SETSTATE, FALSE, 0);

    // The space bar clicks; a group box neither clicks nor takes the focus.
    desk.key(VK_SPACE);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(host.notes, (std::vector<Note>{{1, BN_KILLFOCUS}, {3, BN_CLICKED}}));
    host.notes.clear();
    desk.click(group);
    EXPECT_TRUE(host.notes.empty());
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);

    // BM_CLICK clicks, but not a disabled button; a press dragged off the button does not click.
    SendMessage(quiet, BM_CLICK, 0, 0);
    EnableWindow(quiet, FALSE);
    SendMessage(quiet, BM_CLICK, 0, 0);
    EXPECT_EQ(host.notes, (std::vector<Note>{{2, BN_CLICKED}}));
    host.notes.clear();
    RECT r;
    GetWindowRect(push, &r);
    input_mouse_move(r.left + 5, r.top + 5);
    input_mouse_button(MouseButton::Left, true, r.left + 5, r.top + 5);
    input_mouse_move(r.right + 50, r.top + 5);
    input_mouse_button(MouseButton::Left, false, r.right + 50, r.top + 5);
    desk.pump();
    for (const Note& n : host.notes)
        EXPECT_NE(n.code, BN_CLICKED);
}

TEST(Button, RadioButtonsHaveATwoToneSunkenRing) {
    DialogDesktop desk;
    ControlHost host;
    HWND radio = host.add(WC_BUTTON, 1, "Radio", BS_AUTORADIOBUTTON, 10, 10, 100, 20);
    desk.pump();
    InvalidateRect(radio, nullptr, TRUE);
    UpdateWindow(radio);
    // The ring is 12 pixels across, centred on the left: its top row at 4, its left column at 0.
    struct Case {
        const char* where;
        int x, y;
        int color;
    };
    const Case cases[] = {
        {"outer top", 6, 4, COLOR_3DSHADOW},
        {"outer left", 0, 10, COLOR_3DSHADOW},
        {"inner top", 6, 5, COLOR_3DDKSHADOW},
        {"inner left", 1, 10, COLOR_3DDKSHADOW},
        {"outer bottom", 6, 15, COLOR_3DHILIGHT},
        {"outer right", 11, 10, COLOR_3DHILIGHT},
        {"inner bottom", 6, 14, COLOR_3DLIGHT},
        {"inner right", 10, 10, COLOR_3DLIGHT},
        {"face", 6, 10, COLOR_WINDOW},
    };
    HDC dc = GetDC(radio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(GetPixel(dc, c.x, c.y), GetSysColor(c.color));
    }
    ReleaseDC(radio, dc);
}

// The rows and columns of a control's client area that hold the caption's ink (text colour), `inset` pixels
// in from the sides and the bottom and `from` pixels from the left.
static RECT caption_ink(HWND h, int from, int inset = 0) {
    RECT rc;
    GetClientRect(h, &rc);
    RECT ink{rc.right, rc.bottom, -1, -1};
    HDC dc = GetDC(h);
    for (int y = inset; y < rc.bottom - inset; ++y)
        for (int x = std::max(from, inset); x < rc.right - inset; ++x)
            if (GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT)) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.top = std::min<LONG>(ink.top, y);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    ReleaseDC(h, dc);
    return ink;
}

TEST(Button, CaptionsSitOnTheLineOfTheirBoxAndFillTheFace) {
    DialogDesktop desk;
    ControlHost host;
    struct Case {
        const char* what;
        DWORD style;
        const char* text;
        int width, height;
    };
    // A check box taller than its one line of text, with and without wrapping: the box is centred top to
    // bottom, and so is the text.
    const Case boxes[] = {
        {"single line", BS_AUTOCHECKBOX, "Opens connections", 200, 32},
        {"lines that wrap", BS_AUTOCHECKBOX | BS_MULTILINE, "Opens connections", 200, 32},
        {"two wrapped lines", BS_AUTOCHECKBOX | BS_MULTILINE, "Opens connections when it starts", 120, 32},
    };
    for (const Case& c : boxes) {
        SCOPED_TRACE(c.what);
        HWND box = host.add(WC_BUTTON, 1, c.text, c.style, 10, 10, c.width, c.height);
        desk.pump();
        InvalidateRect(box, nullptr, TRUE);
        UpdateWindow(box);
        const RECT ink = caption_ink(box, 14);
        ASSERT_GE(ink.right, 0);
        const int centre = (ink.top + ink.bottom) / 2;
        EXPECT_NEAR(centre, c.height / 2, 2) << "ink from row " << ink.top << " to " << ink.bottom;
        DestroyWindow(box);
    }
    // A push button's caption may use the face up to the frame's inner edge, 3 pixels in from each side: a
    // caption 61 pixels across in the dialog font shows whole on a button 68 pixels wide, as on a wide one.
    LOGFONT lf{};
    lf.lfHeight = -11;
    strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirect(&lf);
    int widths[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int width = i == 0 ? 68 : 160;
        HWND push = host.add(WC_BUTTON, 2, "Show help...", BS_PUSHBUTTON, 10, 10, width, 21);
        SendMessage(push, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        desk.pump();
        InvalidateRect(push, nullptr, TRUE);
        UpdateWindow(push);
        // Inside the frame, which is 2 pixels wide.
        const RECT ink = caption_ink(push, 0, 2);
        EXPECT_GE(ink.left, 3) << width;
        EXPECT_LE(ink.right, width - 3) << width;
        widths[i] = ink.right - ink.left;
        DestroyWindow(push);
    }
    EXPECT_EQ(widths[0], widths[1]) << "the caption is cut";
    DeleteObject(font);
}

// A picture larger than its button is cut inside the button's frame: the frame's pixels are those of the
// same button without a picture.
TEST(Button, APictureLargerThanItsButtonStaysInsideTheFrame) {
    DialogDesktop desk;
    ControlHost host;
    HWND plain = host.add(WC_BUTTON, 1, "", BS_PUSHBUTTON | BS_BITMAP, 10, 10, 40, 20);
    HWND pictured = host.add(WC_BUTTON, 2, "", BS_PUSHBUTTON | BS_BITMAP, 100, 10, 40, 20);
    HDC screen = GetDC(host.hwnd());
    HBITMAP picture = CreateCompatibleBitmap(screen, 60, 60);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, picture);
    RECT all{0, 0, 60, 60};
    fill_solid(memory, all, RGB(0, 128, 128));
    SelectObject(memory, old);
    DeleteDC(memory);
    SendMessage(pictured, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    for (HWND b : {plain, pictured}) {
        InvalidateRect(b, nullptr, TRUE);
        UpdateWindow(b);
    }
    desk.pump();
    HDC a = GetDC(plain), b = GetDC(pictured);
    // The two outer rings of pixels: the frame.
    for (int ring = 0; ring < 2; ++ring) {
        SCOPED_TRACE(ring);
        for (int x = ring; x < 40 - ring; ++x) {
            EXPECT_EQ(GetPixel(b, x, ring), GetPixel(a, x, ring)) << x;
            EXPECT_EQ(GetPixel(b, x, 19 - ring), GetPixel(a, x, 19 - ring)) << x;
        }
        for (int y = ring; y < 20 - ring; ++y) {
            EXPECT_EQ(GetPixel(b, ring, y), GetPixel(a, ring, y)) << y;
            EXPECT_EQ(GetPixel(b, 39 - ring, y), GetPixel(a, 39 - ring, y)) << y;
        }
    }
    // The picture shows inside.
    EXPECT_EQ(GetPixel(b, 20, 10), RGB(0, 128, 128));
    ReleaseDC(plain, a);
    ReleaseDC(pictured, b);
    ReleaseDC(host.hwnd(), screen);
    DestroyWindow(pictured);
    DeleteObject(picture);
}
