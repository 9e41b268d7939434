// CEditNounDlg: the noun-value dialog. From the Debug dialog (mode 0) it finds a noun by name and edits the
// running noun's value; opened by the shell's command (mode 1) it shows a user noun's value stored in the
// vocab and edits only its own copy; when a watched noun changed (mode 2) it shows the noun's new value,
// read-only. Find (OK) looks the typed name up among the standard nouns, then among the user nouns; "Save
// edit" sets the cell from the edited text by its look, when the text changed, and closes. Closing puts the
// status text back.
#pragma once

#include <memory>
#include <string>

#include "core/values/value_cell.h"
#include "platform/framework/cdialog.h"
#include "runtime/debugger/debugger_state.h"

constexpr UINT IDD_EDIT_NOUN = 181;
constexpr int IDC_EDIT_NOUN_NAME = 408;
constexpr int IDC_EDIT_NOUN_NAME_LABEL = 410;
constexpr int IDC_EDIT_NOUN_TYPE_LABEL = 411;
constexpr int IDC_EDIT_NOUN_TYPE = 412;
constexpr int IDC_EDIT_NOUN_VALUE_LABEL = 399;
constexpr int IDC_EDIT_NOUN_VALUE = 200;
constexpr int IDC_EDIT_NOUN_SAVE = 414;

// Modes.
constexpr int EDIT_NOUN_FROM_DEBUG = 0;
constexpr int EDIT_NOUN_STANDALONE = 1;
constexpr int EDIT_NOUN_WATCH_CHANGED = 2;

// The help context of the dialog.
constexpr DWORD HELP_CONTEXT_EDIT_NOUN = 1401;

class CEditNounDlg : public CDialog {
public:
    // `name` (ANSI) fills the name edit (modes 0 and 2); `cell` is the changed noun's cell in mode 2.
    CEditNounDlg(int mode, const std::string& name, ValueCell* cell, CWnd* parent = nullptr);

    int m_mode;
    std::string m_name;
    // The cell being edited: the running noun's (mode 0), the dialog's copy (mode 1), the watched noun's
    // (mode 2); null until a noun is found.
    ValueCell* m_cell;
    std::string m_shownText;
    std::string m_type;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSaveEdit();
    void OnNameChange();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // The live cell (mode 0) or the stored value (mode 1) of the noun found; null when there is none.
    ValueCell* FindNoun();
    void ShowCell();

    struct CellDeleter {
        void operator()(ValueCell* cell) const { value_delete(cell); }
    };
    std::unique_ptr<ValueCell, CellDeleter> m_copy;
    SavedStatusText m_status;
};
