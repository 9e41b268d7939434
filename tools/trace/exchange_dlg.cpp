/*
 * Runs the exchange of one word for another from the dialog's fields. The radio buttons set
 * m_mode, which decides whether OnOK takes its bounds from the single definition field or from the
 * two range fields. OnOK converts the names to OEM, classifies both words, checks that they may be
 * exchanged and only then lets CItemExchange rewrite vocab items, whose lines it adds to the list.
 * The status text saved at the start is put back by OnCancel.
 */
#include "tools/trace/exchange_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/textdlg/text_dialogs.h"
#include "tools/trace/item_exchange.h"

namespace {

constexpr UINT kNameLimit = 31;
constexpr int kListTabStop = 250;
constexpr UINT kCancelPicture = 257;
// The editor flag's refusal.
constexpr LONG kEditorOpen = 51109;

} // namespace

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
ON_BN_CLICKED(IDC_EXCHANGE_INSIDE, OnInsideDefinition)
ON_BN_CLICKED(IDC_EXCHANGE_RANGE, OnRange)
ON_EN_CHANGE(IDC_EXCHANGE_OLD, OnOldChange)
ON_EN_CHANGE(IDC_EXCHANGE_NEW, OnNewChange)
ON_EN_CHANGE(IDC_EXCHANGE_FROM, OnFromChange)
ON_EN_CHANGE(IDC_EXCHANGE_DEFINITION, OnDefinitionChange)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CExchangeDlg::CExchangeDlg(CWnd* parent) : CDialog(IDD_EXCHANGE, parent) {}

BOOL CExchangeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMessageFile messages;
    text_dialog_set_picture(this, IDCANCEL, &m_cancelPicture, kCancelPicture);
    SetWindowText(messages.LoadText(55901).c_str());
    const struct {
        int control;
        LONG message;
    } texts[] = {{484, 55902},
                 {486, 55903},
                 {IDC_EXCHANGE_INSIDE, 55904},
                 {IDC_EXCHANGE_RANGE, 55905},
                 {197, 55906},
                 {494, 55907},
                 {496, 55908},
                 {IDOK, 55910},
                 {IDCANCEL, 55911}};
    for (const auto& t : texts)
        SetDlgItemText(t.control, messages.LoadText(t.message).c_str());
    for (int edit : {IDC_EXCHANGE_OLD, IDC_EXCHANGE_NEW, IDC_EXCHANGE_DEFINITION})
        SendDlgItemMessage(edit, EM_LIMITTEXT, kNameLimit);
    SetDlgItemText(487, "");
    CheckRadioButton(IDC_EXCHANGE_INSIDE, IDC_EXCHANGE_RANGE, IDC_EXCHANGE_INSIDE);
    // CheckRadioButton only sets the marks and sends no click, so the handler is called by hand to
    // enable the right fields and set m_mode.
    OnInsideDefinition();
    int tabStop = kListTabStop;
    // The lines of CItemExchange hold a text, a tab and a count; the tab stop lines the counts up
    // in one column.
    SendDlgItemMessage(IDC_EXCHANGE_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    GetDlgItem(IDC_EXCHANGE_RESULT)->ShowWindow(SW_HIDE);
    // Kept without a number, so that OnOK can append the count of each exchange to the same text.
    m_resultText = messages.LoadText(55909);
    m_savedStatus = tool_host().StatusText();
    tool_host().SetStatusText(messages.GetText(55912));
    return TRUE;
}

void CExchangeDlg::OnInsideDefinition() {
    GetDlgItem(IDC_EXCHANGE_DEFINITION)->EnableWindow(TRUE);
    GetDlgItem(IDC_EXCHANGE_FROM)->EnableWindow(FALSE);
    GetDlgItem(IDC_EXCHANGE_TO)->EnableWindow(FALSE);
    m_mode = 0;
}

void CExchangeDlg::OnRange() {
    GetDlgItem(IDC_EXCHANGE_DEFINITION)->EnableWindow(FALSE);
    GetDlgItem(IDC_EXCHANGE_FROM)->EnableWindow(TRUE);
    GetDlgItem(IDC_EXCHANGE_TO)->EnableWindow(TRUE);
    m_mode = 1;
}

void CExchangeDlg::OnEditChange(int control) {
    CHelper().UpperCaseEdit(this, control);
}
void CExchangeDlg::OnOldChange() {
    OnEditChange(IDC_EXCHANGE_OLD);
}
void CExchangeDlg::OnNewChange() {
    OnEditChange(IDC_EXCHANGE_NEW);
}
void CExchangeDlg::OnFromChange() {
    OnEditChange(IDC_EXCHANGE_FROM);
}
void CExchangeDlg::OnDefinitionChange() {
    OnEditChange(IDC_EXCHANGE_DEFINITION);
}

// The edit fields hold ANSI text while the vocab is searched by OEM names, so each name passes
// through here before a lookup.
std::string CExchangeDlg::OemText(int control) {
    CString text;
    GetDlgItemText(control, text);
    return to_oem(AnsiText(static_cast<LPCSTR>(text))).Bytes();
}

// Never calls the base class, which would close the dialog; each return leaves it open for another
// try.
void CExchangeDlg::OnOK() {
    CMessageFile messages;
    if (tool_host().EditorActive()) {
        messages.ShowInformation(kEditorOpen);
        return;
    }
    const std::string oldText = OemText(IDC_EXCHANGE_OLD), newText = OemText(IDC_EXCHANGE_NEW);
    // An empty word ends the call without a message.
    if (oldText.empty() || newText.empty()) return;
    FileHandle* vocab = vocab_handle();
    // CItemExchange keeps references to both words, so they must stay alive until the exchange has
    // run.
    TracedWord old, next;
    if (!ClassifyWord(vocab, oldText, &old)) {
        messages.ShowWarning(55913);
        return;
    }
    if (!ClassifyWord(vocab, newText, &next)) {
        messages.ShowWarning(55914);
        return;
    }
    // The last check on the words: up to here nothing has been written, so each refusal leaves the
    // vocab as it was.
    if (!WordsExchangeable(vocab, old, next)) {
        messages.ShowWarning(55915);
        return;
    }
    std::string from = OemText(IDC_EXCHANGE_FROM), to = OemText(IDC_EXCHANGE_TO);
    if (m_mode == 0) {
        // One definition is a range with equal ends: ORDER typed here gives from = to = "ORDER".
        from = to = OemText(IDC_EXCHANGE_DEFINITION);
        // An empty name must not get through: an empty upper bound means no bound, and the
        // exchange would run over the whole vocab.
        if (from.empty()) return;
        if (!CVocab().SearchItem(vocab, from)) {
            messages.ShowWarning(55916);
            return;
        }
    }
    BeginWaitCursor();
    CItemExchange exchange(vocab, old, next);
    exchange.Exchange(from, to);
    // The list is not emptied first, so it gathers the lines of successive exchanges, while the
    // number below counts the items changed by this one.
    for (const std::string& line : exchange.m_lines)
        SendDlgItemMessage(IDC_EXCHANGE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SetDlgItemText(IDC_EXCHANGE_RESULT, (m_resultText + std::to_string(exchange.m_lines.size())).c_str());
    GetDlgItem(IDC_EXCHANGE_RESULT)->ShowWindow(SW_SHOW);
    if (m_mode == 0) {
        GetDlgItem(IDC_EXCHANGE_DEFINITION)->SetFocus();
        // Selects the whole name, so the next one can be typed over it.
        SendDlgItemMessage(IDC_EXCHANGE_DEFINITION, EM_SETSEL, 0, -1);
    }
    EndWaitCursor();
}

void CExchangeDlg::OnCancel() {
    tool_host().SetStatusText(m_savedStatus);
    EndDialog(IDCANCEL);
}

BOOL CExchangeDlg::OnHelpInfo(HELPINFO* info) {
    text_dialog_show_help(this, info, HELP_CONTEXT_EXCHANGE);
    return CDialog::OnHelpInfo(info);
}
