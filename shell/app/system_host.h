// The application object behind the system and window built-ins' host (runtime/system/system_host.h):
// its settings, windows, title, help and program menu table.
#pragma once

#include "runtime/system/system_host.h"

class ShellSystemHost : public SystemHost {
public:
    ApplicationFacts Facts() override;
    void SetMainTitle(const std::string& oemText) override;
    void SetHelpFileName(const std::string& name) override;
    void ShowHelpContext(DWORD context) override;
    std::vector<ProgramMenuRow>* ProgramMenu() override;
    void RunCommand(UINT command) override;
    HWND MainWindow() override;
    CWnd* CurrentFormWindow() override;
};

// The shell's host, which install_program_services puts in force.
SystemHost& shell_system_host();
