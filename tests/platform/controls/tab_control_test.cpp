/*
 * Checks the tab control from its parent's side: which notifications a click or key gives and in
 * what order, how the selection follows inserted and deleted items, and how tabs are laid out in
 * rows or scrolled. The helpers build a control and find tabs by asking it for their rectangles,
 * so no test depends on text widths to hit a tab. Notes gather in the host, while its on_notify
 * handler can look at the control in the middle of a change or refuse it. Most expectations build
 * on the selection left by the step before, so the order of steps matters.
 */
#include "platform/controls/tab_control.h"

#include "tests/platform/control_host.h"

namespace {

constexpr int TAB = 222;
// Notification codes are unsigned, while a note keeps its code as an int, hence the casts.
const Note SELCHANGING{TAB, static_cast<int>(TCN_SELCHANGING)};
const Note SELCHANGE{TAB, static_cast<int>(TCN_SELCHANGE)};
const Note CLICK{TAB, static_cast<int>(NM_CLICK)};
const Note KEYDOWN{TAB, static_cast<int>(TCN_KEYDOWN)};

void insert(HWND tab, int at, const char* text) {
    TCITEM ti{};
    ti.mask = TCIF_TEXT | TCIF_PARAM;
    ti.pszText = const_cast<LPSTR>(text);
    // The data records the index asked for at insertion, so a test can tell an item after it has
    // moved: the third tab carries 20 wherever it ends up.
    ti.lParam = at * 10;
    SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&ti));
}

HWND make_tabs(ControlHost& host, DWORD style, std::initializer_list<const char*> texts, int w = 300) {
    HWND tab = host.add(WC_TABCONTROL, TAB, "", style, 10, 10, w, 150);
    int i = 0;
    for (const char* t : texts)
        insert(tab, i++, t);
    return tab;
}

// Starts out empty, so a tab without a rectangle to report gives an empty one.
RECT item_rect(HWND tab, int i) {
    RECT r{};
    SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
}

// The tab must be in view, because the point is the middle of the rectangle the control reports.
void click_tab(DialogDesktop& desk, HWND tab, int i) {
    RECT r = item_rect(tab, i);
    desk.click(tab, nullptr, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

int cur(HWND tab) {
    return static_cast<int>(SendMessage(tab, TCM_GETCURSEL, 0, 0));
}

} // namespace

TEST(TabControl, ClicksAndKeysAskBeforeTheyChangeTheSelection) {
    DialogDesktop desk;
    ControlHost host;
    HWND other = host.add(WC_EDIT, 1, "", WS_BORDER, 10, 200, 100, 20);
    HWND tab = make_tabs(host, 0, {"One", "Two", "Three"});
    EXPECT_EQ(cur(tab), 0); // the first tab inserted is selected
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    // Setting the selection from the program tells nobody and answers the previous one.
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 1, 0), 0);
    // There are three tabs, so 7 is out of range and answers -1.
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_TRUE(host.notes.empty());

    // The focus is put elsewhere first, so the click has to bring it to the tab control. The notes
    // from this step are dropped before the click.
    SetFocus(other);
    desk.pump();
    host.notes.clear();
    click_tab(desk, tab, 2);
    std::erase_if(host.notes, [](const Note& n) { return n.id != TAB; }); // the edit losing the focus
    EXPECT_EQ(host.notes, (std::vector<Note>{SELCHANGING, SELCHANGE, CLICK}));
    EXPECT_EQ(cur(tab), 2);
    EXPECT_EQ(GetFocus(), tab);

    // The parent sees the selection that is being left inside TCN_SELCHANGING and the new one after it.
    std::vector<int> seen;
    host.on_notify = [&](NMHDR* hdr) -> LRESULT {
        seen.push_back(cur(hdr->hwndFrom));
        return 0;
    };
    host.notes.clear();
    // From tab 2 to tab 1 in three notifications. The selection is still 2 for the key and for the
    // question, and is 1 once the change is announced.
    desk.key(VK_LEFT);
    EXPECT_EQ(host.notes, (std::vector<Note>{KEYDOWN, SELCHANGING, SELCHANGE}));
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 1}));

    // A refusal in TCN_SELCHANGING keeps the selection; the click is still reported.
    host.on_notify = [](NMHDR* hdr) -> LRESULT { return hdr->code == TCN_SELCHANGING; };
    host.notes.clear();
    // The handler's true becomes a result of 1, which refuses the change. Tab 1 stays selected and
    // no TCN_SELCHANGE follows.
    click_tab(desk, tab, 0);
    EXPECT_EQ(host.notes, (std::vector<Note>{SELCHANGING, CLICK}));
    EXPECT_EQ(cur(tab), 1);
    host.notes.clear();
    desk.key(VK_HOME);
    EXPECT_EQ(host.notes, (std::vector<Note>{KEYDOWN, SELCHANGING}));
    EXPECT_EQ(cur(tab), 1);

    // Clicking the selected tab only reports the click; a key that moves nowhere only reports the key.
    host.on_notify = nullptr;
    host.notes.clear();
    click_tab(desk, tab, 1);
    desk.key(VK_END);
    desk.key(VK_END);
    // The click gives the first note. The first End moves from 1 to 2 and gives the next three,
    // and the second End has nowhere to go and gives the last.
    EXPECT_EQ(host.notes, (std::vector<Note>{CLICK, KEYDOWN, SELCHANGING, SELCHANGE, KEYDOWN}));

    // The key notification carries the key and its message's flags.
    WORD vk = 0;
    host.on_notify = [&](NMHDR* hdr) -> LRESULT {
        // The structure behind the header depends on the code, so the cast is made for TCN_KEYDOWN
        // alone.
        if (hdr->code == TCN_KEYDOWN) vk = reinterpret_cast<NMTCKEYDOWN*>(hdr)->wVKey;
        return 0;
    };
    desk.key(VK_F5);
    EXPECT_EQ(vk, VK_F5);
}

TEST(TabControl, FocusNeverLeavesTheFocusWhereItWas) {
    DialogDesktop desk;
    ControlHost host;
    HWND other = host.add(WC_EDIT, 1, "", WS_BORDER, 10, 200, 100, 20);
    HWND tab = make_tabs(host, TCS_FOCUSNEVER, {"One", "Two"});
    SetFocus(other);
    host.notes.clear();
    click_tab(desk, tab, 1);
    EXPECT_EQ(GetFocus(), other);
    EXPECT_EQ(cur(tab), 1);
    // The edit keeps the focus and has nothing to report, so the notes need no filtering here.
    EXPECT_EQ(host.notes, (std::vector<Note>{SELCHANGING, SELCHANGE, CLICK}));
}

TEST(TabControl, ItemsKeepTheirTextsAndDataAndTheSelectionFollowsThem) {
    DialogDesktop desk;
    ControlHost host;
    HWND tab = make_tabs(host, 0, {"One", "Two", "Three"});
    SendMessage(tab, TCM_SETCURSEL, 1, 0);
    // "Two" was selected at 1 and is still selected at 2.
    insert(tab, 0, "Zero"); // before the selection: it moves along
    EXPECT_EQ(cur(tab), 2);
    char buf[4] = {};
    TCITEM ti{};
    ti.mask = TCIF_TEXT | TCIF_PARAM;
    ti.pszText = buf;
    ti.cchTextMax = sizeof buf;
    // "Three" went in at 2 and now stands at 3. The buffer of four holds three letters and the
    // terminator.
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_STREQ(buf, "Thr"); // cut to the room given
    EXPECT_EQ(ti.lParam, 20);
    insert(tab, 99, "Last"); // past the end: appended
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 5);
    // Removing "Zero" from in front of the selection moves it back from 2 to 1, where it is still
    // "Two".
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(cur(tab), 1);
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEITEM, 1, 0)); // the selected one: nothing is selected
    EXPECT_EQ(cur(tab), -1);
    EXPECT_FALSE(SendMessage(tab, TCM_DELETEITEM, 9, 0));
    SendMessage(tab, TCM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(cur(tab), -1);
}

TEST(TabControl, DisplayRectangleAndRows) {
    DialogDesktop desk;
    ControlHost host;
    struct Case {
        const char* name;
        DWORD style;
        int width;
        int rows;
    };
    const Case cases[] = {
        {"one row", 0, 400, 1},
        {"multi-line that fits", TCS_MULTILINE, 400, 1},
        {"multi-line that wraps", TCS_MULTILINE, 150, 3},
        {"fixed width", TCS_MULTILINE | TCS_FIXEDWIDTH, 150, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND tab =
            make_tabs(host, c.style, {"Console", "Server", "Editor", "Forms", "Files", "Print"}, c.width);
        EXPECT_EQ(SendMessage(tab, TCM_GETROWCOUNT, 0, 0), c.rows);
        RECT wr{0, 0, c.width, 150};
        RECT display = wr;
        // FALSE turns a window rectangle into the display area inside it, and TRUE goes the other
        // way, so the round trip must give back the starting rectangle.
        SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        EXPECT_GT(display.top, 0);
        EXPECT_EQ(display.left, 2);
        EXPECT_EQ(display.right, c.width - 2);
        EXPECT_EQ(display.bottom, 148);
        SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
        EXPECT_TRUE(EqualRect(&display, &wr));
        // Every tab lies above the display rectangle, and the selected one's row touches the body.
        SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&wr));
        // Selecting a tab brings its row down next to the body, so the rectangle has to be read
        // after the selection. By now wr holds the display area, whose top is two pixels below
        // that row.
        for (int i = 0; i < 6; ++i) {
            SendMessage(tab, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
            RECT r = item_rect(tab, i);
            EXPECT_EQ(r.bottom, wr.top - 2) << i;
        }
        if (c.style & TCS_FIXEDWIDTH) {
            // "Console" and "Forms" differ in length, so equal widths come from the style and not
            // from the text.
            RECT a = item_rect(tab, 0), b = item_rect(tab, 3);
            EXPECT_EQ(a.right - a.left, b.right - b.left);
        }
        DestroyWindow(tab);
    }
}

TEST(TabControl, AOneLineRowThatDoesNotFitScrollsToTheSelection) {
    DialogDesktop desk;
    ControlHost host;
    HWND tab = make_tabs(host, 0, {"January", "February", "March", "April", "May", "June", "July"}, 160);
    // The arrows are a child window of the tab control, found by its class.
    HWND arrows = FindWindowEx(tab, nullptr, UPDOWN_CLASS, nullptr);
    ASSERT_TRUE(arrows);
    EXPECT_TRUE(IsWindowVisible(arrows));
    SetFocus(tab);
    desk.key(VK_END);
    EXPECT_EQ(cur(tab), 6);
    RECT r = item_rect(tab, 6), client;
    GetClientRect(tab, &client);
    EXPECT_LE(r.right, client.right);
    // A tab scrolled out of view has an empty rectangle, so a width above zero shows that the last
    // one is really in view.
    EXPECT_GT(r.right, r.left);
    RECT gone = item_rect(tab, 0);
    EXPECT_TRUE(IsRectEmpty(&gone));
    // The arrows scroll back.
    RECT ar;
    GetClientRect(arrows, &ar);
    // Clicks on the left half, more of them than there are tabs, to bring the row back to its
    // start. Scrolling leaves the selection at 6.
    for (int i = 0; i < 10; ++i)
        desk.click(arrows, nullptr, 2, ar.bottom / 2);
    RECT first = item_rect(tab, 0);
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(cur(tab), 6);
}
