/*
 * Gives the development tools access to the application object and the main frame's Alter toolbar,
 * so that they need not know either. Calls look up the application anew; without one, setters do
 * nothing and getters return a neutral value or the answer of the ToolHost base class. The state
 * lives in the application object, where the start-up has put the settings that are handed out
 * here. Some calls work in pairs or sequences: the editor flag hides and restores the START
 * window, and closing the graphical editor can reopen the form editor.
 */
#include "shell/app/tool_host.h"

#include "core/vocab/vocab_item.h"

#include "files/viewer/vdf_viewer_dlg.h"

#include "core/files/file_layer.h"
#include "runtime/interp/verb_interpreter.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"

namespace {

// The Alter toolbar of the main frame, or nullptr before the frame is made.
CAlterToolBar* alter_bar() {
    CK5App* app = K5App();
    // The toolbar is a member of the frame, so the pointer is valid no longer than the frame;
    // callers fetch it for each use.
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    return frame ? &frame->m_wndAlterBar : nullptr;
}

} // namespace

bool ShellToolHost::EditorActive() const {
    const CK5App* app = K5App();
    return app && app->m_bEditorActive;
}

// The START window covers the terminal window's rows: whichever path opens the text-mode editor (START, the
// Alter toolbar, the form editors' events and scripts, the lists), the window steps aside while the editor
// is active and comes back when it ends.
void ShellToolHost::SetEditorActive(bool active) {
    CK5App* app = K5App();
    if (!app) return;
    const bool was = app->m_bEditorActive != 0;
    app->m_bEditorActive = active ? 1 : 0;
    // A START window object without a window handle counts as no window.
    CWnd* start = app->m_pStartWnd && app->m_pStartWnd->m_hWnd ? app->m_pStartWnd : nullptr;
    // The old state is compared so that a repeated call with true changes nothing. A window that
    // was already hidden is not marked as set aside, and so is not shown when the editor ends.
    if (active && !was && start && start->IsWindowVisible()) {
        start->ShowWindow(SW_HIDE);
        app->m_bStartAside = 1;
    } else if (!active && was && app->m_bStartAside) {
        // The mark is cleared even if the START window has gone meanwhile, so it cannot affect the
        // next editor session.
        app->m_bStartAside = 0;
        if (start) start->ShowWindow(SW_SHOW);
    }
}

std::string ShellToolHost::StatusText() const {
    const CK5App* app = K5App();
    return app ? app->GetStatusText() : std::string();
}

void ShellToolHost::SetStatusText(const std::string& oemText) {
    if (CK5App* app = K5App()) app->SetStatusText(oemText);
}

void ShellToolHost::SetEditorStatus(const std::string& oemText) {
    CK5App* app = K5App();
    if (!app) return;
    // The text is kept apart from the status line, so EditorStatus still returns it after another
    // text has been shown there.
    app->m_strEditorStatus = oemText.c_str();
    app->SetStatusText(oemText);
}

std::string ShellToolHost::EditorStatus() const {
    const CK5App* app = K5App();
    return app ? std::string(static_cast<LPCSTR>(app->m_strEditorStatus)) : std::string();
}

void ShellToolHost::SetMainTitle(const std::string& oemText) {
    if (CK5App* app = K5App()) app->SetMainTitle(oemText);
}

CWnd* ShellToolHost::ShowTerminal() {
    CK5App* app = K5App();
    if (!app) return nullptr;
    // The window is shown before its pointer is read, so the caller gets the pointer as it stands
    // after the call.
    app->ShowDosWindow();
    return app->m_pDosWindow;
}

void ShellToolHost::HideTerminal() {
    if (CK5App* app = K5App()) app->HideDosWindow();
}

std::string ShellToolHost::AlterBarItem() const {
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

CWnd* ShellToolHost::MainWindow() const {
    CK5App* app = K5App();
    return app ? app->MainFrame() : nullptr;
}

std::string ShellToolHost::WorkingDirectory() const {
    const CK5App* app = K5App();
    return app ? std::string(static_cast<LPCSTR>(app->m_strWorkingDir)) : ToolHost::WorkingDirectory();
}

// ---- the vocab list, run and recap dialogs ----

int ShellToolHost::ListMaximum() const {
    const CK5App* app = K5App();
    // A maximum of 0 or less counts as not set and gives the base class's limit; the start-up sets
    // 50000.
    return app && app->m_nListMaximum > 0 ? app->m_nListMaximum : ToolHost::ListMaximum();
}

void ShellToolHost::SetCurrentItemKind(int kind) {
    if (CK5App* app = K5App()) app->m_nCurrentItemKind = kind;
}

int ShellToolHost::CurrentItemKind() const {
    const CK5App* app = K5App();
    // The value -1 means that there is no application to ask.
    return app ? app->m_nCurrentItemKind : -1;
}

void ShellToolHost::SetCurrentItem(const std::string& name) {
    if (CK5App* app = K5App()) app->m_strCurrentItem = name.c_str();
}

std::string ShellToolHost::CurrentItemName() const {
    const CK5App* app = K5App();
    return app ? std::string(static_cast<LPCSTR>(app->m_strCurrentItem)) : std::string();
}

void ShellToolHost::SetCurrentName(int kind, const std::string& name) {
    CK5App* app = K5App();
    if (!app) return;
    // Each of the four kinds has its own current name, so choosing a verb leaves the current form
    // as it was. Other kinds match no field and are ignored. The name set by SetCurrentItem is
    // separate and does not change here.
    CString* current = kind == int(ITEM_USER_FORM)   ? &app->m_strCurrentForm
                       : kind == int(ITEM_USER_VERB) ? &app->m_strCurrentVerb
                       : kind == int(ITEM_USER_FILE) ? &app->m_strCurrentFile
                       : kind == int(ITEM_USER_NOUN) ? &app->m_strCurrentNoun
                                                     : nullptr;
    if (current) *current = name.c_str();
}

void ShellToolHost::RecapClosed() {
    // Closing clears the open flag and leaves the window pointer; RecapDeleted clears the pointer
    // once the object goes.
    if (CK5App* app = K5App()) app->m_bRecapOpen = 0;
}

void ShellToolHost::RecapDeleted() {
    if (CK5App* app = K5App()) app->m_pRecapWnd = nullptr;
}

bool ShellToolHost::EditUnitViewerCell(const std::string& hexText) {
    CK5App* app = K5App();
    // False tells the caller that the edit was not taken, either because no viewer window exists
    // or because EditCell returned 0.
    if (!app || !app->m_pVdfViewer || !app->m_pVdfViewer->m_hWnd) return false;
    return app->m_pVdfViewer->EditCell(hexText) != 0;
}

void ShellToolHost::SetFormEditor(CDialog* editor) {
    CK5App* app = K5App();
    if (!app) return;
    app->m_pFormEditor = editor;
    // Pointer and flag change together here: a null editor also marks the form editor as closed.
    app->m_bFormEditorOpen = editor ? 1 : 0;
}

bool ShellToolHost::RunProgramItem(const std::string& ansiName) {
    CK5App* app = K5App();
    if (!app) return false;
    // The flag is cleared first, so that true can come only from something done during this run
    // and not from an earlier one.
    app->m_bRunContinues = 0;
    app->RunVerb(AnsiText(ansiName));
    return app->m_bRunContinues != 0;
}

void ShellToolHost::OpenGraphicalFormEditor() {
    if (CK5App* app = K5App()) app->OnGraphicalFormEditor();
}

void ShellToolHost::OpenStartWindow() {
    if (CK5App* app = K5App()) app->OnGoToStart();
}

void ShellToolHost::SetReopenFormEditor(bool on) {
    if (CK5App* app = K5App()) app->m_bReopenFormEditor = on ? 1 : 0;
}

bool ShellToolHost::GraphicalEditorHolds(const std::string& ansiName) const {
    const CK5App* app = K5App();
    // Flag and pointer are both tested because GraphEditorClosed and GraphEditorDeleted clear them
    // separately. The names must match exactly, including case.
    return app && app->m_bGraphEditorOpen && app->m_pGraphEditor &&
           std::string(static_cast<LPCSTR>(app->m_strGraphEditorForm)) == ansiName;
}

bool ShellToolHost::TestFlag() const {
    const CK5App* app = K5App();
    return app && app->m_bTest != 0;
}

bool ShellToolHost::InternalPathSwitch() const {
    const CK5App* app = K5App();
    // Only the value 1 counts as on, and a missing application also answers true, unlike the other
    // yes-or-no questions here.
    return !app || app->m_bInternalPath == 1;
}

bool ShellToolHost::PropertiesChanged() const {
    const CK5App* app = K5App();
    return app && app->propertiesChanged != 0;
}
void ShellToolHost::SetPropertiesChanged(bool on) {
    if (CK5App* app = K5App()) app->propertiesChanged = on ? 1 : 0;
}
GraphedSettings ShellToolHost::GraphEditorSettings() const {
    // The caller gets a copy, so changing it does not alter the application's settings. The
    // switches become bool, the sizes and margins pass unchanged.
    GraphedSettings settings;
    const CK5App* app = K5App();
    if (!app) return settings;
    settings.gridSize = app->m_nGridSize;
    settings.leftMargin = app->m_nLeftMargin;
    settings.topMargin = app->m_nTopMargin;
    settings.rightMargin = app->m_nRightMargin;
    settings.bottomMargin = app->m_nBottomMargin;
    settings.snapPosition = app->m_bSnapPosition != 0;
    settings.snapSize = app->m_bSnapSize != 0;
    settings.showGrid = app->m_bShowGrid != 0;
    settings.promptBeforeSave = app->m_bPromptBeforeSave != 0;
    settings.trackerHandleSize = app->m_nTrackerHandleSize;
    settings.trackerStyle = app->m_nTrackerStyle;
    return settings;
}
void ShellToolHost::GraphEditorDeleted() {
    if (CK5App* app = K5App()) app->m_pGraphEditor = nullptr;
}
void ShellToolHost::GraphEditorClosed() {
    CK5App* app = K5App();
    if (!app) return;
    app->m_bGraphEditorOpen = 0;
    if (!app->m_bReopenFormEditor) return;
    // The request is cleared before the form editor opens, so it serves for one reopening;
    // SetReopenFormEditor must ask again for the next.
    app->m_bReopenFormEditor = 0;
    app->OnEditForm();
}

ToolHost& shell_tool_host() {
    // The one host is built on the first call and lasts until the program ends; callers get a
    // reference and must not delete it.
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
    // Open files are closed before the cached verbs, files and forms are dropped; keep this order
    // when adding a cache.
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

// ---- the data view of record files

unsigned long ShellToolHost::RedColour() const {
    const CK5App* app = K5App();
    // Slot 1 holds the START window's "Red Color" setting, so a changed registry value shows here
    // too; its default is 255.
    return app ? app->m_startColours[1] : ToolHost::RedColour();
}
