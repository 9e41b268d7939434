#include <gtest/gtest.h>

#include "platform/resources/resource_script.h"
#include "platform/testing/driver.h"
#include "platform/window/menu.h"
#include "tests/platform/window_log.h"

namespace {

HMENU popup_of(std::initializer_list<std::pair<UINT, const char*>> items) {
    HMENU m = CreatePopupMenu();
    for (const auto& [id, text] : items) {
        if (text)
            AppendMenu(m, MF_STRING, id, text);
        else
            AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    }
    return m;
}

} // namespace

TEST(MenuBuild, InsertByCommandAndPositionCheckAndGreyShowInTheTree) {
    HMENU bar = CreateMenu();
    HMENU file = popup_of({{32769, "&Run...\tCtrl+R"}, {0, nullptr}, {57665, "E&xit"}});
    HMENU tools = popup_of({{32787, "View &log"}});
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
    // By command: before the item that has it, even inside a popup; by a command no item has: at the end.
    EXPECT_TRUE(InsertMenu(bar, 57665, MF_BYCOMMAND, 32779, "&Edit form"));
    EXPECT_TRUE(InsertMenu(bar, 7, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools"));
    // By position: before that position; past the end or -1: at the end.
    EXPECT_TRUE(InsertMenu(file, 0, MF_BYPOSITION, 32775, "&Go to START"));
    EXPECT_TRUE(InsertMenu(tools, 99, MF_BYPOSITION, 32788, "View &description"));
    EXPECT_TRUE(InsertMenu(tools, static_cast<UINT>(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(bar, MF_STRING | MF_RIGHTJUSTIFY, 57664, "&About"));

    EXPECT_EQ(CheckMenuItem(bar, 32787, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 32787, MF_CHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(bar, 57665, MF_DISABLED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(bar, 57665, MF_ENABLED), static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(file, 32779, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(CheckMenuItem(bar, 4242, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(bar, 4242, MF_GRAYED), static_cast<UINT>(-1));
    EXPECT_EQ(ui_menu_tree(bar), "\"&File\"\n"
                                 "  \"&Go to START\" 32775\n"
                                 "  \"&Run...\\tCtrl+R\" 32769\n"
                                 "  -----\n"
                                 "  \"&Edit form\" 32779 grayed\n"
                                 "  \"E&xit\" 57665\n"
                                 "\"&Tools\" grayed\n"
                                 "  \"View &log\" 32787 checked\n"
                                 "  \"View &description\" 32788\n"
                                 "  -----\n"
                                 "\"&About\" 57664 right\n");
    DestroyMenu(bar);
}

TEST(MenuBuild, ReadingItemsGivesTheDocumentedAnswers) {
    HMENU bar = CreateMenu();
    HMENU file = popup_of({{1, "&One"}, {2, "&Two"}, {0, nullptr}});
    AppendMenu(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_STRING | MF_CHECKED, 9, "&Nine");
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)); // opens a popup
    EXPECT_EQ(GetMenuItemID(bar, 1), 9u);
    EXPECT_EQ(GetMenuItemID(bar, 2), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetSubMenu(bar, 1), nullptr);
    // A popup's state holds its item count in bits 8-15.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP | MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, 9, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYCOMMAND), 0u); // found inside the popup
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(bar, 77, MF_BYCOMMAND), static_cast<UINT>(-1));
    char buf[16];
    EXPECT_EQ(GetMenuString(bar, 0, buf, sizeof buf, MF_BYPOSITION), 5);
    EXPECT_STREQ(buf, "&File");
    EXPECT_EQ(GetMenuString(bar, 2, buf, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(buf, "&Tw");
    EXPECT_EQ(GetMenuString(bar, 2, nullptr, 0, MF_BYCOMMAND), 4);
    EXPECT_EQ(GetMenuString(bar, 77, buf, sizeof buf, MF_BYCOMMAND), 0);
    EXPECT_STREQ(buf, "");
    DestroyMenu(bar);
}

TEST(MenuBuild, RemovingDeletingAndDestroyingFreeWhatTheyShould) {
    HMENU bar = CreateMenu();
    HMENU a = popup_of({{1, "a"}}), b = popup_of({{2, "b"}}), c = popup_of({{3, "c"}});
    HMENU nested = popup_of({{4, "d"}});
    AppendMenu(c, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "nested");
    for (HMENU p : {a, b, c})
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(p), "p");
    EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION)); // the popup lives on
    EXPECT_TRUE(IsMenu(a));
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION)); // the popup goes with it
    EXPECT_FALSE(IsMenu(b));
    EXPECT_FALSE(DeleteMenu(bar, 5, MF_BYPOSITION));
    // Replacing an item that opened a popup by a plain one destroys the popup.
    EXPECT_TRUE(ModifyMenu(c, 1, MF_BYPOSITION | MF_STRING | MF_GRAYED, 0, "nested"));
    EXPECT_FALSE(IsMenu(nested));
    EXPECT_EQ(ui_menu_tree(c), "\"c\" 3\n\"nested\" 0 grayed\n");
    // Destroying a menu destroys its popups; its handles are refused from then on.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(c));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    SetLastError(0);
    EXPECT_FALSE(AppendMenu(c, MF_STRING, 5, "x"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(AppendMenu(a, MF_POPUP, reinterpret_cast<UINT_PTR>(c), "stale popup"));
    EXPECT_FALSE(DestroyMenu(bar));
    // A new menu in the freed place does not answer to an old handle.
    HMENU fresh = CreateMenu();
    EXPECT_NE(fresh, bar);
    EXPECT_FALSE(IsMenu(bar));
    DestroyMenu(fresh);
    DestroyMenu(a);
}

// The program's menu bar of a menu form: popups by slot, items inserted by position, separators and submenus
// inserted before a command (which no entry has, so they go at the end), grey entries replaced by grey
// commands 0.
TEST(MenuBuild, ProgramMenuBarOfAMenuForm) {
    struct Row {
        int kind; // 0 popup, 1 item, 2 separator, 3 submenu
        UINT slot;
        int position;
        const char* text;
        bool enabled;
        bool checked;
        UINT command;
        UINT sub_slot;
    };
    const Row rows[] = {
        {0, 0, -1, "&Customers", true, false, 0, 0},    {0, 1, -1, "&Reports", false, false, 0, 0},
        {1, 0, 0, "&New", true, false, 1001, 0},        {1, 0, 1, "&Find", true, true, 1002, 0},
        {2, 0, 2, nullptr, true, false, 0, 0},          {3, 0, 3, "&Lists", true, false, 0, 2},
        {1, 2, 0, "By &name", true, false, 1005, 0},    {1, 0, 4, "&Quit", false, false, 1006, 0},
        {1, 1, 0, "&Daily", true, false, 1007, 0},      {3, 1, 1, "&Old", false, false, 0, 3},
        {1, 3, 0, "never shown", true, false, 1009, 0},
    };
    HMENU bar = CreateMenu();
    HMENU slots[40] = {};
    for (const Row& r : rows) {
        HMENU holder = slots[r.slot];
        switch (r.kind) {
        case 0:
            slots[r.slot] = CreatePopupMenu();
            InsertMenu(bar, r.slot, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(slots[r.slot]),
                       r.text);
            if (!r.enabled) EnableMenuItem(bar, r.slot, MF_BYPOSITION | MF_GRAYED);
            break;
        case 1:
            InsertMenu(holder, static_cast<UINT>(r.position), MF_BYPOSITION | (r.checked ? MF_CHECKED : 0),
                       r.command, r.text);
            if (!r.enabled)
                ModifyMenu(holder, static_cast<UINT>(r.position), MF_BYPOSITION | MF_GRAYED, 0, r.text);
            break;
        case 2:
            InsertMenu(holder, static_cast<UINT>(r.position), MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
            break;
        case 3:
            slots[r.sub_slot] = CreatePopupMenu();
            InsertMenu(holder, static_cast<UINT>(r.position), MF_BYCOMMAND | MF_POPUP,
                       reinterpret_cast<UINT_PTR>(slots[r.sub_slot]), r.text);
            if (!r.enabled)
                ModifyMenu(holder, static_cast<UINT>(r.position), MF_BYPOSITION | MF_GRAYED, 0, r.text);
            break;
        }
    }
    // The last row's submenu was replaced by a grey item: its handle is dead, and the row adds nothing.
    EXPECT_FALSE(IsMenu(slots[3]));
    EXPECT_EQ(ui_menu_tree(bar), "\"&Customers\"\n"
                                 "  \"&New\" 1001\n"
                                 "  \"&Find\" 1002 checked\n"
                                 "  -----\n"
                                 "  \"&Lists\"\n"
                                 "    \"By &name\" 1005\n"
                                 "  \"&Quit\" 0 grayed\n"
                                 "\"&Reports\" grayed\n"
                                 "  \"&Daily\" 1007\n"
                                 "  \"&Old\" 0 grayed\n");
    // Removing every entry at position 0 as many times as there are entries empties the bar.
    for (int n = GetMenuItemCount(bar); n > 0; --n)
        RemoveMenu(bar, 0, MF_BYPOSITION);
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    for (HMENU h : slots)
        if (IsMenu(h)) DestroyMenu(h);
    DestroyMenu(bar);
}

TEST(MenuBuild, MenusLoadFromTheCompiledResources) {
    ResourceBuild build;
    std::string error;
    ASSERT_EQ(resource_build_add(&build,
                                 "menu 2\n"
                                 "    popup \"&File\"\n"
                                 "        item \"&Open...\\tCtrl+O\" 32770\n"
                                 "        separator\n"
                                 "        popup \"&Recent\"\n"
                                 "            item \"one\" 40001 checked\n"
                                 "        end\n"
                                 "        item \"E&xit\" 57665 grayed\n"
                                 "    end\n"
                                 "    item \"&Help\" 57666 help\n"
                                 "end\n",
                                 "menu.rct", ".", &error),
              0)
        << error;
    HMODULE m = register_resource_module("menu-test", resource_build_finish(build));
    HMENU menu = LoadMenu(m, MAKEINTRESOURCE(2));
    ASSERT_TRUE(menu);
    EXPECT_EQ(ui_menu_tree(menu), "\"&File\"\n"
                                  "  \"&Open...\\tCtrl+O\" 32770\n"
                                  "  -----\n"
                                  "  \"&Recent\"\n"
                                  "    \"one\" 40001 checked\n"
                                  "  \"E&xit\" 57665 grayed\n"
                                  "\"&Help\" 57666 right\n");
    EXPECT_EQ(LoadMenu(m, MAKEINTRESOURCE(3)), nullptr);
    // A template that ends before its last item is refused.
    HRSRC res = FindResource(m, MAKEINTRESOURCE(2), RT_MENU);
    std::vector<BYTE> cut(static_cast<const BYTE*>(LockResource(LoadResource(m, res))),
                          static_cast<const BYTE*>(LockResource(LoadResource(m, res))) + 20);
    HMODULE broken =
        register_resource_module("menu-test-cut", std::vector<CompiledResource>{{RT_MENU_ID, 2, cut}});
    EXPECT_EQ(LoadMenu(broken, MAKEINTRESOURCE(2)), nullptr);
    DestroyMenu(menu);
    unregister_resource_module(broken);
    unregister_resource_module(m);
}

TEST(MenuBuild, TheBarTakesRowsFromTheClientAreaAndWrapsWhenNarrow) {
    TestDesktop desk;
    MessageLog log({});
    HMENU bar = CreateMenu();
    for (const char* t : {"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"})
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup_of({{1, "x"}})), t);
    HWND w = CreateWindow("Logged", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, bar,
                          nullptr, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(GetMenu(w), bar);
    auto client_top = [w] {
        POINT p{0, 0};
        ClientToScreen(w, &p);
        RECT r;
        GetWindowRect(w, &r);
        return p.y - r.top;
    };
    EXPECT_EQ(client_top(), 4 + 19 + 19); // frame, caption, one row
    // Narrow, the bar needs more rows and the client area shrinks.
    SetWindowPos(w, nullptr, 0, 0, 150, 300, SWP_NOMOVE | SWP_NOZORDER);
    int narrow = client_top();
    EXPECT_GE(narrow, 4 + 19 + 2 * 19);
    // Taking the bar away gives the rows back; a child window has no bar.
    EXPECT_TRUE(SetMenu(w, nullptr));
    EXPECT_EQ(client_top(), 4 + 19);
    EXPECT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(client_top(), narrow);
    HWND child = CreateWindow("Logged", "child", WS_CHILD, 0, 0, 10, 10, w, reinterpret_cast<HMENU>(5),
                              nullptr, nullptr);
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetMenu(child), nullptr);
    // A top-level window asked to take a menu that is none is not made.
    SetLastError(0);
    EXPECT_EQ(CreateWindow("Logged", "bad", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                           reinterpret_cast<HMENU>(uintptr_t{12345}), nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    // The window's menu goes with the window.
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar));
}
