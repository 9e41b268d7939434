// What the application object holds, grouped by what it serves: the windows it owns, the state of the
// runs, the program menu bar of a run, the items the tools last worked on, and the settings. CK5App
// (k5_app.h) is made of one of each group, as its bases, so that every member keeps its name on the
// application object (`K5App()->m_bListOpen`, `K5App()->m_bWriteNounsBack`) and a group can be handed on
// by itself. Each group says what it owns and the rule it keeps; the groups whose rules can be checked
// have a Consistent(), which the application asserts in the test build whenever it is idle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"
#include "platform/window/window.h"
#include "runtime/host/interp_services.h"

class CVdfViewerDlg;

// Start modes: development (the IDE), run a verb or form, run a console program in the terminal
// window.
constexpr int START_MODE_DEVELOPMENT = 0;
constexpr int START_MODE_RUN = 1;
constexpr int START_MODE_CONSOLE = 2;

// Help kinds.
constexpr int HELP_KIND_HTML = 0;
constexpr int HELP_KIND_WINHELP = 1;

// The colours of the START window: eight entries, 0 black and 7 white, 1 to 6 from the registry.
constexpr int START_WINDOW_COLOURS = 8;
// The program menu bar's menus (popups and submenus together).
constexpr DWORD PROGRAM_MENU_SLOTS = 40;

// The splash's modes: the built-in picture, or a program's picture file.
constexpr int SPLASH_BUILT_IN = 0;
constexpr int SPLASH_PICTURE_FILE = 1;

// The splash window and what it shows (its mode, picture, place and how long it stays). A menu form sets
// the mode, the picture file, the rectangle and the seconds of an application splash.
struct SplashState {
    CDialog* window = nullptr; // the window while it is made
    int mode = SPLASH_BUILT_IN;
    std::string pictureFile;
    // Left, top, left + width, top + height in the main window's client area; a left or top of -1 is at the
    // edge, 0 centred.
    RECT rect{};
    DWORD displaySeconds = 0; // of an application splash
    std::string secondText;   // the menu form's second text, which the splash does not show
    DWORD displayTime = 0;    // milliseconds; 0 stays until a run ends or a program-menu command
    DWORD startTick = 0;
};

// The long-lived windows and objects of the shell besides the main frame (which is the framework's main
// window): the modeless vocab list, the terminal window, the START window, the two form editors, the
// modeless recap, the unit viewer and the splash, with the requests that decide how the next one opens.
// The application creates, shows, cancels and deletes them; a window that closes itself clears its flag
// through the tools' host.
// Rule: the open (or made) flag of the vocab list, the terminal window, the graphical editor and the recap
// is set only while the application holds the window's object. The form editor reports itself, its object
// and flag together, through the tools' host (ToolHost::SetFormEditor).
struct OwnedWindows {
    OwnedWindows();
    ~OwnedWindows();

    // Makes the terminal window, hidden, as a child of the main frame with its screen ready; nullptr on
    // failure: the terminal window's make_dos_window (runtime/terminal/dos_window.h).
    std::function<CWnd*(CWnd* mainFrame)> m_makeDosWindow;

    CWnd* m_pListWnd = nullptr; // the modeless vocab list
    BYTE m_bListOpen = 0;
    BYTE m_bListModal = 0; // the vocab list runs modally with a preset type
    int m_nRequestedListType =
        -1; // the START window's list type for the next List Items; -1 the modeless list
    CWnd* m_pDosWindow = nullptr; // the terminal window
    BYTE m_bDosCreated = 0;
    BYTE m_bDosInUse = 0;
    BYTE m_bEditorActive = 0; // the text-mode editor runs: Exit, Close, Run and START refuse
    CString m_strEditorStatus;
    CWnd* m_pStartWnd = nullptr; // the START window
    BYTE m_bStartAside = 0;      // the START window was hidden for the text-mode editor and comes back after
    BYTE m_bStartCreated = 0;
    CDialog* m_pGraphEditor = nullptr; // the graphical form editor
    BYTE m_bGraphEditorOpen = 0;
    CDialog* m_pFormEditor = nullptr; // the form editor (dialog 114)
    BYTE m_bFormEditorOpen = 0;
    BYTE m_bReopenFormEditor = 0;   // the graphical editor opens the form editor again when it closes
    CString m_strGraphEditorForm;   // the form the graphical editor holds (ANSI)
    BYTE propertiesChanged = 0;     // a Properties page wrote back; the graphical editor applies it
    CDialog* m_pRecapWnd = nullptr; // the modeless recap (dialog 148)
    BYTE m_bRecapOpen = 0;
    BYTE m_bModalRecap = 0;                      // the next recap runs modally
    std::unique_ptr<CVdfViewerDlg> m_pVdfViewer; // the unit viewer, made when first used
    SplashState m_splash;
    BYTE m_bSplashActive = 0; // the splash is up and closes by the rules of CK5App::SplashWaits

    bool Consistent() const {
        return (!m_bListOpen || m_pListWnd) && (!m_bDosCreated || m_pDosWindow) &&
               (!m_bGraphEditorOpen || m_pGraphEditor) && (!m_bRecapOpen || m_pRecapWnd);
    }
};

// The state of the application's message pump and of the runs: whether a verb runs and what the run
// changed of the development window to put back when it ends (its bars), the start mode the program was
// started in, the code that ends it, and the list-view bindings of the running forms.
// Rule: the five list-view binding arrays hold one entry per binding, so they are always equally long.
struct RunState {
    int m_bIdle = 1;
    int m_nIdleCount = 0;
    DWORD m_nPumpInterval = 50;
    int m_nListMaximum = 0; // 50000 after the start-up
    int m_bStatusBarWasVisible = 0;
    int m_bToolBarWasVisible = 0;
    int m_bProgramRunning = 0; // a verb runs: the main window refuses to close
    int m_bRunContinues = 0;   // the run left a program menu bar or the terminal window up
    BYTE m_bFirstMenuForm = 0; // the run's first menu form is still to come (it shows the splash)
    BYTE m_bGraphicalDesign = 0;
    BYTE m_bVerbStackRequest = 0;
    CString m_strRunRequest; // the item the run dialog chose
    CString m_strRunItem;    // the name RunVerb was given (ANSI)
    COLORREF m_formBackground = static_cast<COLORREF>(-1);
    int m_nStartMode = START_MODE_DEVELOPMENT;
    BYTE m_bHosted = 0;
    // The code that ends the program (set by CStartup::ExitProgram, read by the shutdown), and whether
    // ExitProgram is closing the main window: an exit asked for by the shutdown itself then unwinds at once
    // instead of closing again.
    int m_nExitCode = 0;
    bool m_bExiting = false;
    // The list-view bindings: control number, two numbers, a column text, the unpacked file item.
    CDWordArray m_listViewControl;
    CDWordArray m_listViewFirst;
    CDWordArray m_listViewSecond;
    CStringArray m_listViewColumn;
    CPtrArray m_listViewItem;

    bool Consistent() const {
        const INT_PTR bindings = m_listViewControl.GetSize();
        return m_listViewFirst.GetSize() == bindings && m_listViewSecond.GetSize() == bindings &&
               m_listViewColumn.GetSize() == bindings && m_listViewItem.GetSize() == bindings;
    }
};

// The program menu bar of a run: the table a menu form filled, the menus built from it, the entry being
// handled, and the titles of the main window in and out of a run.
// Rule: only the building of the bar fills the menu slots, and it empties every slot first; the chosen entry
// is -1 except from a program-menu command until the menu form, reached again, takes it or the command's
// handling ends.
struct ProgramMenuState {
    CString m_strDevelopmentTitle = "Ostrel 5";
    CString m_strRunningTitle; // the title under a program menu bar (OEM)
    CString m_strRunningStatus;
    // The program menu table (rows in the order the bar is built) and the commands of its ending entries.
    std::vector<ProgramMenuRow> m_programMenu;
    std::vector<DWORD> m_endingCommands;
    int m_nChosenEntry = -1; // command minus 1000 of the entry being handled; -1 none
    int m_bChosenEntryEnds = 0;
    HMENU m_programMenuSlots[PROGRAM_MENU_SLOTS] = {};
};

// The items the development tools last worked on: the form the Alter toolbar chose last, the current item
// the vocab list chose, the verb, file and noun last chosen, and which file path the file dialogs start on.
// Rule: the current item's kind is -1 (none) or an item kind: 24 form, 11 verb, 13 file, 12 noun.
struct CurrentItems {
    CString m_strCurrentForm;    // the form last chosen in the Alter toolbar
    CString m_strCurrentItem;    // the current item's name (ANSI)
    int m_nCurrentItemKind = -1; // its kind, -1 none
    CString m_strCurrentVerb;    // the verb, file and noun last chosen (ANSI)
    CString m_strCurrentFile;
    CString m_strCurrentNoun;
    BYTE m_bInternalPath = 1; // the list-references and create-file dialogs start on the internal file path
};

// The settings: the start-up reads them, the options sheet changes them, and the shell, the runtime's hosts
// and the tools read them here.
// Rule: a setting that the helpers below the shell read too has its one home in the core's store
// (AppSettings, core/config/app_settings.h); its member here is a reference to that field, so the
// application object and every other reader see one value and nothing is copied between them.
struct AppSettingsMembers {
    CString m_strLongVersion;
    CString m_strShortVersion;
    CString m_strWindowsVersion; // the version name of the start-up's check
    CString m_strWorkingDir;     // ends in a backslash, or ""
    std::string& m_strMessageDir = g_app_settings.messageDir;
    std::string& m_strProgramDir = g_app_settings.programDir;
    // The program's executable (a POSIX path); its folder is the program directory.
    CString m_strExecutablePath;
    std::string& m_strSettingsPath = g_app_settings.settingsPath;
    std::string& m_strLogPath = g_app_settings.logPath;
    CString m_strProgramToRun;
    CString m_strInternalPath;
    CString m_strExternalPath;
    CString m_strHelpFileName;
    int m_nHelpKind = HELP_KIND_HTML;
    DWORD m_nHelpContext = 0;
    int& m_bUpperCase = g_app_settings.lowerToUpper;
    int& m_bUSNumbers = g_app_settings.usNumberFormat;
    int& m_bWriteNounsBack = g_app_settings.writeNounsBack;
    int& m_bMessageNumbers = g_app_settings.messageNumbers;
    // "Step through import": set by the import dialog before every import, copied by the import.
    int& m_bImportStepThrough = g_app_settings.importStepThrough;
    int m_bErrorBeep = 0;
    int m_bBeepWithSound = 0;
    int m_nWrapMode = 0;
    int m_nEditorRightClick = 0;
    int& m_nLanguage = g_app_settings.language;
    int m_nWindowsClass = 0;
    int& m_bNetworkLocking = g_app_settings.networkLocking;
    DWORD& m_nStation = g_app_settings.station;
    BYTE m_bTest = 0; // "DISPLAY DEBUG": adds the Test command
    // The server hosts: the links themselves (server_link(1) and server_link(2)) connect to these.
    std::string& m_strVastornHost = g_app_settings.vastornHost;
    std::string& m_strMirelHost = g_app_settings.mirelHost;
    // The graphical editor's settings (registry "Graphed").
    int m_nGridSize = 0;
    int m_nLeftMargin = 0, m_nTopMargin = 0, m_nRightMargin = 0, m_nBottomMargin = 0;
    int m_bSnapPosition = 0, m_bSnapSize = 0, m_bShowGrid = 0, m_bPromptBeforeSave = 0;
    int m_nTrackerHandleSize = 0;
    int m_nTrackerStyle = 0;
    // The START window's colours: the table, the four indexes, and the two highlight colours.
    COLORREF m_startColours[START_WINDOW_COLOURS] = {};
    int m_nStartForeground = 0, m_nStartBackground = 0;
    int m_nStartHighForeground = 0, m_nStartHighBackground = 0;
    COLORREF m_startHighText = 0;
    COLORREF m_startHighBackground = 0;
    // The dialogs' colours ("Initialization" / "Dialog Box Color").
    COLORREF m_dialogBackground = 0;
};
