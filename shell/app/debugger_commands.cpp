// The development environment's debugger and server commands: each opens its dialog modally, and nothing
// follows.
#include "runtime/debugger/debugger_dialog.h"
#include "runtime/debugger/edit_noun_dialog.h"
#include "runtime/net/server_window.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"

void CK5App::OnEditNounValues() {
    CEditNounDlg dialog(EDIT_NOUN_STANDALONE, std::string(), nullptr, MainFrame());
    dialog.DoModal();
}

void CK5App::OnDebugger() {
    CDebuggerDlg dialog(MainFrame());
    dialog.DoModal();
}

void CK5App::OnServerWindow() {
    CServerWindowDlg dialog(MainFrame());
    dialog.DoModal();
}
