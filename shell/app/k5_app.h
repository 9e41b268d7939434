// CK5App: the one application object of k5. It owns the main frame and the long-lived windows and
// helpers of the shell, holds every setting the start-up reads, and the state of the shell (start
// mode, titles, splash, exit code). Its InitInstance creates the main frame, runs the start-up
// (CStartup, startup.h) and acts on the start mode; OnIdle and PreTranslateMessage close the splash
// window. The other parts of the shell and of the runtime reach its members directly, through
// K5App(); there are no accessors.
//
// Windows of neighbouring subsystems (form editors, vocab list, recap, terminal window) are held as
// framework pointers with an open flag: the shell only creates, cancels, destroys and deletes them,
// which their framework base classes carry. Every member starts with the value a fresh program has.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"
#include "platform/framework/winapp.h"
#include "platform/window/window.h"
#include "runtime/interp/interp_services.h"
#include "shell/app/ide_commands.h"

class CFormDialog;
class CVdfViewerDlg;
class CMainFrame;
class CMenu;

// Start modes: development (the IDE), run a verb or form, run a console program in the terminal
// window.
constexpr int START_MODE_DEVELOPMENT = 0;
constexpr int START_MODE_RUN = 1;
constexpr int START_MODE_CONSOLE = 2;

// Help kinds.
constexpr int HELP_KIND_HTML = 0;
constexpr int HELP_KIND_WINHELP = 1;

// The resource of the main frame (menu, icon, accelerators and title string) and the show command it
// opens with when no usable placement is stored.
constexpr UINT IDR_MAINFRAME = 2;
// The splash window's template.
constexpr UINT IDD_SPLASH = 158;

// The colours of the START window: eight entries, 0 black and 7 white, 1 to 6 from the registry.
constexpr int START_WINDOW_COLOURS = 8;
// The program menu bar's menus (popups and submenus together), its commands, and the message of a chosen
// entry whose element has no event verb.
constexpr DWORD PROGRAM_MENU_SLOTS = 40;
constexpr UINT PROGRAM_MENU_LOWEST_COMMAND = 1001;
constexpr UINT PROGRAM_MENU_HIGHEST_COMMAND = 1500;
constexpr long MESSAGE_MENU_ENTRY_WITHOUT_VERB = 51104;
// The status text of the development environment.
constexpr const char* IDLE_STATUS_TEXT = "For Help, press F1";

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

class CK5App : public CWinApp {
public:
    CK5App();
    ~CK5App() override;

    BOOL InitInstance() override;
    // A quit that ends the message loop from outside (a TERM or INT signal, a script's `quit`) finds the
    // main frame still up: the program then closes it by its one close path, so that the log notes the end
    // and the runtime lets go of its files as at any other end. The loop's exit status stays the quit's.
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The main frame, or nullptr before InitInstance made it.
    CMainFrame* MainFrame() const;

    // Shell services of the main window (texts in the OEM code page).
    void SetMainTitle(const std::string& oemText);
    void RemoveAllMenus();
    void BuildMainMenu();
    // Makes the splash window (template 158, no parent) in the mode of m_splash; it stays hidden when its
    // picture cannot be had.
    void ShowSplash();
    void CloseSplash();
    void CloseModelessWindow();
    // The help of a running program (F1 from the main frame, the help built-ins), and a running form's help
    // request with its help id.
    void OnHelp();
    void OnFormHelp(DWORD context);
    // The window of the innermost running form, or nullptr.
    CFormDialog* CurrentFormWindow() const;

    // The development menu bar's commands (ide_commands.h); the START window and the runtime call them too.
    void OnRun();
    void OnRunForm();
    void OnEditForm();
    void OnGraphicalFormEditor();
    void OnAlterItem();
    void OnGoToStart();
    void OnListItems();
    void OnListVerbs();
    void OnListForms();
    void OnListElements();
    void OnListStandards();
    void OnListReferences();
    void OnRecap();
    void OnTrace();
    void OnForget();
    void OnRenameItem();
    void OnExchange();
    void OnSelectiveSave();
    void OnMerge();
    void OnRemoveNames();
    void OnTest();
    void OnViewLog();
    void OnViewDescriptionFile();
    void OnFileViewer();
    void OnViewUnpackedItem();
    void OnExportVocab();
    void OnImportVocab();
    void OnVocabValidation();
    void OnFileValidation();
    void OnBatchValidation();
    void OnFormValidation();
    void OnCreateFile();
    void OnCreateMockFile();
    void OnCreateExternalMockFile();
    void OnVocabBackup();
    void OnVocabRestore();
    void OnFileToText();
    void OnRecoveryCopy();
    void OnOdbcViewer();
    void OnVdfViewer();
    void OnServerWindow();
    void OnHelpReference();
    void OnHelpUsing();
    void OnHelpMenus();
    void OnHelpVariables();
    void OnHelpTutorial();
    void OnHelpIndexCommand();
    void OnContextHelpCommand();
    void OnAppAbout();
    // The splash's closing rule: up, and with a display time.
    bool SplashWaits() const;
    // The splash's display time is over.
    bool SplashTimeIsUp() const;

    // The status line (pane 0 of the status bar), in the OEM code page. Setting it pumps messages once, so
    // the text shows even while a verb runs.
    void SetStatusText(const std::string& oemText);
    std::string GetStatusText() const;
    // Opens the clipboard with the main frame as its owner; nonzero on success.
    BOOL OpenClipboard();
    // The bars around a run: the status bar shown, the toolbars hidden, and both put back as they were.
    void HideFrameBars();
    void RestoreFrameBars();
    // The terminal window: made on first use, shown maximised for the editors and for runs, hidden again.
    void CreateDosWindow();
    void ShowDosWindow();
    void HideDosWindow();
    void ShowDosWindowForRun();
    // The terminal window where a run first writes to it or waits for a key: made when it is not there yet
    // and shown maximised when hidden; the menus and bars stay as the run left them.
    void ShowDosWindowForUse();
    void HideDosWindowAfterRun();

    // Runs a verb or form as a program (mode 1 ends the program afterwards); the same in the terminal
    // window, always ending the program (mode 2). The name is as the settings, the command line and the combo
    // boxes give it: the interpreter's run by name makes it OEM.
    BOOL RunVerb(const AnsiText& name);
    BOOL RunConsoleProgram(const AnsiText& name);
    // The program menu bar from m_programMenu.
    void BuildUserMenuBar();
    void OnUserMenuCommand(UINT command);
    BOOL OnUserMenuCommandDone();

    // Makes the terminal window, hidden, as a child of the main frame with its screen ready; nullptr on
    // failure: the terminal window's make_dos_window (runtime/terminal/dos_window.h).
    std::function<CWnd*(CWnd* mainFrame)> m_makeDosWindow;

    // ---- windows and objects owned by the application ----
    CWnd* m_pListWnd = nullptr; // the modeless vocab list
    BYTE m_bListOpen = 0;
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
    BYTE m_bModalRecap = 0; // the next recap runs modally
    BYTE m_bListModal = 0;  // the vocab list runs modally with a preset type
    int m_nRequestedListType =
        -1;                   // the START window's list type for the next List Items; -1 the modeless list
    BYTE m_bInternalPath = 1; // the list-references and create-file dialogs start on the internal file path
    CString m_strRunRequest;  // the item the run dialog chose
    BYTE m_bVerbStackRequest = 0;
    BYTE m_bTest = 0;                            // "DISPLAY DEBUG": adds the Test command
    std::unique_ptr<CVdfViewerDlg> m_pVdfViewer; // the unit viewer, made when first used
    // The server hosts (the links themselves are server_link(1) and server_link(2)).
    CString m_strVastornHost;
    CString m_strMirelHost;
    SplashState m_splash;
    // The list-view bindings: control number, two numbers, a column text, the unpacked file item.
    CDWordArray m_listViewControl;
    CDWordArray m_listViewFirst;
    CDWordArray m_listViewSecond;
    CStringArray m_listViewColumn;
    CPtrArray m_listViewItem;
    void ClearListViewBindings();

    // ---- message pump and run ----
    int m_bIdle = 1;
    int m_nIdleCount = 0;
    DWORD m_nPumpInterval = 50;
    int m_nListMaximum = 0; // 50000 after the start-up

    // ---- shell state ----
    int m_bStatusBarWasVisible = 0;
    int m_bToolBarWasVisible = 0;
    int m_bProgramRunning = 0; // a verb runs: the main window refuses to close
    int m_bRunContinues = 0;   // the run left a program menu bar or the terminal window up
    BYTE m_bFirstMenuForm = 0; // the run's first menu form is still to come (it shows the splash)
    BYTE m_bGraphicalDesign = 0;
    int m_nStartMode = START_MODE_DEVELOPMENT;
    BYTE m_bHosted = 0;
    BYTE m_bSplashActive = 0;
    int& m_bMessageNumbers = g_app_settings.messageNumbers;
    CString m_strDevelopmentTitle = "Ostrel 5";
    CString m_strRunningTitle; // the title under a program menu bar (OEM)
    CString m_strRunningStatus;
    // The program menu table (rows in the order the bar is built) and the commands of its ending entries.
    std::vector<ProgramMenuRow> m_programMenu;
    std::vector<DWORD> m_endingCommands;
    int m_nChosenEntry = -1; // command minus 1000 of the entry being handled; -1 none
    int m_bChosenEntryEnds = 0;
    HMENU m_programMenuSlots[PROGRAM_MENU_SLOTS] = {};
    CString m_strRunItem; // the name RunVerb was given (ANSI)
    COLORREF m_formBackground = static_cast<COLORREF>(-1);
    CString m_strCurrentForm; // the form last chosen in the Alter toolbar

    // ---- settings (the start-up reads them; the options sheet changes them) ----
    // The settings that the helpers below the shell read too live in the core's one store (AppSettings,
    // core/config/app_settings.h): the members of those settings here are references to its fields, so that
    // the application object and every other reader see one value and nothing is copied between them.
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
    int m_bErrorBeep = 0;
    int m_bBeepWithSound = 0;
    int m_nWrapMode = 0;
    int m_nEditorRightClick = 0;
    int& m_nLanguage = g_app_settings.language;
    int m_nWindowsClass = 0;
    int m_bNetworkLocking = 0;
    DWORD m_nStation = 0;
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
    // The code that ends the program (set by CStartup::ExitProgram, read by the shutdown).
    int m_nExitCode = 0;
    // ---- the vocab text import ----
    // "Step through import": set by the import dialog before every import, copied by the import.
    int& m_bImportStepThrough = g_app_settings.importStepThrough;
    // The dialogs' colours ("Initialization" / "Dialog Box Color").
    COLORREF m_dialogBackground = 0;

    // ---- the vocab utilities: the current item the vocab list chose ----
    CString m_strCurrentItem;    // its name (ANSI)
    int m_nCurrentItemKind = -1; // its kind (24, 11, 13, 12), -1 none
    CString m_strCurrentVerb;    // the verb, file and noun last chosen (ANSI)
    CString m_strCurrentFile;
    CString m_strCurrentNoun;

protected:
    void OnAppExit();
    void OnToggleAlterBar();
    // The debugger's commands: the noun values on their own, and the debugger settings.
    void OnEditNounValues();
    void OnDebugger();
    void OnOptions();
    DECLARE_MESSAGE_MAP()

private:
    // The guards and the closing step of the command handlers: information 51109 while the text-mode editor
    // runs (true: refused), and the editor's status text put back.
    bool RefusedWhileEditing();
    void RestoreEditorStatus();
    // A command by its row in the command table: its guards, its dialog (or the note that this version has
    // none) and its closing step.
    void OpenCommand(UINT id);
    // The Create dialog of a file-creation command, with its row's choice and the class path given.
    void OpenCreateFileDialog(UINT id, BYTE internalPath);
    // The dialog of a vocab utility's row (vocab_utility_commands.cpp); nothing for other rows.
    void OpenVocabUtility(const IdeCommand& command);
    // The list dialogs, the file viewer and the test dialog (list_dialog_commands.cpp).
    void OpenListDialog(const IdeCommand& command);
    // Destroys the recap window while one is open (the shutdown).
    void CloseRecapWindow();
    // The Alter toolbar's current form and its key when the vocab holds it as a user form, else "" after a
    // warning.
    std::string CurrentUserForm(DWORD* key);
    void ShowHelpFile(const std::string& file);
    bool ApplicationHelpContext(DWORD* context);

    // The development environment after a run: its menus, bars, title and status text.
    void RestoreDevelopment();
    // The main frame's menu bar, or nullptr.
    HMENU MenuBar() const;
    void RedrawMenuBar();
};

// The application object (nullptr before it is constructed).
CK5App* K5App();
