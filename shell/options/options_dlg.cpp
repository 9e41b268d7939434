/*
 * Runs the options sheet: a modal dialog whose tab control swaps one modeless page for another. A
 * tab change reaches OnSelChange, which drops the old page, has make_options_page build the new
 * one and lays its window over the tab control's body. Pages use screen coordinates, so OnMove has
 * to carry the current one along with the sheet. Every way out, by tab change, Cancel or
 * destruction, goes through DropPage.
 */
#include "shell/options/options_dlg.h"

#include "core/messages/message_file.h"
#include "platform/devices/help.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "shell/options/console_page.h"
#include "shell/options/editor_page.h"
#include "shell/options/files_page.h"
#include "shell/options/form_editor_page.h"
#include "shell/options/general_page.h"
#include "shell/options/print_page.h"
#include "shell/options/server_page.h"
#include "shell/options/terminal_page.h"

namespace {

// The tabs from left to right: the label's message (tab index = row).
constexpr LONG kTabLabels[OPTIONS_TAB_COUNT] = {54010, 54009, 54007, 54006, 54005, 54004, 54003, 54002};

// Where a new page goes relative to the tab control's window, and where a shown page goes relative to the
// sheet's client origin when the sheet moves (pixels).
constexpr int PAGE_LEFT = 2, PAGE_TOP = 22, PAGE_SHRINK_X = 4, PAGE_SHRINK_Y = 24;
constexpr int FOLLOW_X = 4, FOLLOW_Y = 29;

} // namespace

// The case numbers must keep the order of kTabLabels, since the tab's index is passed in directly.
// With no tab selected the index is -1, which gives null and leaves the sheet without a page.
std::unique_ptr<COptionsPage> make_options_page(int tab, CWnd* parent) {
    switch (tab) {
    case 0:
        return std::make_unique<COptionsConsolePage>(parent);
    case 1:
        return std::make_unique<COptionsServerPage>(parent);
    case 2:
        return std::make_unique<COptionsEditorPage>(parent);
    case 3:
        return std::make_unique<COptionsFormEditorPage>(parent);
    case 4:
        return std::make_unique<COptionsFilesPage>(parent);
    case 5:
        return std::make_unique<COptionsPrintPage>(parent);
    case 6:
        return std::make_unique<COptionsTerminalPage>(parent);
    case 7:
        return std::make_unique<COptionsGeneralPage>(parent);
    default:
        return nullptr;
    }
}

void RunOptionsSheet() {
    COptionsDlg sheet;
    sheet.DoModal();
}

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_OPTIONS_TAB, OnSelChange)
ON_NOTIFY(TCN_SELCHANGING, IDC_OPTIONS_TAB, OnSelChanging)
ON_NOTIFY(TCN_KEYDOWN, IDC_OPTIONS_TAB, OnTabKeyDown)
ON_WM_MOVE()
ON_WM_HELPINFO()
ON_WM_PAINT()
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg(CWnd* parent) : CDialog(IDD_OPTIONS, parent) {}

// Covers an end of the sheet that does not pass through OnCancel; after OnCancel there is no page
// left and this does nothing.
COptionsDlg::~COptionsDlg() {
    DropPage();
}

void COptionsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_OPTIONS_TAB, m_tab);
}

BOOL COptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMessageFile messages;
    SetWindowText(messages.LoadText(54001).c_str());
    for (int i = 0; i < OPTIONS_TAB_COUNT; ++i) {
        // The item takes a pointer to writable text, so the label is kept in a local string that
        // lives until InsertItem returns.
        std::string label = messages.LoadText(kTabLabels[i]);
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = label.data();
        item.iImage = -1;
        m_tab.InsertItem(i, &item);
    }
    m_tab.SetCurSel(1);
    return TRUE;
}

// The window goes before the object, because its messages are handled by that object. Edits not
// yet saved by the page's own OK are lost with it.
void COptionsDlg::DropPage() {
    if (!m_pPage) return;
    if (m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
    m_pPage.reset();
}

void COptionsDlg::OnCancel() {
    DropPage();
    CDialog::OnCancel();
}

void COptionsDlg::OnSelChange(NMHDR*, LRESULT* result) {
    DropPage();
    RECT tab;
    m_tab.GetWindowRect(&tab);
    // A tab control from (100, 50) to (600, 350) gives a page at (102, 72), 496 wide and 276 high,
    // which ends 2 pixels inside its right and bottom edges.
    const int x = tab.left + PAGE_LEFT, y = tab.top + PAGE_TOP;
    const int width = tab.right - tab.left - PAGE_SHRINK_X, height = tab.bottom - tab.top - PAGE_SHRINK_Y;
    *result = 0;
    std::unique_ptr<COptionsPage> page = make_options_page(m_tab.GetCurSel(), this);
    if (!page) return;
    // If the window cannot be created, the local pointer frees the page and m_pPage stays null.
    if (!page->Create(page->TemplateId(), &m_tab)) return;
    m_pPage = std::move(page);
    m_pPage->SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER);
    // Shown without being activated: the sheet keeps the focus, and no field of the page is entered (and
    // left, with its check) by the page's opening.
    m_pPage->ShowWindow(SW_SHOWNOACTIVATE);
    m_bPageShown = 1;
    SetFocus();
}

// A result of 0 lets the tab change go ahead.
void COptionsDlg::OnSelChanging(NMHDR*, LRESULT* result) {
    *result = 0;
}

void COptionsDlg::OnTabKeyDown(NMHDR*, LRESULT* result) {
    *result = 0;
}

void COptionsDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    // x and y are the screen position of the sheet's client area: (100, 200) puts the page at
    // (104, 229). A page hidden by its own OK or Cancel is moved too, but not shown again.
    if (m_bPageShown == 1 && m_pPage && m_pPage->GetSafeHwnd())
        m_pPage->SetWindowPos(nullptr, x + FOLLOW_X, y + FOLLOW_Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL COptionsDlg::OnHelpInfo(HELPINFO* info) {
    if (info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT, OPTIONS_HELP_CONTEXT);
    return CDialog::OnHelpInfo(info);
}

void COptionsDlg::OnPaint() {
    // Marks the whole client area as painted, since the sheet draws nothing itself; otherwise
    // WM_PAINT would keep coming.
    ValidateRect(nullptr);
}
