/*
 * Checks that key presses turn into menu commands through an accelerator table, and that such
 * tables load from resources. Keys are put into the input queue, pump_with runs the usual message
 * loop over them, and logging_proc writes what reaches the window into g_log, which each case
 * compares as a whole. The log is shared by the file, so it has to be cleared before each case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/resources/resource_script.h"
#include "platform/testing/driver.h"
#include "platform/window/menu.h"

namespace {

using V = std::vector<std::string>;

V g_log;

// The menu notices are logged and passed on, while commands, system commands and characters stop
// here. SC_CLOSE is therefore only noted, and the window survives for the cases that follow.
LRESULT logging_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    char line[64];
    switch (msg) {
    case WM_INITMENU:
        g_log.push_back("init");
        break;
    case WM_INITMENUPOPUP:
        // The low word of lp is the position of the popup in its menu, so File is 0 and Edit is 1.
        std::snprintf(line, sizeof line, "popup %d", LOWORD(static_cast<DWORD>(lp)));
        g_log.push_back(line);
        break;
    case WM_COMMAND:
        // The high word of wp is 1 when the command comes from an accelerator and 0 when it comes
        // from a menu, which is why the expected lines end in 1.
        std::snprintf(line, sizeof line, "command %u %u", LOWORD(wp), HIWORD(wp));
        g_log.push_back(line);
        return 0;
    case WM_SYSCOMMAND:
        std::snprintf(line, sizeof line, "syscommand %04X", static_cast<unsigned>(wp & 0xFFFF));
        g_log.push_back(line);
        return 0;
    case WM_CHAR:
        std::snprintf(line, sizeof line, "char %u", static_cast<unsigned>(wp));
        g_log.push_back(line);
        return 0;
    default:
        break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Runs the message loop a program with an accelerator table runs, until nothing is waiting.
void pump_with(HWND hwnd, HACCEL table) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        // A key that was translated must not go further, or TranslateMessage would make a
        // character of it as well.
        if (TranslateAccelerator(hwnd, table, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

} // namespace

TEST(Accelerators, KeysBecomeCommandsAsIfChosenFromTheMenu) {
    TestDesktop desk;
    WNDCLASS wc{};
    wc.lpfnWndProc = logging_proc;
    wc.lpszClassName = "AccelFrame";
    RegisterClass(&wc);
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), edit = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "&Open...\tCtrl+O");
    AppendMenu(file, MF_STRING | MF_GRAYED, 101, "&Save\tCtrl+S");
    AppendMenu(edit, MF_STRING, 200, "&Copy\tCtrl+C");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    HWND w = CreateWindow("AccelFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                          bar, nullptr, nullptr);
    // Entries with FVIRTKEY match a virtual key together with its exact modifiers. The last one
    // has no flags and matches the character, so Shift with VK_OEM_2 reaches it as a question
    // mark.
    ACCEL entries[] = {
        {FVIRTKEY | FCONTROL, 'O', 100},
        {FVIRTKEY | FCONTROL, 'S', 101},
        {FVIRTKEY | FCONTROL, 'C', 200},
        {FVIRTKEY, VK_F1, 57670},
        {FVIRTKEY | FSHIFT | FCONTROL, 'O', 102},
        {FVIRTKEY | FALT, VK_F4, static_cast<WORD>(SC_CLOSE)},
        {0, '?', 103},
    };
    HACCEL table = CreateAcceleratorTable(entries, 7);
    ASSERT_TRUE(table);
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 7);
    // Takes out what creating the window left in the queue, so that it does not show up in the
    // first case.
    pump_with(w, table);
    struct Case {
        const char* what;
        UINT vk;
        UINT mods;
        V expect;
    };
    // A command found on a menu first brings the init notices, so the program can update its
    // items: Ctrl+C gives "init", "popup 1" and then the command. A grey item stops after the
    // notices, and its key is not typed as a character either. Commands 102, 103 and 57670 are on
    // no menu and come alone.
    const Case cases[] = {
        {"a command of the second popup", 'C', UI_CTRL, {"init", "popup 1", "command 200 1"}},
        {"a grey command is not sent", 'S', UI_CTRL, {"init", "popup 0"}},
        {"modifiers must match exactly", 'O', UI_CTRL | UI_SHIFT, {"command 102 1"}},
        {"a command on no menu", VK_F1, 0, {"command 57670 1"}},
        {"a system-menu command", VK_F4, UI_ALT, {"init", "popup 0", "syscommand F060"}},
        {"a character entry", VK_OEM_2, UI_SHIFT, {"command 103 1"}},
        {"a key without an entry is typed", 'A', 0, {"char 97"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        UINT mods = c.mods;
        if (mods & UI_SHIFT) input_vk(VK_SHIFT, true);
        if (mods & UI_CTRL) input_vk(VK_CONTROL, true);
        if (mods & UI_ALT) input_vk(VK_MENU, true);
        input_vk(c.vk, true);
        input_vk(c.vk, false);
        if (mods & UI_ALT) input_vk(VK_MENU, false);
        if (mods & UI_CTRL) input_vk(VK_CONTROL, false);
        if (mods & UI_SHIFT) input_vk(VK_SHIFT, false);
        // The pump runs after all keys are released again, so a match has to go by the modifiers
        // as they were when the key was pressed.
        pump_with(w, table);
        EXPECT_EQ(g_log, c.expect);
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The handle is dead after the first call: a second destroy fails, and the translation below
    // finds nothing even for a key message.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    MSG m{w, WM_KEYDOWN, 'O', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(w, table, &m), 0);
}

TEST(Accelerators, TablesLoadFromTheResourcesOnce) {
    ResourceBuild build;
    std::string error;
    ASSERT_EQ(resource_build_add(&build,
                                 "accelerators 2\n"
                                 "    \"O\" 32770 virtkey control\n"
                                 "    VK_F1 57670\n"
                                 "    \"^Z\" 40000\n"
                                 "end\n",
                                 "accel.rct", ".", &error),
              0)
        << error;
    HMODULE m = register_resource_module("accel-test", resource_build_finish(build));
    HACCEL a = LoadAccelerators(m, MAKEINTRESOURCE(2));
    ASSERT_TRUE(a);
    // Loading again gives the same handle and not a second copy.
    EXPECT_EQ(LoadAccelerators(m, MAKEINTRESOURCE(2)), a);
    ACCEL out[4] = {};
    ASSERT_EQ(CopyAcceleratorTable(a, out, 4), 3);
    EXPECT_EQ(out[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(out[0].key, 'O');
    EXPECT_EQ(out[0].cmd, 32770);
    EXPECT_EQ(out[1].fVirt, FVIRTKEY);
    EXPECT_EQ(out[1].key, VK_F1);
    EXPECT_EQ(out[2].fVirt, 0);
    // "^Z" in the resource text stands for the control character, 26, as Z is the 26th letter. It
    // is a character entry, so fVirt is 0.
    EXPECT_EQ(out[2].key, 26);
    // A table loaded from the resources is shared and stays.
    EXPECT_FALSE(DestroyAcceleratorTable(a));
    EXPECT_EQ(LoadAccelerators(m, MAKEINTRESOURCE(3)), nullptr);
    unregister_resource_module(m);
}
