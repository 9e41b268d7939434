/*
 * Finds a noun by name, shows its value and type and can write an edited text back; the mode
 * decides which of these steps are open. In modes 0 and 1 the value stays disabled until OnOK, the
 * Find button, gets a cell from FindNoun and hands it to ShowCell. Mode 2 receives its cell from
 * the caller and shows it at once. OnSaveEdit compares the edit with the text that ShowCell
 * remembered, so a cell must have been shown before it can be saved.
 */
#include "runtime/debugger/edit_noun_dialog.h"

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/values/standard_cells.h"
#include "core/vocab/verb_code.h"
#include "platform/base/codepage.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/message_map.h"
#include "runtime/debugger/debugger_items.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

constexpr LONG MSG_FIND = 55729, MSG_SAVE_EDIT = 55730, MSG_CLOSE = 55731, MSG_NAME_FIRST = 55732,
               MSG_NOT_FOUND = 55733, MSG_FOUND = 55734, MSG_STANDARD_NOT_STORED = 55737,
               MSG_NEW_VALUE = 55752, MSG_DATA_TYPE = 55753, MSG_VALUE = 55759;

// What each mode shows: caption, name label, Cancel's text and the status text.
struct ModeTexts {
    LONG caption, nameLabel, cancel, status;
};
// Indexed by m_mode, so the rows must stay in the order of the mode constants 0, 1 and 2. The
// constructor keeps the index in range: a mode of 7 becomes 1, the second row.
constexpr ModeTexts kModeTexts[] = {
    {55723, 55724, MSG_CLOSE, 55725},
    {55726, 55727, MSG_CLOSE, 55728},
    {55750, 55751, 55754, 55755},
};

} // namespace

BEGIN_MESSAGE_MAP(CEditNounDlg, CDialog)
ON_BN_CLICKED(IDC_EDIT_NOUN_SAVE, OnSaveEdit)
ON_EN_CHANGE(IDC_EDIT_NOUN_NAME, OnNameChange)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CEditNounDlg::CEditNounDlg(int mode, const std::string& name, ValueCell* cell, CWnd* parent)
    : CDialog(IDD_EDIT_NOUN, parent), m_mode(mode < 0 || mode > 2 ? EDIT_NOUN_STANDALONE : mode),
      m_name(mode == EDIT_NOUN_STANDALONE ? std::string() : name),
      m_cell(mode == EDIT_NOUN_WATCH_CHANGED ? cell : nullptr) {}

BOOL CEditNounDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const ModeTexts& texts = kModeTexts[m_mode];
    SetWindowText(CMessageFile().LoadText(texts.caption).c_str());
    const std::pair<int, LONG> labels[] = {{IDOK, MSG_FIND},
                                           {IDC_EDIT_NOUN_SAVE, MSG_SAVE_EDIT},
                                           {IDC_EDIT_NOUN_TYPE_LABEL, MSG_DATA_TYPE},
                                           {IDC_EDIT_NOUN_VALUE_LABEL, MSG_VALUE},
                                           {IDC_EDIT_NOUN_NAME_LABEL, texts.nameLabel},
                                           {IDCANCEL, texts.cancel}};
    for (const auto& [id, number] : labels)
        debugger_set_message_text(this, id, number);
    debugger_show_status(texts.status);
    SetDlgItemText(IDC_EDIT_NOUN_NAME, m_name.c_str());

    CEdit* value = GetDlgItemAs<CEdit>(IDC_EDIT_NOUN_VALUE);
    switch (m_mode) {
    case EDIT_NOUN_FROM_DEBUG:
        // Nothing can be edited or saved until Find has produced a cell; OnOK then enables both
        // controls.
        GetDlgItem(IDC_EDIT_NOUN_SAVE)->EnableWindow(FALSE);
        value->EnableWindow(FALSE);
        return TRUE;
    case EDIT_NOUN_STANDALONE:
        // This mode works on a copy of the stored value, so there is no saving to offer.
        GetDlgItem(IDC_EDIT_NOUN_SAVE)->ShowWindow(SW_HIDE);
        value->EnableWindow(FALSE);
        return TRUE;
    default:
        // Read-only, unlike disabled, still lets the user select and scroll the text. With Find
        // and Save hidden, closing is the one action left, so the focus goes to that button.
        GetDlgItemAs<CEdit>(IDC_EDIT_NOUN_NAME)->SetReadOnly(TRUE);
        value->SetReadOnly(TRUE);
        debugger_set_message_text(this, IDC_EDIT_NOUN_VALUE_LABEL, MSG_NEW_VALUE);
        GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_EDIT_NOUN_SAVE)->ShowWindow(SW_HIDE);
        ShowCell();
        GotoDlgCtrl(GetDlgItem(IDCANCEL));
        return FALSE;
    }
}

void CEditNounDlg::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_EDIT_NOUN_NAME);
}

void CEditNounDlg::OnOK() {
    // Find: a watched noun's dialog has nothing to find (Enter there closes it).
    if (m_mode == EDIT_NOUN_WATCH_CHANGED) {
        OnCancel();
        return;
    }
    CString typed;
    GetDlgItemText(IDC_EDIT_NOUN_NAME, typed);
    m_name = static_cast<LPCSTR>(typed);
    CMessageFile messages;
    if (m_name.empty()) {
        messages.ShowWarning(MSG_NAME_FIRST);
        return;
    }
    ValueCell* cell = FindNoun();
    // FindNoun has already told the user why there is no cell.
    if (!cell) return;
    m_cell = cell;
    debugger_show_status(MSG_FOUND);
    ShowCell();
    CEdit* value = GetDlgItemAs<CEdit>(IDC_EDIT_NOUN_VALUE);
    // The edit must be enabled before it is given the focus, as a disabled control cannot take it.
    // Selecting the whole text lets typing replace it.
    value->EnableWindow(TRUE);
    if (m_mode == EDIT_NOUN_FROM_DEBUG) GetDlgItem(IDC_EDIT_NOUN_SAVE)->EnableWindow(TRUE);
    GotoDlgCtrl(value);
    value->SetSel(0, -1);
}

// Tries the standard nouns first, so a standard name wins over a user noun spelled the same. Every
// path that returns null has shown a message, and OnOK relies on that.
ValueCell* CEditNounDlg::FindNoun() {
    CMessageFile messages;
    CStandardLookup standards;
    CVerbInterpreter interpreter;
    const OemText name = to_oem(AnsiText(m_name));
    // The search may also match a standard item of another kind; such a match is passed over and
    // the name is then tried in the vocab.
    if (standards.SearchByName(name.Bytes()) && standards.m_kind == static_cast<LONG>(KindStandardNoun)) {
        if (m_mode == EDIT_NOUN_STANDALONE) {
            messages.ShowWarning(MSG_STANDARD_NOT_STORED);
            return nullptr;
        }
        const LONG number = standards.m_number;
        // The number is a position in StandardsTable, and the entry there holds the index of the
        // cell. The range check must come before the table is read.
        ValueCell* cell = number >= 0 && number < static_cast<LONG>(STANDARD_COUNT)
                              ? standard_noun_cell(static_cast<int>(StandardsTable[number].index))
                              : nullptr;
        if (!cell) plain_message_box("Error edit_noun NULL");
        return cell;
    }
    DWORD key = 0;
    // An item of another kind, such as a verb, counts as not found too.
    if (debugger_search_vocab(name, &key) != KindNoun) {
        messages.ShowWarning(MSG_NOT_FOUND);
        return nullptr;
    }
    if (m_mode == EDIT_NOUN_STANDALONE) {
        // The loaded cell belongs to the dialog: m_copy frees it when another is loaded or the
        // dialog is destroyed.
        m_copy.reset(interpreter.LoadNoun(debugger_vocab_context(), key));
        if (!m_copy) messages.ShowWarning(MSG_NOT_FOUND);
        return m_copy.get();
    }
    // This is the running program's own cell, so an edit reaches the run directly. The dialog only
    // borrows it and must not free it.
    ValueCell* cell = interpreter.GetNoun(debugger_vocab_context(), key);
    if (!cell) plain_message_box("Error edit_noun NULL");
    return cell;
}

void CEditNounDlg::ShowCell() {
    // Kept so that OnSaveEdit can tell whether the user changed anything.
    m_shownText = debugger_value_text(m_cell);
    m_type = debugger_type_name(m_cell);
    SetDlgItemText(IDC_EDIT_NOUN_VALUE, m_shownText.c_str());
    SetDlgItemText(IDC_EDIT_NOUN_TYPE, m_type.c_str());
}

void CEditNounDlg::OnSaveEdit() {
    // Without a found noun there is nothing to set, and a watched noun is only shown.
    if (!m_cell || m_mode == EDIT_NOUN_WATCH_CHANGED) return;
    CString edited;
    GetDlgItemText(IDC_EDIT_NOUN_VALUE, edited);
    // An unchanged text must not be written back, because the value is set by the look of the
    // text. A binary cell, for example, shows only a message, and saving that would replace its
    // data with the message.
    const std::string text = static_cast<LPCSTR>(edited);
    // Setting the cell marks it changed, so a run that writes its nouns back stores the new value.
    if (text != m_shownText) CConvert().ParseToValue(m_cell, text);
    m_status.Restore();
    EndDialog(IDOK);
}

// Drops an edit that was not saved. OnOK also comes here in mode 2.
void CEditNounDlg::OnCancel() {
    m_status.Restore();
    EndDialog(IDCANCEL);
}

BOOL CEditNounDlg::OnHelpInfo(HELPINFO*) {
    debugger_show_help(this, HELP_CONTEXT_EDIT_NOUN);
    return TRUE;
}
