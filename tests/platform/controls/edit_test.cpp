/*
 * Drives edit controls on a simulated desktop through typed keys and window messages, then checks
 * text, selection, notifications, beeps and pixels. Each test builds its own desktop and host
 * window, and gives a control the focus before typing so that the keys reach it. Notifications
 * arrive through the host, either in its notes or in a callback that can edit the control while it
 * is still notifying. The last test compares screen pixels after piecemeal painting with those
 * after a full redraw.
 */
#include "platform/base/global_memory.h"
#include "platform/gdi/screen.h"

#include "tests/platform/control_host.h"

namespace {

// The pixels of a window as the desktop shows them.
std::vector<uint32_t> pixels_of(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    cairo_surface_t* s = screen_surface();
    // Cairo requires a flush before the surface's memory is read directly, or pending drawing
    // might be absent from it.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The stride is in bytes, so a row is found by byte offset first and only then indexed as
    // 32-bit pixels. Window coordinates index the surface directly, so the window must lie wholly
    // on the screen.
    int stride = cairo_image_surface_get_stride(s);
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    return out;
}

// Gives the selection as "start-end"; equal numbers mean a bare caret, as in "2-2".
std::string sel_of(HWND e) {
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return std::to_string(a) + "-" + std::to_string(b);
}

} // namespace

TEST(Edit, UpdateComesBeforeChangeAndAParentMayEditFromInsideIt) {
    DialogDesktop desk;
    ControlHost host;
    HWND e = host.add(WC_EDIT, 7, "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 22);
    SetFocus(e);
    // Like a masked field: a letter typed into the number is taken out again from inside EN_UPDATE.
    std::vector<std::string> log;
    // The replacement sent from here notifies again before the outer call returns. The nesting
    // ends there because the corrected text no longer holds an 'a'.
    host.on_command = [&](int, int code, HWND c) {
        std::string t = text_of(c);
        if (code == EN_UPDATE) log.push_back("update " + t);
        if (code == EN_CHANGE) log.push_back("change " + t);
        if (code == EN_UPDATE && t.find('a') != std::string::npos) {
            std::string fixed = t;
            fixed.erase(fixed.find('a'), 1);
            // The whole text is selected first, so that the replacement overwrites it instead of
            // being inserted at the caret.
            SendMessage(c, EM_SETSEL, 0, static_cast<LPARAM>(t.size()));
            SendMessage(c, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(fixed.c_str()));
        }
    };
    desk.type("1a2");
    // Typing 'a' logs "update 1a", then the nested "update 1" and "change 1", and finally the
    // outer "change 1", which already reads the corrected text. That is why "change 1" appears
    // twice in a row.
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "change 1", "update 1a", "update 1", "change 1",
                                             "change 1", "update 12", "change 12"}));
    EXPECT_EQ(text_of(e), "12");
    EXPECT_EQ(sel_of(e), "2-2");

    // EM_REPLACESEL and WM_SETTEXT notify the same way.
    log.clear();
    host.on_command = [&](int, int code, HWND c) {
        if (code == EN_UPDATE) log.push_back("update " + text_of(c));
        if (code == EN_CHANGE) log.push_back("change " + text_of(c));
    };
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("3"));
    SetWindowText(e, "new");
    EXPECT_EQ(log, (std::vector<std::string>{"update 123", "change 123", "update new", "change new"}));
}

TEST(Edit, StylesFilterWhatIsTyped) {
    struct Case {
        const char* name;
        DWORD style;
        int limit;
        const char* typed;
        const char* text;
        int beeps; // -1: at least one
    };
    const Case cases[] = {
        {"number refuses letters", ES_NUMBER | ES_AUTOHSCROLL, 0, "12a3", "123", 1},
        {"upper case", ES_UPPERCASE | ES_AUTOHSCROLL, 0, "ab\xE9z", "AB\xC9Z", 0},
        {"lower case", ES_LOWERCASE | ES_AUTOHSCROLL, 0, "AbC", "abc", 0},
        {"text limit", ES_AUTOHSCROLL, 3, "abcd", "abc", 1},
        {"read-only", ES_READONLY | ES_AUTOHSCROLL, 0, "xy", "start", 2},
        {"password keeps the real text", ES_PASSWORD | ES_AUTOHSCROLL, 0, "pw", "pw", 0},
        {"without scrolling the text stops at the edge", 0, 0, "WWWWWWWWWWWWWWWW", nullptr, -1},
        {"backspace", ES_AUTOHSCROLL, 0, "ab\bc", "ac", 0},
    };
    DialogDesktop desk;
    ControlHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e =
            host.add(WC_EDIT, 1, (c.style & ES_READONLY) ? "start" : "", WS_BORDER | c.style, 10, 10, 60, 22);
        // A limit of 0 in the table means that no limit is set, leaving the control's default.
        if (c.limit) SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        // Offset 5 is the end of "start", so the refused keys would have been appended there.
        if (c.style & ES_READONLY) SendMessage(e, EM_SETSEL, 5, 5);
        SetFocus(e);
        host.notes.clear();
        // The desktop's beep count runs on from case to case, so only the difference belongs to
        // this one.
        int beeps = desktop_beep_count();
        desk.type(c.typed);
        if (c.text) {
            EXPECT_EQ(text_of(e), c.text);
        } else {
            // How many letters fit depends on the font, so the test asks only that some were
            // accepted and some refused.
            std::string t = text_of(e);
            EXPECT_GT(t.size(), 0u);
            EXPECT_LT(t.size(), std::string(c.typed).size());
        }
        if (c.beeps < 0)
            EXPECT_GT(desktop_beep_count() - beeps, 0);
        else
            EXPECT_EQ(desktop_beep_count() - beeps, c.beeps);
        bool maxtext = false;
        for (const Note& n : host.notes)
            maxtext |= n.code == EN_MAXTEXT;
        // Only running out of room, by limit or by width, sends EN_MAXTEXT. A refused letter in a
        // number field and a key in a read-only field beep without it.
        EXPECT_EQ(maxtext, c.beeps != 0 && !(c.style & ES_READONLY) && !(c.style & ES_NUMBER));
        DestroyWindow(e);
    }
}

TEST(Edit, SelectionClipboardAndUndo) {
    DialogDesktop desk;
    ControlHost host;
    HWND e = host.add(WC_EDIT, 1, "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 22);
    SetFocus(e);
    desk.type("hello world");
    desk.key(VK_HOME, true); // select to the start
    EXPECT_EQ(sel_of(e), "0-11");
    // With a selection, the right arrow drops it and puts the caret at its right end, here 11,
    // without moving a character further.
    desk.key(VK_RIGHT);
    EXPECT_EQ(sel_of(e), "11-11");
    input_vk(VK_CONTROL, true);
    desk.key(VK_LEFT, true); // Ctrl+Shift+Left: the last word
    input_vk(VK_CONTROL, false);
    desk.pump();
    EXPECT_EQ(sel_of(e), "6-11");
    desk.ctrl_key('X');
    EXPECT_EQ(text_of(e), "hello ");
    // The caret goes to the front so that the pasted "world" lands before "hello ".
    desk.key(VK_HOME);
    desk.ctrl_key('V');
    EXPECT_EQ(text_of(e), "worldhello ");
    desk.ctrl_key('Z');
    EXPECT_EQ(text_of(e), "hello ");
    desk.ctrl_key('Z'); // undoing the undo
    EXPECT_EQ(text_of(e), "worldhello ");
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    // Setting the text from the program discards the undo step and clears the modified flag,
    // unlike typing.
    SetWindowText(e, "fresh");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));

    // Typing runs are one undo step; a password control does not give its text away.
    desk.key(VK_END);
    desk.type("abc");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(text_of(e), "fresh");
    HWND pw = host.add(WC_EDIT, 2, "secret", WS_BORDER | ES_PASSWORD, 10, 40, 100, 22);
    // The range 0 to -1 selects everything, so the copy below is refused for the password style
    // and not for want of a selection.
    SendMessage(pw, EM_SETSEL, 0, -1);
    SendMessage(pw, WM_COPY, 0, 0);
    OpenClipboard(host.hwnd());
    // The clipboard owns this memory: the test locks it to read and unlocks it, but must not free
    // it.
    const char* clip = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    EXPECT_STREQ(clip, "world"); // still what was cut before
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
    EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST(Edit, MultiLineWrapsScrollsAndTakesEnterWhenAsked) {
    DialogDesktop desk;
    ControlHost host;
    // Three lines of about 13 pixels show in 44 pixels of client area; the text needs more.
    HWND e = host.add(WC_EDIT, 1, "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 10, 10, 90, 44);
    SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetFocus(e);
    desk.type("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
    int lines = static_cast<int>(SendMessage(e, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, 2);

    // Wrapped lines break after blanks: every line but the last ends with one.
    for (int i = 0; i + 1 < lines; ++i) {
        // EM_GETLINE takes the buffer's size from its first WORD and adds no terminator. Passing
        // 63 for 64 zeroed bytes keeps a zero at the end.
        char buf[64] = {};
        *reinterpret_cast<WORD*>(buf) = sizeof buf - 1;
        int n = static_cast<int>(
            SendMessage(e, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)));
        ASSERT_GT(n, 0);
        EXPECT_EQ(buf[n - 1], ' ') << "line " << i;
    }
    EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0); // scrolled to keep the caret in view
    SetWindowText(e, "");
    desk.type("a\rb\rc\rd");
    EXPECT_EQ(text_of(e), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 6);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 7, 0), 2);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 6, 0), 1);

    // Without vertical scrolling the text stops at the last visible line.
    HWND fixed = host.add(WC_EDIT, 2, "", ES_MULTILINE | ES_WANTRETURN, 150, 10, 120, 44);
    SendMessage(fixed, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetFocus(fixed);
    int beeps = desktop_beep_count();
    desk.type("1\r2\r3\r4\r5");
    // Two of the four Enters fill the three visible lines; a further one would need scrolling, so
    // it is refused with a beep.
    EXPECT_EQ(SendMessage(fixed, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_GT(desktop_beep_count(), beeps);
    EXPECT_EQ(SendMessage(fixed, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// Typing redraws only the lines it changed: what the control shows after each keystroke, painted as it goes,
// is what drawing the whole control again shows.
TEST(Edit, TypingShowsWhatAWholeRedrawShows) {
    struct Case {
        const char* name;
        DWORD style;
        int sel_start, sel_end; // the selection typing starts from (past the text: its end)
        const char* typed;
    };
    const Case cases[] = {
        {"inside a paragraph", 0, 30, 30, "abc de"},
        {"a paragraph grows by lines", 0, 20, 20, "many more words than the line holds "},
        {"backspace joins paragraphs", 0, 60, 60, "\b\b\bx"},
        {"enter splits a paragraph", 0, 25, 25, "\rnew\r"},
        {"over a selection", 0, 10, 50, "z"},
        {"at the end, scrolling", 0, 100000, 100000, "\rtail\rmore\rlines\rbelow\rthe\rview"},
        {"centred lines", ES_CENTER, 30, 30, "wide"},
        {"a long line without wrapping", ES_AUTOHSCROLL | WS_HSCROLL, 5, 5, "scrolls sideways as it grows"},
    };
    // The first paragraph has 58 characters and its break two more, so offset 60 is the start of
    // the second paragraph, where a backspace meets the break.
    const char* text = "The first paragraph wraps over a few lines of the control.\r\n"
                       "A second one, shorter.\r\n\r\n"
                       "After an empty line, a third paragraph that also wraps onto more lines.";
    DialogDesktop desk;
    ControlHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = host.add(WC_EDIT, 1, text, WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | c.style,
                          10, 10, 160, 90);
        SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        SetFocus(e);
        SendMessage(e, EM_SETSEL, static_cast<WPARAM>(c.sel_start), c.sel_end);
        // Pending painting is finished first, so that the starting picture shows the control
        // complete.
        UpdateWindow(host.hwnd());
        std::vector<uint32_t> before = pixels_of(e);
        // Each character is typed and painted by itself; sending them together could merge the
        // redraws and hide a line left stale by one keystroke.
        for (const char* p = c.typed; *p; ++p) {
            desk.type(std::string(1, *p));
            UpdateWindow(e);
        }
        std::vector<uint32_t> typed = pixels_of(e);
        // Without this check, a control that never painted its typing could match more easily
        // unnoticed.
        EXPECT_NE(typed, before);
        // The frame is redrawn too, because the compared pixels cover the whole window, with its
        // border and scroll bars.
        RedrawWindow(e, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        // A plain truth check keeps a mismatch from printing the pixel vectors, which hold 160 *
        // 90 = 14400 values each.
        EXPECT_TRUE(pixels_of(e) == typed);
        DestroyWindow(e);
    }
}
