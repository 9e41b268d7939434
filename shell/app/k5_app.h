// CK5App: the one application object of k5. It owns the main frame and the long-lived windows and
// helpers of the shell, holds every setting the start-up reads, and the state of the shell (start
// mode, titles, splash, exit code). Its InitInstance creates the main frame, runs the start-up
// (CStartup, startup.h) and acts on the start mode; OnIdle and PreTranslateMessage close the splash
// window. The other parts of the shell and of the runtime reach its members directly, through
// K5App(); there are no accessors. The members are grouped by what they serve, one base a group
// (app_state.h): the windows, the runs, the program menu bar, the current items and the settings.
//
// Windows of neighbouring subsystems (form editors, vocab list, recap, terminal window) are held as
// framework pointers with an open flag: the shell only creates, cancels, destroys and deletes them,
// which their framework base classes carry. Every member starts with the value a fresh program has.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/cdialog.h"
#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"
#include "platform/framework/winapp.h"
#include "platform/window/window.h"
#include "runtime/host/interp_services.h"
#include "shell/app/app_state.h"
#include "shell/app/ide_commands.h"

class CFormDialog;
class CMainFrame;
class CMenu;

// The resource of the main frame (menu, icon, accelerators and title string) and the show command it
// opens with when no usable placement is stored.
constexpr UINT IDR_MAINFRAME = 2;
// The splash window's template.
constexpr UINT IDD_SPLASH = 158;

// The program menu bar's commands, and the message of a chosen entry whose element has no event verb.
constexpr UINT PROGRAM_MENU_LOWEST_COMMAND = 1001;
constexpr UINT PROGRAM_MENU_HIGHEST_COMMAND = 1500;
constexpr long MESSAGE_MENU_ENTRY_WITHOUT_VERB = 51104;
// The status text of the development environment.
constexpr const char* IDLE_STATUS_TEXT = "For Help, press F1";

class CK5App : public CWinApp,
               public OwnedWindows,
               public RunState,
               public ProgramMenuState,
               public CurrentItems,
               public AppSettingsMembers {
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

    // The list-view bindings (RunState) emptied before every run.
    void ClearListViewBindings();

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
