#include "shell/app/tool_host.h"

#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"

namespace {

// The Alter toolbar of the main frame, or nullptr before the frame is made.
CAlterToolBar* alter_bar() {
    CK5App* app = K5App();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    return frame ? &frame->m_wndAlterBar : nullptr;
}

} // namespace

bool ShellToolHost::EditorActive() const {
    const CK5App* app = K5App();
    return app && app->m_bEditorActive;
}

void ShellToolHost::SetEditorActive(bool active) {
    if (CK5App* app = K5App()) app->m_bEditorActive = active ? 1 : 0;
}

std::string ShellToolHost::StatusText() const {
    const CK5App* app = K5App();
    return app ? app->GetStatusText() : std::string();
}

void ShellToolHost::SetStatusText(const std::string& oemText) {
    if (CK5App* app = K5App()) app->SetStatusText(oemText);
}

void ShellToolHost::SetMainTitle(const std::string& oemText) {
    if (CK5App* app = K5App()) app->SetMainTitle(oemText);
}

CWnd* ShellToolHost::ShowTerminal() {
    CK5App* app = K5App();
    if (!app) return nullptr;
    app->ShowDosWindow();
    return app->m_pDosWindow;
}

void ShellToolHost::HideTerminal() {
    if (CK5App* app = K5App()) app->HideDosWindow();
}

std::string ShellToolHost::CurrentItem() const {
    CAlterToolBar* bar = alter_bar();
    return bar ? bar->GetCurrentItem() : std::string();
}

void ShellToolHost::AddRecentItem(const std::string& name) {
    if (CAlterToolBar* bar = alter_bar()) bar->AddRecentItem(name);
}

void ShellToolHost::RemoveRecentItem(const std::string& name) {
    if (CAlterToolBar* bar = alter_bar()) bar->RemoveItem(name);
}

std::string ShellToolHost::CurrentForm() const {
    CAlterToolBar* bar = alter_bar();
    return bar ? bar->GetCurrentForm() : std::string();
}

void ShellToolHost::AddRecentForm(const std::string& name) {
    if (CAlterToolBar* bar = alter_bar()) bar->AddRecentForm(name);
}

void ShellToolHost::RemoveRecentForm(const std::string& name) {
    if (CAlterToolBar* bar = alter_bar()) bar->RemoveForm(name);
}

std::string ShellToolHost::SettingsPath() const {
    const CK5App* app = K5App();
    return app ? std::string(static_cast<LPCSTR>(app->m_strSettingsPath)) : ToolHost::SettingsPath();
}

CWnd* ShellToolHost::MainWindow() const {
    CK5App* app = K5App();
    return app ? app->MainFrame() : nullptr;
}

bool ShellToolHost::ImportStepThrough() const {
    const CK5App* app = K5App();
    return app ? app->m_bImportStepThrough != 0 : ToolHost::ImportStepThrough();
}

void ShellToolHost::SetImportStepThrough(bool on) {
    // The core's application settings keep the same byte for the helpers below the shell.
    ToolHost::SetImportStepThrough(on);
    if (CK5App* app = K5App()) app->m_bImportStepThrough = on ? 1 : 0;
}

std::string ShellToolHost::WorkingDirectory() const {
    const CK5App* app = K5App();
    return app ? std::string(static_cast<LPCSTR>(app->m_strWorkingDir)) : ToolHost::WorkingDirectory();
}

bool ShellToolHost::TestFlag() const {
    const CK5App* app = K5App();
    return app && app->m_bTest != 0;
}

ToolHost& shell_tool_host() {
    static ShellToolHost host;
    return host;
}
