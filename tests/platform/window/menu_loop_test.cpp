/*
 * Runs menu loops on a frame window with scripted keys and clicks and compares the messages the
 * window procedure logged, in order, with the expected list. A menu loop returns when its menu
 * closes, so each test queues the later input with ui_when_idle first and then makes the call that
 * enters the loop; the queued steps run while the loop waits for input. The window procedure finds
 * the frame through a static pointer, which it needs for names and for the log. take() empties
 * that log, so an expectation covers what came since the last take().
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "platform/window/menu.h"

namespace {

using V = std::vector<std::string>;

// A frame whose procedure records the menu messages it receives, with their parameters; menus are named.
struct MenuFrame {
    // The static window procedure reaches the frame through this pointer. A second frame would
    // redirect the logging of both windows to itself.
    static MenuFrame* current;
    HWND hwnd = nullptr;
    HMENU bar = nullptr, file = nullptr, edit = nullptr, recent = nullptr;
    // Handles differ from run to run, so the log shows these names instead. A menu made later must
    // be added here or it logs as "?".
    std::map<HMENU, std::string> names;
    V log;
    // When false, WM_MENUSELECT leaves no line, which keeps the expected lists down to loop, popup
    // and command messages.
    bool log_select = true;

    MenuFrame() {
        // Set before CreateWindow, which already sends messages to the procedure.
        current = this;
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "MenuFrame";
        RegisterClass(&wc);
        bar = CreateMenu();
        file = CreatePopupMenu();
        recent = CreatePopupMenu();
        edit = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 100, "&Open...\tCtrl+O");
        AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenu(recent, MF_STRING, 110, "&one");
        AppendMenu(recent, MF_STRING, 111, "&two");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING | MF_GRAYED, 101, "&Print");
        AppendMenu(file, MF_STRING, 102, "E&xit");
        // Copy and Cut share the mnemonic C: the keyboard test presses C twice and expects no
        // choice, then P for Paste, 202.
        AppendMenu(edit, MF_STRING, 200, "&Copy");
        AppendMenu(edit, MF_STRING, 201, "&Cut");
        AppendMenu(edit, MF_STRING, 202, "&Paste");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
        AppendMenu(bar, MF_STRING, 300, "&Go!");
        names = {{bar, "bar"}, {file, "file"}, {edit, "edit"}, {recent, "recent"}};
        hwnd = CreateWindow("MenuFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                            bar, nullptr, nullptr);
        // The system menu belongs to the window, so its handle can be had only after CreateWindow.
        names[GetSystemMenu(hwnd, FALSE)] = "sys";
    }
    // The window is not destroyed here and may outlive the frame; with the pointer null, the
    // procedure no longer appends to a log that is gone.
    ~MenuFrame() { current = nullptr; }

    // Takes an LPARAM because handles arrive in either message parameter. Null gives "0", an
    // unknown handle "?".
    std::string name(LPARAM h) const {
        auto it = names.find(reinterpret_cast<HMENU>(h));
        return it == names.end() ? (h ? "?" : "0") : it->second;
    }
    V take() {
        V out;
        out.swap(log);
        return out;
    }

    static LRESULT proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        MenuFrame* f = current;
        char line[128];
        // An empty line means there is nothing to log for this message.
        line[0] = 0;
        switch (msg) {
        case WM_ENTERMENULOOP:
            std::snprintf(line, sizeof line, "enter %d", static_cast<int>(wp));
            break;
        case WM_EXITMENULOOP:
            std::snprintf(line, sizeof line, "exit %d", static_cast<int>(wp));
            break;
        case WM_INITMENU:
            std::snprintf(line, sizeof line, "init %s", f->name(static_cast<LPARAM>(wp)).c_str());
            break;
        case WM_INITMENUPOPUP:
            // The low word is the position of the item that opens the popup, the high word is 1
            // for the system menu: "popup file 0 0" against "popup sys 0 1".
            std::snprintf(line, sizeof line, "popup %s %d %d", f->name(static_cast<LPARAM>(wp)).c_str(),
                          LOWORD(static_cast<DWORD>(lp)), HIWORD(static_cast<DWORD>(lp)));
            break;
        case WM_MENUSELECT:
            if (!f->log_select) break;
            // A high word of 0xFFFF reports the menu closing. Otherwise the low word is a command
            // for a plain item but a position for one that opens a popup: "select 100 0080 file"
            // is Open, "select 1 0090 file" is Recent.
            if (HIWORD(wp) == 0xFFFF)
                std::snprintf(line, sizeof line, "select closed %s", f->name(lp).c_str());
            else
                std::snprintf(line, sizeof line, "select %u %04X %s", LOWORD(wp), HIWORD(wp),
                              f->name(lp).c_str());
            break;
        case WM_COMMAND:
            std::snprintf(line, sizeof line, "command %u", LOWORD(wp));
            break;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for the system, hence the mask.
            // The commands that open a menu are skipped, which leaves the ones chosen from it.
            if ((wp & 0xFFF0) != SC_KEYMENU && (wp & 0xFFF0) != SC_MOUSEMENU)
                std::snprintf(line, sizeof line, "syscommand %04X", static_cast<unsigned>(wp));
            break;
        case WM_MENUCHAR:
            std::snprintf(line, sizeof line, "menuchar %c %s", static_cast<char>(LOWORD(wp)),
                          f->name(lp).c_str());
            break;
        case WM_HELP: {
            auto* hi = reinterpret_cast<const HELPINFO*>(lp);
            // Context type 1 is help on a window and 2 help on a menu item; the item handle is a
            // window in the first case, so it is logged as "?".
            std::snprintf(line, sizeof line, "help %d %d %s", hi->iContextType, hi->iCtrlId,
                          f->name(reinterpret_cast<LPARAM>(hi->hItemHandle)).c_str());
            break;
        }
        default:
            break;
        }
        // Logged before the default handling, so messages that DefWindowProc sends in turn come
        // after this one in the log.
        if (f && line[0]) f->log.push_back(line);
        return DefWindowProc(h, msg, wp, lp);
    }
};

MenuFrame* MenuFrame::current = nullptr;

POINT centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Meant for queued steps: it only feeds input, and the running menu loop handles it.
void press(UINT vk) {
    input_vk(vk, true);
    input_vk(vk, false);
}

void click_at(POINT p) {
    input_mouse_move(p.x, p.y);
    input_mouse_button(MouseButton::Left, true, p.x, p.y);
    input_mouse_button(MouseButton::Left, false, p.x, p.y);
}

} // namespace

TEST(MenuLoop, KeyboardWalkSendsTheMessagesInOrder) {
    TestDesktop desk;
    MenuFrame f;
    ui_pump();
    f.take();
    // Alt alone enters the bar on the first item; Down opens it with its first item selected. Each key is
    // typed when the menu loop waits for the next one.
    for (UINT vk : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN})
        ui_when_idle([vk] { press(vk); });
    // Traced: Down opens File on Open, Down moves to Recent, Right opens it on 110, Down moves to
    // 111 and Return chooses that. The call comes back once the loop has ended.
    ui_press_key(VK_MENU);
    // A step left over would mean the loop ended before it had taken all the keys.
    EXPECT_EQ(ui_idle_steps_left(), 0u);
    // 0090 is MF_HILITE (0080) plus MF_POPUP (0010). The command follows "exit 0", so its handler
    // runs with the menu already closed.
    EXPECT_EQ(f.take(),
              (V{"enter 0", "init bar", "select 0 0090 bar", "popup file 0 0", "select 100 0080 file",
                 "select 1 0090 file", "popup recent 1 0", "select 110 0080 recent", "select 111 0080 recent",
                 "select closed 0", "exit 0", "command 111"}));
    // "#32768" is the system's window class for popup menus; none may stay behind.
    EXPECT_TRUE(ui_find_windows("#32768", nullptr).empty());
}

TEST(MenuLoop, KeysMoveBackOutAndChooseByMnemonic) {
    TestDesktop desk;
    MenuFrame f;
    f.log_select = false;
    ui_pump();
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, UINT>> keys; // key and modifiers, the first one entering the menu
        V expect;
    };
    // Each open level takes one Esc, the bar included: Recent, File and bar need three. Left from
    // File, the first bar item, wraps to the system menu. In the grey case the menu must survive
    // Return on Print, or Q would not reach it.
    const Case cases[] = {
        {"Alt+E opens Edit; C is shared by two items, so it only moves; P chooses",
         {{'E', UI_ALT}, {'C', 0}, {'C', 0}, {'P', 0}},
         {"enter 0", "init bar", "popup edit 1 0", "exit 0", "command 202"}},
        {"Esc backs out one level at a time",
         {{'F', UI_ALT}, {'R', 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {"enter 0", "init bar", "popup file 0 0", "popup recent 1 0", "exit 0"}},
        {"Left and Right move along the bar, the system menu between the ends",
         {{'F', UI_ALT}, {VK_LEFT, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {"enter 0", "init bar", "popup file 0 0", "popup sys 0 1", "exit 0"}},
        {"a grey item is not chosen; an unknown letter asks the owner and beeps",
         {{'F', UI_ALT}, {'P', 0}, {VK_RETURN, 0}, {'Q', 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {"enter 0", "init bar", "popup file 0 0", "menuchar q file", "exit 0"}},
        {"a command on the bar itself", {{'G', UI_ALT}}, {"enter 0", "init bar", "exit 0", "command 300"}},
        {"F10 enters the bar like Alt",
         {{VK_F10, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         {"enter 0", "init bar", "exit 0", "command 300"}},
        {"F1 in a menu asks for help on the item",
         {{'F', UI_ALT}, {VK_F1, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {"enter 0", "init bar", "popup file 0 0", "help 2 100 file", "exit 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.take();
        // The beep count is a running total, so the check below compares against its value before
        // the case.
        int beeps = desktop_beep_count();
        // Starts at 1: key 0 enters the menu further down, and the others must be queued before
        // that call.
        for (size_t i = 1; i < c.keys.size(); ++i) {
            auto [vk, mods] = c.keys[i];
            ui_when_idle([vk, mods] {
                if (mods & UI_ALT) input_vk(VK_MENU, true);
                input_vk(vk, true);
                input_vk(vk, false);
                if (mods & UI_ALT) input_vk(VK_MENU, false);
            });
        }
        ui_press_key(c.keys[0].first, c.keys[0].second);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
        EXPECT_EQ(f.take(), c.expect);
        EXPECT_TRUE(ui_find_windows("#32768", nullptr).empty());
        // The word "beeps" in a case's title switches this check on, so the titles are part of the
        // test data.
        if (std::string(c.what).find("beeps") != std::string::npos) {
            EXPECT_GT(desktop_beep_count(), beeps);
        }
    }
}

TEST(MenuLoop, MouseOpensChoosesAndClosesMenus) {
    TestDesktop desk;
    MenuFrame f;
    ui_pump();
    f.take();
    RECT bar_item;
    ASSERT_TRUE(GetMenuItemRect(f.hwnd, f.bar, 1, &bar_item));
    // A click on a bar item opens its popup with nothing selected; a click on an item chooses it.
    ui_when_idle([&] {
        // The popup has a place on screen only while it is open, so its rectangle is asked for
        // inside the step.
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(nullptr, f.edit, 1, &r));
        click_at(centre(r));
    });
    ui_click_at(centre(bar_item));
    // Mouse selection adds MF_MOUSESELECT, 8000, to the flags: 0090 becomes 8090. No line for an
    // item of Edit comes before the click on it.
    EXPECT_EQ(f.take(), (V{"enter 0", "init bar", "select 1 8090 bar", "popup edit 1 0",
                           "select 201 8080 edit", "select closed 0", "exit 0", "command 201"}));
    // A click outside every menu closes them and chooses nothing.
    f.log_select = false;
    ui_when_idle([] { click_at(POINT{600, 400}); });
    // The frame covers 20 to 420 across and 20 to 320 down, so the queued click at 600, 400 misses
    // it and its menus.
    ui_click_at(centre(bar_item));
    EXPECT_EQ(f.take(), (V{"enter 0", "init bar", "popup edit 1 0", "exit 0"}));
    // Clicking the open bar item again closes it.
    ui_when_idle([&] { click_at(centre(bar_item)); });
    ui_click_at(centre(bar_item));
    EXPECT_EQ(f.take(), (V{"enter 0", "init bar", "popup edit 1 0", "exit 0"}));
}

TEST(MenuLoop, DriverChoosesByPathAndByCommandAndRefusesGreyItems) {
    TestDesktop desk;
    MenuFrame f;
    f.log_select = false;
    ui_pump();
    f.take();
    EXPECT_TRUE(ui_choose_menu(f.hwnd, "&File|&Recent|&two"));
    EXPECT_EQ(f.take(),
              (V{"enter 0", "init bar", "popup file 0 0", "popup recent 1 0", "exit 0", "command 111"}));
    // The path gives the item's text without the tab and the shortcut after it.
    EXPECT_TRUE(ui_choose_menu(f.hwnd, "&File|&Open..."));
    EXPECT_EQ(f.take().back(), "command 100");
    EXPECT_TRUE(ui_choose_menu_command(f.hwnd, 202));
    EXPECT_EQ(f.take().back(), "command 202");
    EXPECT_TRUE(ui_choose_menu(f.hwnd, "&Go!"));
    EXPECT_EQ(f.take().back(), "command 300");
    // A grey item cannot be chosen, and a missing one is not found: the menu closes, nothing is sent.
    EXPECT_FALSE(ui_choose_menu(f.hwnd, "&File|&Print"));
    EXPECT_EQ(f.take(), (V{"enter 0", "init bar", "popup file 0 0", "exit 0"}));
    EXPECT_FALSE(ui_choose_menu(f.hwnd, "&File|&Nothing"));
    EXPECT_EQ(f.take(), (V{"enter 0", "init bar", "popup file 0 0", "exit 0"}));
    // Neither lookup finds anything to open, so the loop is never entered and the log stays empty,
    // unlike the path above that opens File first.
    EXPECT_FALSE(ui_choose_menu(f.hwnd, "&Nothing"));
    EXPECT_FALSE(ui_choose_menu_command(f.hwnd, 999));
    EXPECT_TRUE(f.take().empty());
    // WM_INITMENUPOPUP is where the program greys items before they show.
    EnableMenuItem(f.bar, 101, MF_ENABLED);
    // The enabling call was given the bar, yet reaches Print inside File, because a lookup by
    // command searches the popups too.
    EXPECT_TRUE(ui_choose_menu(f.hwnd, "&File|&Print"));
    EXPECT_EQ(f.take().back(), "command 101");
}

TEST(MenuLoop, SystemMenuFollowsTheWindowAndItsCloseCanBeGreyed) {
    TestDesktop desk;
    MenuFrame f;
    f.log_select = false;
    ui_pump();
    HMENU sys = GetSystemMenu(f.hwnd, FALSE);
    EXPECT_EQ(ui_menu_tree(sys), "\"&Restore\" 61728\n"
                                 "\"&Move\" 61456\n"
                                 "\"&Size\" 61440\n"
                                 "\"Mi&nimize\" 61472\n"
                                 "\"Ma&ximize\" 61488\n"
                                 "-----\n"
                                 "\"&Close\\tAlt+F4\" 61536 default\n");
    f.take();
    EXPECT_TRUE(ui_choose_system_menu(f.hwnd, "Ma&ximize"));
    // F030 is 61488, the command of Maximize. A choice from the system menu arrives as
    // WM_SYSCOMMAND, not WM_COMMAND.
    EXPECT_EQ(f.take(), (V{"enter 0", "init bar", "popup sys 0 1", "exit 0", "syscommand F030"}));
    EXPECT_TRUE(IsZoomed(f.hwnd));
    // Opened on a maximised window, the menu offers Restore and not Maximize, Move or Size.
    EXPECT_FALSE(ui_choose_system_menu(f.hwnd, "Ma&ximize"));
    // The grey states are brought up to date when the menu opens, so the tree is read after the
    // refused choice, which opened it.
    EXPECT_EQ(ui_menu_tree(sys), "\"&Restore\" 61728\n"
                                 "\"&Move\" 61456 grayed\n"
                                 "\"&Size\" 61440 grayed\n"
                                 "\"Mi&nimize\" 61472\n"
                                 "\"Ma&ximize\" 61488 grayed\n"
                                 "-----\n"
                                 "\"&Close\\tAlt+F4\" 61536 default\n");
    // A grey Close closes nothing: not from the menu, not with Alt+F4.
    EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    f.take();
    // Opening the menu updates the items that depend on the window's state but must leave Close as
    // the program set it.
    EXPECT_FALSE(ui_choose_system_menu(f.hwnd, "&Close"));
    ui_press_key(VK_F4, UI_ALT);
    EXPECT_TRUE(IsWindow(f.hwnd));
    EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(ui_choose_system_menu(f.hwnd, "&Close"));
    EXPECT_FALSE(IsWindow(f.hwnd));
}

TEST(MenuLoop, TrackedPopupReturnsOrPostsTheChoice) {
    TestDesktop desk;
    MenuFrame f;
    ui_pump();
    f.take();
    HMENU pop = CreatePopupMenu();
    AppendMenu(pop, MF_STRING, 7, "&Seven");
    AppendMenu(pop, MF_STRING, 8, "&Eight");
    f.names[pop] = "pop";
    auto click_item = [&](int index) {
        // The index is copied because the step runs after click_item has returned.
        ui_when_idle([&, index] {
            RECT r;
            ASSERT_TRUE(GetMenuItemRect(nullptr, pop, static_cast<UINT>(index), &r));
            click_at(centre(r));
        });
    };
    click_item(1);
    // With TPM_RETURNCMD the choice is the return value, 8, and no command line appears in the
    // log.
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD, 100, 100, 0, f.hwnd, nullptr), 8);
    ui_pump();
    EXPECT_EQ(f.take(),
              (V{"enter 1", "init pop", "popup pop 0 0", "select 8 8080 pop", "select closed 0", "exit 1"}));
    click_item(0);
    // Without TPM_RETURNCMD the result only tells success and the choice is posted, so the queue
    // is pumped before the log is read.
    EXPECT_TRUE(TrackPopupMenu(pop, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 300, 300, 0, f.hwnd, nullptr));
    ui_pump();
    EXPECT_EQ(f.take().back(), "command 7");
    // Esc closes it with nothing chosen.
    ui_when_idle([] { press(VK_ESCAPE); });
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, 0, f.hwnd, nullptr), 0);
    // TPM_NONOTIFY drops the init, popup and select messages; entering and leaving the loop are
    // still reported, with 1 for a tracked popup.
    EXPECT_EQ(f.take(), (V{"enter 1", "exit 1"}));
    // No window owns this menu, so the test must destroy it.
    DestroyMenu(pop);
}

TEST(MenuLoop, F1OutsideDialogsAsksTheWindowAndItsParentsForHelp) {
    TestDesktop desk;
    MenuFrame f;
    // The child uses the frame's class, so both windows write to the same log; 42 is its control
    // id.
    HWND child = CreateWindow("MenuFrame", "child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, f.hwnd,
                              reinterpret_cast<HMENU>(42), nullptr, nullptr);
    SetFocus(child);
    ui_pump();
    f.take();
    ui_press_key(VK_F1);
    // The focus window hears it first, then its parent: both as help on the child.
    EXPECT_EQ(f.take(), (V{"help 1 42 ?", "help 1 42 ?"}));
    ui_press_key(VK_F1, UI_SHIFT);
    EXPECT_TRUE(f.take().empty());
}
