#include "shell/app/tool_host.h"

#include "core/files/file_layer.h"
#include "runtime/interp/verb_interpreter.h"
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

ToolHost& shell_tool_host() {
    static ShellToolHost host;
    return host;
}

// ---- the item editor ----

int ShellToolHost::WrapMode() const {
    const CK5App* app = K5App();
    return app ? app->m_nWrapMode : ToolHost::WrapMode();
}

void ShellToolHost::EditorColours(int* foreground, int* background, int* highForeground,
                                  int* highBackground) const {
    const CK5App* app = K5App();
    if (!app) {
        ToolHost::EditorColours(foreground, background, highForeground, highBackground);
        return;
    }
    *foreground = app->m_nStartForeground;
    *background = app->m_nStartBackground;
    *highForeground = app->m_nStartHighForeground;
    *highBackground = app->m_nStartHighBackground;
}

void ShellToolHost::ReleaseRuntimeItems() {
    close_all_files();
    CVerbInterpreter interpreter;
    interpreter.ClearVerbCache();
    interpreter.ClearFileCache();
    interpreter.ClearFormCache();
}

std::string ShellToolHost::DevelopmentTitle() const {
    const CK5App* app = K5App();
    return app ? std::string(static_cast<LPCSTR>(app->m_strDevelopmentTitle)) : ToolHost::DevelopmentTitle();
}

void ShellToolHost::ClearTerminalInUse() {
    if (CK5App* app = K5App()) app->m_bDosInUse = 0;
}
