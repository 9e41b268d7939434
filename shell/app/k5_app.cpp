#include "shell/app/k5_app.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/devices/help.h"
#include "platform/window/menu.h"
#include "shell/app/main_frame.h"
#include "shell/app/startup.h"

namespace {

// The dialogs' background when the registry names none: light grey.
constexpr COLORREF DEFAULT_DIALOG_COLOUR = 12632256;
// The Alter toolbar's menu item, checked while the bar is visible.
constexpr UINT ID_TOGGLE_ALTER_BAR = 32814;
// A separator in the menu table.
constexpr LONG SEPARATOR = 0;

// The executable of this process (a POSIX path), or "" when it cannot be read.
std::string executable_path() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// The development menu bar: each popup's title and its items as message and command (a message of 0 is a
// separator).
struct MenuEntry {
    LONG message;
    UINT command;
};
struct MenuPopup {
    LONG title;
    std::vector<MenuEntry> items;
};

const std::vector<MenuPopup>& development_menus() {
    static const std::vector<MenuPopup> menus = {
        {53010, {{53011, 32769}, {SEPARATOR, 0}, {53012, 32779}, {53013, 32793}, {53014, 32775}, {SEPARATOR, 0},
                 {53015, 57665}}},
        {53020, {{53021, 32768}, {53022, 32781}, {53023, 32783}, {SEPARATOR, 0}, {53024, 32782}}},
        {53030, {{53061, 32796}, {53031, 32790}, {SEPARATOR, 0}, {53032, 32784}, {53033, 32785}, {SEPARATOR, 0},
                 {53034, 32791}, {53060, 32797}, {SEPARATOR, 0}, {53037, 32798}, {53038, 32795}, {53039, 32799},
                 {SEPARATOR, 0}, {53035, 32792}}},
        {53040, {{53041, 32787}, {53042, 32788}, {SEPARATOR, 0}, {53048, 32817}, {53047, 32816}, {SEPARATOR, 0},
                 {53044, 59392}, {53046, 32814}, {53045, 59393}}},
        {53050, {{53051, 32774}, {53052, 32815}}},
        {53070, {{53071, 32818}}},
        {53080, {{53081, 32819}, {53082, 32820}, {53083, 32821}, {53084, 32822}, {SEPARATOR, 0}, {53087, 32825},
                 {SEPARATOR, 0}, {53085, 32823}, {53086, 32824}, {SEPARATOR, 0}, {53076, 32834}, {53077, 32831},
                 {SEPARATOR, 0}, {53078, 32838}, {53079, 32839}, {SEPARATOR, 0}, {53088, 32832}, {53089, 32833}}},
        {53090, {{53091, 32771}, {53092, 32772}, {53093, 32773}, {SEPARATOR, 0}, {53094, 32780}, {SEPARATOR, 0},
                 {53095, 57668}, {SEPARATOR, 0}, {53096, 57664}}},
    };
    return menus;
}
// The popup that gets the Test command when the test flag is set.
constexpr LONG TEST_POPUP = 53030;
constexpr UINT ID_TEST = 32786;

bool is_input_that_closes_splash(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

CK5App* K5App() { return dynamic_cast<CK5App*>(AfxGetApp()); }

CK5App::CK5App() : CWinApp(nullptr) {
    m_odbcRows.Add(0);
    m_strExecutablePath = executable_path().c_str();
}

CK5App::~CK5App() {
    CloseSplash();
    CloseModelessWindow();
}

CMainFrame* CK5App::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

BOOL CK5App::InitInstance() {
    install_shell_services();
    Enable3dControls();
    const int colour = CUtilities().GetRegistryInt("Initialization", "Dialog Box Color", 0);
    m_dialogBackground = colour != 0 ? static_cast<COLORREF>(colour) : DEFAULT_DIALOG_COLOUR;
    SetDialogBkColor(m_dialogBackground, RGB(0, 0, 0));
    LoadStdProfileSettings(4);

    // The frame's object goes with its window, also when loading fails.
    auto* main = new CMainFrame;
    if (!main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
    m_pMainWnd = main;
    main->ShowWithPlacement(SW_SHOWMAXIMIZED);
    main->UpdateWindow();
    SetMainTitle(static_cast<LPCSTR>(m_strDevelopmentTitle));

    CStartup().Initialize();

    // Runs of a verb or a console program (modes 1 and 2) start from the run commands of the shell.
    if (m_nStartMode == START_MODE_DEVELOPMENT) {
        SetMainTitle(static_cast<LPCSTR>(m_strDevelopmentTitle));
        RemoveAllMenus();
        BuildMainMenu();
        m_bSplashActive = 1;
        m_splash.mode = 0;
        auto splash = std::make_unique<CDialog>();
        if (splash->Create(IDD_SPLASH, nullptr)) {
            m_splash.window = splash.release();
            m_splash.startTick = GetTickCount();
        }
    }
    return TRUE;
}

bool CK5App::SplashWaits() const { return m_bSplashActive && m_splash.window && m_splash.displayTime != 0; }

BOOL CK5App::OnIdle(LONG count) {
    const BOOL more = CWinApp::OnIdle(count);
    if (SplashWaits()) {
        if (GetTickCount() - m_splash.startTick <= m_splash.displayTime) return TRUE;
        m_bSplashActive = 0;
        CloseSplash();
    }
    return more;
}

BOOL CK5App::PreTranslateMessage(MSG* msg) {
    const BOOL handled = CWinApp::PreTranslateMessage(msg);
    if (SplashWaits() && is_input_that_closes_splash(msg->message)) {
        m_bSplashActive = 0;
        CloseSplash();
    }
    return handled;
}

void CK5App::SetMainTitle(const std::string& oemText) {
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SetWindowText(oem_to_ansi(oemText).c_str());
}

void CK5App::RemoveAllMenus() {
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd) return;
    HMENU bar = ::GetMenu(m_pMainWnd->m_hWnd);
    if (!bar) return;
    // The popups go with their entries, so that nothing of an old menu bar is left behind.
    for (int count = ::GetMenuItemCount(bar); count > 0; --count)
        ::DeleteMenu(bar, 0, MF_BYPOSITION);
}

void CK5App::BuildMainMenu() {
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd) return;
    HMENU bar = ::GetMenu(m_pMainWnd->m_hWnd);
    if (!bar) return;
    CMessageFile messages;
    for (const MenuPopup& popup : development_menus()) {
        HMENU menu = ::CreatePopupMenu();
        for (const MenuEntry& item : popup.items) {
            if (item.message == SEPARATOR)
                ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            else
                ::AppendMenu(menu, MF_STRING, item.command, messages.LoadText(item.message).c_str());
        }
        if (popup.title == TEST_POPUP && m_bTest) {
            ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenu(menu, MF_STRING, ID_TEST, "Test");
        }
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), messages.LoadText(popup.title).c_str());
    }
    CMainFrame* frame = MainFrame();
    const bool alterVisible = frame && frame->m_wndAlterBar.m_hWnd && frame->m_wndAlterBar.IsWindowVisible();
    ::CheckMenuItem(bar, ID_TOGGLE_ALTER_BAR, MF_BYCOMMAND | (alterVisible ? MF_CHECKED : MF_UNCHECKED));
    ::DrawMenuBar(m_pMainWnd->m_hWnd);
}

void CK5App::CloseSplash() {
    CDialog* splash = m_splash.window;
    if (!splash) return;
    m_splash.window = nullptr;
    if (splash->m_hWnd) splash->DestroyWindow();
    delete splash;
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->UpdateWindow();
}

void CK5App::CloseModelessWindow() {
    if (!m_bListOpen) return;
    if (m_pListWnd) {
        if (m_pListWnd->m_hWnd) m_pListWnd->DestroyWindow();
        delete m_pListWnd;
        m_pListWnd = nullptr;
    }
    m_bListOpen = 0;
}

void CK5App::ClearListViewBindings() {
    m_listViewControl.RemoveAll();
    m_listViewFirst.RemoveAll();
    m_listViewSecond.RemoveAll();
    m_listViewColumn.RemoveAll();
    m_listViewItem.RemoveAll();
}

// The application's help while a program runs, at the pending help context.
void CK5App::OnHelp() {
    if (!m_bProgramRunning || m_nHelpContext == 0) return;
    const DWORD context = m_nHelpContext;
    m_nHelpContext = 0;
    const std::string name = static_cast<LPCSTR>(m_strHelpFileName);
    if (m_nHelpKind == HELP_KIND_WINHELP) {
        const std::string file = name + ".HLP";
        free(const_cast<char*>(m_pszHelpFilePath));
        m_pszHelpFilePath = strdup(file.c_str());
        WinHelp(context, HELP_CONTEXT);
        if (m_pMainWnd && m_pMainWnd->m_hWnd) ::DrawMenuBar(m_pMainWnd->m_hWnd);
    } else if (m_nHelpKind == HELP_KIND_HTML) {
        ::HtmlHelp(nullptr, (name + ".CHM").c_str(), HH_HELP_CONTEXT, context);
    }
}
