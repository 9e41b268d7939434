/*
 * Runs a modal dialog that edits the file part of one VocabItem in place. OnInitDialog takes the
 * mode and key count from the item, and LayoutForMockFlag then shows and loads the fields of that
 * mode; a new choice in the drop-down list runs the same layout again. Key sizes typed by the user
 * wait in the list box as item data, and OnOK copies them and the other fields back. The key count
 * is the exception: OnKeyCountKillFocus puts it into the item and replaces the size array at once.
 */
#include "files/dialogs/file_header_dlg.h"

#include <algorithm>
#include <cstring>

#include "core/messages/message_file.h"
#include "core/values/cell_pages.h"
#include "core/values/value_cell.h"
#include "core/vocab/vocab_internal.h"
#include "core/vocab/vocab_item.h"
#include "files/dialogs/dialog_support.h"
#include "platform/base/codepage.h"
#include "platform/devices/help.h"
#include "platform/framework/ddx.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"

namespace {

constexpr LONG kMockLabelMessage = 51551;
constexpr LONG kPromptMessage = 51557;
constexpr LONG kOdbcPromptMessage = 51558;
constexpr LONG kShortNameLabelMessage = 51559;
constexpr LONG kOpenModeLabelMessage = 51560;
constexpr LONG kKeyCountLabelMessage = 51561;
constexpr LONG kPageSizeLabelMessage = 51562;
constexpr LONG kKeySizeLabelMessage = 51563;
constexpr LONG kDsnLabelMessage = 51564;
constexpr LONG kTableLabelMessage = 51565;
constexpr LONG kKeyLineMessage = 51566;
constexpr LONG kOkMessage = 51567;
constexpr LONG kBrowseMessage = 51568;
constexpr const char* kShortNameLiteral = "Shortname";
constexpr int kShortNameLimit = 16;
constexpr int kPageSizeLimit = 5;
constexpr int kCountLimit = 3;
constexpr const char* kHelpFile = "ostmenu.chm";
constexpr DWORD kHelpContext = 1008;
constexpr const char* kDsnFilter = "DSN Files (*.dsn)|*.dsn|All Files (*.*)|*.*||";

// StoreSqlNames asks for this text before it has written the mode or either name, which is what
// the last sentence tells the user.
std::string sql_name_too_long_text(const std::string& what) {
    return "The " + what + " is longer than " + std::to_string(SQL_NAME_MAX) +
           " characters: the vocab keeps no more.  Nothing was stored.";
}

} // namespace

// Key size and key count are taken when the focus leaves their fields, so the handlers see a
// finished number and not each keystroke.
BEGIN_MESSAGE_MAP(CFileHeaderDlg, CDialog)
ON_CBN_SELCHANGE(IDC_HEADER_MOCK_FLAG, OnMockFlagChange)
ON_LBN_SELCHANGE(IDC_HEADER_KEY_SIZES, OnKeySizeSelect)
ON_EN_KILLFOCUS(IDC_HEADER_KEY_SIZE, OnKeySizeKillFocus)
ON_EN_KILLFOCUS(IDC_HEADER_KEY_COUNT, OnKeyCountKillFocus)
ON_BN_CLICKED(IDC_HEADER_BROWSE, OnBrowseDsn)
ON_WM_HELPINFO()
ON_WM_PAINT()
END_MESSAGE_MAP()

CFileHeaderDlg::CFileHeaderDlg(CWnd* parent) : CDialog(IDD_FILE_HEADER, parent) {}

void CFileHeaderDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_HEADER_MOCK_FLAG, m_mockFlagList);
    DDX_Control(dx, IDC_HEADER_KEY_SIZES, m_keySizeList);
}

BOOL CFileHeaderDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the two list members to their controls;
    // the lines below need them attached.
    CDialog::OnInitDialog();
    SetWindowText(to_ansi(OemText(m_strCaption)).Bytes().c_str());
    set_message_text(this, IDC_HEADER_MOCK_LABEL, kMockLabelMessage);
    m_mockFlagList.ResetContent();
    // InsertString puts each entry at its table index even in a sorted list, and LayoutForMockFlag
    // relies on that when it selects by table position. The item data carries the flag itself:
    // entry 3 holds 16.
    for (int i = 0; i < MOCK_FLAG_CHOICES; ++i) {
        m_mockFlagList.InsertString(i, CMessageFile().LoadText(MOCK_FLAG_NAME_MESSAGES[i]).c_str());
        m_mockFlagList.SetItemData(i, MOCK_FLAG_VALUES[i]);
    }
    set_message_text(this, IDC_HEADER_BROWSE, kBrowseMessage);
    set_message_text(this, IDOK, kOkMessage);
    show_controls(this, {IDCANCEL}, false);
    m_nMockFlag = m_pItem ? m_pItem->file.handle.fileMode : 0;
    // On opening, the array is taken to hold exactly as many sizes as the item counts. This must
    // be set before the layout, because FillKeySizeList lists no more lines than there are slots.
    m_nKeySlots = m_pItem ? int(m_pItem->file.indexLengthCount) : 0;
    LayoutForMockFlag();
    return TRUE;
}

// The item is read only when the field is shown, so m_pItem must be set for `show` true. Flag 0
// takes its label from the message file, the other flags the fixed word.
void CFileHeaderDlg::ShowShortName(bool show, bool literalLabel) {
    show_controls(this, {IDC_HEADER_SHORT_NAME_LABEL, IDC_HEADER_SHORT_NAME}, show);
    if (!show) return;
    if (literalLabel)
        SetDlgItemText(IDC_HEADER_SHORT_NAME_LABEL, kShortNameLiteral);
    else
        set_message_text(this, IDC_HEADER_SHORT_NAME_LABEL, kShortNameLabelMessage);
    limit_edit(this, IDC_HEADER_SHORT_NAME, kShortNameLimit);
    SetDlgItemText(IDC_HEADER_SHORT_NAME, file_short_ansi_name(m_pItem->file).Bytes().c_str());
}

// Besides showing the field, this resets m_nKeyCount from the item. FillKeySizeList takes its
// number of lines from there, so the layout calls this first.
void CFileHeaderDlg::ShowKeyCount(bool enabled) {
    show_controls(this, {IDC_HEADER_KEY_COUNT_LABEL, IDC_HEADER_KEY_COUNT}, true);
    set_message_text(this, IDC_HEADER_KEY_COUNT_LABEL, kKeyCountLabelMessage);
    limit_edit(this, IDC_HEADER_KEY_COUNT, kCountLimit);
    enable_control(this, IDC_HEADER_KEY_COUNT, enabled);
    m_nKeyCount = int(m_pItem->file.indexLengthCount);
    SetDlgItemText(IDC_HEADER_KEY_COUNT, std::to_string(m_nKeyCount).c_str());
}

void CFileHeaderDlg::LayoutForMockFlag() {
    set_message_text(this, IDC_HEADER_PROMPT,
                     m_nMockFlag == MOCK_FLAG_ODBC ? kOdbcPromptMessage : kPromptMessage);
    const BYTE* chosen = std::find(MOCK_FLAG_VALUES, MOCK_FLAG_VALUES + MOCK_FLAG_CHOICES, m_nMockFlag);
    // A mode missing from the table, such as 5, or a missing item ends the layout after the
    // prompt. On opening, the list then has no selection, and OnOK closes without storing.
    if (chosen == MOCK_FLAG_VALUES + MOCK_FLAG_CHOICES || !m_pItem) return;
    m_mockFlagList.SetCurSel(int(chosen - MOCK_FLAG_VALUES));

    // Flag 32 shows only the DSN and table fields. Flag 0 shows short name, open mode and an
    // editable key count; 1 and 2 add the page size and the size list but lock count and list; 16
    // drops the open mode and makes count, list and single key size editable.
    const bool odbc = m_nMockFlag == MOCK_FLAG_ODBC;
    const bool fieldKeys = m_nMockFlag == 16;
    const bool oneKey = m_nMockFlag == 1 || m_nMockFlag == 2;
    show_controls(this,
                  {IDC_HEADER_DSN_LABEL, IDC_HEADER_DSN, IDC_HEADER_BROWSE, IDC_HEADER_TABLE_LABEL,
                   IDC_HEADER_TABLE_NAME},
                  odbc);
    // Everything outside the ODBC group is hidden first, so the steps below only have to show what
    // they need. Without this, fields of the flag chosen before would stay visible.
    show_controls(this,
                  {IDC_HEADER_SHORT_NAME_LABEL, IDC_HEADER_SHORT_NAME, IDC_HEADER_OPEN_MODE_LABEL,
                   IDC_HEADER_OPEN_MODE, IDC_HEADER_PAGE_SIZE_LABEL, IDC_HEADER_PAGE_SIZE,
                   IDC_HEADER_KEY_COUNT_LABEL, IDC_HEADER_KEY_COUNT, IDC_HEADER_KEY_SIZES,
                   IDC_HEADER_KEY_SIZE_LABEL, IDC_HEADER_KEY_SIZE},
                  false);
    if (odbc) {
        set_message_text(this, IDC_HEADER_DSN_LABEL, kDsnLabelMessage);
        SetDlgItemText(IDC_HEADER_DSN, cell_ansi_text(m_pItem->file.sqlDsnFileName).Bytes().c_str());
        set_message_text(this, IDC_HEADER_TABLE_LABEL, kTableLabelMessage);
        SetDlgItemText(IDC_HEADER_TABLE_NAME, cell_ansi_text(m_pItem->file.sqlTableName).Bytes().c_str());
        return;
    }
    ShowShortName(true, m_nMockFlag != 0);
    if (!fieldKeys) {
        show_controls(this, {IDC_HEADER_OPEN_MODE_LABEL, IDC_HEADER_OPEN_MODE}, true);
        set_message_text(this, IDC_HEADER_OPEN_MODE_LABEL, kOpenModeLabelMessage);
        // The stored byte is shown as a signed number: 255 appears as -1, and the BYTE cast in
        // OnOK turns -1 back into 255.
        const int openMode = static_cast<signed char>(m_pItem->file.handle.openMode);
        SetDlgItemText(IDC_HEADER_OPEN_MODE, std::to_string(openMode).c_str());
    }
    if (oneKey || fieldKeys) {
        show_controls(this, {IDC_HEADER_PAGE_SIZE_LABEL, IDC_HEADER_PAGE_SIZE}, true);
        set_message_text(this, IDC_HEADER_PAGE_SIZE_LABEL, kPageSizeLabelMessage);
        limit_edit(this, IDC_HEADER_PAGE_SIZE, kPageSizeLimit);
        SetDlgItemText(IDC_HEADER_PAGE_SIZE, std::to_string(m_pItem->file.unitSize).c_str());
    }
    ShowKeyCount(!oneKey);
    if (oneKey || fieldKeys) {
        show_controls(this, {IDC_HEADER_KEY_SIZES}, true);
        // For flags 1 and 2 the list is only for reading; disabled, it lets no line be selected
        // for editing.
        enable_control(this, IDC_HEADER_KEY_SIZES, fieldKeys);
        FillKeySizeList();
    }
    if (fieldKeys) {
        show_controls(this, {IDC_HEADER_KEY_SIZE_LABEL, IDC_HEADER_KEY_SIZE}, true);
        set_message_text(this, IDC_HEADER_KEY_SIZE_LABEL, kKeySizeLabelMessage);
        limit_edit(this, IDC_HEADER_KEY_SIZE, kCountLimit);
    }
}

std::string CFileHeaderDlg::KeySizeLine(int index, const std::string& size) const {
    return CMessageFile().LoadText(kKeyLineMessage) + std::to_string(index + 1) + "\t" + size;
}

void CFileHeaderDlg::FillKeySizeList() {
    if (!m_pItem) return;
    m_keySizeList.ResetContent();
    const FileItemPart& file = m_pItem->file;
    // The lower number keeps the loop inside the array and the list in step with the count. After
    // a count of 0 with four slots kept, min(0, 4) lists nothing.
    const int count = std::min(m_nKeyCount, m_nKeySlots);
    for (int i = 0; i < count; ++i) {
        const int line =
            m_keySizeList.AddString(KeySizeLine(i, std::to_string(file.indexLengths[i])).c_str());
        // The number goes in beside the text because OnKeySizeSelect and OnOK read the size from
        // the item data and do not parse the line.
        m_keySizeList.SetItemData(line, file.indexLengths[i]);
    }
}

// The choice changes only the dialog's own flag; the item keeps its mode until OnOK. The layout
// loads the fields from the item again.
void CFileHeaderDlg::OnMockFlagChange() {
    const int selected = m_mockFlagList.GetCurSel();
    if (selected < 0) return;
    m_nMockFlag = int(m_mockFlagList.GetItemData(selected));
    LayoutForMockFlag();
}

void CFileHeaderDlg::OnKeySizeSelect() {
    const int selected = m_keySizeList.GetCurSel();
    if (selected < 0) return;
    SetDlgItemText(IDC_HEADER_KEY_SIZE, std::to_string(m_keySizeList.GetItemData(selected)).c_str());
}

// A list box cannot change a line's text in place, so the line is deleted and inserted again at
// the same index. That loses its item data and the selection, and both are set anew. With 12 typed
// for index 1, the line shows key 2 and carries 12; the item's array waits for OnOK.
void CFileHeaderDlg::OnKeySizeKillFocus() {
    const int selected = m_keySizeList.GetCurSel();
    if (selected < 0) return;
    const std::string typed = control_text(this, IDC_HEADER_KEY_SIZE);
    m_keySizeList.DeleteString(selected);
    m_keySizeList.InsertString(selected, KeySizeLine(selected, typed).c_str());
    m_keySizeList.SetItemData(selected, DWORD(control_int(this, IDC_HEADER_KEY_SIZE)));
    m_keySizeList.SetCurSel(selected);
}

void CFileHeaderDlg::OnKeyCountKillFocus() {
    if (!m_pItem) return;
    // A negative number counts as 0.
    const int n = std::max(0, control_int(this, IDC_HEADER_KEY_COUNT));
    // Leaving the field without changing the count keeps the sizes edited in the list.
    if (n == m_nKeyCount) return;
    FileItemPart& file = m_pItem->file;
    if (n != 0) {
        // The sizes that fit are copied before the old array is freed. Going from 3 keys to 5
        // copies three sizes and leaves the last two as item_array made them; going from 3 to 2
        // drops the third. The array is released with item_array_free, so it must come from
        // item_array wherever it is set.
        DWORD* sizes = item_array<DWORD>(DWORD(n));
        for (int i = 0; i < n && i < m_nKeySlots; ++i)
            sizes[i] = file.indexLengths[i];
        item_array_free(file.indexLengths);
        file.indexLengths = sizes;
        // Only a nonzero count changes the slots. With four sizes, a count of 0 and then 2 still
        // finds four slots and copies the first two.
        m_nKeySlots = n;
    }
    // The count changes in the item at once; with 0 the sizes stay for a count given again.
    file.indexLengthCount = DWORD(n);
    // Must be set before the list is filled, and it is what the next loss of focus compares with.
    m_nKeyCount = n;
    FillKeySizeList();
}

void CFileHeaderDlg::OnBrowseDsn() {
    const std::string path = browse_for_file(this, "*.dsn", kDsnFilter, "DSN Files");
    // An empty path leaves the field as it was. A chosen one goes only into the field; its length
    // is checked in StoreSqlNames.
    if (!path.empty()) SetDlgItemText(IDC_HEADER_DSN, path.c_str());
}

BOOL CFileHeaderDlg::OnHelpInfo(HELPINFO* info) {
    // F1 on any control opens the same topic; a request from a menu goes to the base class alone.
    if (info && info->iContextType == HELPINFO_WINDOW)
        HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kHelpContext);
    return CDialog::OnHelpInfo(info);
}

void CFileHeaderDlg::OnPaint() {
    // Constructing and destroying the device context begins and ends the paint, which validates
    // the window. Without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
}

// Needs m_pItem, which OnOK has checked. The name is cut after conversion because the field is
// filled in OEM bytes. Clearing it first keeps the tail of a longer old name from surviving, and
// the length is stored apart, in fileNameCell.
void CFileHeaderDlg::StoreShortName() {
    FileItemPart& file = m_pItem->file;
    const std::string name =
        to_oem(AnsiText(control_text(this, IDC_HEADER_SHORT_NAME))).Bytes().substr(0, FILE_SHORT_NAME_SIZE);
    std::memset(file.shortName, 0, sizeof file.shortName);
    std::memcpy(file.shortName, name.data(), name.size());
    file.handle.fileNameCell.length = DWORD(name.size());
}

bool CFileHeaderDlg::StoreSqlNames() {
    const std::string dsn = to_oem(AnsiText(control_text(this, IDC_HEADER_DSN))).Bytes();
    const std::string table = to_oem(AnsiText(control_text(this, IDC_HEADER_TABLE_NAME))).Bytes();
    // Both lengths are checked before anything is written, so a refusal cannot leave one new name
    // beside one old. They are counted in OEM bytes, as stored: 252 passes, 253 is refused. When
    // both are too long, the warning names the DSN.
    if (dsn.size() > SQL_NAME_MAX || table.size() > SQL_NAME_MAX) {
        CMessageFile().ShowWarning(
            0, sql_name_too_long_text(dsn.size() > SQL_NAME_MAX ? "DSN file name" : "SQL table name"));
        return false;
    }
    m_pItem->file.handle.fileMode = MOCK_FLAG_ODBC;
    value_set_text(m_pItem->file.sqlDsnFileName, dsn);
    value_set_text(m_pItem->file.sqlTableName, table);
    return true;
}

void CFileHeaderDlg::OnOK() {
    const int selected = m_mockFlagList.GetCurSel();
    if (selected < 0 || !m_pItem) {
        EndDialog(IDOK);
        return;
    }
    const BYTE flag = BYTE(m_mockFlagList.GetItemData(selected));
    FileItemPart& file = m_pItem->file;
    if (flag == MOCK_FLAG_ODBC) {
        // Returning without EndDialog keeps the dialog open, so the user can shorten the name.
        if (!StoreSqlNames()) return;
        EndDialog(IDOK);
        return;
    }
    file.handle.fileMode = flag;
    StoreShortName();
    if (flag != 16) {
        file.handle.openMode = BYTE(control_int(this, IDC_HEADER_OPEN_MODE));
    } else {
        const int pageSize = control_int(this, IDC_HEADER_PAGE_SIZE);
        // A page size of 0 keeps the item's present one.
        if (pageSize != 0) file.unitSize = DWORD(pageSize);
        // Writing stops at the smallest of the lines listed, the item's count and the count shown,
        // so it stays within the array.
        const int lines = std::min<int>(m_keySizeList.GetCount(), int(file.indexLengthCount));
        for (int i = 0; i < lines && i < m_nKeyCount; ++i)
            file.indexLengths[i] = DWORD(m_keySizeList.GetItemData(i));
    }
    EndDialog(IDOK);
}

// Caption and item must be set before DoModal, since OnInitDialog reads both. The dialog's result
// is not passed on to the caller.
void EditFileHeader(CWnd* parent, const std::string& caption, VocabItem* item) {
    CFileHeaderDlg dialog(parent);
    dialog.m_strCaption = caption;
    dialog.m_pItem = item;
    dialog.DoModal();
}
