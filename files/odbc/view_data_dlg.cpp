#include "files/odbc/view_data_dlg.h"

#include <algorithm>

#include "core/messages/message_file.h"
#include "files/dialogs/dialog_support.h"
#include "files/odbc/bulk_recordset.h"
#include "files/odbc/connect_string.h"
#include "forms/elements/list_view_verbs.h"
#include "platform/base/codepage.h"
#include "platform/controls/list_view.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/utility_texts.h"

namespace {

constexpr LONG kCaptionMessage = 56550;
constexpr LONG kFirstMessage = 56540;
constexpr LONG kPreviousMessage = 56541;
constexpr LONG kNextMessage = 56542;
constexpr LONG kCancelMessage = 56543;
constexpr LONG kLastMessage = 56544;
constexpr LONG kAllMessage = 56545;
constexpr LONG kNotOpenMessage = 56547;
constexpr LONG kNoSetMessage = 56548;
constexpr LONG kNoRowsMessage = 56549;
// The list's height in pixels when the dialog is sized, at most: it stops short of the buttons below it.
constexpr int kListHeight = 398;
constexpr int kListGap = 8;
// Help topics of the menu help file.
constexpr DWORD kRecordsetHelp = 1304;
constexpr DWORD kFileHelp = 1303;

} // namespace

BEGIN_MESSAGE_MAP(CViewDataDlg, CDialog)
ON_BN_CLICKED(IDC_VIEW_DATA_FIRST, OnFirst)
ON_BN_CLICKED(IDC_VIEW_DATA_PREVIOUS, OnPrevious)
ON_BN_CLICKED(IDC_VIEW_DATA_NEXT, OnNext)
ON_BN_CLICKED(IDC_VIEW_DATA_LAST, OnLast)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CViewDataDlg::CViewDataDlg(CWnd* parent)
    : CDialog(IDD_VIEW_DATA, parent), m_nListMaximum(tool_host().ListMaximum()) {
    value_init(&m_fromCell);
    value_init(&m_toCell);
}

CViewDataDlg::~CViewDataDlg() {
    m_reader.Close();
    value_free_buffer(&m_fromCell);
    value_free_buffer(&m_toCell);
}

void CViewDataDlg::SetRecordset(CDynamicBulkSet* set) {
    if (!set) CMessageFile().ShowWarning(kNoSetMessage);
    m_pSet = set;
}

BOOL CViewDataDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(kCaptionMessage).c_str());
    set_message_text(this, IDC_VIEW_DATA_FIRST, kFirstMessage);
    set_message_text(this, IDC_VIEW_DATA_PREVIOUS, kPreviousMessage);
    set_message_text(this, IDC_VIEW_DATA_NEXT, kNextMessage);
    set_message_text(this, IDCANCEL, kCancelMessage);
    set_message_text(this, IDC_VIEW_DATA_LAST,
                     m_nMode == VIEW_DATA_MODE_RECORDSET ? kLastMessage : kAllMessage);
    show_controls(this, {IDOK}, false);
    if (m_nMode == VIEW_DATA_MODE_RECORD_FILE) {
        InitRecordFile();
        return TRUE;
    }
    if (m_nMode != VIEW_DATA_MODE_RECORDSET || !SetIsOpen()) return TRUE;
    const HWND list = GetDlgItem(IDC_VIEW_DATA_LIST)->m_hWnd;
    for (short c = 0; c < m_pSet->GetODBCFieldCount(); ++c) {
        CODBCFieldInfo info;
        m_pSet->GetODBCFieldInfo(c, info);
        std::string title = utf8_to_ansi(info.m_strName);
        LVCOLUMN column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.fmt = LVCFMT_LEFT;
        column.cx = m_nColumnWidth;
        column.pszText = title.data();
        ::SendMessage(list, LVM_INSERTCOLUMN, WPARAM(c), reinterpret_cast<LPARAM>(&column));
    }
    ShowRowset();
    EnableButtons(false, true);
    return TRUE;
}

bool CViewDataDlg::SetIsOpen() {
    if (m_pSet && m_pSet->IsOpen()) return true;
    CMessageFile().ShowWarning(kNotOpenMessage);
    return false;
}

void CViewDataDlg::EnableButtons(bool firstAndPrevious, bool nextAndLast) {
    enable_control(this, IDC_VIEW_DATA_FIRST, firstAndPrevious);
    enable_control(this, IDC_VIEW_DATA_PREVIOUS, firstAndPrevious);
    enable_control(this, IDC_VIEW_DATA_NEXT, nextAndLast);
    enable_control(this, IDC_VIEW_DATA_LAST, nextAndLast);
}

bool CViewDataDlg::MoveSet(void (CRecordset::*move)()) {
    try {
        (m_pSet->*move)();
        return true;
    } catch (const CDBException& e) {
        CMessageFile().ShowWarning(0, mask_passwords(e.m_strError));
        return false;
    }
}

void CViewDataDlg::ShowRowset() {
    if (!SetIsOpen()) return;
    const HWND list = GetDlgItem(IDC_VIEW_DATA_LIST)->m_hWnd;
    ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    if (m_pSet->IsBOF() && m_pSet->IsEOF()) {
        enable_control(this, IDC_VIEW_DATA_NEXT, false);
        CMessageFile().ShowWarning(kNoRowsMessage);
        return;
    }
    enable_control(this, IDC_VIEW_DATA_NEXT, true);
    const unsigned columns = static_cast<unsigned>(m_pSet->GetODBCFieldCount());
    for (unsigned r = 0; r < CBulkRecordsetMod::ROWSET_SIZE; ++r)
        for (unsigned c = 0; c < columns; ++c) {
            const std::string text = utf8_to_ansi(m_pSet->CellText(r, c));
            if (c == 0)
                list_view_insert_row(list, static_cast<int>(r), text);
            else
                list_view_set_cell(list, static_cast<int>(r), static_cast<int>(c), text);
        }
}

void CViewDataDlg::OnFirst() {
    // The record-file mode hides First and Previous.
    if (m_nMode == VIEW_DATA_MODE_RECORD_FILE || !SetIsOpen()) return;
    if (!MoveSet(&CRecordset::MoveFirst)) return;
    ShowRowset();
    EnableButtons(false, true);
}

void CViewDataDlg::OnPrevious() {
    if (m_nMode == VIEW_DATA_MODE_RECORD_FILE || !SetIsOpen()) return;
    if (!MoveSet(&CRecordset::MovePrev)) return;
    const bool atStart = m_pSet->IsBOF();
    if (!atStart) ShowRowset();
    enable_control(this, IDC_VIEW_DATA_FIRST, !atStart);
    enable_control(this, IDC_VIEW_DATA_PREVIOUS, !atStart);
    enable_control(this, IDC_VIEW_DATA_NEXT, true);
    enable_control(this, IDC_VIEW_DATA_LAST, true);
}

void CViewDataDlg::OnNext() {
    if (m_nMode == VIEW_DATA_MODE_RECORD_FILE) return OnNextRecords();
    if (!SetIsOpen()) return;
    if (!MoveSet(&CRecordset::MoveNext)) return;
    const bool atEnd = m_pSet->IsEOF();
    if (!atEnd) ShowRowset();
    enable_control(this, IDC_VIEW_DATA_NEXT, !atEnd);
    enable_control(this, IDC_VIEW_DATA_LAST, !atEnd);
    enable_control(this, IDC_VIEW_DATA_FIRST, true);
    enable_control(this, IDC_VIEW_DATA_PREVIOUS, true);
}

void CViewDataDlg::OnLast() {
    if (m_nMode == VIEW_DATA_MODE_RECORD_FILE) return OnAllRecords();
    if (!SetIsOpen()) return;
    if (!MoveSet(&CRecordset::MoveLast)) return;
    ShowRowset();
    EnableButtons(true, false);
}

void CViewDataDlg::OnDestroy() {
    // The record file is closed and its record locks released with the window.
    m_reader.Close();
    CDialog::OnDestroy();
}

BOOL CViewDataDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, m_nMode == VIEW_DATA_MODE_RECORD_FILE ? kFileHelp : kRecordsetHelp);
    return CDialog::OnHelpInfo(info);
}

void CViewDataDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CWnd* list = GetDlgItem(IDC_VIEW_DATA_LIST);
    CWnd* buttons = GetDlgItem(IDC_VIEW_DATA_FIRST);
    if (!list || !buttons) return;
    // The list fills the client width from the top left corner, above the row of buttons.
    RECT row{};
    buttons->GetWindowRect(&row);
    ScreenToClient(&row);
    CRect client;
    GetClientRect(&client);
    list->MoveWindow(0, 0, client.Width(), std::max(0, std::min(kListHeight, int(row.top) - kListGap)));
}
