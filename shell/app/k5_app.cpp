#include "shell/app/k5_app.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "files/viewer/vdf_viewer_dlg.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "platform/base/invariant.h"
#include "platform/controls/controls.h"
#include "platform/devices/help.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/menu.h"
#include "runtime/terminal/dos_window.h"
#include "shell/app/app_windows.h"
#include "shell/app/ide_commands.h"

namespace {

// The dialogs' background when the registry names none: light grey.
constexpr COLORREF DEFAULT_DIALOG_COLOUR = 12632256;

// The executable of this process (a POSIX path), or "" when it cannot be read.
std::string executable_path() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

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

CK5App* K5App() {
    return dynamic_cast<CK5App*>(AfxGetApp());
}

BEGIN_MESSAGE_MAP(CK5App, CWinApp)
ON_COMMAND(ID_APP_EXIT_COMMAND, OnAppExit)
ON_COMMAND(ID_TOGGLE_ALTER_BAR, OnToggleAlterBar)
ON_COMMAND(ID_EDIT_NOUN_VALUES, OnEditNounValues)
ON_COMMAND(ID_DEBUGGER_SETTINGS, OnDebugger)
ON_COMMAND(ID_OPTIONS_COMMAND, OnOptions)
ON_COMMAND(ID_RUN, OnRun)
ON_COMMAND(ID_RUN_FORM, OnRunForm)
ON_COMMAND(ID_EDIT_FORM, OnEditForm)
ON_COMMAND(ID_GRAPHICAL_FORM_EDITOR, OnGraphicalFormEditor)
ON_COMMAND(ID_ALTER_ITEM, OnAlterItem)
ON_COMMAND(ID_GO_TO_START, OnGoToStart)
ON_COMMAND(ID_LIST_ITEMS, OnListItems)
ON_COMMAND(ID_LIST_VERBS, OnListVerbs)
ON_COMMAND(ID_LIST_FORMS, OnListForms)
ON_COMMAND(ID_LIST_ELEMENTS, OnListElements)
ON_COMMAND(ID_LIST_STANDARDS, OnListStandards)
ON_COMMAND(ID_LIST_REFERENCES, OnListReferences)
ON_COMMAND(ID_RECAP, OnRecap)
ON_COMMAND(ID_TRACE, OnTrace)
ON_COMMAND(ID_FORGET, OnForget)
ON_COMMAND(ID_RENAME_ITEM, OnRenameItem)
ON_COMMAND(ID_EXCHANGE, OnExchange)
ON_COMMAND(ID_SELECTIVE_SAVE, OnSelectiveSave)
ON_COMMAND(ID_MERGE, OnMerge)
ON_COMMAND(ID_REMOVE_NAMES, OnRemoveNames)
ON_COMMAND(ID_TEST_COMMAND, OnTest)
ON_COMMAND(ID_VIEW_LOG, OnViewLog)
ON_COMMAND(ID_VIEW_DESCRIPTION_FILE, OnViewDescriptionFile)
ON_COMMAND(ID_FILE_VIEWER, OnFileViewer)
ON_COMMAND(ID_VIEW_UNPACKED_ITEM, OnViewUnpackedItem)
ON_COMMAND(ID_EXPORT_VOCAB, OnExportVocab)
ON_COMMAND(ID_IMPORT_VOCAB, OnImportVocab)
ON_COMMAND(ID_SERVER_WINDOW, OnServerWindow)
ON_COMMAND(ID_VOCAB_VALIDATION, OnVocabValidation)
ON_COMMAND(ID_FILE_VALIDATION, OnFileValidation)
ON_COMMAND(ID_BATCH_VALIDATION, OnBatchValidation)
ON_COMMAND(ID_FORM_VALIDATION, OnFormValidation)
ON_COMMAND(ID_CREATE_FILE, OnCreateFile)
ON_COMMAND(ID_CREATE_MOCK_FILE, OnCreateMockFile)
ON_COMMAND(ID_CREATE_EXTERNAL_MOCK_FILE, OnCreateExternalMockFile)
ON_COMMAND(ID_VOCAB_BACKUP, OnVocabBackup)
ON_COMMAND(ID_VOCAB_RESTORE, OnVocabRestore)
ON_COMMAND(ID_FILE_TO_TEXT, OnFileToText)
ON_COMMAND(ID_RECOVERY_COPY, OnRecoveryCopy)
ON_COMMAND(ID_ODBC_VIEWER, OnOdbcViewer)
ON_COMMAND(ID_VDF_VIEWER, OnVdfViewer)
ON_COMMAND(ID_HELP_REFERENCE, OnHelpReference)
ON_COMMAND(ID_HELP_MENUS, OnHelpMenus)
ON_COMMAND(ID_HELP_VARIABLES, OnHelpVariables)
ON_COMMAND(ID_HELP_TUTORIAL, OnHelpTutorial)
ON_COMMAND(ID_HELP_COMMAND, OnHelp)
ON_COMMAND(ID_HELP_INDEX_COMMAND, OnHelpIndexCommand)
ON_COMMAND(ID_HELP_FINDER_COMMAND, OnHelpIndexCommand)
ON_COMMAND(ID_CONTEXT_HELP_COMMAND, OnContextHelpCommand)
ON_COMMAND(ID_APP_ABOUT_COMMAND, OnAppAbout)
ON_COMMAND_RANGE(PROGRAM_MENU_LOWEST_COMMAND, PROGRAM_MENU_HIGHEST_COMMAND, OnUserMenuCommand)
END_MESSAGE_MAP()

// The unit viewer's object is complete here, where the windows' group is made and goes.
OwnedWindows::OwnedWindows() = default;
OwnedWindows::~OwnedWindows() = default;

CK5App::CK5App() : CWinApp(nullptr) {
    m_strExecutablePath = executable_path().c_str();
    m_makeDosWindow = make_dos_window;
}

CK5App::~CK5App() {
    CloseSplash();
    CloseModelessWindow();
    CloseRecapWindow();
}

BOOL CK5App::InitInstance() {
    Enable3dControls();
    const int colour = CUtilities().GetRegistryInt("Initialization", "Dialog Box Color", 0);
    m_dialogBackground = colour != 0 ? static_cast<COLORREF>(colour) : DEFAULT_DIALOG_COLOUR;
    SetDialogBkColor(m_dialogBackground, RGB(0, 0, 0));
    LoadStdProfileSettings(4);

    if (!open_main_frame(*this)) return FALSE;
    SetMainTitle(static_cast<LPCSTR>(m_strDevelopmentTitle));

    run_startup();

    switch (m_nStartMode) {
    case START_MODE_RUN:
        RunVerb(AnsiText(static_cast<LPCSTR>(m_strProgramToRun)));
        break;
    case START_MODE_CONSOLE:
        RunConsoleProgram(AnsiText(static_cast<LPCSTR>(m_strProgramToRun)));
        break;
    case START_MODE_DEVELOPMENT:
        // Where no one sees the development environment, the user is told so.
        message_box_echo_notice();
        SetMainTitle(static_cast<LPCSTR>(m_strDevelopmentTitle));
        RemoveAllMenus();
        BuildMainMenu();
        m_bSplashActive = 1;
        m_splash.mode = SPLASH_BUILT_IN;
        ShowSplash();
        break;
    default:
        break;
    }
    return TRUE;
}

bool CK5App::SplashWaits() const {
    return m_bSplashActive && m_splash.window && m_splash.displayTime != 0;
}

bool CK5App::SplashTimeIsUp() const {
    return GetTickCount() - m_splash.startTick > m_splash.displayTime;
}

// A quit from outside the frame (a signal, a script's quit) ends the message loop without the frame's close
// path, which saves the placement and logs the end; the frame is closed here when it is still up.
int CK5App::ExitInstance() {
    close_main_frame(*this);
    return CWinApp::ExitInstance();
}

// The splash's timer wakes the loop twice a second, so the idle work checks its time without asking for more
// idle time (which would keep the loop busy for as long as the splash is up).
BOOL CK5App::OnIdle(LONG count) {
    // The groups' rules (app_state.h), checked in the test build whenever the application is idle.
    OSTREL_ASSERT(OwnedWindows::Consistent(), "a window's open flag is set only while its object is held");
    OSTREL_ASSERT(RunState::Consistent(), "the list views' binding arrays are equally long");
    const BOOL more = CWinApp::OnIdle(count);
    if (SplashWaits() && SplashTimeIsUp()) {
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

void CK5App::ShowSplash() {
    CloseSplash();
    m_splash.window = open_splash_window();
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

void CK5App::OnOptions() {
    if (auto run = app_windows().runOptionsSheet) run();
}

void CK5App::ClearListViewBindings() {
    m_listViewControl.RemoveAll();
    m_listViewFirst.RemoveAll();
    m_listViewSecond.RemoveAll();
    m_listViewColumn.RemoveAll();
    m_listViewItem.RemoveAll();
}

// The help context of the application's help: a help built-in's pending context, used once, else the help id
// of the running form's form; false with neither.
bool CK5App::ApplicationHelpContext(DWORD* context) {
    if (m_nHelpContext != 0) {
        *context = m_nHelpContext;
        m_nHelpContext = 0;
        return true;
    }
    const CFormDialog* form = CurrentFormWindow();
    if (!form || !form->Form()) return false;
    *context = GetFormIntProperty(form->Form(), FORM_HELP_ID_PROPERTY);
    return true;
}

CFormDialog* CK5App::CurrentFormWindow() const {
    return form_run_state().currentForm;
}

// The application's help while a program runs.
void CK5App::OnHelp() {
    if (!m_bProgramRunning) return;
    DWORD context = 0;
    if (!ApplicationHelpContext(&context)) return;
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

// A running form's help request: with HTML help the form's help id becomes the pending context and the
// application's help shows it.
void CK5App::OnFormHelp(DWORD context) {
    if (m_nHelpKind != HELP_KIND_HTML) return;
    m_nHelpContext = context;
    OnHelp();
}
