// The main frame: creation of its bars, its placement, the guards of the system menu's Close, and the close
// of the program with the shutdown.
#include "shell/app/main_frame.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/base/message_box.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "platform/base/exit_seam.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/message_map.h"
#include "runtime/device/output_device.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/terminal.h"
#include "shell/app/app_windows.h"
#include "shell/app/k5_app.h"
#include "shell/app/startup.h"

namespace {

// Toolbar 1: Run, Go to START, List items, the three lists (elements, references, standards), language
// reference help.
const UINT kMainToolbarButtons[] = {ID_RUN,        ID_SEPARATOR,     ID_GO_TO_START,     ID_SEPARATOR,
                                    ID_LIST_ITEMS, ID_LIST_ELEMENTS, ID_LIST_REFERENCES, ID_LIST_STANDARDS,
                                    ID_SEPARATOR,  ID_HELP_REFERENCE};
// The status bar: the message pane and the Caps Lock, Num Lock and Scroll Lock indicators.
const UINT kIndicators[] = {ID_SEPARATOR, 59137, 59138, 59139};

constexpr UINT kHelpFinderCommand = 57667;    // the help file's contents
constexpr UINT kSysMenuCloseCommand = 0xF060; // SC_CLOSE
constexpr UINT WPF_RESTORETOMAXIMIZED = 2;

// One signed decimal number of a placement text at `*p`, in the range of `low` to `high`; moves `*p` past it.
bool read_number(const char** p, long long low, long long high, long long* out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(*p, &end, 10);
    if (end == *p || errno == ERANGE || v < low || v > high) return false;
    *out = v;
    *p = end;
    return true;
}

} // namespace

std::string placement_text(const WINDOWPLACEMENT& p) {
    UINT flags = p.showCmd == SW_SHOWMAXIMIZED ? WPF_RESTORETOMAXIMIZED : 0;
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", flags, p.showCmd,
                  static_cast<int>(p.ptMinPosition.x), static_cast<int>(p.ptMinPosition.y),
                  static_cast<int>(p.ptMaxPosition.x), static_cast<int>(p.ptMaxPosition.y),
                  static_cast<int>(p.rcNormalPosition.left), static_cast<int>(p.rcNormalPosition.top),
                  static_cast<int>(p.rcNormalPosition.right), static_cast<int>(p.rcNormalPosition.bottom));
    return text;
}

bool placement_from_text(const std::string& text, WINDOWPLACEMENT* placement) {
    // The first two numbers are unsigned, the other eight signed; each must fit its field.
    long long n[10];
    const char* p = text.c_str();
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            if (*p != ',') return false;
            ++p;
        }
        bool ok =
            i < 2 ? read_number(&p, 0, 0xFFFFFFFFLL, &n[i]) : read_number(&p, INT32_MIN, INT32_MAX, &n[i]);
        if (!ok) return false;
    }
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(WINDOWPLACEMENT);
    wp.flags = static_cast<UINT>(n[0]);
    wp.showCmd = static_cast<UINT>(n[1]);
    wp.ptMinPosition = POINT{static_cast<LONG>(n[2]), static_cast<LONG>(n[3])};
    wp.ptMaxPosition = POINT{static_cast<LONG>(n[4]), static_cast<LONG>(n[5])};
    wp.rcNormalPosition = RECT{static_cast<LONG>(n[6]), static_cast<LONG>(n[7]), static_cast<LONG>(n[8]),
                               static_cast<LONG>(n[9])};
    *placement = wp;
    return true;
}

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_MESSAGE(WM_CLOSE, OnCloseMessage)
ON_WM_SYSCOMMAND()
ON_COMMAND(kHelpFinderCommand, OnHelpFinder)
ON_COMMAND(ID_HELP_FINDER_COMMAND, OnHelpFinder)
ON_COMMAND(ID_HELP_COMMAND, OnHelp)
ON_COMMAND(ID_HELP_USING_COMMAND, OnHelpUsing)
ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    // From here on the profile, the bars' state among it, lives under the program's own key.
    if (CWinApp* app = AfxGetApp()) app->SetRegistryKey("Brennik\\Ostrel");
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;

    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, IDW_MAIN_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDB_MAIN_TOOLBAR) ||
        !m_wndToolBar.SetButtons(kMainToolbarButtons, static_cast<int>(std::size(kMainToolbarButtons)))) {
        plain_message_box("Failed to create toolbar 1");
        return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
        plain_message_box("Failed to create status bar");
        return -1;
    }
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    if (!m_wndAlterBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, IDW_ALTER_TOOLBAR)) return -1;
    m_wndAlterBar.SetWindowText("Alter");
    m_wndAlterBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndAlterBar);
    m_wndAlterBar.SetBarStyle(m_wndAlterBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);

    LoadBarState(BAR_STATE_SECTION);
    return 0;
}

void CMainFrame::OnHelpUsing() {
    if (CK5App* app = K5App()) app->OnHelpUsing();
}

void CMainFrame::OnPaint() {
    Default();
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ID_HELP_COMMAND) {
        if (CK5App* app = K5App()) app->OnHelp();
        return FALSE;
    }
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::Warn(long number, const std::string& text) {
    CMessageFile().ShowWarning(number, text);
}

void CMainFrame::OnSysCommand(UINT command, LPARAM lParam) {
    if ((command & 0xFFF0) == kSysMenuCloseCommand) {
        if (CUtilities().GetRegistryInt("Initialization", "Flag Disable Sys Menu Exit", 0) != 0) {
            Warn(MESSAGE_SYS_CLOSE_DISABLED);
            return;
        }
        CK5App* app = K5App();
        if (app && app->m_bEditorActive) {
            Warn(MESSAGE_CLOSE_EDITOR_FIRST);
            return;
        }
    }
    CMDIFrameWnd::OnSysCommand(command, lParam);
}

bool CMainFrame::VerbRunning() {
    // A program that waits under its menu bar has no verb on the stack: it may be closed.
    CK5App* app = K5App();
    const bool running = app && app->m_bProgramRunning && !app->m_bRunContinues;
    return running || !interpreter_state().frames.empty();
}

LRESULT CMainFrame::OnCloseMessage(WPARAM, LPARAM) {
    // The shutdown would free what the run on the stack below still uses; the run must end first.
    if (VerbRunning()) {
        Warn(0, CLOSE_DURING_RUN_TEXT);
        return 0;
    }
    OnClose();
    return 0;
}

BOOL CMainFrame::ReadWindowPlacement(WINDOWPLACEMENT* placement) {
    std::string text = CUtilities().GetRegistryString(PLACEMENT_SECTION, PLACEMENT_VALUE, "");
    return !text.empty() && placement_from_text(text, placement);
}

void CMainFrame::SaveWindowPlacement() {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (GetWindowPlacement(&wp))
        CUtilities().SetRegistryString(PLACEMENT_SECTION, PLACEMENT_VALUE, placement_text(wp));
}

void CMainFrame::ShowWithPlacement(int show) {
    WINDOWPLACEMENT wp{};
    if (ReadWindowPlacement(&wp) && (wp.showCmd == SW_SHOWNORMAL || wp.showCmd == SW_SHOWMAXIMIZED)) {
        SetWindowPlacement(&wp);
        show = static_cast<int>(wp.showCmd);
    }
    ShowWindow(show);
}

bool CMainFrame::IsDevelopmentFrame() {
    CK5App* app = K5App();
    return app && app->m_nStartMode == START_MODE_DEVELOPMENT;
}

void CMainFrame::OnClose() {
    // The window's place and the bars are the development frame's: a start that runs a program keeps its
    // own to itself, so that the next development start finds them as the developer left them. Under a
    // program's menu bar the bars are hidden for the run: their state is not the user's either.
    CK5App* app = K5App();
    if (IsDevelopmentFrame()) SaveWindowPlacement();
    if (m_wndAlterBar.m_hWnd) m_wndAlterBar.SaveRecentLists();
    if (IsDevelopmentFrame() && !app->m_bRunContinues) SaveBarState(BAR_STATE_SECTION);
    // Nothing more is written under the program's key once the shutdown starts.
    if (CWinApp* app = AfxGetApp()) app->SetRegistryKey(nullptr);
    ShutDown();
    // As the main window the frame is destroyed, which posts the quit message; the object goes with its
    // window.
    CMDIFrameWnd::OnClose();
}

namespace {

// The closing text of an exit code. The message file that holds it may itself be the damaged file
// that ended the program: a lookup that ends in a fatal error of its own gives the generic text.
std::string closing_text(int code) {
    std::string closing;
    const int ended = run_guarded([&] {
        closing = CMessageFile().ExitCodeText(code);
        return -1;
    });
    if (ended != -1) closing = CMessageFile::GENERIC_EXIT_TEXT;
    return closing;
}

} // namespace

void CMainFrame::ShutDown() {
    CK5App* app = K5App();
    int code = app ? app->m_nExitCode : EXIT_NORMAL;

    CMessageFile messages;
    const std::string closing = closing_text(code);
    CUtilities files;
    std::string log = app ? std::string(app->m_strLogPath) : std::string();
    if (!log.empty() && files.FileExists(log)) files.AppendTimestamped(log, closing);
    if (code != EXIT_NORMAL && code != EXIT_RUN_ENDED) plain_message_box(closing.c_str());

    CVerbInterpreter().Reset();
    if (TerminalIsCreated()) {
        close_all_files();
        COutputDevice device;
        device.Open("", 1);
        device.OpenOutputFile("");
    }
    // The editors are closed while the message file is still open: the graphical editor's cancel may ask
    // whether to save, and that question is a message of the file.
    if (app) {
        for (auto [editor, open] : {std::pair{&app->m_pGraphEditor, &app->m_bGraphEditorOpen},
                                    std::pair{&app->m_pFormEditor, &app->m_bFormEditorOpen}}) {
            if (*open && *editor) (*editor)->OnCancel();
            if (*editor) {
                if ((*editor)->m_hWnd) (*editor)->DestroyWindow();
                delete *editor;
                *editor = nullptr;
            }
            *open = 0;
        }
    }
    // The vocab is closed as the last opener of it, which removes a spent journal left beside it.
    if (FileHandle* vocab = vocab_handle(); vocab && vocab_open_flag()) {
        CloseVocab(vocab);
        set_vocab_handle(nullptr);
    }
    if (CMessageFile::IsOpen()) messages.Close();
    // The record buffer, the file paths (with their start values) and the file-status texts.
    runtime_config_free();

    if (!app) return;
    app->CloseModelessWindow();
    // The START window's destructor clears its made flag.
    delete app->m_pStartWnd;
    app->m_pStartWnd = nullptr;
    if (app->m_bDosCreated) {
        if (app->m_bDosInUse) {
            TerminalClearScreen();
            if (app->m_pDosWindow) app->m_pDosWindow->ShowWindow(SW_HIDE);
        }
        TerminalCloseAllWindows(0);
        TerminalDestroy();
    }
}

// ---- The application's side of the main frame.

CMainFrame* CK5App::MainFrame() const {
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

bool open_main_frame(CK5App& app) {
    // The frame's object goes with its window, also when loading fails.
    auto* main = new CMainFrame;
    if (!main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return false;
    app.m_pMainWnd = main;
    main->ShowWithPlacement(SW_SHOWMAXIMIZED);
    main->UpdateWindow();
    return true;
}

void close_main_frame(CK5App& app) {
    CMainFrame* frame = app.MainFrame();
    if (frame && frame->GetSafeHwnd()) frame->OnClose();
}

void CK5App::OnAppExit() {
    if (m_bEditorActive) {
        CMessageFile().ShowWarning(MESSAGE_CLOSE_EDITOR_FIRST);
        return;
    }
    CMainFrame* frame = MainFrame();
    if (!frame) return;
    // The shutdown would free what a running verb still uses (a command served by the pump inside a run).
    if (CMainFrame::VerbRunning()) {
        CMessageFile().ShowWarning(0, CLOSE_DURING_RUN_TEXT);
        return;
    }
    // The close saves the bars' state, unless a program's menu bar is up.
    frame->OnClose();
}

void CK5App::OnToggleAlterBar() {
    CMainFrame* frame = MainFrame();
    if (!frame || !frame->m_wndAlterBar.m_hWnd) return;
    const bool show = !frame->m_wndAlterBar.IsWindowVisible();
    frame->ShowControlBar(&frame->m_wndAlterBar, show, FALSE);
    if (HMENU bar = MenuBar())
        ::CheckMenuItem(bar, ID_TOGGLE_ALTER_BAR, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
}
