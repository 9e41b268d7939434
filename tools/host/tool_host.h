// ToolHost: what the development tools (the item editor, the export and import dialogs, the file and
// validation dialogs) need of the shell around them. The shell puts its implementation in the tools'
// services (ToolServices::toolHost, tool_services.h) at start-up, beside the interpreter's host; a test puts
// a fake there with ScopedServices. With none in place the base class serves: it keeps the editor flag and
// the status text to itself, shows and hides nothing and has no recent lists, which is what a tool run on its
// own sees.
//
// Every member answers at once and never runs a verb; texts are in the OEM code page, as the shell's status
// line and titles keep them.
#pragma once

#include <string>

class CDialog;
class CWnd;

// The graphical form editor's settings: grid, margins (dialog units), snapping, grid dots, the question
// before saving, and the selection tracker's handle size (pixels) and style.
struct GraphedSettings {
    int gridSize = 6;
    int leftMargin = 12, topMargin = 12, rightMargin = 12, bottomMargin = 12;
    bool snapPosition = true, snapSize = true, showGrid = true, promptBeforeSave = true;
    int trackerHandleSize = 5;
    int trackerStyle = 0;
};

class ToolHost {
public:
    virtual ~ToolHost() = default;

    // The shell's editor flag: while it is set, Exit, Close, Run and START refuse (information 51109).
    virtual bool EditorActive() const { return editorActive_; }
    virtual void SetEditorActive(bool active) { editorActive_ = active; }

    // The status line of the main window.
    virtual std::string StatusText() const { return statusText_; }
    virtual void SetStatusText(const std::string& oemText) { statusText_ = oemText; }
    // The text-mode editor's own status text: written to the status line and kept, so that a command run
    // while the editor is open can write it back after its dialog or help window.
    virtual void SetEditorStatus(const std::string& oemText) {
        editorStatus_ = oemText;
        SetStatusText(oemText);
    }
    virtual std::string EditorStatus() const { return editorStatus_; }

    // The main window's title.
    virtual void SetMainTitle(const std::string& oemText) { (void)oemText; }

    // The terminal window the text-mode tools draw in: made on first use and shown maximised, hidden again.
    // The window while it is shown, else nullptr.
    virtual CWnd* ShowTerminal() { return nullptr; }
    virtual void HideTerminal() {}

    // The Alter toolbar's recent lists: the item (verb or file) and the form last worked on, "" for none;
    // adding puts a name at the top, removing takes it out after a rename or a delete.
    virtual std::string AlterBarItem() const { return ""; }
    virtual void AddRecentItem(const std::string& name) { (void)name; }
    virtual void RemoveRecentItem(const std::string& name) { (void)name; }
    virtual std::string CurrentForm() const { return ""; }
    virtual void AddRecentForm(const std::string& name) { (void)name; }
    virtual void RemoveRecentForm(const std::string& name) { (void)name; }

    // The path of the settings file the tools keep their values in: the application's settings file
    // (AppSettings::settingsPath).
    virtual std::string SettingsPath() const;

    // The main frame, owner of the tools' dialogs; nullptr when there is none.
    virtual CWnd* MainWindow() const { return nullptr; }

    // ---- the vocab text import ----
    // The application's "Step through import" setting, which the import dialog sets before every import and
    // the import copies at its start: the application's settings (AppSettings::importStepThrough).
    virtual bool ImportStepThrough() const;
    virtual void SetImportStepThrough(bool on);
    // ---- the file dialogs, validation, backup and restore ----
    // The working directory, where the vocab file lies: empty (the current directory) or ending in a
    // separator.
    virtual std::string WorkingDirectory() const { return ""; }
    // The list grid's hex editing: a finished edit of the unit viewer's grid, upper-cased and at least two
    // characters ("0A"), goes to the unit viewer the application holds (CVdfViewerDlg::EditCell), which
    // answers whether it took it. The stand-in has no unit viewer and takes nothing.
    virtual bool EditUnitViewerCell(const std::string& hexText) {
        (void)hexText;
        return false;
    }
    // ---- the vocab list, run and recap dialogs ----
    // The most items a list shows.
    virtual int ListMaximum() const { return 50000; }
    // The shell's current item: its name (ANSI) and kind (-1 none), and the current form, verb, file or noun
    // name by kind (24, 11, 13, 12).
    virtual void SetCurrentItemKind(int kind) { currentItemKind_ = kind; }
    virtual int CurrentItemKind() const { return currentItemKind_; }
    virtual void SetCurrentItem(const std::string& name) { currentItem_ = name; }
    virtual std::string CurrentItemName() const { return currentItem_; }
    virtual void SetCurrentName(int kind, const std::string& name) { (void)kind, (void)name; }
    // The recap window has closed (its open flag) and is being deleted (the shell's pointer to it).
    virtual void RecapClosed() {}
    virtual void RecapDeleted() {}
    // ---- the item editor ----
    // The "Wrap Mode" setting (0 to 3) the editor lays its lines out by.
    virtual int WrapMode() const { return 0; }
    // The START window's colours: main foreground and background, highlight foreground and background.
    virtual void EditorColours(int* foreground, int* background, int* highForeground,
                               int* highBackground) const {
        *foreground = 0;
        *background = 7;
        *highForeground = 7;
        *highBackground = 1;
    }
    // Closes every open user file of the runtime and flushes the interpreter's item caches, so that a later
    // run reads an item changed by the editor.
    virtual void ReleaseRuntimeItems() {}
    // The main window's title while no run and no editor has it (OEM).
    virtual std::string DevelopmentTitle() const { return "Ostrel 5"; }
    // The terminal-window-in-use flag, cleared when an editing run ends.
    virtual void ClearTerminalInUse() {}
    // ---- the form editor (and ListMaximum above) ----
    // The "Lower To Upper Case" setting (AppSettings::lowerToUpper): names are typed into upper-case fields.
    virtual bool LowerToUpperCase() const;
    // The open form editor, nullptr when it closes: the shell keeps it with its form-editor-open flag.
    virtual void SetFormEditor(CDialog* editor) { (void)editor; }
    // Runs the verb or form of that name (ANSI) as a program; true when the run goes on behind a program's
    // own menu bar.
    virtual bool RunProgramItem(const std::string& ansiName) {
        (void)ansiName;
        return false;
    }
    // The graphical form editor on the recent form, the START window.
    virtual void OpenGraphicalFormEditor() {}
    virtual void OpenStartWindow() {}
    // Set before the form editor closes for the graphical editor, which opens it again when it closes.
    virtual void SetReopenFormEditor(bool on) { (void)on; }
    // Whether the graphical form editor holds the form of that name (ANSI).
    virtual bool GraphicalEditorHolds(const std::string& ansiName) const {
        (void)ansiName;
        return false;
    }

    // ---- trace and forget ----
    // The name of the item last selected in the vocab list dialog (ANSI), which forget starts with; "" for
    // none. The stand-in keeps it to itself.
    virtual std::string LastListedItem() const { return lastListedItem_; }
    virtual void SetLastListedItem(const std::string& name) { lastListedItem_ = name; }
    // ---- the merge ----
    // The application's test flag (settings "DISPLAY DEBUG" = "TRUE"): the merge then reports event verbs
    // whose form was not merged. The stand-in's is off.
    virtual bool TestFlag() const { return false; }
    // ---- list references ----
    // The application's internal-path switch: set, the list references dialog starts on the internal file
    // path; the START window clears it for one opening, on the external path. The stand-in's is set.
    virtual bool InternalPathSwitch() const { return true; }
    // ---- the data view of record files ----
    // The START window's red colour setting ("Red Color", a COLORREF), in which a listing shows an error. The
    // stand-in gives the setting's default, pure red.
    virtual unsigned long RedColour() const { return 255; }

    // ---- the graphical form editor and its Properties sheet ----
    // The property-change flag: every write-back of a Properties page sets it, the editor clears it before a
    // sheet opens and reads it when it gets the focus back. The stand-in keeps it to itself.
    virtual bool PropertiesChanged() const { return propertiesChanged_; }
    virtual void SetPropertiesChanged(bool on) { propertiesChanged_ = on; }
    // The editor's settings (registry section "Graphed", read at start-up); the stand-in gives the defaults.
    virtual GraphedSettings GraphEditorSettings() const { return GraphedSettings{}; }
    // The editor's object is being deleted: the shell lets go of its pointer to it.
    virtual void GraphEditorDeleted() {}
    // The editor has closed: the shell clears its open flag and opens the form editor again when the form
    // editor's Graphed button asked for it.
    virtual void GraphEditorClosed() {}

private:
    bool propertiesChanged_ = false;
    bool editorActive_ = false;
    std::string lastListedItem_;
    std::string statusText_;
    std::string editorStatus_;
    int currentItemKind_ = -1;
    std::string currentItem_;
};

// The host in force: the shell's, a test's, or the stand-in.
ToolHost& tool_host();
