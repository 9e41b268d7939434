/*
 * Drives a report-style list view through simulated mouse and keyboard input and through window
 * messages, then checks its state and the notifications its parent receives. A test builds a list
 * with make_list and, where order matters, attaches a Recorder, which turns each notification from
 * that control id into a short string. Input goes in through click_item or the desktop object, and
 * results come back through selected, focused, cell or Recorder::take. The recorder is attached
 * after the list is filled, so that set-up inserts stay out of the log. Steps within a test build
 * on each other: selection, focus, scroll position and log carry over from one check to the next.
 */
#include "platform/controls/list_view.h"

#include "tests/platform/control_host.h"

namespace {

// Every list from make_list carries this id and Recorder filters on it, so two lists in one host
// would write to the same log.
constexpr int LIST = 434;

// A report list with three columns and rows "name i", "size i", "kind i" whose data value is 100 + i.
HWND make_list(ControlHost& host, DWORD style, int rows, int height = 200) {
    HWND lv = host.add(WC_LISTVIEW, LIST, "", LVS_REPORT | WS_BORDER | style, 10, 10, 300, height);
    const char* heads[] = {"Name", "Size", "Kind"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMN col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.pszText = const_cast<LPSTR>(heads[c]);
        // Equal widths put the column edges at 80, 160 and 240, which the heading tests rely on
        // for their fixed x positions.
        col.cx = 80;
        col.fmt = c == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        SendMessage(lv, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    for (int i = 0; i < rows; ++i) {
        std::string name = "name " + std::to_string(i), size = "size " + std::to_string(i);
        LVITEM it{};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = i;
        it.pszText = name.data();
        it.lParam = 100 + i;
        // The returned index is used for the second column because a sorted style may place the
        // row somewhere other than i.
        int at = static_cast<int>(SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
        it.iSubItem = 1;
        it.pszText = size.data();
        // The row comes from the message parameter and the column from iSubItem, so the same
        // structure can be reused. Only columns 0 and 1 receive text; column 2 stays empty.
        SendMessage(lv, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&it));
    }
    return lv;
}

// Notifications as text: "changing 1 0>3", "click 2.1", "setfocus", "key 40", ...
std::string describe(NMHDR* hdr) {
    // Both casts are made before the notification's type is known. That works because each
    // structure begins with the NMHDR, and the switch reads only the one that belongs to the code.
    auto nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    auto act = reinterpret_cast<NMITEMACTIVATE*>(hdr);
    auto state = [&](const char* what) {
        // States print as raw bits: LVIS_FOCUSED is 1 and LVIS_SELECTED is 2, so "0>3" means the
        // item gained both and "3>1" means it lost the selection but kept the focus.
        return std::string(what) + " " + std::to_string(nm->iItem) + " " + std::to_string(nm->uOldState) +
               ">" + std::to_string(nm->uNewState);
    };
    auto at = [&](const char* what) {
        return std::string(what) + " " + std::to_string(act->iItem) + "." + std::to_string(act->iSubItem);
    };
    switch (hdr->code) {
    case LVN_ITEMCHANGING:
        return state("changing");
    case LVN_ITEMCHANGED:
        return state("changed");
    case NM_CLICK:
        return at("click");
    case NM_DBLCLK:
        return at("dblclk");
    case NM_RCLICK:
        return at("rclick");
    case NM_SETFOCUS:
        return "setfocus";
    case NM_KILLFOCUS:
        return "killfocus";
    case LVN_KEYDOWN:
        return "key " + std::to_string(reinterpret_cast<NMLVKEYDOWN*>(hdr)->wVKey);
    case LVN_COLUMNCLICK:
        return "column " + std::to_string(nm->iSubItem);
    case LVN_INSERTITEM:
        return "insert " + std::to_string(nm->iItem);
    case LVN_DELETEITEM:
        return "delete " + std::to_string(nm->iItem);
    case LVN_DELETEALLITEMS:
        return "delete all";
    default:
        // An unlisted notification is still logged, so an unexpected one breaks the exact list
        // comparisons. The codes are negative numbers held in an unsigned field, hence the cast.
        return "code " + std::to_string(static_cast<int>(hdr->code));
    }
}

struct Recorder {
    std::vector<std::string> log;
    std::function<LRESULT(NMHDR*)> answer;
    explicit Recorder(ControlHost& host) {
        // The handler captures this, so a recorder must not be copied or moved once it is
        // attached.
        host.on_notify = [this](NMHDR* hdr) -> LRESULT {
            if (hdr->idFrom != LIST) return 0;
            // Logging comes before answering, so a change that the answer refuses still shows up
            // as "changing".
            log.push_back(describe(hdr));
            return answer ? answer(hdr) : 0;
        };
    }
    // Taking the log also empties it, so each check sees only what arrived since the previous
    // take.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

POINT cell_centre(HWND lv, int item, int column) {
    // The message reads its input from the rectangle, the part wanted in left and the column in
    // top, and then overwrites it with the cell's client coordinates. With columns 80 wide, column
    // 2 spans 160 to 240 and its centre is at x = 200.
    RECT r{LVIR_BOUNDS, column, 0, 0};
    SendMessage(lv, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void click_item(DialogDesktop& desk, HWND lv, int item, int column = 0, UINT mods = 0) {
    POINT p = cell_centre(lv, item, column);
    // The modifier keys are held down around the click and released afterwards; a key left down
    // would change the meaning of every later click and key press.
    if (mods & UI_CTRL) input_vk(VK_CONTROL, true);
    if (mods & UI_SHIFT) input_vk(VK_SHIFT, true);
    desk.click(lv, nullptr, p.x, p.y);
    if (mods & UI_SHIFT) input_vk(VK_SHIFT, false);
    if (mods & UI_CTRL) input_vk(VK_CONTROL, false);
    desk.pump();
}

std::vector<int> selected(HWND lv) {
    std::vector<int> out;
    // The search starts after the index passed in, so -1 begins at row 0 and each hit becomes the
    // next starting point. The indexes come out in ascending order, and a result of -1 ends the
    // loop.
    for (int i = -1; (i = static_cast<int>(
                          SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
        out.push_back(i);
    return out;
}

int focused(HWND lv) {
    // Returns -1 when no item has the focus.
    return static_cast<int>(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

std::string cell(HWND lv, int item, int sub) {
    char buf[64] = {};
    LVITEM it{};
    it.iSubItem = sub;
    it.pszText = buf;
    // The size limits the copy to the buffer, so longer text would come back cut off. The zeroed
    // buffer reads as an empty string if nothing is written.
    it.cchTextMax = sizeof buf;
    SendMessage(lv, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return buf;
}

} // namespace

TEST(ListView, ClicksKeysAndFocusAreReportedInOrder) {
    DialogDesktop desk;
    ControlHost host;
    HWND other = host.add(WC_EDIT, 1, "", WS_BORDER, 10, 300, 100, 20);
    HWND lv = make_list(host, LVS_SHOWSELALWAYS, 5);
    // The focus starts elsewhere and the queue is drained before recording, so the first click has
    // to report "setfocus" and nothing older gets into the log.
    SetFocus(other);
    desk.pump();
    Recorder rec(host);

    click_item(desk, lv, 1);
    EXPECT_EQ(rec.take(),
              (std::vector<std::string>{"setfocus", "changing 1 0>3", "changed 1 0>3", "click 1.0"}));
    // The old item loses its state before the new one gains it, and the click is reported after
    // both changes.
    click_item(desk, lv, 3);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"changing 1 3>0", "changed 1 3>0", "changing 3 0>3",
                                                    "changed 3 0>3", "click 3.0"}));
    desk.key(VK_DOWN);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"key 40", "changing 3 3>0", "changed 3 3>0",
                                                    "changing 4 0>3", "changed 4 0>3"}));
    desk.key(VK_DOWN); // at the end: the key is reported, nothing moves
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"key 40"}));

    // A double click: the first press selects, the release clicks, the second press double-clicks.
    POINT p = cell_centre(lv, 0, 0);
    desk.double_click(lv, nullptr, p.x, p.y);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"changing 4 3>0", "changed 4 3>0", "changing 0 0>3",
                                                    "changed 0 0>3", "click 0.0", "dblclk 0.0"}));

    // A click on another column of a row reports the cell but selects nothing; a right click is reported.
    click_item(desk, lv, 2, 2);
    // (the focus stays where it was)
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"changing 0 3>1", "changed 0 3>1", "click 2.2"}));
    POINT r = cell_centre(lv, 2, 0);
    // This selects row 2 beforehand and its log is thrown away, so the right click below has no
    // state change to report.
    desk.click(lv, nullptr, r.x, r.y);
    rec.take();
    ui_click(lv, r.x, r.y, MouseButton::Right);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"rclick 2.0"}));

    // The parent may refuse a change: the selection it refused does not happen.
    rec.answer = [](NMHDR* hdr) -> LRESULT {
        auto nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        // A nonzero answer to LVN_ITEMCHANGING refuses the change. Only item 4 is refused, so item
        // 2 is still cleared, no "changed 4" follows, and the list ends with nothing selected.
        return hdr->code == LVN_ITEMCHANGING && nm->iItem == 4;
    };
    click_item(desk, lv, 4);
    EXPECT_EQ(rec.take(),
              (std::vector<std::string>{"changing 2 3>0", "changed 2 3>0", "changing 4 0>3", "click 4.0"}));
    EXPECT_TRUE(selected(lv).empty());
    // With no answer function the recorder returns 0 again, which lets changes through.
    rec.answer = nullptr;

    SetFocus(other);
    desk.pump();
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"killfocus"}));
}

TEST(ListView, MultipleSelectionWithControlAndShift) {
    DialogDesktop desk;
    ControlHost host;
    HWND lv = make_list(host, 0, 8);
    struct Step {
        int item;
        UINT mods;
        std::vector<int> selection;
        int focus;
    };
    // The steps are cumulative. Shift selects the range from the mark and replaces what was there,
    // while Ctrl toggles one row and moves the mark to it: after Ctrl on 7, Shift on 1 gives 1 to
    // 7.
    const Step steps[] = {
        {2, 0, {2}, 2},
        {5, UI_SHIFT, {2, 3, 4, 5}, 5},
        {3, UI_CTRL, {2, 4, 5}, 3},
        {7, UI_CTRL, {2, 4, 5, 7}, 7},
        {1, UI_SHIFT, {1, 2, 3, 4, 5, 6, 7}, 1}, // from the last Ctrl click
        {6, 0, {6}, 6},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.item);
        click_item(desk, lv, st.item, 0, st.mods);
        EXPECT_EQ(selected(lv), st.selection);
        EXPECT_EQ(focused(lv), st.focus);
        EXPECT_EQ(SendMessage(lv, LVM_GETSELECTEDCOUNT, 0, 0), static_cast<LRESULT>(st.selection.size()));
    }
    // Keys: Shift extends from the mark, Ctrl moves the focus alone, Ctrl+Space toggles.
    desk.key(VK_UP, true);
    // The last plain click left both mark and focus on 6, so Shift+Up moves the focus to 5 and
    // selects 5 to 6.
    EXPECT_EQ(selected(lv), (std::vector<int>{5, 6}));
    desk.ctrl_key(VK_UP);
    EXPECT_EQ(focused(lv), 4);
    EXPECT_EQ(selected(lv), (std::vector<int>{5, 6}));
    desk.ctrl_key(VK_SPACE);
    EXPECT_EQ(selected(lv), (std::vector<int>{4, 5, 6}));
    // A click on no item clears the selection.
    RECT rc;
    GetClientRect(lv, &rc);
    // Eight rows leave free space at the bottom of a 200-pixel list, so this point lies below the
    // last row.
    desk.click(lv, nullptr, 20, rc.bottom - 5);
    EXPECT_TRUE(selected(lv).empty());

    // A single-selection list keeps one.
    DestroyWindow(lv);
    HWND one = make_list(host, LVS_SINGLESEL, 4);
    click_item(desk, one, 1);
    // Ctrl would add a row in a multiple-selection list; here row 3 replaces row 1.
    click_item(desk, one, 3, 0, UI_CTRL);
    EXPECT_EQ(selected(one), (std::vector<int>{3}));
    LVITEM st{};
    // The mask names the bits to change and the state gives their new values. Selecting row 0 by
    // message must also deselect row 3.
    st.state = st.stateMask = LVIS_SELECTED;
    SendMessage(one, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&st));
    EXPECT_EQ(selected(one), (std::vector<int>{0}));
}

TEST(ListView, ItemsSubItemsDataAndSearches) {
    DialogDesktop desk;
    ControlHost host;
    HWND lv = make_list(host, 0, 4);
    Recorder rec(host);
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(cell(lv, 2, 0), "name 2");
    EXPECT_EQ(cell(lv, 2, 1), "size 2");
    EXPECT_EQ(cell(lv, 2, 2), "");
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = 3;
    ASSERT_TRUE(SendMessage(lv, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(it.lParam, 103);
    // The value 7 is what the "by data" search below looks for; with only LVIF_PARAM in the mask,
    // the row's text is left alone.
    it.lParam = 7;
    SendMessage(lv, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));

    // Inserting at a position past the end appends; the insert is reported.
    it = LVITEM{};
    it.mask = LVIF_TEXT;
    it.iItem = 99;
    it.pszText = const_cast<LPSTR>("Apple pie");
    EXPECT_EQ(SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)), 4);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"insert 4"}));

    struct Find {
        const char* name;
        UINT flags;
        const char* text;
        LPARAM param;
        // The search begins after this row, so -1 includes row 0.
        int start;
        int found;
    };
    // The rows are now "name 0" to "name 3" followed by "Apple pie" at 4. Starting at 0 without
    // wrapping tests rows 1 to 4 and misses "name 0"; starting at 2 with wrapping tests 3 and 4,
    // then finds row 0.
    const Find finds[] = {
        {"partial, any case", LVFI_PARTIAL, "APP", 0, -1, 4},
        {"whole text", LVFI_STRING, "name 1", 0, -1, 1},
        {"whole text only", LVFI_STRING, "name", 0, -1, -1},
        {"after the start", LVFI_PARTIAL, "name", 0, 1, 2},
        {"no wrap", LVFI_PARTIAL, "name 0", 0, 0, -1},
        {"wraps", LVFI_PARTIAL | LVFI_WRAP, "name 0", 0, 2, 0},
        {"by data", LVFI_PARAM, nullptr, 7, -1, 3},
        {"empty text finds the first", LVFI_PARTIAL, "", 0, -1, 0},
    };
    for (const Find& f : finds) {
        SCOPED_TRACE(f.name);
        LVFINDINFO fi{f.flags, f.text, f.param, {0, 0}, 0};
        EXPECT_EQ(SendMessage(lv, LVM_FINDITEM, static_cast<WPARAM>(f.start), reinterpret_cast<LPARAM>(&fi)),
                  f.found);
    }

    // Deleting: each item's deletion is reported unless the parent declines it for a delete-all.
    SendMessage(lv, LVM_DELETEITEM, 0, 0);
    EXPECT_EQ(cell(lv, 0, 0), "name 1");
    // Answering nonzero to LVN_DELETEALLITEMS declines the per-item reports, so removing the four
    // remaining rows logs a single line.
    rec.answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_DELETEALLITEMS; };
    // Drops the report of the single deletion above.
    rec.take();
    SendMessage(lv, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"delete all"}));
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 0);
}

namespace {
int by_data_descending(LPARAM a, LPARAM b, LPARAM sign) {
    // The arguments are the items' data values, not their rows, and sign is the number passed with
    // the sort message. For a = 100, b = 104 and sign 1 the result is 4, which puts 104 first; a
    // sign of -1 would reverse the order.
    return static_cast<int>(sign * (b - a));
}
} // namespace

TEST(ListView, SortingByCallbackKeepsStatesWithTheirItems) {
    DialogDesktop desk;
    ControlHost host;
    HWND lv = make_list(host, 0, 5);
    LVITEM st{};
    st.state = st.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Row 1 holds data 101. In descending order 104, 103, 102, 101, 100 it lands on row 3, and its
    // selection and focus must move with it.
    SendMessage(lv, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&st));
    ASSERT_TRUE(SendMessage(lv, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(by_data_descending)));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cell(lv, i, 0), "name " + std::to_string(4 - i));
    EXPECT_EQ(selected(lv), (std::vector<int>{3}));
    EXPECT_EQ(focused(lv), 3);

    // The sorted styles place inserted items by their text.
    HWND sorted = make_list(host, LVS_SORTASCENDING, 0);
    for (const char* t : {"pear", "Apple", "fig", "banana"}) {
        LVITEM it{};
        it.mask = LVIF_TEXT;
        it.pszText = const_cast<LPSTR>(t);
        // Each insert asks for row 0, so plain insertion would reverse the list; only the style
        // can produce Apple, banana, fig, pear.
        SendMessage(sorted, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
    }
    EXPECT_EQ(cell(sorted, 0, 0), "Apple");
    EXPECT_EQ(cell(sorted, 1, 0), "banana");
    EXPECT_EQ(cell(sorted, 3, 0), "pear");
}

TEST(ListView, ScrollingEnsureVisibleAndTyping) {
    DialogDesktop desk;
    ControlHost host;
    HWND lv = make_list(host, 0, 50, 120);
    int per = static_cast<int>(SendMessage(lv, LVM_GETCOUNTPERPAGE, 0, 0));
    // These bounds make sure the list really scrolls and that the page arithmetic below has room
    // to work.
    ASSERT_GT(per, 2);
    ASSERT_LT(per, 50);
    EXPECT_TRUE(GetWindowLong(lv, GWL_STYLE) & WS_VSCROLL);
    SendMessage(lv, LVM_ENSUREVISIBLE, 40, FALSE);
    // The list scrolls only as far as needed, so a row below the view becomes the last full one.
    // With 5 rows per page the top would be 36, showing 36 to 40. A row above the view becomes the
    // first instead.
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 40 - per + 1);
    SendMessage(lv, LVM_ENSUREVISIBLE, 3, FALSE);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 3);
    // Scrolling down by pixels goes by the nearest number of whole rows, and stops at the end.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    int h = row.bottom - row.top;
    // The distance is just over two and a half rows, the extra pixel covering the rounding down of
    // h / 2. It rounds to three rows, taking the top from 3 to 6.
    SendMessage(lv, LVM_SCROLL, 0, 2 * h + h / 2 + 1);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 6);
    SendMessage(lv, LVM_SCROLL, 0, 1000000);
    // The last page is full: with 5 rows per page the top stops at 45, showing 45 to 49.
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 50 - per);

    // End and Home move the selection and bring it into view; typing finds by the start of the text.
    SetFocus(lv);
    desk.key(VK_HOME);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 0);
    desk.type("name 4");
    EXPECT_EQ(focused(lv), 4);
    // Typed without a pause, this extends the search text to "name 42" instead of starting a new
    // search.
    desk.type("2");
    EXPECT_EQ(focused(lv), 42);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 42 - per + 1);
    // The clock moves on so that the typed text expires; otherwise the next letter would be added
    // to "name 42" and match nothing.
    desk.clock().advance(2000);
    desk.type("n");
    EXPECT_EQ(focused(lv), 43); // a new search steps on from the focused item
}

TEST(ListView, HeadingsColumnsAndColours) {
    DialogDesktop desk;
    ControlHost host;
    HWND lv = make_list(host, 0, 3);
    Recorder rec(host);
    // A click on a heading is reported; a list without sorting headings does not report it.
    desk.click(lv, nullptr, 120, 5);
    // The point x = 120 falls in column 1, which spans 80 to 160, and y = 5 is within the
    // headings.
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"column 1"}));
    // The style is added to the existing window, so the control has to honour it without being
    // created again.
    SetWindowLong(lv, GWL_STYLE, GetWindowLong(lv, GWL_STYLE) | static_cast<LONG>(LVS_NOSORTHEADER));
    desk.click(lv, nullptr, 120, 5);
    EXPECT_TRUE(rec.take().empty());
    // Dragging a divider sizes the column.
    desk.pump();
    // The divider between columns 0 and 1 is at x = 80, so dragging it 50 pixels to the right
    // widens column 0 from 80 to 130.
    ui_drag(lv, POINT{80, 5}, POINT{130, 5});
    EXPECT_EQ(SendMessage(lv, LVM_GETCOLUMNWIDTH, 0, 0), 130);

    // Without headings the first row starts at the top.
    HWND bare = make_list(host, LVS_NOCOLUMNHEADER, 3);
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(bare, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 0);
    SendMessage(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_GT(r.top, 0);

    // Columns read back as set; automatic widths fit the texts.
    char buf[16] = {};
    LVCOLUMN col{};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.pszText = const_cast<LPSTR>("Bytes");
    col.fmt = LVCFMT_CENTER;
    col.cx = 55;
    EXPECT_TRUE(SendMessage(lv, LVM_SETCOLUMN, 1, reinterpret_cast<LPARAM>(&col)));
    // Clearing the structure ensures that the values checked next came from the control and not
    // from the set call.
    col = LVCOLUMN{};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.pszText = buf;
    col.cchTextMax = sizeof buf;
    ASSERT_TRUE(SendMessage(lv, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&col)));
    EXPECT_STREQ(buf, "Bytes");
    EXPECT_EQ(col.fmt, LVCFMT_CENTER);
    EXPECT_EQ(col.cx, 55);
    SendMessage(lv, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
    int fit = static_cast<int>(SendMessage(lv, LVM_GETCOLUMNWIDTH, 1, 0));
    int text = static_cast<int>(SendMessage(lv, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>("size 0")));
    EXPECT_GT(fit, text);
    // The limits allow for some padding around the text without fixing its exact size.
    EXPECT_LT(fit, text + 20);

    // Colours read back, "none" included.
    SendMessage(lv, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
    SendMessage(lv, LVM_SETTEXTBKCOLOR, 0, RGB(255, 0, 0));
    SendMessage(lv, LVM_SETTEXTCOLOR, 0, RGB(0, 0, 255));
    // CLR_NONE has all 32 bits set, so the wider result is cut to a COLORREF before comparing.
    // Three different colours are used so that a getter returning the wrong one would show.
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(lv, LVM_GETBKCOLOR, 0, 0)), CLR_NONE);
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(lv, LVM_GETTEXTBKCOLOR, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(lv, LVM_GETTEXTCOLOR, 0, 0)), RGB(0, 0, 255));
}
