#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/platform/control_host.h"
#include "tests/support/temp_dir.h"

namespace {

// Messages of the two kinds of list, so that one table serves both.
struct ListKind {
    const char* cls;
    DWORD style;
    UINT add, find, find_exact, select, get_text, get_cur, count;
    LRESULT err;
};
const ListKind kList{WC_LISTBOX,         LBS_SORT | LBS_NOTIFY | WS_VSCROLL,
                     LB_ADDSTRING,       LB_FINDSTRING,
                     LB_FINDSTRINGEXACT, LB_SELECTSTRING,
                     LB_GETTEXT,         LB_GETCURSEL,
                     LB_GETCOUNT,        LB_ERR};
const ListKind kCombo{WC_COMBOBOX,        CBS_SORT | CBS_DROPDOWN | WS_VSCROLL,
                      CB_ADDSTRING,       CB_FINDSTRING,
                      CB_FINDSTRINGEXACT, CB_SELECTSTRING,
                      CB_GETLBTEXT,       CB_GETCURSEL,
                      CB_GETCOUNT,        CB_ERR};

std::vector<std::string> items_of(HWND h, const ListKind& k) {
    std::vector<std::string> v;
    int n = static_cast<int>(SendMessage(h, k.count, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[256];
        SendMessage(h, k.get_text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        v.push_back(buf);
    }
    return v;
}

} // namespace

TEST(ListAndCombo, SortedListsFollowTheCollation) {
    struct Case {
        const char* name;
        std::vector<std::string> added;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {"case makes no difference; equal texts keep their order",
         {"b", "A", "a", "B"},
         {"A", "a", "b", "B"}},
        {"punctuation, then digits, then letters",
         {"apple", "10", "#tag", "2", "Zoo", "_x"},
         {"#tag", "_x", "10", "2", "apple", "Zoo"}},
        {"a prefix comes first", {"abc", "ab", "abcd", "a"}, {"a", "ab", "abc", "abcd"}},
        {"accented letters sort with their letter, after it",
         {"f", "\xE9t\xE9", "ete", "Zebra", "eta"},
         {"eta", "ete", "\xE9t\xE9", "f", "Zebra"}},
        {"blanks are punctuation", {"a b", "ab", "a"}, {"a", "a b", "ab"}},
    };
    DialogDesktop desk;
    ControlHost host;
    for (const ListKind* k : {&kList, &kCombo}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k->cls) + ": " + c.name);
            HWND h = host.add(k->cls, 1, "", k->style, 10, 10, 150, 150);
            for (const std::string& s : c.added)
                SendMessage(h, k->add, 0, reinterpret_cast<LPARAM>(s.c_str()));
            EXPECT_EQ(items_of(h, *k), c.sorted);
            DestroyWindow(h);
        }
    }
}

TEST(ListAndCombo, SearchesStartAfterTheGivenItemAndWrapAround) {
    const std::vector<std::string> items = {"Apple", "apricot", "Banana", "berry", "apple"};
    struct Case {
        const char* name;
        int start;
        const char* text;
        bool exact;
        int found; // -1: the list's error value
    };
    const Case cases[] = {
        {"prefix from the top", -1, "ap", false, 0},
        {"after the given item", 0, "ap", false, 1},
        {"wraps round to the start", 4, "ap", false, 0},
        {"the start item itself is found last", 1, "apr", false, 1},
        {"case is ignored", -1, "BER", false, 3},
        {"a start past the end searches everything", 99, "banana", true, 2},
        {"exact needs the whole text", -1, "ban", true, -1},
        {"exact ignores case too", 0, "APPLE", true, 4},
        {"not there", -1, "cherry", false, -1},
        {"an empty prefix matches the next item", 2, "", false, 3},
    };
    DialogDesktop desk;
    ControlHost host;
    for (const ListKind* k : {&kList, &kCombo}) {
        // Unsorted, so that the positions are those of the table.
        HWND h = host.add(k->cls, 1, "", k->style & ~(LBS_SORT | CBS_SORT), 10, 10, 150, 150);
        for (const std::string& s : items)
            SendMessage(h, k->add, 0, reinterpret_cast<LPARAM>(s.c_str()));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k->cls) + ": " + c.name);
            LRESULT r = SendMessage(h, c.exact ? k->find_exact : k->find, static_cast<WPARAM>(c.start),
                                    reinterpret_cast<LPARAM>(c.text));
            EXPECT_EQ(r, c.found < 0 ? k->err : c.found);
            if (c.exact) continue;
            // Selecting by prefix finds the same item and makes it the selection (a combo box also shows it).
            SendMessage(h, k == &kList ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            r = SendMessage(h, k->select, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text));
            EXPECT_EQ(r, c.found < 0 ? k->err : c.found);
            EXPECT_EQ(SendMessage(h, k->get_cur, 0, 0), c.found < 0 ? k->err : c.found);
            if (k == &kCombo) {
                EXPECT_EQ(text_of(h), c.found < 0 ? "" : items[c.found]);
            }
        }
        DestroyWindow(h);
    }
}

TEST(ListBox, SelectionModesItemDataAndNotifications) {
    DialogDesktop desk;
    ControlHost host;
    HWND single = host.add(WC_LISTBOX, 1, "", LBS_NOTIFY | WS_BORDER, 10, 10, 150, 100);
    HWND many = host.add(WC_LISTBOX, 2, "", LBS_MULTIPLESEL | LBS_NOTIFY, 200, 10, 150, 100);
    for (const char* s : {"zero", "one", "two", "three"}) {
        SendMessage(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessage(many, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendMessage(single, LB_SETITEMDATA, 2, 0x1234);
    EXPECT_EQ(SendMessage(single, LB_GETITEMDATA, 2, 0), 0x1234);
    EXPECT_EQ(SendMessage(single, LB_GETITEMDATA, 9, 0), LB_ERR);

    // Clicks and keys select and notify; setting the selection by message does not notify.
    int h = static_cast<int>(SendMessage(single, LB_GETITEMHEIGHT, 0, 0));
    desk.click(single, nullptr, 20, h + h / 2); // item 1
    EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 1);
    desk.key(VK_DOWN);
    EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 2);
    desk.key(VK_DOWN); // onto the last
    desk.key(VK_DOWN); // no further: no change, no notification
    SendMessage(single, LB_SETCURSEL, 0, 0);
    desk.double_click(single, nullptr, 20, h / 2);
    EXPECT_EQ(
        host.notes,
        (std::vector<Note>{
            {1, LBN_SETFOCUS}, {1, LBN_SELCHANGE}, {1, LBN_SELCHANGE}, {1, LBN_SELCHANGE}, {1, LBN_DBLCLK}}));
    EXPECT_EQ(SendMessage(single, LB_GETSELCOUNT, 0, 0), LB_ERR);

    // A multiple-selection list toggles items and reports them all.
    host.notes.clear();
    desk.click(many, nullptr, 20, h / 2);
    desk.click(many, nullptr, 20, 2 * h + h / 2);
    desk.click(many, nullptr, 20, h / 2);
    EXPECT_EQ(SendMessage(many, LB_GETSELCOUNT, 0, 0), 1);
    int sel[4] = {};
    EXPECT_EQ(SendMessage(many, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(sel)), 1);
    EXPECT_EQ(sel[0], 2);
    EXPECT_EQ(SendMessage(many, LB_SETCURSEL, 1, 0), LB_ERR);
    SendMessage(many, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessage(many, LB_GETSELCOUNT, 0, 0), 4);

    // Deleting before the selection moves it; deleting it clears it.
    SendMessage(single, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(single, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 1);
    SendMessage(single, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("far")), LB_ERR);
}

TEST(ListBox, ColumnsTabStopsAndFileListings) {
    DialogDesktop desk;
    ControlHost host;
    HWND cols = host.add(WC_LISTBOX, 1, "", LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT, 10, 10, 200, 40);
    SendMessage(cols, LB_SETCOLUMNWIDTH, 50, 0);
    for (int i = 0; i < 10; ++i) {
        std::string s = "item" + std::to_string(i);
        SendMessage(cols, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    int h = static_cast<int>(SendMessage(cols, LB_GETITEMHEIGHT, 0, 0));
    int rows = 40 / h;
    RECT r;
    SendMessage(cols, LB_GETITEMRECT, static_cast<WPARAM>(rows), reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 50); // the item after a full column starts the second column
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(SendMessage(cols, LB_ITEMFROMPOINT, 0, MAKELPARAM(60, 1)), rows);

    // Tab stops are in quarters of the average character width.
    HWND tabs = host.add(WC_LISTBOX, 2, "", LBS_USETABSTOPS, 10, 60, 200, 60);
    int stops[2] = {32, 64};
    EXPECT_TRUE(SendMessage(tabs, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
    SendMessage(tabs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a\tb\tc"));

    // LB_DIR lists the files matching, folders in brackets, hidden files only when asked.
    TempDir dir;
    dir.write("b.txt", "x");
    dir.write("a.txt", "x");
    dir.write(".hidden.txt", "x");
    dir.write("c.dat", "x");
    dir.mkdir("sub");
    HWND files = host.add(WC_LISTBOX, 3, "", LBS_SORT, 10, 130, 200, 100);
    std::string pattern = dir.path() + "/*.txt";
    EXPECT_EQ(SendMessage(files, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str())), 1);
    EXPECT_EQ(items_of(files, kList), (std::vector<std::string>{"a.txt", "b.txt"}));
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    pattern = dir.path() + "/*";
    SendMessage(files, LB_DIR, DDL_DIRECTORY | DDL_HIDDEN, reinterpret_cast<LPARAM>(pattern.c_str()));
    EXPECT_EQ(items_of(files, kList),
              (std::vector<std::string>{".hidden.txt", "[..]", "[sub]", "a.txt", "b.txt", "c.dat"}));
}

TEST(ComboBox, DropDownListNotificationsAndKeys) {
    DialogDesktop desk;
    ControlHost host;
    HWND combo = host.add(WC_COMBOBOX, 5, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 10, 150, 120);
    HWND other = host.add(WC_EDIT, 6, "", WS_BORDER, 10, 200, 100, 22);
    for (const char* s : {"red", "green", "blue"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    RECT wr;
    GetWindowRect(combo, &wr);
    EXPECT_LT(wr.bottom - wr.top, 40); // the field only; the rest is the dropped list's room

    std::vector<int> codes;
    host.on_command = [&](int id, int code, HWND) {
        if (id == 5) codes.push_back(code);
    };
    desk.click(combo); // focus and drop down
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    desk.key(VK_DOWN);   // moves in the list
    desk.key(VK_RETURN); // takes it and closes
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(text_of(combo), "red");
    desk.key(VK_DOWN); // closed: moves the selection at once
    EXPECT_EQ(text_of(combo), "green");
    desk.type("b");
    EXPECT_EQ(text_of(combo), "blue");
    desk.key(VK_F4);
    desk.key(VK_UP);
    desk.key(VK_ESCAPE); // cancelled: the selection goes back
    EXPECT_EQ(text_of(combo), "blue");
    SetFocus(other);
    EXPECT_EQ(codes,
              (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP,
                                CBN_SELENDOK, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE, CBN_DROPDOWN,
                                CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_SELCHANGE, CBN_KILLFOCUS}));
}

TEST(ComboBox, DropDownWithEditAndSimple) {
    DialogDesktop desk;
    ControlHost host;
    HWND drop =
        host.add(WC_COMBOBOX, 1, "", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_UPPERCASE, 10, 10, 150, 120);
    HWND simple = host.add(WC_COMBOBOX, 2, "", CBS_SIMPLE, 200, 10, 150, 120);
    for (const char* s : {"one", "two"}) {
        SendMessage(drop, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessage(simple, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    char buf[16];
    SendMessage(drop, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "ONE"); // upper-case combo boxes convert their items
    SendMessage(drop, CB_LIMITTEXT, 4, 0);
    SetFocus(drop);
    desk.type("abcdef");
    EXPECT_EQ(text_of(drop), "ABCD");
    SendMessage(drop, CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
    DWORD a = 0, b = 0;
    SendMessage(drop, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 3u);
    host.notes.clear();
    desk.type("x");
    EXPECT_EQ(host.notes, (std::vector<Note>{{1, CBN_EDITUPDATE}, {1, CBN_EDITCHANGE}}));
    desk.key(VK_DOWN); // the arrows of the edit move the selection
    EXPECT_EQ(text_of(drop), "ONE");

    // A simple combo box shows its list all the time; a click in it selects.
    HWND list = FindWindowEx(simple, nullptr, WC_COMBOLBOX, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    host.notes.clear();
    int h = static_cast<int>(SendMessage(simple, CB_GETITEMHEIGHT, 0, 0));
    desk.click(list, nullptr, 10, h + h / 2);
    EXPECT_EQ(text_of(simple), "two");
    bool selchange = false;
    for (const Note& n : host.notes)
        selchange |= n.id == 2 && n.code == CBN_SELCHANGE;
    EXPECT_TRUE(selchange);
}

// The text of a combo box stands as far from the field's left side whether the field is an edit or drawn by
// the combo box itself (a drop-down list), clear of the border.
TEST(ComboBox, TheFieldsTextKeepsTheControlsMargin) {
    DialogDesktop desk;
    ControlHost host;
    HWND withEdit = host.add(WC_COMBOBOX, 1, "", CBS_DROPDOWN, 10, 10, 150, 120);
    HWND dropList = host.add(WC_COMBOBOX, 2, "", CBS_DROPDOWNLIST, 200, 10, 150, 120);
    HWND other = host.add(WC_BUTTON, 3, "x", BS_PUSHBUTTON, 10, 60, 40, 20);
    for (HWND combo : {withEdit, dropList}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WIDE"));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
    }
    SetFocus(other);
    // The first column, from the left, that holds a pixel of the text in the field's middle rows.
    auto first_text_column = [](HWND combo) {
        UpdateWindow(combo);
        for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            UpdateWindow(child);
        RECT rc;
        GetClientRect(combo, &rc);
        HDC dc = GetDC(combo);
        int found = -1;
        for (int x = 0; x < rc.right / 2 && found < 0; ++x)
            for (int y = 5; y < rc.bottom - 5; ++y)
                if (GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOWTEXT) && x > 2) {
                    found = x;
                    break;
                }
        ReleaseDC(combo, dc);
        return found;
    };
    const int edited = first_text_column(withEdit);
    const int drawn = first_text_column(dropList);
    EXPECT_GE(drawn, 5);
    EXPECT_EQ(edited, drawn);
}

namespace {

// What the window's drop-down list answered when the window's own WM_DESTROY came.
LRESULT g_selection_at_destroy = 0;
WNDPROC g_host_proc = nullptr;

LRESULT selection_at_destroy_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) g_selection_at_destroy = SendMessage(GetDlgItem(hwnd, 5), CB_GETCURSEL, 0, 0);
    return CallWindowProc(g_host_proc, hwnd, msg, wp, lp);
}

} // namespace

// The dropped list of a combo box is a popup owned by the top-level window, which destroys it before its own
// WM_DESTROY: the combo box then has no items and answers CB_ERR, not a made-up first item.
TEST(ComboBox, AComboBoxWhoseListIsGoneAnswersNoSelection) {
    DialogDesktop desk;
    auto host = std::make_unique<ControlHost>();
    HWND combo = host->add(WC_COMBOBOX, 5, "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 120);
    for (const char* s : {"red", "green", "blue"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    g_host_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(host->hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&selection_at_destroy_proc)));
    g_selection_at_destroy = 0;
    host.reset();
    EXPECT_EQ(g_selection_at_destroy, CB_ERR);
}

// A box whose items are wider than itself drops a list wide enough to show the widest whole, beside its
// scroll bar; a box wide enough for its items drops a list as wide as itself.
TEST(ComboBox, AFittedListDropsWideEnoughForItsWidestItem) {
    DialogDesktop desk;
    ControlHost host;
    struct Case {
        const char* name;
        int width;
        std::vector<const char*> items;
        bool widened;
    };
    const Case cases[] = {
        {"items wider than the box", 60, {"Red", "Script elements in the element list", "Blue"}, true},
        {"items narrower than the box", 300, {"Red", "Blue"}, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND combo = host.add(WC_COMBOBOX, id++, "", CBS_DROPDOWN | WS_VSCROLL, 10, 10, c.width, 120);
        LONG widest = 0;
        HDC dc = GetDC(combo);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(combo, WM_GETFONT, 0, 0)));
        for (const char* item : c.items) {
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SIZE extent{};
            GetTextExtentPoint32(dc, item, static_cast<int>(strlen(item)), &extent);
            widest = std::max(widest, extent.cx);
        }
        SelectObject(dc, old);
        ReleaseDC(combo, dc);
        combo_fit_dropped_width(combo);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        HWND list = nullptr;
        for (HWND h : ui_find_windows(WC_COMBOLBOX, nullptr))
            if (IsWindowVisible(h)) list = h;
        ASSERT_NE(list, nullptr);
        RECT shown;
        GetWindowRect(list, &shown);
        const LONG dropped = static_cast<LONG>(SendMessage(combo, CB_GETDROPPEDWIDTH, 0, 0));
        EXPECT_EQ(shown.right - shown.left, dropped);
        if (c.widened) {
            EXPECT_GT(dropped, c.width);
            // The list's frame and an item's margins on either side, and the scroll bar beside them.
            EXPECT_GE(dropped, widest + 2 * 1 + 2 * 2 + GetSystemMetrics(SM_CXVSCROLL));
        } else {
            EXPECT_EQ(dropped, c.width);
        }
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
}
