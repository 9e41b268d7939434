// The recap window: the name edit, OK (recap), Print and Cancel above the read-only text, tool tips on each.
#include "tools/utilities/recap_dlg.h"

#include <cstring>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/controls/rich_edit.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/recap_text.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/vocab_items.h"

// OK and Cancel need no entries here: the dialog base class routes them to the virtual OnOK and
// OnCancel.
BEGIN_MESSAGE_MAP(CRecapDlg, CDialog)
ON_BN_CLICKED(IDC_RECAP_PRINT, OnPrint)
ON_EN_CHANGE(IDC_RECAP_NAME, OnNameChange)
ON_WM_SIZE()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CRecapDlg::CRecapDlg(bool modal) : CDialog(IDD_RECAP, nullptr), m_modal(modal) {}

void CRecapDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RECAP_TEXT, m_text);
    DDX_Control(dx, IDC_RECAP_NAME, m_name);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_RECAP_PRINT, m_print);
}

BOOL CRecapDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members; nothing below may use
    // them before it.
    CDialog::OnInitDialog();
    // A button does not take ownership of its bitmap, so the pictures are members and live as long
    // as the dialog. A picture that fails to load leaves its button without one.
    if (m_okBitmap.LoadBitmap(IDB_RECAP_OK)) m_ok.SetBitmap(m_okBitmap);
    if (m_cancelBitmap.LoadBitmap(IDB_RECAP_CANCEL)) m_cancel.SetBitmap(m_cancelBitmap);
    if (m_printBitmap.LoadBitmap(IDB_RECAP_PRINT)) m_print.SetBitmap(m_printBitmap);

    CMessageFile messages;
    SetWindowText(messages.LoadText(MESSAGE_RECAP_CAPTION).c_str());
    CHelper().RestoreWindowPlacement(this, RECAP_PLACEMENT_VALUE);
    // Has to come before ShowRecap at the end, which reads the name back from this edit.
    m_name.SetWindowText(tool_host().AlterBarItem().c_str());

    CHARFORMAT format{};
    format.cbSize = sizeof format;
    // Only attributes named in the mask are applied. Bold, italic and the others are in the mask
    // but not in the effects, which switches them off.
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                    CFM_PROTECTED;
    format.dwEffects = CFE_AUTOCOLOR;
    // The height is in twips, twenty to a point, so 180 gives 9 points.
    format.yHeight = 180;
    std::strncpy(format.szFaceName, "Arial", sizeof format.szFaceName - 1);
    m_text.SetDefaultCharFormat(format);

    m_ok.SetWindowText(messages.LoadText(MESSAGE_RECAP_OK).c_str());
    m_print.EnableWindow(TRUE);
    if (m_tips.Create(this)) {
        m_tips.AddTool(&m_ok, messages.LoadText(MESSAGE_RECAP_OK).c_str());
        m_tips.AddTool(&m_cancel, messages.LoadText(MESSAGE_RECAP_CANCEL_TIP).c_str());
        m_tips.AddTool(&m_print, messages.LoadText(MESSAGE_RECAP_PRINT_TIP).c_str());
        m_tips.AddTool(&m_name, messages.LoadText(MESSAGE_RECAP_NAME_TIP).c_str());
        m_tips.Activate(TRUE);
    }
    ShowRecap();
    return FALSE; // the recap put the focus on the name
}

BOOL CRecapDlg::PreTranslateMessage(MSG* msg) {
    // The tips see mouse messages only when they are relayed here, before the dialog handles them;
    // the window is missing if its creation failed.
    if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

// Does not call the base class, which would close the dialog: OK, or Enter, refreshes the recap
// instead.
void CRecapDlg::OnOK() {
    ShowRecap();
}

// Searches for m_strRecapNameOem, which the caller must set first. The two outputs are written
// only on success.
bool CRecapDlg::FindRecapItem(DWORD* position, DWORD* kindWord) {
    CVocab vocab;
    FileHandle* handle = vocab_handle();
    if (!handle || !vocab.SearchItem(handle, m_strRecapNameOem)) return false;
    *position = vocab.m_words[1];
    *kindWord = vocab.m_words[4];
    return true;
}

// Takes the name from the edit and keeps it in ANSI and OEM form, then picks the recap by the
// item's kind. Every path ends in FinishRecap, so a name that is not found also updates the
// buttons and the recent list.
void CRecapDlg::ShowRecap() {
    CString text;
    m_name.GetWindowText(text);
    m_strRecapName = static_cast<LPCSTR>(text);
    m_strRecapNameOem = to_oem(AnsiText(m_strRecapName)).Bytes();
    DWORD position = 0, kindWord = 0;
    bool shown = false;
    if (!FindRecapItem(&position, &kindWord)) {
        CMessageFile().ShowWarning(MESSAGE_RECAP_NOT_FOUND);
    } else {
        const DWORD kind = unmarked_kind(kindWord);
        if (kind == ITEM_USER_VERB)
            shown = ShowVerbRecap(position) != 0;
        else if (kind == ITEM_USER_FILE)
            shown = ShowFileRecap(position) != 0;
        else if (kind == ITEM_USER_FORM)
            shown = ShowFormRecap(position) != 0;
        else
            CMessageFile().ShowWarning(MESSAGE_RECAP_WRONG_KIND);
    }
    FinishRecap(shown);
}

// Print is enabled only while a recap is shown. The name is selected whole, so that typing
// replaces it.
void CRecapDlg::FinishRecap(bool shown) {
    m_print.EnableWindow(shown ? TRUE : FALSE);
    if (shown)
        tool_host().AddRecentItem(m_strRecapName);
    else
        tool_host().RemoveRecentItem(m_strRecapName);
    m_name.SetFocus();
    m_name.SetSel(0, 0xFFFF);
}

void CRecapDlg::ShowText(const std::string& text) {
    // The text control breaks its lines at CR LF.
    std::string shown;
    // Leaves room for one added CR per 16 characters: 1600 characters reserve 1700. With more line
    // breaks the string simply grows.
    shown.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Expects bare LF line ends; a CR LF in the input would come out with two CRs.
        if (c == '\n') shown += '\r';
        shown += c;
    }
    m_text.SetWindowText(shown.c_str());
}

int CRecapDlg::ShowVerbRecap(DWORD position) {
    ScopedVocabItem item = read_vocab_item(vocab_handle(), position);
    // The item is read afresh, so its kind is checked again; event verbs are refused too. The 0
    // makes FinishRecap treat the recap as not shown.
    if (!item || item_kind(item->kind) != ITEM_USER_VERB || item_is_event_verb(item->kind)) return 0;
    m_walkerState = 1;
    ShowText(verb_recap_text(vocab_handle(), item.get()));
    return 1;
}

int CRecapDlg::ShowFileRecap(DWORD position) {
    ScopedVocabItem item = read_vocab_item(vocab_handle(), position);
    if (!item || item_kind(item->kind) != ITEM_USER_FILE) return 0;
    m_walkerState = 1;
    ShowText(file_recap_text(vocab_handle(), item.get()));
    return 1;
}

int CRecapDlg::ShowFormRecap(DWORD position) {
    (void)position;
    CMessageFile().ShowWarning(MESSAGE_RECAP_FORM);
    return 0;
}

// Prints the name of the last recap, not what has been typed in the edit since. It is searched
// again because the position is not kept between calls.
void CRecapDlg::OnPrint() {
    m_strRecapNameOem = to_oem(AnsiText(m_strRecapName)).Bytes();
    DWORD position = 0, kindWord = 0;
    if (!FindRecapItem(&position, &kindWord)) {
        CMessageFile().ShowWarning(MESSAGE_RECAP_NOT_FOUND);
        return;
    }
    const DWORD kind = unmarked_kind(kindWord);
    if (kind == ITEM_USER_VERB || kind == ITEM_USER_FILE)
        PrintVerbRecap(vocab_handle(), position);
    else if (kind == ITEM_USER_FORM)
        PrintFormRecap(vocab_handle(), position);
    else
        CMessageFile().ShowWarning(MESSAGE_RECAP_WRONG_KIND);
}

void CRecapDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A size message can arrive before the text control is attached.
    if (!m_text.m_hWnd) return;
    const int top = CConvert().DialogUnitsToPixelsY(this, RECAP_TEXT_TOP);
    // The text fills the window below the top strip. A window lower than the strip gives height 0,
    // not a negative one: with top 40 and cy 30 the difference would be -10.
    m_text.MoveWindow(0, top, cx, cy > top ? cy - top : 0);
}

void CRecapDlg::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_RECAP_NAME);
}

BOOL CRecapDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, RECAP_HELP_CONTEXT);
    return CDialog::OnHelpInfo(info);
}

// The placement is saved while the window still exists. EndDialog only ends a modal loop, so a
// modeless window is destroyed directly, after the host has been told.
void CRecapDlg::OnCancel() {
    CHelper().SaveWindowPlacement(this, RECAP_PLACEMENT_VALUE);
    if (m_modal) {
        EndDialog(IDCANCEL);
        return;
    }
    tool_host().RecapClosed();
    DestroyWindow();
}

// A modeless dialog owns itself and must have been created with new. The delete comes last, as no
// member may be touched after it; a modal one belongs to its caller.
void CRecapDlg::PostNcDestroy() {
    CDialog::PostNcDestroy();
    if (m_modal) return;
    tool_host().RecapDeleted();
    delete this;
}
