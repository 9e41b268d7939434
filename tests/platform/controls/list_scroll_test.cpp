// The vertical scroll bars of list boxes, combo boxes' lists and list views: a bar shows whenever the items
// pass the rows, whether the list was empty when it was made or emptied since, LBS_DISABLENOSCROLL keeps a
// disabled bar while they fit, and the wheel turns the list under the pointer even while another control
// has the focus.
#include <cstring>
#include <string>

#include "platform/controls/list_view.h"
#include "tests/platform/control_host.h"

namespace {

// The control sets and clears this style bit itself as its bar comes and goes, so a list created
// with WS_VSCROLL is still expected to read false while its items fit.
bool has_bar(HWND h) {
    return (GetWindowLong(h, GWL_STYLE) & WS_VSCROLL) != 0;
}

// Whether the bar's range asks for scrolling (a shown bar that does not is drawn disabled).
bool bar_enabled(HWND h) {
    // The range and page start at zero, so a bar whose values are not filled in counts as
    // disabled.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(h, SB_VERT, &si);
    // nMax is inclusive, so scrolling needs a page no larger than nMax - nMin: a range of 0 to 39
    // with a page of 7 is enabled, a range of 0 to 1 with the same page is not. The first test
    // rejects an empty range even when the page is 0.
    return si.nMax > si.nMin && static_cast<int>(si.nPage) <= si.nMax - si.nMin;
}

void add_items(HWND h, UINT msg, int n) {
    for (int i = 0; i < n; ++i) {
        // Counting from 100 keeps the numbers three digits long, so up to 900 items have the same
        // order by text as by insertion.
        const std::string item = "item " + std::to_string(100 + i);
        SendMessage(h, msg, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

void add_rows(HWND lv, int n) {
    for (int i = 0; i < n; ++i) {
        std::string name = "row " + std::to_string(i);
        LVITEM it{};
        it.mask = LVIF_TEXT;
        it.iItem = i;
        it.pszText = name.data();
        SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
    }
}

HWND make_report(ControlHost& host, int id, int x) {
    // WS_VSCROLL is left out on purpose of the checks: a bar seen on this list must have been
    // added by the control.
    HWND lv = host.add(WC_LISTVIEW, id, "", LVS_REPORT | WS_BORDER, x, 10, 150, 100);
    LVCOLUMN col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<LPSTR>("Name");
    col.cx = 100;
    SendMessage(lv, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    return lv;
}

// The dropped list of a combo box: the visible top-level list window.
HWND dropped_list() {
    // A dropped list is a child of the desktop, not of its combo box, so it has to be searched for
    // among the top-level windows. The first visible match wins, so only one list may be open at a
    // time; null means none is.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassName(w, cls, sizeof cls);
        if (std::strcmp(cls, WC_COMBOLBOX) == 0 && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

} // namespace

TEST(ListScrollBars, ShowWheneverTheItemsPassTheRows) {
    DialogDesktop desk;
    struct Case {
        const char* name;
        DWORD style;
        int first, then; // items added, then (after the list is emptied when first > 0) added again
        bool bar, enabled;
    };
    const Case cases[] = {
        {"a list made empty shows its bar once the items pass the rows", WS_VSCROLL, 0, 40, true, true},
        {"a list emptied and filled again shows it again", WS_VSCROLL, 40, 40, true, true},
        {"a list whose items fit shows none", WS_VSCROLL, 0, 2, false, false},
        {"a list emptied shows none", WS_VSCROLL, 40, 0, false, false},
        {"a list without the style shows none", 0, 0, 40, false, false},
        {"a disabled bar stays while the items fit", WS_VSCROLL | LBS_DISABLENOSCROLL, 40, 2, true, false},
        {"a disabled bar shows on an empty list", WS_VSCROLL | LBS_DISABLENOSCROLL, 0, 0, true, false},
        {"a disabled bar turns into a working one", WS_VSCROLL | LBS_DISABLENOSCROLL, 2, 40, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHost host;
        HWND list = host.add(WC_LISTBOX, 1, "", c.style | LBS_NOINTEGRALHEIGHT, 10, 10, 150, 100);
        // When first is 0 the reset is skipped too, which keeps a list that was never filled
        // distinct from one that was emptied.
        if (c.first > 0) {
            add_items(list, LB_ADDSTRING, c.first);
            SendMessage(list, LB_RESETCONTENT, 0, 0);
        }
        add_items(list, LB_ADDSTRING, c.then);
        EXPECT_EQ(has_bar(list), c.bar);
        // Without a bar there is no drawn state to compare, so the enabled column counts only in
        // rows that expect a bar.
        if (c.bar) {
            EXPECT_EQ(bar_enabled(list), c.enabled);
        }
    }
}

TEST(ListScrollBars, ComboListsAndListViewsShowTheirBars) {
    DialogDesktop desk;
    ControlHost host;
    HWND combo = host.add(WC_COMBOBOX, 1, "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 120);
    // Both combo boxes share style and size, so only the item count, 40 against 2, can explain a
    // different result.
    HWND short_combo = host.add(WC_COMBOBOX, 2, "", CBS_DROPDOWNLIST | WS_VSCROLL, 200, 10, 150, 120);
    add_items(combo, CB_ADDSTRING, 40);
    add_items(short_combo, CB_ADDSTRING, 2);
    struct Case {
        const char* name;
        HWND combo;
        bool bar;
    };
    for (const Case& c :
         {Case{"a long combo list", combo, true}, Case{"a short combo list", short_combo, false}}) {
        SCOPED_TRACE(c.name);
        SendMessage(c.combo, CB_SHOWDROPDOWN, TRUE, 0);
        HWND list = dropped_list();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(has_bar(list), c.bar);
        // Closing the list here lets dropped_list find the other combo's list on the next pass.
        SendMessage(c.combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    HWND lv = make_report(host, 3, 10);
    EXPECT_FALSE(has_bar(lv));
    add_rows(lv, 40);
    EXPECT_TRUE(has_bar(lv));
    SendMessage(lv, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_FALSE(has_bar(lv));
    add_rows(lv, 40);
    EXPECT_TRUE(has_bar(lv));
}

TEST(ListScrollBars, TheWheelTurnsTheListUnderThePointer) {
    DialogDesktop desk;
    ControlHost host;
    HWND edit = host.add(WC_EDIT, 1, "", WS_BORDER, 10, 250, 150, 20);
    HWND list = host.add(WC_LISTBOX, 2, "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10, 150, 100);
    HWND lv = make_report(host, 3, 200);
    add_items(list, LB_ADDSTRING, 40);
    add_rows(lv, 40);
    struct Case {
        const char* name;
        HWND target;
        UINT get_top;
    };
    const Case cases[] = {
        {"a list box", list, LB_GETTOPINDEX},
        {"a list view", lv, LVM_GETTOPINDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus goes back to the edit box for each case, so the final GetFocus check shows that
        // this wheel turn did not move it.
        SetFocus(edit);
        ASSERT_EQ(SendMessage(c.target, c.get_top, 0, 0), 0);
        ui_wheel(c.target, 1);
        // One wheel step moves the list three rows, so the top index goes from 0 to 3.
        EXPECT_EQ(SendMessage(c.target, c.get_top, 0, 0), 3);
        EXPECT_EQ(GetFocus(), edit);
    }
}
