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
    void SetMainTitle(const std::string& oemText) override;
    CWnd* ShowTerminal() override;
    void HideTerminal() override;
    std::string CurrentItem() const override;
    void AddRecentItem(const std::string& name) override;
    void RemoveRecentItem(const std::string& name) override;
    std::string CurrentForm() const override;
    void AddRecentForm(const std::string& name) override;
    void RemoveRecentForm(const std::string& name) override;
    std::string SettingsPath() const override;
    CWnd* MainWindow() const override;

    // ---- the vocab text import ----
    bool ImportStepThrough() const override;
    void SetImportStepThrough(bool on) override;
    // ---- the file dialogs, validation, backup and restore ----
    std::string WorkingDirectory() const override;
    // ---- the merge ----
    bool TestFlag() const override;
};

// The shell's host, which install_program_services puts in force.
ToolHost& shell_tool_host();
