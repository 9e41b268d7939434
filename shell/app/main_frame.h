// CMainFrame: the program's main window, an MDI frame from resource 2 with toolbar 1, the Alter toolbar and
// the status bar. It restores and saves its own placement and the bars' state, guards the system menu's
// Close, and owns the one close path of the program: the Exit command, the system menu and the exit helper
// all arrive at OnClose, which saves the placement and the Alter toolbar's lists, runs ShutDown (which
// releases the runtime's resources in a fixed order) and destroys the window, which ends the message loop.
//
// Invariant: a close request that arrives as a message while a verb runs (the system menu, Alt+F4, a close
// message dispatched by the application's pump inside the run) is refused with a box, so the shutdown never
// frees what the run still uses. OnClose itself is not guarded: the exit helper calls it directly and then
// unwinds past the run, so nothing of the run executes after the shutdown.
//
// The frame handles no IDE commands: they go on to the application object. F1 (command 57670) goes to the
// application's help command before any other routing.
#pragma once

#include <string>

#include "platform/framework/cstatusbar.h"
#include "platform/framework/ctoolbar.h"
#include "platform/framework/mdi_frame.h"
#include "shell/app/alter_toolbar.h"

// Ids of the frame's bars and of toolbar 1's image strip.
constexpr UINT IDW_MAIN_TOOLBAR = 59392;
constexpr UINT IDW_STATUS_BAR = 59393;
constexpr UINT IDB_MAIN_TOOLBAR = 201;

// Messages of the frame's guards.
constexpr long MESSAGE_SYS_CLOSE_DISABLED = 51014;
constexpr long MESSAGE_CLOSE_EDITOR_FIRST = 51015;
// The box of a close refused while a verb runs (no message number: a fixed text).
constexpr const char* CLOSE_DURING_RUN_TEXT = "A program is running. End it before you close Ostrel 5.";

// Where the placement is kept: registry section "Initialization", value "Window Position".
constexpr const char* PLACEMENT_SECTION = "Initialization";
constexpr const char* PLACEMENT_VALUE = "Window Position";
// The profile section of the bars' state.
constexpr const char* BAR_STATE_SECTION = "BarSettings";

// The placement as text: flags, show command, minimised x and y, maximised x and y, normal left, top, right,
// bottom. Flags are 2 (restore to maximised) when the window is maximised, else 0.
std::string placement_text(const WINDOWPLACEMENT& placement);
// Reads the ten numbers of `text` into `placement` (its length set); false unless all ten are there.
bool placement_from_text(const std::string& text, WINDOWPLACEMENT* placement);

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // Shows the window with the stored placement when there is a usable one (show command normal or
    // maximised; its show command then replaces `show`), else with `show`.
    void ShowWithPlacement(int show);
    // The stored placement; false when none is stored or it cannot be read.
    BOOL ReadWindowPlacement(WINDOWPLACEMENT* placement);
    // Releases the runtime's resources at the end of the program.
    void ShutDown();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // True while a verb is on the interpreter's stack: the frame does not close then.
    static bool VerbRunning();
    // Whether this frame is the development environment's, whose place and bars are kept for the next start.
    static bool IsDevelopmentFrame();

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CAlterToolBar m_wndAlterBar;

    // The close of the program: saves the placement and the Alter toolbar's lists, runs ShutDown and destroys
    // the window. The exit helper and the Exit command call it directly.
    void OnClose();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    // Help on using help, with a word on the file that is missing.
    void OnHelpUsing();
    void OnSysCommand(UINT command, LPARAM lParam);
    // A close message: refused with a box while a verb runs, else OnClose.
    LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Writes the window's placement to the registry.
    void SaveWindowPlacement();
    // A warning box with the text of `number`, or with `text` when one is given.
    void Warn(long number, const std::string& text = std::string());
};
