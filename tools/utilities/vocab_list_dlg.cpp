/*
 * Lists the vocab items of a chosen type and name range, prints that listing and passes the
 * selected name to the tool host. OnList turns the controls into a query and keeps its settings
 * and totals in members; SetColumnWidths, ShowCount and OnPrint use those members, so changing the
 * range or the check boxes does not alter a listing already shown. The type buttons go through
 * ChooseType, which saves the choice at once, while the range is saved in OnCancel. The close box
 * and a double click on a row also end in OnCancel.
 */
#include "tools/utilities/vocab_list_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "platform/controls/list_view.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "runtime/print/printer.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/wait_cursor.h"

namespace {

struct TypeRadio {
    int control;
    LONG caption;
};
// Indexed by list type: the entries must stay in the order of the VOCAB_LIST_ values, or the wrong
// button is checked when the dialog opens.
constexpr TypeRadio kRadios[VOCAB_LIST_TYPES] = {
    {IDC_LIST_FORMS, 55023}, {IDC_LIST_VERBS, 55024},     {IDC_LIST_FILES, 55025},
    {IDC_LIST_NOUNS, 55026}, {IDC_LIST_UNDEFINED, 55027}, {IDC_LIST_ALL, 55028},
};
// Columns: heading message, alignment.
struct Column {
    LONG heading;
    int format;
};
// Name, short name, id and line count, in that order; OnList and OnPrint address the cells by
// these positions.
constexpr Column kColumns[] = {
    {55042, LVCFMT_LEFT}, {55043, LVCFMT_LEFT}, {55044, LVCFMT_RIGHT}, {55045, LVCFMT_RIGHT}};
constexpr int kNameWidth = 230;
constexpr int kShortNameWidth = 80;
constexpr int kIdWidth = 70;
constexpr int kLinesWidth = 60;

} // namespace

BEGIN_MESSAGE_MAP(CVocabListDlg, CDialog)
ON_BN_CLICKED(IDC_LIST_LIST, OnList)
ON_BN_CLICKED(IDC_LIST_PRINT, OnPrint)
ON_BN_CLICKED(IDC_LIST_FORMS, OnForms)
ON_BN_CLICKED(IDC_LIST_VERBS, OnVerbs)
ON_BN_CLICKED(IDC_LIST_FILES, OnFiles)
ON_BN_CLICKED(IDC_LIST_NOUNS, OnNouns)
ON_BN_CLICKED(IDC_LIST_UNDEFINED, OnUndefined)
ON_BN_CLICKED(IDC_LIST_ALL, OnAll)
ON_NOTIFY(NM_KILLFOCUS, IDC_LIST_ITEMS, OnListKillFocus)
ON_NOTIFY(NM_DBLCLK, IDC_LIST_ITEMS, OnListDoubleClick)
ON_EN_CHANGE(IDC_LIST_FROM, OnFromChange)
ON_EN_CHANGE(IDC_LIST_TO, OnToChange)
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CVocabListDlg::CVocabListDlg(bool modeless, CWnd* parent)
    : CDialog(IDD_VOCAB_LIST, parent), m_modeless(modeless) {
    // A modal object gets its window later, from DoModal; the rest of the constructor is for the
    // modeless window, which is created here.
    if (!modeless) return;
    const std::string type = CUtilities().GetKeyValue(KEY_VOCAB_LIST_TYPE, "0", tool_host().SettingsPath());
    // Just a single digit below VOCAB_LIST_TYPES is accepted from the settings: with six types "5"
    // gives 5, while "6", "12" or an empty value falls back to 0. The type must be set before
    // Create, because OnInitDialog runs inside that call and checks the matching button.
    m_listType = type.size() == 1 && type[0] >= '0' && type[0] < '0' + VOCAB_LIST_TYPES ? type[0] - '0' : 0;
    Create(IDD_VOCAB_LIST, nullptr);
}

DWORD CVocabListDlg::CountLines(DWORD kindWord, DWORD position) {
    return vocab_item_line_count(vocab_handle(), kindWord, position);
}

void CVocabListDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST_ITEMS, m_items);
    DDX_Control(dx, IDC_LIST_PRINT, m_print);
}

BOOL CVocabListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(utility_text(55021).c_str());
    SetDlgItemText(IDC_LIST_TYPE_GROUP, utility_text(55022).c_str());
    for (const TypeRadio& radio : kRadios)
        SetDlgItemText(radio.control, utility_text(radio.caption).c_str());
    SetDlgItemText(IDC_LIST_RANGE_GROUP, utility_text(55029).c_str());
    SetDlgItemText(IDC_LIST_SHOW_ID, utility_text(55040).c_str());
    SetDlgItemText(IDC_LIST_SHOW_LINES, utility_text(55041).c_str());
    SetDlgItemText(IDC_LIST_TO_LABEL, utility_text(55031).c_str());
    SetDlgItemText(IDC_LIST_FROM_LABEL, utility_text(55030).c_str());
    SetDlgItemText(IDC_LIST_LIST, utility_text(55033).c_str());
    SetDlgItemText(IDC_LIST_PRINT, utility_text(55034).c_str());
    // Stays off until OnList has put at least one row into the list.
    m_print.EnableWindow(FALSE);
    SetDlgItemText(IDCANCEL, utility_text(55035).c_str());
    // A type outside the table leaves the buttons unchecked instead of reading past the end of
    // kRadios.
    if (m_listType >= 0 && m_listType < VOCAB_LIST_TYPES)
        CheckDlgButton(kRadios[m_listType].control, BST_CHECKED);

    CUtilities utilities;
    SetDlgItemText(IDC_LIST_FROM,
                   utilities.GetKeyValue(KEY_VOCAB_LIST_FROM, "", tool_host().SettingsPath()).c_str());
    SetDlgItemText(IDC_LIST_TO,
                   utilities.GetKeyValue(KEY_VOCAB_LIST_TO, "", tool_host().SettingsPath()).c_str());
    // The last argument is the subitem number used for the cells. Columns after the name start at
    // width 0, which hides them until a listing needs them.
    for (int c = 0; c < 4; ++c)
        m_items.InsertColumn(c + 1, utility_text(kColumns[c].heading).c_str(), kColumns[c].format,
                             c == 0 ? kNameWidth : 0, c);
    SetDlgItemText(IDC_LIST_COUNT, (utility_text(MESSAGE_LIST_COUNT) + "0").c_str());
    m_listLimit = tool_host().ListMaximum();
    // A modal run for forms or verbs lists straight away. This has to stay last, since OnList
    // reads the range edits, the columns and the limit set up above.
    if (!m_modeless && (m_listType == VOCAB_LIST_FORMS || m_listType == VOCAB_LIST_VERBS)) OnList();
    return TRUE;
}

void CVocabListDlg::SetColumnWidths() {
    // Columns are hidden by width rather than removed, so the subitem numbers stay fixed. Short
    // names show for a listing of files alone.
    m_items.SetColumnWidth(1, m_listedKind == int(ITEM_USER_FILE) ? kShortNameWidth : 0);
    m_items.SetColumnWidth(2, m_showId ? kIdWidth : 0);
    m_items.SetColumnWidth(3, m_showLines ? kLinesWidth : 0);
}

void CVocabListDlg::ShowCount() {
    // With line counts on, the figure is the total of lines, not the number of items.
    const std::string text = m_showLines ? utility_text(MESSAGE_LIST_LINES) + std::to_string(m_totalLines)
                                         : utility_text(MESSAGE_LIST_COUNT) + std::to_string(m_listedCount);
    SetDlgItemText(IDC_LIST_COUNT, text.c_str());
}

void CVocabListDlg::OnList() {
    // Holds the wait cursor until the function returns, warnings included.
    ScopedWaitCursor wait;
    VocabListQuery query;
    query.listType = m_listType;
    query.showId = IsDlgButtonChecked(IDC_LIST_SHOW_ID) == BST_CHECKED;
    query.showLines = IsDlgButtonChecked(IDC_LIST_SHOW_LINES) == BST_CHECKED;
    CString text;
    GetDlgItemText(IDC_LIST_FROM, text);
    query.from = static_cast<LPCSTR>(text);
    GetDlgItemText(IDC_LIST_TO, text);
    query.to = static_cast<LPCSTR>(text);
    query.limit = m_listLimit;
    // Kept from the query so that a later print describes what was listed, whatever the controls
    // say by then.
    m_showId = query.showId;
    m_showLines = query.showLines;
    m_fromText = query.from;
    m_toText = query.to;
    // Must be set before SetColumnWidths, which reads it to decide on the short name column.
    m_listedKind = vocab_list_kind(m_listType);

    m_items.DeleteAllItems();
    m_items.SetColumnWidth(1, 0);
    m_items.SetColumnWidth(2, 0);
    m_items.SetColumnWidth(3, 0);
    SetColumnWidths();
    // Blanked so that the old count does not stand over an empty list while the search runs.
    SetDlgItemText(IDC_LIST_COUNT, "");
    const VocabListing listing = vocab_list(vocab_handle(), query);
    m_listedCount = 0;
    for (const VocabListRow& row : listing.rows) {
        // m_listedCount serves as both the insert position and the running count, so it goes up
        // after the row's cells are filled.
        const int at = m_items.InsertItem(m_listedCount, row.name.c_str());
        if (!row.shortName.empty()) m_items.SetItemText(at, 1, row.shortName.c_str());
        if (m_showId) m_items.SetItemText(at, 2, row.id.c_str());
        if (m_showLines) m_items.SetItemText(at, 3, row.lines.c_str());
        ++m_listedCount;
    }
    m_totalLines = listing.totalLines;
    // The warnings come after the rows are in, so a damaged vocab or a reached limit still leaves
    // what was found on screen. One listing can bring up both.
    if (!listing.damage.empty()) CMessageFile().ShowWarning(0, listing.damage);
    if (listing.limitReached) CMessageFile().ShowWarning(MESSAGE_LIST_LIMIT);
    ShowCount();
    m_print.EnableWindow(m_listedCount > 0 ? TRUE : FALSE);
}

void CVocabListDlg::OnPrint() {
    VocabListQuery listed;
    listed.from = m_fromText;
    listed.to = m_toText;
    listed.showId = m_showId;
    listed.showLines = m_showLines;
    // The rows are read back from the control, as the listing itself is not kept. Cells that
    // OnList did not fill, such as ids when they were not asked for, come back as empty text.
    std::vector<VocabListRow> rows(m_items.GetItemCount());
    for (int r = 0; r < int(rows.size()); ++r) {
        rows[r].name = static_cast<LPCSTR>(m_items.GetItemText(r, 0));
        rows[r].shortName = static_cast<LPCSTR>(m_items.GetItemText(r, 1));
        rows[r].id = static_cast<LPCSTR>(m_items.GetItemText(r, 2));
        rows[r].lines = static_cast<LPCSTR>(m_items.GetItemText(r, 3));
    }
    // The heading is the type chosen now, over the rows of the last listing.
    EnableWindow(FALSE);
    print_vocab_list(m_listType, listed, m_listedKind == int(ITEM_USER_FILE), rows, m_totalLines,
                     PRINT_START_DIALOG);
    EnableWindow(TRUE);
}

void CVocabListDlg::ChooseType(int listType) {
    m_listType = listType;
    // The host's current kind follows the button, even before anything is listed.
    tool_host().SetCurrentItemKind(vocab_list_current_kind(listType));
    // Written on each choice, so the next modeless window opens with this type.
    CUtilities().SetKeyValue(KEY_VOCAB_LIST_TYPE, std::to_string(listType), "0", tool_host().SettingsPath());
}

void CVocabListDlg::OnForms() {
    ChooseType(VOCAB_LIST_FORMS);
}
void CVocabListDlg::OnVerbs() {
    ChooseType(VOCAB_LIST_VERBS);
}
void CVocabListDlg::OnFiles() {
    ChooseType(VOCAB_LIST_FILES);
}
void CVocabListDlg::OnNouns() {
    ChooseType(VOCAB_LIST_NOUNS);
}
void CVocabListDlg::OnUndefined() {
    ChooseType(VOCAB_LIST_UNDEFINED);
}
void CVocabListDlg::OnAll() {
    ChooseType(VOCAB_LIST_ALL);
}

// The name in column 0 of the first selected row, or an empty string when no row is selected.
std::string CVocabListDlg::SelectedName() const {
    const int row = m_items.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? std::string() : std::string(static_cast<LPCSTR>(m_items.GetItemText(row, 0)));
}

// Passes the selection on when the focus leaves the list. The type chosen now decides where the
// name goes: forms to the recent forms, verbs and files to the recent items, while nouns become
// the current name without a recent entry. For the undefined and all types, just the current item
// is set.
void CVocabListDlg::OnListKillFocus(NMHDR* header, LRESULT* result) {
    (void)header;
    *result = 0;
    const int row = m_items.GetNextItem(-1, LVNI_SELECTED);
    // With nothing selected, the host keeps the item it had.
    if (row < 0) return;
    const std::string name = SelectedName();
    ToolHost& host = tool_host();
    host.SetCurrentItem(name);
    switch (m_listType) {
    case VOCAB_LIST_FORMS:
        host.SetCurrentName(int(ITEM_USER_FORM), name);
        host.AddRecentForm(name);
        break;
    case VOCAB_LIST_VERBS:
        host.SetCurrentName(int(ITEM_USER_VERB), name);
        host.AddRecentItem(name);
        break;
    case VOCAB_LIST_FILES:
        host.SetCurrentName(int(ITEM_USER_FILE), name);
        host.AddRecentItem(name);
        break;
    case VOCAB_LIST_NOUNS:
        host.SetCurrentName(int(ITEM_USER_NOUN), name);
        break;
    default:
        break;
    }
}

void CVocabListDlg::OnListDoubleClick(NMHDR* header, LRESULT* result) {
    (void)header;
    *result = 0;
    // Closes the window just as Cancel does; without a selected row a double click does nothing.
    if (m_items.GetNextItem(-1, LVNI_SELECTED) >= 0) OnCancel();
}

void CVocabListDlg::OnFromChange() {
    // Puts the typed range bound into upper case as it changes.
    CHelper().UpperCaseEdit(this, IDC_LIST_FROM);
}

void CVocabListDlg::OnToChange() {
    CHelper().UpperCaseEdit(this, IDC_LIST_TO);
}

void CVocabListDlg::OnCancel() {
    CString text;
    CUtilities utilities;
    // Both bounds are read and saved before the base call, while the edits still exist;
    // OnInitDialog puts them back next time.
    GetDlgItemText(IDC_LIST_FROM, text);
    utilities.SetKeyValue(KEY_VOCAB_LIST_FROM, static_cast<LPCSTR>(text), "", tool_host().SettingsPath());
    GetDlgItemText(IDC_LIST_TO, text);
    utilities.SetKeyValue(KEY_VOCAB_LIST_TO, static_cast<LPCSTR>(text), "", tool_host().SettingsPath());
    CDialog::OnCancel();
}

void CVocabListDlg::OnClose() {
    // Sends the close box through OnCancel so that the range is saved on this way out too.
    OnCancel();
}

void CVocabListDlg::OnPaint() {
    // The default painting comes first, then the picture is drawn on top.
    CWnd::OnPaint();
    CHelper().DrawBitmap(this, 110, 280, 48, 48, IDB_VOCAB_LIST);
}

BOOL CVocabListDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, VOCAB_LIST_HELP_CONTEXT);
    return CDialog::OnHelpInfo(info);
}
