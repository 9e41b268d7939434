#include <string>
#include <vector>

#include "tests/support/dialog_harness.h"

namespace {

const char* kFields = R"(
dialog 1 0 0 160 60
    caption "Fields"
    style WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE
    font 8 "MS Sans Serif"
    control Edit 10 "5" 10 10 60 12 WS_BORDER | WS_TABSTOP
    control Edit 11 "" 10 30 60 12 WS_BORDER | WS_TABSTOP
    control Button IDOK "OK" 100 10 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
end
)";

std::vector<std::string> g_log;
bool g_warn = true;

INT_PTR fields_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    int id = LOWORD(wp), code = HIWORD(wp);
    if (code == EN_SETFOCUS) g_log.push_back("set " + std::to_string(id));
    if (code == EN_KILLFOCUS) {
        g_log.push_back("kill " + std::to_string(id));
        // Validation on leaving a field, with a warning box, as option pages do.
        if (id == 10 && g_warn) {
            g_warn = false;
            MessageBox(dlg, "Out of range", "Warning", MB_OK | MB_ICONEXCLAMATION);
            g_log.push_back("box closed");
        }
    }
    return TRUE;
}

} // namespace

TEST(DialogFocus, NotificationOrderWithAMessageBoxRaisedWhileLosingTheFocus) {
    DialogDesktop desk;
    HMODULE m = desk.resources(kFields);
    set_message_box_responder([](const MessageBoxInfo& info) {
        g_log.push_back("box up: " + info.text);
        return IDOK;
    });
    g_log.clear();
    g_warn = true;
    HWND dlg = CreateDialog(m, MAKEINTRESOURCE(1), nullptr, fields_proc);
    desk.pump(dlg);
    EXPECT_EQ(focus_id(), 10);
    desk.key(VK_TAB, false, dlg);
    desk.pump(dlg);
    // The field hears it lost the focus and the box comes inside that; as the box goes, the dialog is active
    // again and the focus goes where the user sent it. The field left never gets the focus back, and nothing
    // is told twice.
    EXPECT_EQ(g_log, (std::vector<std::string>{"set 10", "kill 10", "box up: Out of range", "set 11",
                                               "box closed"}));
    EXPECT_EQ(focus_id(), 11);
    DestroyWindow(dlg);
}
