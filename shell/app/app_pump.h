// The application's own message pump, which runs nested inside a running verb (the interpreter's backward
// jumps, the status line, the terminal window): it serves every waiting message through the application's
// pre-translation, then the idle work, and returns once the queue is empty and the idle work wants no more
// time. The idle flag and count live in the application object and are shared by nested pumps. While a splash
// waits for its display time the pump does not return: it sleeps until the next message (the splash's timer
// wakes it twice a second), so a verb goes on only once the splash has closed, without keeping the processor
// busy.
//
// A quit request taken by the pump is not lost: it is posted again, the running verb is asked to end (as a
// second Ctrl+Break would), and the pump returns, so that the framework's loop outside ends the program once
// the run has unwound.
#pragma once

#include <chrono>

#include "runtime/debugger/runtime_error_report.h"

void PumpAppMessages();

// What the shell does for the interpreter while a verb runs; the debugger's dialogs are its base's.
class ShellInterpreterHost : public DebuggerHost {
public:
    void PumpAppMessages() override;
    // The application's terminal window, made on first use and shown maximised.
    void ShowTerminal() override;
    // Once kRunPumpMilliseconds have passed since the last yes (by the monotonic clock, which costs no
    // call into the system), or at every asking while a script drives the program: its steps run at the
    // pumps, and its clock stands still while a verb loops.
    bool RunPumpDue() override;
    void SetRunTitle() override;
    void SetStatusText(const std::string& oemText) override;
    std::string GetStatusText() override;
    // A running form's help requests go to the application's help.
    void ShowFormHelp(DWORD context) override;
    // Menu forms, onto the application's program menu table, flags and splash.
    int ChosenMenuEntry() override;
    void ClearChosenMenuEntry() override;
    void SetProgramMenu(const std::vector<ProgramMenuRow>& rows, const std::vector<DWORD>& endingCommands,
                        const std::string& runningTitle) override;
    void BuildUserMenuBar() override;
    void SetRunContinues() override;
    bool TakeFirstMenuForm() override;
    void ShowMenuFormSplash(const MenuFormSplash& splash) override;
    // The ODBC verbs' connections end with the run.
    void CloseOdbcConnections() override;

private:
    std::chrono::steady_clock::time_point lastRunPump_{};
};

// How often a running verb serves window messages: keys, Ctrl+Break and timers reach it within this
// time, which no user sees, while its loop spends next to nothing on looking at its queue.
constexpr int kRunPumpMilliseconds = 4;

// The shell's host, which install_program_services puts in force.
InterpreterHost& shell_interpreter_host();
