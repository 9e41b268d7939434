/*
 * Shows the current form's elements in a grid and prints them from there. The constructor reads
 * the saved list mode, and OnInitDialog runs ShowList, which sets the radios, has ShowForm read
 * the form and fill the grid, and renews the tool tips. A click on a radio goes through
 * ChooseMode, which saves the mode and runs ShowList again, so the form is read anew for each
 * order. The grid itself is set up only once, and OnPrint takes its rows from the grid's cells, so
 * the printout follows the order on screen.
 */
#include "tools/lists/list_elements_dlg.h"

#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "runtime/print/printer.h"
#include "tools/host/tool_host.h"
#include "tools/lists/list_print.h"
#include "tools/lists/vocab_lookup.h"
#include "tools/utilities/utility_texts.h"

namespace {

constexpr UINT kCancelBitmap = 257;
constexpr UINT kPrintBitmap = 261;
// Indexed by list mode, so the order must match ELEMENT_ORDER_CREATION 0,
// ELEMENT_ORDER_ALPHABETICAL 1 and ELEMENT_ORDER_TAB_STOPS 2.
constexpr int kRadios[] = {IDC_ELEMENTS_CREATION, IDC_ELEMENTS_ALPHABETICAL, IDC_ELEMENTS_TAB_STOPS};
constexpr RECT kGridRect = {20, 20, 434, 221};
constexpr int kRowHeight = 20;
constexpr int kSideWidth = 30;
constexpr int kNameWidth = 210;
constexpr int kKindWidth = 110;
constexpr int kTabWidth = 48;
// With the side heading the columns add up to 30 + 210 + 110 + 64 = 414, the full width of
// kGridRect (434 - 20). The narrower 48 leaves 16 free when there are more than nine elements and
// the grid has more rows to scroll through.
constexpr int kTabWidthFew = 64;

int read_list_mode() {
    const std::string text = CUtilities().GetKeyValue(KEY_ELEMENT_LIST_MODE, "1", tool_host().SettingsPath());
    const int mode = std::atoi(text.c_str());
    // A number out of range, such as "7" or "-1", falls back to alphabetical, but text that is no
    // number makes atoi give 0 and so means creation order.
    return mode >= ELEMENT_ORDER_CREATION && mode <= ELEMENT_ORDER_TAB_STOPS ? mode
                                                                             : ELEMENT_ORDER_ALPHABETICAL;
}

GridCell text_cell(const std::string& text) {
    GridCell cell;
    cell.SetText(text);
    return cell;
}

} // namespace

BEGIN_MESSAGE_MAP(CListElementsDlg, CDialog)
ON_BN_CLICKED(IDC_ELEMENTS_ALPHABETICAL, OnAlphabetical)
ON_BN_CLICKED(IDC_ELEMENTS_TAB_STOPS, OnTabstops)
ON_BN_CLICKED(IDC_ELEMENTS_CREATION, OnCreation)
ON_BN_CLICKED(IDC_ELEMENTS_PRINT, OnPrint)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CListElementsDlg::CListElementsDlg(CWnd* parent) : CDialog(IDD_LIST_ELEMENTS, parent) {
    m_grid.m_mode = LIST_GRID_LIST;
    m_listMode = read_list_mode();
}

void CListElementsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_ELEMENTS_PRINT, m_print);
}

BOOL CListElementsDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds m_cancel and m_print; the bitmaps can be set
    // on them only afterwards.
    CDialog::OnInitDialog();
    // A button does not own the bitmap it shows, so the bitmaps are members and live as long as
    // the buttons.
    if (m_cancelBitmap.LoadBitmap(kCancelBitmap)) m_cancel.SetBitmap(m_cancelBitmap);
    if (m_printBitmap.LoadBitmap(kPrintBitmap)) m_print.SetBitmap(m_printBitmap);
    ShowList();
    return TRUE;
}

void CListElementsDlg::ShowList() {
    for (int mode = 0; mode < 3; ++mode)
        CheckDlgButton(kRadios[mode], mode == m_listMode ? BST_CHECKED : BST_UNCHECKED);
    ShowForm();
    // The tips are rebuilt on each pass; the old window has to go first, because m_tips can hold
    // only one.
    if (m_tips.m_hWnd) m_tips.DestroyWindow();
    if (m_tips.Create(this)) {
        m_tips.AddTool(&m_cancel, utility_text(55614).c_str());
        m_tips.AddTool(&m_print, utility_text(55615).c_str());
        for (int radio : kRadios)
            m_tips.AddTool(GetDlgItem(radio), utility_text(55616).c_str());
        m_tips.Activate(TRUE);
    }
}

bool CListElementsDlg::ShowForm() {
    m_formName = tool_host().CurrentForm();
    const FoundItem found = find_vocab_item(m_formName);
    // Zero means no warning and lets the read go on. If the read then fails, form is empty with
    // warning still 0, and the no-form message is shown for that case as well.
    const LONG warning = !found.found                   ? MESSAGE_ELEMENTS_NO_FORM
                         : found.kind != ITEM_USER_FORM ? MESSAGE_ELEMENTS_NOT_A_FORM
                                                        : 0;
    ScopedVocabItem form = warning ? ScopedVocabItem() : read_found_item(found);
    if (!form) {
        CMessageFile().ShowWarning(warning ? warning : MESSAGE_ELEMENTS_NO_FORM);
        tool_host().RemoveRecentForm(m_formName);
        return false;
    }
    SetWindowText((utility_text(MESSAGE_ELEMENTS_TITLE) + m_formName).c_str());
    m_elementCount = int(form->form.elementCount);
    // Runs at the first form that can be read: captions, colours and grid are set up here once,
    // and later passes only refill the cells.
    if (!m_gridCreated) {
        m_colours = ElementColours::FromRegistry();
        SetDlgItemText(IDC_ELEMENTS_GROUP, utility_text(55610).c_str());
        SetDlgItemText(IDC_ELEMENTS_ALPHABETICAL, utility_text(55611).c_str());
        SetDlgItemText(IDC_ELEMENTS_TAB_STOPS, utility_text(55612).c_str());
        SetDlgItemText(IDC_ELEMENTS_CREATION, utility_text(55613).c_str());
        SetDlgItemText(IDC_ELEMENTS_COUNT,
                       (utility_text(MESSAGE_ELEMENTS_COUNT) + std::to_string(m_elementCount)).c_str());
        CreateGrid(m_elementCount);
        m_gridCreated = true;
    }
    FillGrid(element_rows(form->form, m_listMode));
    return true;
}

void CListElementsDlg::CreateGrid(int elementCount) {
    if (!m_grid.CreateGrid(WS_VISIBLE | WS_CHILD, kGridRect, this, IDC_LIST_DIALOG_GRID)) return;
    GridControl* grid = m_grid.Grid();
    grid->SetUniformRowHeight(true);
    grid->SetDefaultRowHeight(kRowHeight);
    grid->SetNumberCols(3, false);
    // A form of 4 elements gets 9 rows, the last five empty; one of 12 gets 12.
    grid->SetNumberRows(std::max(elementCount, ELEMENT_GRID_ROWS), false);
    grid->SetSideHeadingWidth(kSideWidth);
    grid->SetColumnWidth(0, kNameWidth);
    grid->SetColumnWidth(1, kKindWidth);
    grid->SetColumnWidth(2, elementCount <= ELEMENT_GRID_ROWS ? kTabWidthFew : kTabWidth);
    const LONG headings[] = {55603, 55604, 55606};
    // Row -1 is the heading row, as column -1 is the side heading in FillGrid.
    for (int c = 0; c < 3; ++c)
        grid->SetCell(c, -1, text_cell(utility_text(headings[c])));
}

void CListElementsDlg::FillGrid(const std::vector<ElementRow>& rows) {
    GridControl* grid = m_grid.Grid();
    // Without a grid the dialog stays usable but shows no list.
    if (!grid) return;
    for (int r = 0; r < int(rows.size()); ++r) {
        // The side number counts from 1 in the order shown, so an element's number changes with
        // the list mode.
        grid->SetCell(-1, r, text_cell(std::to_string(r + 1)));
        grid->SetCell(0, r, text_cell(rows[r].name));
        GridCell kind = text_cell(rows[r].kindName);
        // The colour is set on this one cell, so name and tab order keep the grid's usual text
        // colour.
        kind.SetTextColour(m_colours.ForKind(rows[r].kind));
        grid->SetCell(1, r, kind);
        grid->SetCell(2, r, text_cell(std::to_string(rows[r].tabOrder)));
    }
    grid->RedrawAll();
}

BOOL CListElementsDlg::PreTranslateMessage(MSG* msg) {
    // The tip control follows the mouse through the messages relayed here. Messages can arrive
    // before ShowList has created it, hence the test of its handle.
    if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void CListElementsDlg::ChooseMode(int mode) {
    m_listMode = mode;
    // Saved at the click and not on closing, so the choice holds however the dialog is ended.
    CUtilities().SetKeyValue(KEY_ELEMENT_LIST_MODE, std::to_string(mode), "", tool_host().SettingsPath());
    ShowList();
}

void CListElementsDlg::OnAlphabetical() {
    ChooseMode(ELEMENT_ORDER_ALPHABETICAL);
}
void CListElementsDlg::OnTabstops() {
    ChooseMode(ELEMENT_ORDER_TAB_STOPS);
}
void CListElementsDlg::OnCreation() {
    ChooseMode(ELEMENT_ORDER_CREATION);
}

void CListElementsDlg::OnPrint() {
    ListPrintout printout;
    printout.document = "Ostrel List Elements";
    printout.title = utility_text(MESSAGE_ELEMENTS_TITLE) + m_formName;
    printout.bold = true;
    // With no grid the printout still goes out, with its title and closing lines only.
    if (GridControl* grid = m_grid.Grid()) {
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            std::vector<std::string> texts;
            // Columns 0 to 2 are name, kind and tab order, matching the three entries given to
            // print_row; the side numbers in column -1 are left out.
            for (int c = 0; c < 3; ++c)
                texts.push_back(grid->Effective(c, r).text);
            printout.rows.push_back(print_row({"70", "70", "20"}, texts));
        }
    }
    printout.closing = {"", utility_text(MESSAGE_ELEMENTS_COUNT) + std::to_string(m_elementCount), "",
                        CUtilities().TodayText()};
    print_list(printout);
}

BOOL CListElementsDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, 1102);
    return CDialog::OnHelpInfo(info);
}
