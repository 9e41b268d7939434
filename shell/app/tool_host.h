// The application object behind the development tools' host (tools/host/tool_host.h): the editor flag,
// status line, title, terminal window and recent lists of CK5App and its main frame.
#pragma once

#include "tools/host/tool_host.h"

class ShellToolHost : public ToolHost {
public:
    bool EditorActive() const override;
    void SetEditorActive(bool active) override;
    std::string StatusText() const override;
    void SetStatusText(const std::string& oemText) override;
    void SetEditorStatus(const std::string& oemText) override;
    std::string EditorStatus() const override;
    void SetMainTitle(const std::string& oemText) override;
    CWnd* ShowTerminal() override;
    void HideTerminal() override;
    std::string AlterBarItem() const override;
    void AddRecentItem(const std::string& name) override;
    void RemoveRecentItem(const std::string& name) override;
    std::string CurrentForm() const override;
    void AddRecentForm(const std::string& name) override;
    void RemoveRecentForm(const std::string& name) override;
    CWnd* MainWindow() const override;

    // ---- the file dialogs, validation, backup and restore ----
    std::string WorkingDirectory() const override;
    // The vocab list, run and recap dialogs.
    int ListMaximum() const override;
    void SetCurrentItemKind(int kind) override;
    int CurrentItemKind() const override;
    void SetCurrentItem(const std::string& name) override;
    std::string CurrentItemName() const override;
    void SetCurrentName(int kind, const std::string& name) override;
    void RecapClosed() override;
    void RecapDeleted() override;
    // ---- the unit viewer ----
    // The application's unit viewer takes the grid's finished hex edits while it is open.
    bool EditUnitViewerCell(const std::string& hexText) override;
    // ---- the item editor ----
    int WrapMode() const override;
    void EditorColours(int* foreground, int* background, int* highForeground,
                       int* highBackground) const override;
    void ReleaseRuntimeItems() override;
    std::string DevelopmentTitle() const override;
    void ClearTerminalInUse() override;
    // ---- the form editor ----
    void SetFormEditor(CDialog* editor) override;
    bool RunProgramItem(const std::string& ansiName) override;
    void OpenGraphicalFormEditor() override;
    void OpenStartWindow() override;
    void SetReopenFormEditor(bool on) override;
    bool GraphicalEditorHolds(const std::string& ansiName) const override;
    // ---- the merge ----
    bool TestFlag() const override;
    // ---- list references ----
    bool InternalPathSwitch() const override;
    // ---- the data view of record files ----
    unsigned long RedColour() const override;
    // ---- the graphical form editor and its Properties sheet ----
    bool PropertiesChanged() const override;
    void SetPropertiesChanged(bool on) override;
    GraphedSettings GraphEditorSettings() const override;
    void GraphEditorDeleted() override;
    void GraphEditorClosed() override;
};

// The shell's host, which install_program_services puts in force.
ToolHost& shell_tool_host();
