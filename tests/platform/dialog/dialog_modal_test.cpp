/*
 * Runs modal dialogs on a DialogDesktop with input scripted beforehand, then checks return values,
 * enabled states and which windows remain. The first test nests two modal loops: outer_proc opens
 * the inner dialog from its own handler, and inner_proc ends the outer one from within. Both
 * append to g_log, so the log's order shows how the loops unwind. The other tests bring their own
 * procs and cover a dialog ended while initialising and templates that cannot be created.
 */
#include <string>
#include <vector>

#include "tests/support/dialog_harness.h"

namespace {

const char* kNested = R"(
dialog 1 10 10 150 80
    caption "Outer"
    style WS_POPUP | WS_CAPTION | DS_MODALFRAME
    font 8 "MS Sans Serif"
    control Button 100 "Inner..." 10 10 60 14 WS_TABSTOP
    control Button IDOK "OK" 10 40 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
end
dialog 2 20 20 120 60
    caption "Inner"
    style WS_POPUP | WS_CAPTION | DS_MODALFRAME
    font 8 "MS Sans Serif"
    control Button 200 "End outer" 10 10 60 14 WS_TABSTOP
    control Button IDCANCEL "Cancel" 10 30 50 14 WS_TABSTOP
end
)";

std::vector<std::string> g_log;
HMODULE g_module;
// The procs store their handles here on WM_INITDIALOG. The values outlive the windows, which lets
// the test ask IsWindow about them afterwards.
HWND g_outer, g_inner, g_main;

INT_PTR inner_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        g_inner = dlg;
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == 200) {
        // A modal dialog disables its owner, and the outer dialog owns this one, so "no" is
        // expected here.
        g_log.push_back(std::string("inner runs; outer enabled ") +
                        (IsWindowEnabled(g_outer) ? "yes" : "no"));
        // Ends the outer dialog from inside the inner one's handler: the outer one only learns of it later.
        EndDialog(g_outer, 42);
        g_log.push_back("outer ended from inner");
        return TRUE;
    }
    // Esc arrives as WM_COMMAND with IDCANCEL. The outer dialog has been ended by then but is
    // still a window, because its modal loop cannot resume until this dialog's DialogBox call
    // returns.
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        g_log.push_back(std::string("inner cancel; outer still a window ") +
                        (IsWindow(g_outer) ? "yes" : "no"));
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

INT_PTR outer_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        g_outer = dlg;
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == 100) {
        g_log.push_back(std::string("outer runs; main enabled ") + (IsWindowEnabled(g_main) ? "yes" : "no"));
        // Blocks in a second message loop until inner_proc ends its dialog, so this handler is
        // still on the stack while the inner dialog ends dlg.
        INT_PTR r = DialogBox(g_module, MAKEINTRESOURCE(2), dlg, inner_proc);
        // r is IDCANCEL, which is 2. The owner is enabled again by the time DialogBox returns,
        // even though it has already been ended.
        g_log.push_back("inner returned " + std::to_string(r) + "; outer enabled " +
                        (IsWindowEnabled(dlg) ? "yes" : "no"));
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
        EndDialog(dlg, IDOK);
        return TRUE;
    }
    return FALSE;
}

LRESULT main_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

TEST(DialogModal, NestedRunsAndEndDialogFromANestedHandler) {
    DialogDesktop desk;
    // Must be set before the outer dialog opens, since outer_proc loads template 2 from this
    // module.
    g_module = desk.resources(kNested);
    WNDCLASS wc{};
    wc.lpfnWndProc = main_proc;
    wc.lpszClassName = "ModalTestMain";
    RegisterClass(&wc);
    g_main = CreateWindowEx(0, "ModalTestMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                            nullptr, nullptr, nullptr, nullptr);
    g_log.clear();

    // The steps look up g_outer and g_inner when they run, not when they are queued here; neither
    // dialog exists yet.
    desk.script([&] {
        DialogDesktop::queue_click(GetDlgItem(g_outer, 100));
    }); // opens the inner dialog from the outer handler
    desk.script([&] {
        DialogDesktop::queue_click(GetDlgItem(g_inner, 200));
    });                                                        // ends the outer one while the inner runs
    desk.script([&] { DialogDesktop::queue_key(VK_ESCAPE); }); // the inner one ends; then the outer loop ends
    INT_PTR r = DialogBox(g_module, MAKEINTRESOURCE(1), g_main, outer_proc);

    // 42 comes from inner_proc's EndDialog on the outer dialog; the OK button would have given
    // IDOK, 1.
    EXPECT_EQ(r, 42);
    EXPECT_FALSE(IsWindow(g_outer));
    EXPECT_FALSE(IsWindow(g_inner));
    EXPECT_TRUE(IsWindowEnabled(g_main));
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "outer runs; main enabled no",
                         "inner runs; outer enabled no",
                         "outer ended from inner",
                         "inner cancel; outer still a window yes",
                         "inner returned 2; outer enabled yes",
                     }));
    DestroyWindow(g_main);
}

TEST(DialogModal, EndingDuringInitialisationReturnsAtOnce) {
    DialogDesktop desk;
    HMODULE m = desk.resources(kNested);
    INT_PTR r = DialogBoxParam(
        m, MAKEINTRESOURCE(2), nullptr,
        [](HWND dlg, UINT msg, WPARAM, LPARAM lp) -> INT_PTR {
            // lp is the last argument of DialogBoxParam, so 7 travels through WM_INITDIALOG into
            // EndDialog and back as the result. No input is scripted, so a loop that kept waiting
            // would have nothing to end it.
            if (msg == WM_INITDIALOG) EndDialog(dlg, lp);
            return msg == WM_INITDIALOG;
        },
        7);
    EXPECT_EQ(r, 7);
}

TEST(DialogModal, ATemplateThatCannotBeCreatedReturnsMinusOne) {
    DialogDesktop desk;
    HMODULE m = desk.resources(R"(
dialog 5 0 0 50 50
    control "NoSuchClass" 1 "" 0 0 10 10
end
dialog 6 0 0 50 50
    control Button 1 "ok" 0 0 10 10
end
)");
    auto proc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };

    // Built field by field as a program does: a button item, then an item whose class atom was left at 0 or
    // is beyond the predefined ones.
    auto with_atom = [](WORD atom) {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION;
        t.cx = 50;
        t.cy = 50;
        DialogItemTemplate ok;
        ok.style = WS_CHILD | WS_VISIBLE;
        ok.cx = ok.cy = 10;
        ok.window_class = TemplateName::of_number(DLG_ATOM_BUTTON);
        t.items.push_back(ok);
        // A copy of the good button, so the class atom is the only difference and the failure
        // comes at the second item.
        DialogItemTemplate bad = ok;
        bad.window_class = TemplateName::of_number(atom);
        t.items.push_back(bad);
        std::vector<BYTE> b;
        dialog_template_write(t, &b);
        return b;
    };
    // The predefined class atoms run from 0x80 to 0x85, so 0x86 is the first one past them, while
    // 0x80 is a valid button.
    std::vector<BYTE> atom0 = with_atom(0), atom86 = with_atom(0x86), extended = with_atom(0x80);
    // Overwrites the start of the plain style field with the words 1 and 0xFFFF, which mark an
    // extended template. The bytes after them keep the plain layout, and both items name a valid
    // class, so the changed header alone makes this case fail.
    extended[0] = 1, extended[1] = 0, extended[2] = 0xFF, extended[3] = 0xFF;

    EXPECT_EQ(DialogBox(m, MAKEINTRESOURCE(5), nullptr, proc), -1);  // unknown class name
    EXPECT_EQ(DialogBox(m, MAKEINTRESOURCE(99), nullptr, proc), -1); // no such template
    EXPECT_EQ(DialogBoxIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(atom0.data()), nullptr, proc), -1);
    EXPECT_EQ(DialogBoxIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(atom86.data()), nullptr, proc), -1);
    EXPECT_EQ(DialogBoxIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(extended.data()), nullptr, proc),
              -1);
    EXPECT_EQ(DialogBoxIndirect(nullptr, nullptr, nullptr, proc), -1);
    // The modeless call reports the same failure as a null handle instead of -1.
    EXPECT_EQ(CreateDialog(m, MAKEINTRESOURCE(5), nullptr, proc), nullptr);
    // Nothing of a failed dialog is left behind.
    EXPECT_EQ(FindWindow("#32770", nullptr), nullptr);
    // The good template of the same module still works.
    HWND ok = CreateDialog(m, MAKEINTRESOURCE(6), nullptr, proc);
    EXPECT_NE(ok, nullptr);
    DestroyWindow(ok);
}
