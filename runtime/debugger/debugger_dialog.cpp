/*
 * Lets the user pick a noun to watch and moves the choices between the registry, the controls and
 * the shared run state. On opening, the name and the style come from the registry, while the two
 * check boxes show the live state. LookUp sets the watched noun and refreshes its value and type;
 * it runs quietly on opening and with warnings on OK. OnOK needs a successful LookUp first,
 * because the watch window is opened with the texts that LookUp leaves in the members.
 */
#include "runtime/debugger/debugger_dialog.h"

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "core/vocab/verb_code.h"
#include "platform/framework/message_map.h"
#include "runtime/debugger/debugger_items.h"
#include "runtime/debugger/edit_noun_dialog.h"
#include "runtime/debugger/noun_watch_dialog.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

constexpr LONG MSG_CAPTION = 55738, MSG_NOT_FOUND = 55748, MSG_NOT_A_NOUN = 55749, MSG_STATUS = 55747;
const char* const kSection = "Debugger";

} // namespace

BEGIN_MESSAGE_MAP(CDebuggerDlg, CDialog)
ON_EN_CHANGE(IDC_DEBUGGER_NAME, OnNameChange)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDebuggerDlg::CDebuggerDlg(CWnd* parent) : CDialog(IDD_DEBUGGER, parent) {}

BOOL CDebuggerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(MSG_CAPTION).c_str());
    const std::pair<int, LONG> texts[] = {{IDC_DEBUGGER_NAME_LABEL, 55739},
                                          {IDC_DEBUGGER_VALUE_LABEL, 55740},
                                          {IDC_DEBUGGER_TYPE_LABEL, 55741},
                                          {IDC_DEBUGGER_STOP_ON_CHANGE, 55742},
                                          {IDC_DEBUGGER_DISPLAY_ALWAYS, 55743},
                                          {IDC_DEBUGGER_ENABLE_WATCH, 55744},
                                          {IDC_DEBUGGER_ENABLE_STOP, 55756},
                                          {IDCANCEL, 55745},
                                          {IDOK, 55746}};
    for (const auto& [id, number] : texts)
        debugger_set_message_text(this, id, number);
    debugger_show_status(MSG_STATUS);

    CUtilities utilities;
    const std::string name = utilities.GetRegistryString(kSection, "Noun To Debug", "");
    // The remembered name may not exist in the current vocab, so this lookup gives no warning.
    // When it succeeds it already sets the watched noun, before the user presses any button.
    if (!name.empty()) {
        SetDlgItemText(IDC_DEBUGGER_NAME, name.c_str());
        LookUp(false);
    }
    // With nothing stored the default selects "stop". A stored number other than 1 selects
    // "display".
    const bool stopOnChange = utilities.GetRegistryInt(kSection, "Noun Debug Style", NOUN_WATCH_STOP) == 1;
    CheckRadioButton(IDC_DEBUGGER_STOP_ON_CHANGE, IDC_DEBUGGER_DISPLAY_ALWAYS,
                     stopOnChange ? IDC_DEBUGGER_STOP_ON_CHANGE : IDC_DEBUGGER_DISPLAY_ALWAYS);
    // Styles 1 and 2 both count as on; which of them applies is left to the radio buttons.
    CheckDlgButton(IDC_DEBUGGER_ENABLE_WATCH,
                   run_requests().nounWatchStyle > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DEBUGGER_ENABLE_STOP, debugger_state().enableStop == 1 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDebuggerDlg::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_DEBUGGER_NAME);
}

// Both checks come before the first write, so a name that fails leaves the earlier watched noun,
// its copy and the shown texts as they were.
bool CDebuggerDlg::LookUp(bool warn) {
    CString typed;
    GetDlgItemText(IDC_DEBUGGER_NAME, typed);
    DWORD key = 0;
    // The edit gives ANSI text, while the vocab is searched by OEM names.
    const DWORD kind = debugger_search_vocab(to_oem(AnsiText(static_cast<LPCSTR>(typed))), &key);
    if (kind == 0) {
        if (warn) CMessageFile().ShowWarning(MSG_NOT_FOUND);
        return false;
    }
    if (kind != KindNoun) {
        if (warn) CMessageFile().ShowWarning(MSG_NOT_A_NOUN);
        return false;
    }
    DebuggerState& state = debugger_state();
    state.watchedKey = key;
    state.watchedKind = kind;
    ValueCell* stored = CVerbInterpreter().LoadNoun(debugger_vocab_context(), key);
    // The copy is emptied first, so that a noun without a stored value does not keep the value of
    // the noun watched before.
    value_set_empty_text(state.savedCopy.get());
    if (stored) {
        value_copy(stored, state.savedCopy.get());
        // The loaded cell belongs to this method, which must free it once it is copied.
        value_delete(stored);
    }
    m_valueText = debugger_value_text(state.savedCopy.get());
    m_typeName = debugger_type_name(state.savedCopy.get());
    SetDlgItemText(IDC_DEBUGGER_VALUE, m_valueText.c_str());
    SetDlgItemText(IDC_DEBUGGER_TYPE, m_typeName.c_str());
    return true;
}

void CDebuggerDlg::OnOK() {
    if (!LookUp(true)) return;
    CString name;
    GetDlgItemText(IDC_DEBUGGER_NAME, name);
    CUtilities utilities;
    utilities.SetRegistryString(kSection, "Noun To Debug", static_cast<LPCSTR>(name));
    const bool stopOnChange = IsDlgButtonChecked(IDC_DEBUGGER_STOP_ON_CHANGE) == BST_CHECKED;
    // This is a reference into the run state, so the assignment below takes effect there directly.
    int& watchStyle = run_requests().nounWatchStyle;
    watchStyle = IsDlgButtonChecked(IDC_DEBUGGER_ENABLE_WATCH) != BST_CHECKED ? NOUN_WATCH_OFF
                 : stopOnChange                                               ? NOUN_WATCH_STOP
                                                                              : NOUN_WATCH_DISPLAY;
    // The registry keeps the radio choice even when the watch is off. With "stop" chosen and the
    // watch box clear, the run state gets 0 but the registry gets 1, so the next opening still
    // selects "stop".
    utilities.SetRegistryInt(kSection, "Noun Debug Style",
                             stopOnChange ? NOUN_WATCH_STOP : NOUN_WATCH_DISPLAY);
    // Off and stop both need the watch window gone; only the display style uses it.
    if (watchStyle == NOUN_WATCH_DISPLAY)
        debugger_show_watch_window(static_cast<LPCSTR>(name), m_valueText, m_typeName);
    else
        debugger_close_watch_window();
    // Stored in both places; on opening, the check box is set from the run state, not from the
    // registry.
    const BYTE enableStop = IsDlgButtonChecked(IDC_DEBUGGER_ENABLE_STOP) == BST_CHECKED ? 1 : 0;
    debugger_state().enableStop = enableStop;
    utilities.SetRegistryInt(kSection, "Enable Stop", enableStop);
    m_status.Restore();
    EndDialog(IDOK);
}

void CDebuggerDlg::OnCancel() {
    m_status.Restore();
    EndDialog(IDCANCEL);
}

BOOL CDebuggerDlg::OnHelpInfo(HELPINFO*) {
    debugger_show_help(this, HELP_CONTEXT_DEBUGGER);
    return TRUE;
}
