/*
 * Runs two small modal dialogs of the editor, one asking for a line number and one asking whether
 * to save. The first moves its number in and out by data exchange. The second takes its texts from
 * the message file and leaves the answer in m_nResult and m_bCopy, which the caller reads after
 * the dialog has closed. m_bEventVerb must be set before the dialog opens, because it is read
 * during initialisation.
 */
#include "tools/editor/editor_dialog_classes.h"

#include "core/messages/message_file.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "tools/editor/save_answer.h"

namespace {

constexpr LONG kSaveOk = 51501, kSaveNo = 51502, kSaveCancel = 51503, kSaveCopy = 51504;
constexpr LONG kSaveCaption = 51505, kSaveEventCaption = 51506, kSaveQuestion = 398;

} // namespace

CGoToLineDlg::CGoToLineDlg(CWnd* parent, const std::string& prompt)
    : CDialog(IDD_GO_TO_LINE, parent), m_strPrompt(prompt) {}

BOOL CGoToLineDlg::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    // An empty prompt leaves the text of the dialog template in place.
    if (!m_strPrompt.empty()) m_prompt.SetWindowText(m_strPrompt.c_str());
    return result;
}

void CGoToLineDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LINE_PROMPT, m_prompt);
    DDX_Text(dx, IDC_LINE_NUMBER, m_nLine);
    // The range check directly follows the exchange of the field it checks. Zero is accepted.
    DDV_MinMaxUInt(dx, m_nLine, 0, GO_TO_LINE_MAX);
}

BEGIN_MESSAGE_MAP(CSaveQuestionDlg, CDialog)
ON_BN_CLICKED(IDC_SAVE_NO, OnNo)
ON_BN_CLICKED(IDC_SAVE_COPY, OnCopy)
ON_BN_SETFOCUS(IDCANCEL, OnCancelFocus)
END_MESSAGE_MAP()

CSaveQuestionDlg::CSaveQuestionDlg(CWnd* parent) : CDialog(IDD_SAVE_QUESTION, parent) {}

BOOL CSaveQuestionDlg::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    CMessageFile messages;
    SetDlgItemText(IDOK, messages.LoadText(kSaveOk).c_str());
    SetDlgItemText(IDC_SAVE_NO, messages.LoadText(kSaveNo).c_str());
    SetDlgItemText(IDCANCEL, messages.LoadText(kSaveCancel).c_str());
    SetDlgItemText(IDC_SAVE_COPY, messages.LoadText(kSaveCopy).c_str());
    SetWindowText(messages.LoadText(m_bEventVerb ? kSaveEventCaption : kSaveCaption).c_str());
    SetDlgItemText(IDC_SAVE_QUESTION, messages.LoadText(kSaveQuestion).c_str());
    // An event verb is saved in place only.
    if (m_bEventVerb)
        if (CWnd* copy = GetDlgItem(IDC_SAVE_COPY)) copy->ShowWindow(SW_HIDE);
    if (m_picture.LoadBitmap(IDB_SAVE_QUESTION))
        SendDlgItemMessage(IDC_SAVE_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(m_picture.m_hObject));
    return result;
}

void CSaveQuestionDlg::OnOK() {
    m_nResult = SAVE_ANSWER_SAVE;
    EndDialog(IDOK);
}

// Gives the same answer as OnOK; only m_bCopy tells the two apart.
void CSaveQuestionDlg::OnCopy() {
    m_nResult = SAVE_ANSWER_SAVE;
    m_bCopy = 1;
    EndDialog(IDOK);
}

// Closes with IDOK like a save, so the dialog's return code alone does not show that the changes
// are to be dropped.
void CSaveQuestionDlg::OnNo() {
    m_nResult = SAVE_ANSWER_DISCARD;
    EndDialog(IDOK);
}

void CSaveQuestionDlg::OnCancelFocus() {
    m_bCancelHadFocus = 1;
}

// If the Cancel button never had the focus, the answer becomes discard. If it had the focus at any
// time, m_nResult keeps the value it had.
void CSaveQuestionDlg::OnCancel() {
    if (!m_bCancelHadFocus) m_nResult = SAVE_ANSWER_DISCARD;
    EndDialog(IDCANCEL);
}
