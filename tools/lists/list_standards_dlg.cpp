/*
 * Fills a list box with the standard words and their abbreviations and lets the user search, print
 * or open help on them. OnOK does the filling, once at the start and again whenever the user asks;
 * the order buttons just set m_listingOrder for it. Each line is a text with a tab between its two
 * columns, and the entry's number is stored as item data, where OnShowHelp finds its help topic.
 * OnPrint reads the lines back from the list box.
 */
#include "tools/lists/list_standards_dlg.h"

#include <cstring>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/lists/list_print.h"
#include "tools/lists/standard_entries.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/wait_cursor.h"

namespace {

// Tab stops in dialog units: the second column starts further right when the longer names come
// first.
constexpr int kNameTabStop = 150;
constexpr int kAbbreviationTabStop = 50;

} // namespace

BEGIN_MESSAGE_MAP(CListStandardsDlg, CDialog)
ON_BN_CLICKED(IDC_STANDARDS_BY_NAME, OnByName)
ON_BN_CLICKED(IDC_STANDARDS_BY_ABBREVIATION, OnByAbbreviation)
ON_BN_CLICKED(IDC_STANDARDS_HELP, OnShowHelp)
ON_BN_CLICKED(IDC_STANDARDS_PRINT, OnPrint)
ON_LBN_DBLCLK(IDC_STANDARDS_LIST, OnShowHelp)
ON_EN_CHANGE(IDC_STANDARDS_SEARCH_UPPER, OnSearchChange)
ON_EN_CHANGE(IDC_STANDARDS_SEARCH, OnSearchChange)
ON_WM_PAINT()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CListStandardsDlg::CListStandardsDlg(CWnd* parent)
    : CDialog(IDD_LIST_STANDARDS, parent), m_language(g_app_settings.language),
      m_upperCase(g_app_settings.lowerToUpper != 0) {}

BOOL CListStandardsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(utility_text(55501).c_str());
    SetDlgItemText(IDC_STANDARDS_GROUP, utility_text(55502).c_str());
    SetDlgItemText(IDC_STANDARDS_BY_NAME, utility_text(55503).c_str());
    CheckDlgButton(IDC_STANDARDS_BY_NAME, BST_CHECKED);
    SetDlgItemText(IDC_STANDARDS_BY_ABBREVIATION, utility_text(55504).c_str());
    SetDlgItemText(IDC_STANDARDS_SEARCH_LABEL, utility_text(55514).c_str());
    SetDlgItemText(IDC_STANDARDS_SEARCH_UPPER, "");
    SetDlgItemText(IDC_STANDARDS_SEARCH, "");
    SetDlgItemText(IDC_STANDARDS_PRINT, utility_text(55505).c_str());
    SetDlgItemText(IDC_STANDARDS_HELP, utility_text(55506).c_str());
    SetDlgItemText(IDOK, utility_text(55507).c_str());
    SetDlgItemText(IDCANCEL, utility_text(55508).c_str());
    SetDlgItemText(IDC_STANDARDS_ENGLISH, utility_text(55509).c_str());
    // Two search edits exist and one is shown, chosen by m_upperCase; OnSearchChange reads by the
    // same flag, so the two must agree.
    GetDlgItem(IDC_STANDARDS_SEARCH_UPPER)->ShowWindow(m_upperCase ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_STANDARDS_SEARCH)->ShowWindow(m_upperCase ? SW_HIDE : SW_SHOW);
    // Language 0 is English. The box is then checked and disabled, since clearing it would lead to
    // the same listing.
    CheckDlgButton(IDC_STANDARDS_ENGLISH, m_language == 0 ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_STANDARDS_ENGLISH)->EnableWindow(m_language != 0);
    m_savedStatus = tool_host().StatusText();
    tool_host().SetStatusText(CMessageFile().GetText(MESSAGE_STANDARDS_STATUS));
    // Fills the list for the first time. It has to follow the setting of the English box, which
    // OnOK reads.
    OnOK();
    return TRUE;
}

// Rebuilds the list in the chosen language and order, and does not close the dialog.
void CListStandardsDlg::OnOK() {
    ScopedWaitCursor wait;
    const int language = IsDlgButtonChecked(IDC_STANDARDS_ENGLISH) == BST_CHECKED ? 0 : m_language;
    const StandardListing listing = list_standards(language);
    CWnd* list = GetDlgItem(IDC_STANDARDS_LIST);
    list->SendMessage(LB_RESETCONTENT);
    int tabStop = m_listingOrder == 1 ? kNameTabStop : kAbbreviationTabStop;
    list->SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    for (const StandardEntry& entry : listing.entries) {
        const std::string text = standard_entry_text(entry, m_listingOrder == 1);
        const LRESULT at = list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The entry is set at the position the list box returned, since a sorting list box need
        // not add at the end. A negative result means the line was not added and has no item to
        // hold the number.
        if (at >= 0) list->SendMessage(LB_SETITEMDATA, WPARAM(at), LPARAM(entry.number));
    }
    m_count = int(listing.entries.size());
    // Shown after the filling, so the entries that were read stay in the list despite the error.
    if (listing.errorStatus) CMessageFile().ShowError(0, standards_error_text(listing));
    list->SendMessage(LB_SETCURSEL, 0);
    SetDlgItemText(IDC_STANDARDS_COUNT,
                   (utility_text(MESSAGE_STANDARDS_COUNT) + std::to_string(m_count)).c_str());
}

void CListStandardsDlg::OnCancel() {
    tool_host().SetStatusText(m_savedStatus);
    CDialog::OnCancel();
}

void CListStandardsDlg::OnByName() {
    // Takes effect in the list at the next OnOK; the lines shown now keep their order.
    m_listingOrder = 1;
}

void CListStandardsDlg::OnByAbbreviation() {
    m_listingOrder = 0;
}

void CListStandardsDlg::OnSearchChange() {
    Search(m_upperCase ? IDC_STANDARDS_SEARCH_UPPER : IDC_STANDARDS_SEARCH);
}

void CListStandardsDlg::Search(int edit) {
    CString text;
    GetDlgItemText(edit, text);
    CWnd* list = GetDlgItem(IDC_STANDARDS_LIST);
    // Starting at -1 searches from the top, for a line that begins with the text in any letter
    // case. That is the column listed first, so the order of the last listing decides whether
    // names or abbreviations are searched.
    const LRESULT found =
        list->SendMessage(LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    // Without a match the selection stays where it was.
    if (found == LB_ERR) return;
    list->SendMessage(LB_SETCURSEL, WPARAM(found));
    list->SendMessage(LB_SETTOPINDEX, WPARAM(found));
}

// Serves the Help button and a double click on a line alike.
void CListStandardsDlg::OnShowHelp() {
    CWnd* list = GetDlgItem(IDC_STANDARDS_LIST);
    const LRESULT selected = list->SendMessage(LB_GETCURSEL);
    if (selected == LB_ERR) {
        CMessageFile().ShowWarning(MESSAGE_STANDARDS_CHOOSE);
        return;
    }
    const LRESULT number = list->SendMessage(LB_GETITEMDATA, WPARAM(selected));
    ::HtmlHelp(m_hWnd, STANDARDS_HELP_FILE, HH_HELP_CONTEXT, DWORD_PTR(number));
}

void CListStandardsDlg::OnPrint() {
    ListPrintout printout;
    printout.document = "Ostrel List Standards";
    printout.title = "List Standards";
    printout.bold = true;
    // The order chosen now decides the widths, over the entries of the last listing.
    const std::vector<std::string> widths =
        m_listingOrder == 1 ? std::vector<std::string>{"70", "20"} : std::vector<std::string>{"20", "70"};
    CWnd* list = GetDlgItem(IDC_STANDARDS_LIST);
    const int count = int(list->SendMessage(LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = list->SendMessage(LB_GETTEXTLEN, WPARAM(i));
        // The length leaves out the terminator that LB_GETTEXT writes, so a line of 12 characters
        // needs 13. A failed length counts as 0 and leaves room for the terminator alone.
        std::string text(size_t(length < 0 ? 0 : length) + 1, '\0');
        list->SendMessage(LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        const size_t tab = text.find('\t');
        // A line without a tab goes whole into the first column, as substr up to npos takes
        // everything, and the second stays empty.
        printout.rows.push_back(print_row(
            widths, {text.substr(0, tab), tab == std::string::npos ? std::string() : text.substr(tab + 1)}));
    }
    printout.closing = {"", utility_text(MESSAGE_STANDARDS_COUNT) + std::to_string(count)};
    // The dialog takes no input while the job runs, so the list cannot be changed meanwhile.
    EnableWindow(FALSE);
    print_list(printout);
    EnableWindow(TRUE);
}

void CListStandardsDlg::OnPaint() {
    // The base class paints first, so that the bitmap is drawn over its result.
    CWnd::OnPaint();
    CHelper().DrawBitmap(this, 110, 238, 48, 48, IDB_LIST_STANDARDS);
}

BOOL CListStandardsDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, 1104);
    return CDialog::OnHelpInfo(info);
}
