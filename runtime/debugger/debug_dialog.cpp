/*
 * Tells the user why a run halted or failed and takes the choice to stop it, go on, or correct a
 * noun first. The constructor types the data pointer by the code; OnInitDialog then fills the
 * controls in turn: fixed labels, the texts of the code, the current call frame, the verb stack.
 * The texts of the code must follow the fixed labels, because they replace some of them. The error
 * text goes both to the window and to the log. The closing button leaves its answer in m_continue.
 */
#include "runtime/debugger/debug_dialog.h"

#include "core/config/app_settings.h"
#include "core/files/file_handle.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/util/utilities.h"
#include "core/vocab/verb_code.h"
#include "platform/base/codepage.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/message_map.h"
#include "platform/testing/script_runner.h"
#include "runtime/debugger/debugger_items.h"
#include "runtime/debugger/edit_noun_dialog.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

// The debugger's message numbers.
constexpr LONG MSG_VERB = 55701, MSG_LINE = 55702, MSG_VERB_STACK = 55703, MSG_EDIT_NOUN = 55704,
               MSG_STOP = 55705, MSG_INTERRUPTED = 55706, MSG_BREAK_STATUS = 55707, MSG_BREAK = 55708,
               MSG_CONTINUE = 55709, MSG_UNRESOLVED = 55710, MSG_RUNTIME_ERROR = 55711,
               MSG_NOT_A_NUMBER = 55712, MSG_VALUE = 55713, MSG_NOUN_ERROR = 55714,
               MSG_NOUN_NOT_A_NUMBER = 55715, MSG_NOUN = 55716, MSG_NOUN_VALUE = 55717, MSG_BAD_VALUE = 55718,
               MSG_DATA_TYPE = 55719, MSG_RETRY = 55720, MSG_FILE_ERROR = 55721, MSG_FILE = 55722,
               MSG_CAPTION = 55736;
constexpr int VERB_STACK_TAB = 240;
constexpr int RUN_STOP_CODE_2 = 259;

// For these codes the failing frame's index already points past its statement, so the result is
// handed on as the "after statement" flag. At index 8, code 3 therefore looks for its line from
// index 7, while a break looks from 8 itself.
bool is_runtime_error(int code) {
    return code == 3 || code == 5 || code == 29;
}

} // namespace

BEGIN_MESSAGE_MAP(CDebugDlg, CDialog)
ON_BN_CLICKED(IDC_DEBUG_EDIT_NOUN, OnEditNoun)
END_MESSAGE_MAP()

CDebugDlg::CDebugDlg(int code, void* data, const std::string& detail, CWnd* parent)
    : CDialog(IDD_DEBUG, parent), m_code(code), m_detail(detail) {
    // Only the code tells what the data points to. For other codes it is ignored and both pointers
    // stay null, which the methods below allow for.
    if (code == 3) m_cell = static_cast<ValueCell*>(data);
    if (code == 5) m_file = static_cast<FileHandle*>(data);
}

BOOL CDebugDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(MSG_CAPTION).c_str());
    // A script that drives the program must see this dialog (or have its user answer it) before the end.
    script_runner_error_dialog(m_hWnd, true);
    // IDCANCEL is not listed: ShowCodeTexts names it only for code 3 and the two stop codes, since
    // its meaning differs between them.
    const std::pair<int, LONG> texts[] = {
        {IDC_DEBUG_NOUN_LABEL, MSG_NOUN},        {IDC_DEBUG_VALUE_LABEL, MSG_NOUN_VALUE},
        {IDC_DEBUG_VERB_LABEL, MSG_VERB},        {IDC_DEBUG_LINE_LABEL, MSG_LINE},
        {IDC_DEBUG_STACK_LABEL, MSG_VERB_STACK}, {IDC_DEBUG_TYPE_LABEL, MSG_DATA_TYPE},
        {IDC_DEBUG_EDIT_NOUN, MSG_EDIT_NOUN},    {IDOK, MSG_STOP}};
    for (const auto& [id, number] : texts)
        debugger_set_message_text(this, id, number);

    std::string error = ShowCodeTexts();
    ShowPlace();
    debugger_fill_verb_stack(GetDlgItemAs<CListBox>(IDC_DEBUG_VERB_STACK), VERB_STACK_TAB,
                             is_runtime_error(m_code));
    // The window text is ANSI but the log line is written in OEM, hence the conversion back.
    CUtilities().AppendToLog(g_app_settings.logPath, ansi_to_oem(error) + "\r\n");
    // The choice comes first; the read-only fields are there to be read.
    GotoDlgCtrl(GetDlgItem(IDOK));
    // FALSE keeps the focus set just above; TRUE would let the dialog manager move it to the first
    // control.
    return FALSE;
}

// Chooses two message numbers by the code, where 0 means none. An interrupt sets no status number,
// so debugger_show_status(0) empties the status line.
std::string CDebugDlg::ShowCodeTexts() {
    LONG status = 0, error = 0;
    switch (m_code) {
    case 3:
        ShowNotANumber(&status, &error);
        break;
    case 5:
        status = MSG_RUNTIME_ERROR;
        error = MSG_FILE_ERROR;
        debugger_set_message_text(this, IDC_DEBUG_NOUN_LABEL, MSG_FILE);
        if (m_file) {
            // A key of 0 means that no vocab item was found for this file; the name then comes
            // from the file handle's own cell, which may have no buffer.
            DWORD key = CVerbInterpreter().FindItemKey(KindFile, m_file);
            m_nounName = key ? debugger_item_name(key)
                             : oem_to_ansi(m_file->itemNameCell.buffer ? m_file->itemNameCell.buffer : "");
        }
        SetDlgItemText(IDC_DEBUG_NOUN, m_nounName.c_str());
        break;
    case RUN_INTERRUPTED:
        error = MSG_INTERRUPTED;
        break;
    case RUN_UNRESOLVED:
        error = MSG_UNRESOLVED;
        break;
    case RUN_STOPPED:
    case RUN_STOP_CODE_2:
        status = MSG_BREAK_STATUS;
        error = MSG_BREAK;
        // A break concerns no particular noun, so these fields have nothing to show. The edit
        // button stays, so a noun can still be looked up during a break.
        for (int id : {IDC_DEBUG_NOUN_LABEL, IDC_DEBUG_NOUN, IDC_DEBUG_VALUE_LABEL, IDC_DEBUG_VALUE,
                       IDC_DEBUG_TYPE_LABEL, IDC_DEBUG_TYPE})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        debugger_set_message_text(this, IDCANCEL, MSG_CONTINUE);
        break;
    default:
        break;
    }
    std::string text = error ? CMessageFile().LoadText(error) : std::string();
    // The detail goes on a line of its own below the message, or stands alone without a leading
    // line break when the code has no message.
    if (!m_detail.empty()) text += (text.empty() ? "" : "\r\n") + oem_to_ansi(m_detail);
    SetDlgItemText(IDC_DEBUG_ERROR_TEXT, text.c_str());
    debugger_show_status(status);
    return text;
}

// Asks the interpreter which noun the cell belongs to, standard nouns first and user nouns only if
// that gives 0. When neither search gives a key, the value has no name to show and the noun's
// fields are hidden.
void CDebugDlg::ShowNotANumber(LONG* status, LONG* error) {
    CVerbInterpreter interpreter;
    DWORD standard = m_cell ? interpreter.FindItemKey(KindStandardNoun, m_cell) : 0;
    DWORD noun = m_cell && !standard ? interpreter.FindItemKey(KindNoun, m_cell) : 0;
    if (standard || noun) {
        *status = MSG_NOUN_ERROR;
        *error = MSG_NOUN_NOT_A_NUMBER;
        // Standard names need converting to ANSI here; debugger_item_name has already done so for
        // user nouns.
        m_nounName = standard ? oem_to_ansi(CStandardLookup().GetStandardName(static_cast<LONG>(standard),
                                                                              g_app_settings.language))
                              : debugger_item_name(noun);
        SetDlgItemText(IDC_DEBUG_NOUN, m_nounName.c_str());
        debugger_set_message_text(this, IDC_DEBUG_VALUE_LABEL, MSG_BAD_VALUE);
    } else {
        *status = MSG_RUNTIME_ERROR;
        *error = MSG_NOT_A_NUMBER;
        debugger_set_message_text(this, IDC_DEBUG_VALUE_LABEL, MSG_VALUE);
        GetDlgItem(IDC_DEBUG_NOUN_LABEL)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_DEBUG_NOUN)->ShowWindow(SW_HIDE);
    }
    ShowValue();
    debugger_set_message_text(this, IDCANCEL, MSG_RETRY);
}

// Also runs after an edit to refresh the fields. A null cell leaves both empty.
void CDebugDlg::ShowValue() {
    SetDlgItemText(IDC_DEBUG_VALUE, debugger_value_text(m_cell).c_str());
    SetDlgItemText(IDC_DEBUG_TYPE, debugger_type_name(m_cell).c_str());
}

void CDebugDlg::ShowPlace() {
    const InterpreterState& s = interpreter_state();
    // The last frame is the innermost call. Without frames the verb and line fields are left
    // alone.
    if (s.frames.empty()) return;
    const CallFrame& frame = s.frames.back();
    SetDlgItemText(IDC_DEBUG_VERB, debugger_item_name(frame.key).c_str());
    if (DWORD line = debugger_frame_line(frame, is_runtime_error(m_code)))
        SetDlgItemText(IDC_DEBUG_LINE, std::to_string(line).c_str());
}

void CDebugDlg::OnEditNoun() {
    // In this mode the dialog finds its cell by name, so it needs none from here.
    CEditNounDlg dialog(EDIT_NOUN_FROM_DEBUG, m_nounName, nullptr, this);
    dialog.DoModal();
    // The edit may have changed the very cell shown here, so its value and type are read again.
    if (m_cell) ShowValue();
}

void CDebugDlg::OnOK() {
    script_runner_error_dialog(m_hWnd, false);
    m_continue = 0;
    EndDialog(IDOK);
}

void CDebugDlg::OnCancel() {
    script_runner_error_dialog(m_hWnd, false);
    m_continue = 1;
    // Only going on restores the status text; OnOK leaves the current one in place.
    m_status.Restore();
    EndDialog(IDCANCEL);
}
