/*
 * Finds one vocab item by name or unit number and lists its unpacked rows. The two edits are
 * alternative keys: the one that loses the focus clears the other and sets m_lookupByName, which
 * FindItem reads to choose its search. OnOK calls FindItem, reads the record at the unit it gives
 * and refills the list, leaving the dialog open for another search. The host's status text is
 * replaced while the dialog is up and put back by OnCancel.
 */
#include "tools/utilities/view_unpacked_item_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/controls/list_view.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/unpacked_rows.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/vocab_items.h"

namespace {

struct Column {
    const char* heading;
    int width;
    int format;
};
// The order must match the cells of UnpackedRow, because OnOK uses one index for both.
constexpr Column kColumns[UNPACKED_COLUMNS] = {{"Definition", 160, LVCFMT_LEFT},
                                               {"SOL", 40, LVCFMT_LEFT},
                                               {"Description", 160, LVCFMT_LEFT},
                                               {"Item Type", 100, LVCFMT_LEFT},
                                               {"Item ID", 50, LVCFMT_RIGHT}};
// The most characters the name edit accepts from the keyboard.
constexpr int kNameMax = 31;

} // namespace

BEGIN_MESSAGE_MAP(CViewUnpackedItemDlg, CDialog)
ON_EN_KILLFOCUS(IDC_UNPACKED_NAME, OnNameKillFocus)
ON_EN_KILLFOCUS(IDC_UNPACKED_UNIT, OnUnitKillFocus)
ON_EN_CHANGE(IDC_UNPACKED_NAME, OnNameChange)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CViewUnpackedItemDlg::CViewUnpackedItemDlg(CWnd* parent) : CDialog(IDD_VIEW_UNPACKED_ITEM, parent) {}

void CViewUnpackedItemDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_UNPACKED_LIST, m_list);
    DDX_Control(dx, IDCANCEL, m_cancel);
}

BOOL CViewUnpackedItemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("View Unpacked Item");
    SetDlgItemText(IDC_UNPACKED_NAME_LABEL, "Item name");
    SetDlgItemText(IDC_UNPACKED_UNIT_LABEL, "Unit number");
    SendDlgItemMessage(IDC_UNPACKED_NAME, EM_LIMITTEXT, kNameMax);
    for (int c = 0; c < UNPACKED_COLUMNS; ++c)
        m_list.InsertColumn(c, kColumns[c].heading, kColumns[c].format, kColumns[c].width, c);
    SetDlgItemText(IDOK, "UP");
    m_cancel.SetWindowText("Cancel");
    // Without the bitmap the button keeps its text, so a failed load does no harm.
    if (m_cancelBitmap.LoadBitmap(IDB_UNPACKED_CANCEL)) m_cancel.SetBitmap(m_cancelBitmap);
    // Saved before it is overwritten, for OnCancel to restore.
    m_savedStatus = tool_host().StatusText();
    tool_host().SetStatusText(UNPACKED_STATUS_TEXT);
    return TRUE;
}

void CViewUnpackedItemDlg::OnNameKillFocus() {
    m_lookupByName = 1;
    // Clearing the other edit keeps a number from an earlier search from standing beside a
    // different name.
    SetDlgItemText(IDC_UNPACKED_UNIT, "");
}

void CViewUnpackedItemDlg::OnUnitKillFocus() {
    m_lookupByName = 0;
    SetDlgItemText(IDC_UNPACKED_NAME, "");
}

void CViewUnpackedItemDlg::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_UNPACKED_NAME);
}

bool CViewUnpackedItemDlg::FindItem(DWORD* unit) {
    FileHandle* vocab = vocab_handle();
    CVocab accessor;
    CString text;
    if (m_lookupByName) {
        GetDlgItemText(IDC_UNPACKED_NAME, text);
        if (!vocab || !accessor.SearchItem(vocab, AnsiText(static_cast<LPCSTR>(text)))) {
            CMessageFile().ShowWarning(0, UNPACKED_NOT_FOUND_TEXT);
            return false;
        }
        *unit = accessor.m_words[1];
        SetDlgItemText(IDC_UNPACKED_UNIT, std::to_string(*unit).c_str());
        return true;
    }
    GetDlgItemText(IDC_UNPACKED_UNIT, text);
    const std::string digits = static_cast<LPCSTR>(text);
    // Ten digits are enough for the largest DWORD, 4294967295, and keep std::stoull from
    // overflowing. Empty or longer text becomes 0, which is refused below; 4294967296 also has ten
    // digits and is stopped by the range test.
    const unsigned long long number = digits.empty() || digits.size() > 10 ? 0 : std::stoull(digits);
    // Only a position at which an item record begins is unpacked.
    if (!vocab || number == 0 || number > 0xFFFFFFFFull || !read_vocab_item(vocab, DWORD(number))) {
        CMessageFile().ShowWarning(0, UNPACKED_NO_ITEM_AT_UNIT_TEXT);
        return false;
    }
    *unit = DWORD(number);
    // GetDisplayName has to run first: the kind word and text read from the accessor on the next
    // line are what that call left there. An event verb gets that text added after " - ".
    std::string name = accessor.GetDisplayName(vocab, *unit);
    if (item_is_event_verb(unmarked_kind(accessor.m_words[4]))) name += " - " + accessor.m_text;
    SetDlgItemText(IDC_UNPACKED_NAME, name.c_str());
    return true;
}

void CViewUnpackedItemDlg::OnOK() {
    DWORD unit = 0;
    // A failed search has already shown its warning, and the previous listing stays.
    if (!FindItem(&unit)) return;
    ScopedVocabItem item = read_vocab_item(vocab_handle(), unit);
    m_list.DeleteAllItems();
    // An item that could not be unpacked gives no rows, so the list is left empty.
    const std::vector<UnpackedRow> rows = unpacked_item_rows(item.get());
    for (size_t r = 0; r < rows.size(); ++r) {
        // InsertItem fills column 0 and returns the row's place; the other cells are set through
        // that index, and empty ones are skipped.
        const int at = m_list.InsertItem(int(r), rows[r][0].c_str());
        for (int c = 1; c < UNPACKED_COLUMNS; ++c)
            if (!rows[r][c].empty()) m_list.SetItemText(at, c, rows[r][c].c_str());
    }
}

void CViewUnpackedItemDlg::OnCancel() {
    tool_host().SetStatusText(m_savedStatus);
    CDialog::OnCancel();
}

BOOL CViewUnpackedItemDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, UNPACKED_HELP_CONTEXT);
    return CDialog::OnHelpInfo(info);
}
