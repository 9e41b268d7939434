/*
 * Lets the user pick a user file, an index and a key range, and shows the matching references in a
 * two-column grid. Leaving a box or choosing from it stores the file name and index in members,
 * and LoadFile refreshes the index box and short name. OnOK checks the file again, then List runs
 * a ReferenceListing whose callbacks feed the record count and rows back into the dialog. Rows
 * collect in m_pendingRows and reach the grid in runs, with m_shownRows as the next free row.
 * OnPrint takes its rows from the grid, so it prints what is shown and reads no file.
 */
#include "tools/lists/list_references_dlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "platform/base/codepage.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/lists/list_elements_dlg.h"
#include "tools/lists/list_print.h"
#include "tools/lists/reference_listing.h"
#include "tools/lists/user_file_box.h"
#include "tools/lists/vocab_lookup.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/vocab_listing.h"

namespace {

constexpr int kNameMax = 31;
constexpr RECT kGridRect = {265, 50, 575, 365};
constexpr int kRowHeight = 20;
constexpr int kNumberWidth = 40;
constexpr int kReferenceWidth = 254;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr LONG kReferenceHeading = 55562;
constexpr LONG kPrintedReferenceHeading = 55573;
constexpr LONG kIndexLabel = 55572;
// References shown in one run.
constexpr size_t kRowsPerUpdate = 500;

// Builds a cell with the given horizontal alignment; the vertical centring is added here, so
// callers pass just the left or right flag.
GridCell text_cell(const std::string& text, int alignment) {
    GridCell cell;
    cell.SetText(text);
    cell.SetAlignment(alignment | GRID_ALIGN_VCENTER);
    return cell;
}

// Pads to five places, so 7 becomes four spaces and a 7. Longer numbers are not cut, and 16 bytes
// hold the longest int with its sign and terminator.
std::string number_text(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%5i", number);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CListReferencesDlg, CDialog)
ON_BN_CLICKED(IDC_REFERENCES_PRINT, OnPrint)
ON_CBN_DROPDOWN(IDC_REFERENCES_FILE, OnFileDropDown)
ON_CBN_SELENDOK(IDC_REFERENCES_FILE, OnFileSelEndOk)
ON_CBN_KILLFOCUS(IDC_REFERENCES_FILE, OnFileKillFocus)
ON_CBN_EDITCHANGE(IDC_REFERENCES_FILE, OnFileEditChange)
ON_CBN_KILLFOCUS(IDC_REFERENCES_INDEX, OnIndexKillFocus)
ON_EN_KILLFOCUS(IDC_REFERENCES_FROM, OnFromKillFocus)
ON_EN_KILLFOCUS(IDC_REFERENCES_TO, OnToKillFocus)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CListReferencesDlg::CListReferencesDlg(CWnd* parent) : CDialog(IDD_LIST_REFERENCES, parent) {
    // The mode is set before OnInitDialog creates the grid window.
    m_grid.m_mode = LIST_GRID_LIST;
}

BOOL CListReferencesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_upperCase = tool_host().LowerToUpperCase();
    CheckRadioButton(IDC_REFERENCES_INTERNAL, IDC_REFERENCES_EXTERNAL,
                     tool_host().InternalPathSwitch() ? IDC_REFERENCES_INTERNAL : IDC_REFERENCES_EXTERNAL);
    SetTexts();
    CreateGrid();
    const std::string file = CUtilities().GetKeyValue(KEY_REFERENCES_FILE, "", tool_host().SettingsPath());
    // LoadFile works from m_fileName and not from the box, so it can run before the name is put
    // into the box. With no remembered file nothing is loaded and the placeholders of SetTexts
    // stay.
    if (!file.empty()) {
        m_fileName = file;
        LoadFile();
    }
    SetDlgItemText(IDC_REFERENCES_FILE, file.c_str());
    // The limit holds for what the user types; text set by the program is not cut by it.
    SendDlgItemMessage(IDC_REFERENCES_FILE, CB_LIMITTEXT, kNameMax, 0);
    // The status text found at the start is kept for OnCancel, which puts it back.
    m_savedStatus = tool_host().StatusText();
    tool_host().SetStatusText(CMessageFile().GetText(MESSAGE_REFERENCES_STATUS));
    return TRUE;
}

void CListReferencesDlg::SetTexts() {
    SetWindowText(utility_text(MESSAGE_REFERENCES_TITLE).c_str());
    const struct {
        int control;
        LONG message;
    } texts[] = {{IDC_REFERENCES_FILE_LABEL, 55565},
                 {IDC_REFERENCES_PATH_GROUP, 55566},
                 {IDC_REFERENCES_INTERNAL, 55567},
                 {IDC_REFERENCES_EXTERNAL, 55568},
                 {IDC_REFERENCES_LIST_GROUP, 55569},
                 {IDC_REFERENCES_FROM_LABEL, 55570},
                 {IDC_REFERENCES_TO_LABEL, 55571},
                 {IDC_REFERENCES_INDEX_LABEL, kIndexLabel},
                 {IDOK, 55552},
                 {IDC_REFERENCES_PRINT, 55553},
                 {IDCANCEL, 55554}};
    for (const auto& t : texts)
        SetDlgItemText(t.control, utility_text(t.message).c_str());
    SetDlgItemText(IDC_REFERENCES_SHORT_NAME, "");
    // A question mark stands for a count not yet known; LoadFile shows it again for a newly read
    // file, and List replaces it once the count is had.
    ShowRecordCount("?");
    SetDlgItemText(IDC_REFERENCES_INDEX_COUNT, (utility_text(MESSAGE_REFERENCES_INDEX_COUNT) + "?").c_str());
    // Nothing is listed yet, so Print stays disabled until OnOK has run a listing.
    GetDlgItem(IDC_REFERENCES_PRINT)->EnableWindow(FALSE);
}

void CListReferencesDlg::CreateGrid() {
    // If the grid window cannot be created the dialog goes on without it, which is why the other
    // methods test Grid() for null before using it.
    if (!m_grid.CreateGrid(WS_VISIBLE | WS_CHILD, kGridRect, this, IDC_LIST_DIALOG_GRID)) return;
    GridControl* grid = m_grid.Grid();
    grid->SetUniformRowHeight(true);
    grid->SetDefaultRowHeight(kRowHeight);
    grid->SetNumberRows(REFERENCE_GRID_ROWS, false);
    grid->SetNumberCols(2, false);
    grid->SetSideHeadingWidth(0);
    grid->SetColumnWidth(0, kNumberWidth);
    grid->SetColumnWidth(1, kReferenceWidth);
    // Row -1 is the heading row; the data rows count from 0.
    grid->SetCell(0, -1, text_cell("#", GRID_ALIGN_LEFT));
    grid->SetCell(1, -1, text_cell(utility_text(kReferenceHeading), GRID_ALIGN_LEFT));
}

void CListReferencesDlg::ShowRecordCount(const std::string& count) {
    SetDlgItemText(IDC_REFERENCES_RECORD_COUNT,
                   (utility_text(MESSAGE_REFERENCES_RECORD_COUNT) + count).c_str());
}

void CListReferencesDlg::FillIndexBox(int count) {
    fill_index_box(GetDlgItem(IDC_REFERENCES_INDEX), GetDlgItem(IDC_REFERENCES_INDEX_COUNT),
                   MESSAGE_REFERENCES_INDEX_COUNT, count);
}

// Brings the grid back to its 15 starting rows with empty texts. A longer listing before it has
// made the grid grow, so the row count is set first and the loop then covers the rows that are
// left.
void CListReferencesDlg::ClearGrid() {
    GridControl* grid = m_grid.Grid();
    if (!grid) return;
    grid->SetNumberRows(REFERENCE_GRID_ROWS, false);
    // ShowFileStatus colours this one cell red, and the loop below changes texts but not colours,
    // so the white has to be put back here.
    GridCell first = text_cell(" ", GRID_ALIGN_LEFT);
    first.SetBackColour(kWhite);
    grid->SetCell(1, 0, first);
    for (int r = 0; r < REFERENCE_GRID_ROWS; ++r)
        for (int c = 0; c < 2; ++c) {
            GridCell cell;
            grid->GetCell(c, r, &cell);
            cell.SetText("");
            grid->SetCell(c, r, cell);
        }
    grid->RedrawAll();
}

// Replaces the whole listing by the status text of a failed file operation, in red in the first
// reference cell. The text comes in OEM characters and is converted for the grid.
void CListReferencesDlg::ShowFileStatus(const std::string& oemStatusText) {
    ClearGrid();
    GridControl* grid = m_grid.Grid();
    if (!grid) return;
    GridCell cell = text_cell(to_ansi(OemText(oemStatusText)).Bytes(), GRID_ALIGN_LEFT);
    cell.SetBackColour(kRed);
    grid->SetCell(1, 0, cell);
    grid->RedrawAll();
}

// Shows what is known of the file in m_fileName without listing it. A name that is not found just
// leaves the grid cleared, with no warning and with OK as it was; an item that is found but is no
// readable user file brings a warning and disables OK until a later load succeeds.
void CListReferencesDlg::LoadFile() {
    ClearGrid();
    const FoundItem found = find_vocab_item(m_fileName);
    if (!found.found) return;
    // Only a user file is read; for another kind the holder stays empty, so both cases end in the
    // same warning.
    ScopedVocabItem item = found.kind == ITEM_USER_FILE ? read_found_item(found) : ScopedVocabItem();
    if (!item) {
        CMessageFile().ShowWarning(MESSAGE_REFERENCES_NO_ITEM);
        FillIndexBox(INDEX_COUNT_PLACEHOLDER);
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        return;
    }
    FillIndexBox(int(item->file.indexLengthCount));
    SetDlgItemText(IDC_REFERENCES_SHORT_NAME, item->file.shortName);
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    ShowRecordCount("?");
}

void CListReferencesDlg::OnFileDropDown() {
    // The box is filled when it is first opened, and the flag keeps later openings from filling it
    // again.
    if (m_fileBoxFilled) return;
    fill_user_file_box(GetDlgItem(IDC_REFERENCES_FILE));
    m_fileBoxFilled = true;
}

void CListReferencesDlg::OnFileSelEndOk() {
    // Without a selected text m_fileName keeps its value and nothing is loaded.
    if (!selected_box_text(GetDlgItem(IDC_REFERENCES_FILE), &m_fileName)) return;
    if (!m_fileName.empty()) LoadFile();
}

void CListReferencesDlg::OnFileKillFocus() {
    m_fileName = EditText(IDC_REFERENCES_FILE);
    if (m_fileName.empty()) return;
    LoadFile();
    // LoadFile has just cleared the grid, so there is nothing to print until the next listing.
    GetDlgItem(IDC_REFERENCES_PRINT)->EnableWindow(FALSE);
}

void CListReferencesDlg::OnFileEditChange() {
    if (m_upperCase) CHelper().UpperCaseComboBox(this, IDC_REFERENCES_FILE);
}

// Takes over the index number stored as item data with the chosen entry, not the entry's position.
// The choice reaches m_chosenIndex, and so the next listing, when the box loses the focus; with
// nothing selected the former number stays.
void CListReferencesDlg::OnIndexKillFocus() {
    const LRESULT selected = SendDlgItemMessage(IDC_REFERENCES_INDEX, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) return;
    m_chosenIndex = int(SendDlgItemMessage(IDC_REFERENCES_INDEX, CB_GETITEMDATA, WPARAM(selected), 0));
}

// Writes the text back as CloseQuote returns it, so the user sees the key that List will read from
// the edit.
void CListReferencesDlg::CloseQuoteOf(int edit) {
    SetDlgItemText(edit, CHelper().CloseQuote(EditText(edit)).c_str());
}

void CListReferencesDlg::OnFromKillFocus() {
    CloseQuoteOf(IDC_REFERENCES_FROM);
}

void CListReferencesDlg::OnToKillFocus() {
    CloseQuoteOf(IDC_REFERENCES_TO);
}

std::string CListReferencesDlg::EditText(int id) {
    CString text;
    GetDlgItemText(id, text);
    return static_cast<LPCSTR>(text);
}

// Settles the name again from the box, with a selected entry going before typed text, since the
// box may have changed after the last LoadFile. The tests run in order and the first that fails
// decides the warning, where 0 stands for none.
ScopedVocabItem CListReferencesDlg::ListableFile() {
    std::string name;
    if (!selected_box_text(GetDlgItem(IDC_REFERENCES_FILE), &name)) name = EditText(IDC_REFERENCES_FILE);
    if (m_upperCase) name = ansi_upper(name);
    m_fileName = name;
    const FoundItem found = find_vocab_item(name);
    LONG warning = !found.found                   ? MESSAGE_REFERENCES_NO_ITEM
                   : found.kind != ITEM_USER_FILE ? MESSAGE_REFERENCES_NOT_A_FILE
                                                  : 0;
    ScopedVocabItem item = warning ? ScopedVocabItem() : read_found_item(found);
    if (!warning && !item) warning = MESSAGE_REFERENCES_NOT_A_FILE;
    // The item may be looked into here because the line before has turned an empty holder into a
    // warning.
    if (!warning && item->file.operandCount == 0) warning = MESSAGE_REFERENCES_NO_NOUNS;
    if (warning) {
        CMessageFile().ShowWarning(warning);
        FillIndexBox(INDEX_COUNT_PLACEHOLDER);
        ClearGrid();
        return ScopedVocabItem();
    }
    // A file mode of 16 still passes and 17 is refused. Unlike the warnings above, this one leaves
    // the grid and the index box as they are.
    if (item->file.handle.fileMode > 16) {
        CMessageFile().ShowWarning(MESSAGE_REFERENCES_ODBC);
        return ScopedVocabItem();
    }
    return item;
}

// Runs a listing and leaves the dialog open, as the base class's OnOK is not called.
void CListReferencesDlg::OnOK() {
    ScopedVocabItem file = ListableFile();
    if (!file) return;
    CWnd* index = GetDlgItem(IDC_REFERENCES_INDEX);
    // Refilling the index box would lose the user's selection, so its position is read before and
    // set after. With no selection the value is CB_ERR, and setting that leaves the box without
    // one.
    const LRESULT selected = index->SendMessage(CB_GETCURSEL);
    FillIndexBox(int(file->file.indexLengthCount));
    index->SendMessage(CB_SETCURSEL, WPARAM(selected));
    // Cancel is disabled while the listing runs, so that the dialog is not closed under the
    // callbacks that write to it.
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    tool_host().SetStatusText(CMessageFile().GetText(MESSAGE_REFERENCES_LISTING));
    // Must be set before List, which hands it on as the range's external flag.
    m_pathVariant = IsDlgButtonChecked(IDC_REFERENCES_INTERNAL) == BST_CHECKED ? 0 : 1;
    List(*file);
    tool_host().SetStatusText(CMessageFile().GetText(MESSAGE_REFERENCES_STATUS));
    GetDlgItem(IDC_REFERENCES_PRINT)->EnableWindow(TRUE);
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
}

// Reads the key range from the edits, connects the listing to the dialog and runs it. The
// callbacks hold this dialog's pointer, which is sound because Run returns before List does.
void CListReferencesDlg::List(const VocabItem& file) {
    ReferenceRange range;
    range.index = m_chosenIndex;
    // The edits hold ANSI text and the listing works on OEM keys, so the keys are converted here
    // and the references are converted back in the row callback.
    range.from = to_oem(AnsiText(EditText(IDC_REFERENCES_FROM))).Bytes();
    range.to = to_oem(AnsiText(EditText(IDC_REFERENCES_TO))).Bytes();
    range.external = m_pathVariant;
    ReferenceListing listing;
    listing.limit = tool_host().ListMaximum();
    listing.abort = [] { return CHelper().AskAbortProcedure() == 1; };
    listing.counted = [this](const std::string& count) {
        m_recordCount = count.empty() ? "?" : count;
        ShowRecordCount(m_recordCount);
    };
    // Called once the file is open and placed. The old rows are cleared and the numbering starts
    // again at row 0, so a listing that fails to open does not come through here.
    listing.started = [this] {
        ClearGrid();
        m_shownRows = 0;
        m_pendingRows.clear();
    };
    // The number passed with the row is not used; ShowPendingRows numbers the rows from
    // m_shownRows.
    listing.row = [this](int, const std::string& text) { AddRow(to_ansi(OemText(text)).Bytes()); };
    const ReferenceListingResult result = listing.Run(file, range);
    // Shows the rest that did not fill a run: of 1234 references, 1000 have been shown in two runs
    // and 234 are left. It has to come before ShowFileStatus, or the rows would be written into
    // the grid after the status had cleared it.
    ShowPendingRows();
    if (result.status != 0) ShowFileStatus(result.statusText);
    if (result.limitReached) CMessageFile().ShowWarning(MESSAGE_LIST_LIMIT);
}

void CListReferencesDlg::AddRow(const std::string& ansiReference) {
    m_pendingRows.push_back(ansiReference);
    if (m_pendingRows.size() >= kRowsPerUpdate) ShowPendingRows();
}

void CListReferencesDlg::ShowPendingRows() {
    GridControl* grid = m_grid.Grid();
    if (!grid || m_pendingRows.empty()) return;
    // With 500 rows shown and 234 pending the last row is 733, so the grid grows to 734 rows in
    // one step. A run that fits into the rows there leaves the row count alone.
    const int last = m_shownRows + int(m_pendingRows.size()) - 1;
    if (last >= grid->GetNumberRows()) grid->SetNumberRows(last + 1, false);
    for (const std::string& reference : m_pendingRows) {
        // Grid rows count from 0 and the shown numbers from 1.
        const int row = m_shownRows++;
        grid->SetCell(0, row, text_cell(number_text(row + 1), GRID_ALIGN_RIGHT));
        grid->SetCell(1, row, text_cell(reference, GRID_ALIGN_LEFT));
    }
    m_pendingRows.clear();
    // Moves to the newest row, so the grid follows the listing while it runs.
    grid->GotoCell(0, last);
    grid->RedrawAll();
}

void CListReferencesDlg::OnPrint() {
    ListPrintout printout;
    printout.document = "Ostrel List References";
    printout.title = "List References of " + m_fileName;
    printout.running = true;
    const LRESULT index = SendDlgItemMessage(IDC_REFERENCES_INDEX, CB_GETCURSEL, 0, 0);
    // The empty rows in braces print as blank lines around the column headings.
    printout.heading = {
        print_row({"-1", "30"}, {utility_text(MESSAGE_REFERENCES_RECORD_COUNT), m_recordCount}),
        print_row({"-1", "2", "30"},
                  {utility_text(kIndexLabel), " ", index == CB_ERR ? std::string() : std::to_string(index)}),
        {},
        print_row({"20", "120"}, {"#", utility_text(kPrintedReferenceHeading)}),
        {}};
    if (GridControl* grid = m_grid.Grid()) {
        // Goes over the grid's whole row count, so a listing of 3 references still gives 15 rows,
        // the last 12 with empty texts.
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            printout.rows.push_back(
                print_row({"20", "120"}, {grid->Effective(0, r).text, grid->Effective(1, r).text}));
    }
    print_list(printout);
}

void CListReferencesDlg::OnCancel() {
    tool_host().SetStatusText(m_savedStatus);
    // The name is read from the box before the base class closes the dialog.
    CUtilities().SetKeyValue(KEY_REFERENCES_FILE, EditText(IDC_REFERENCES_FILE), "",
                             tool_host().SettingsPath());
    CDialog::OnCancel();
}

BOOL CListReferencesDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, 1103);
    return CDialog::OnHelpInfo(info);
}
