/*
 * Runs the dialog that shows one unit of a VDF file as a hex and character grid and lets single
 * bytes be edited. View does the main work: it opens the file when its name has changed, checks
 * the unit number, reads the unit, and fills the labels and the grid. Next, Previous and Save Edit
 * all end in View. An edit changes m_editBuffer and sets m_bModified, and the file changes when
 * that buffer is written by OnSaveEdit or AskSaveUnit. The program vocab is closed in OnInitDialog
 * and opened again in OnCancel.
 */
#include "files/viewer/vdf_viewer_dlg.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/base/exit_program.h"
#include "core/base/message_box.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/util/utilities.h"
#include "core/values/cell_pages.h"
#include "core/values/scoped_cell.h"
#include "files/dialogs/dialog_support.h"
#include "files/validation/program_vocab.h"
#include "files/viewer/vdf_unit_view.h"
#include "platform/base/codepage.h"
#include "platform/base/lowfile.h"
#include "platform/controls/controls.h"
#include "platform/devices/help.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "tools/host/tool_host.h"

namespace {

constexpr UINT kCancelPicture = 257;
constexpr UINT kBrowsePicture = 299;
constexpr DWORD kHelpContext = 1609;
// Posted by EditCell to redraw a hex cell later: WPARAM is the byte's offset in the unit, LPARAM
// is nonzero when the byte was changed.
constexpr UINT WM_SHOW_EDITED_BYTE = WM_APP + 0x324;
constexpr const char* kCaption = "View VDF File";
constexpr const char* kVarious = "Various";
// The rows LayoutGrid starts with; FillGrid adds more when a unit has over 18 * 16 = 288 bytes.
constexpr int kLayoutRows = 18;
constexpr int kColumns = 40;
constexpr int kAlignCentred = 36;
constexpr int kAlignRight = 34;

// Two upper-case digits, 10 giving "0A". EditCell compares typed text with this form to see
// whether anything was changed.
std::string byte_text(BYTE value) {
    char text[4];
    std::snprintf(text, sizeof text, "%.2X", value);
    return text;
}

// A byte in the character column: its ANSI form, a blank for control characters.
std::string byte_character(BYTE value) {
    if (value < 32) return " ";
    return to_ansi(OemText(std::string(1, char(value)))).Bytes();
}

} // namespace

BEGIN_MESSAGE_MAP(CVdfViewerDlg, CDialog)
ON_CBN_SELCHANGE(IDC_VIEWER_KIND, OnKindChange)
ON_CBN_KILLFOCUS(IDC_VIEWER_KIND, OnKindChange)
ON_BN_CLICKED(IDC_VIEWER_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_VIEWER_EDIT, OnEdit)
ON_BN_CLICKED(IDC_VIEWER_SAVE_EDIT, OnSaveEdit)
ON_BN_CLICKED(IDC_VIEWER_NEXT, OnNext)
ON_BN_CLICKED(IDC_VIEWER_PREVIOUS, OnPrevious)
ON_BN_CLICKED(IDC_VIEWER_DECIMAL, OnDecimal)
ON_WM_HELPINFO()
ON_MESSAGE(WM_SHOW_EDITED_BYTE, OnShowEditedByte)
END_MESSAGE_MAP()

CVdfViewerDlg::CVdfViewerDlg(CWnd* parent) : CDialog(IDD_VDF_VIEWER, parent) {
    m_grid.m_mode = LIST_GRID_HEX;
}

// Covers a dialog that goes without OnCancel; after OnCancel the engine block is already null and
// CloseFile returns at once.
CVdfViewerDlg::~CVdfViewerDlg() {
    CloseFile();
}

RECT CVdfViewerDlg::GridRect() const {
    // The grid's place in pixels, moved down where the dialog font puts the lowest label, the next unit's
    // link, lower than its top: the label stays in sight above the grid.
    RECT grid{15, 100, 616, 386};
    RECT label{};
    if (HWND next = ::GetDlgItem(m_hWnd, IDC_VIEWER_NEXT_LINK); next && ::GetWindowRect(next, &label)) {
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&label), 2);
        // The whole rectangle moves and keeps its size: a label ending at 108 shifts the grid by
        // 8, to 108 through 394.
        if (label.bottom > grid.top) ::OffsetRect(&grid, 0, label.bottom - grid.top);
    }
    return grid;
}

BOOL CVdfViewerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    set_button_picture(this, IDCANCEL, &m_cancelPicture, kCancelPicture);
    set_button_picture(this, IDC_VIEWER_BROWSE, &m_browsePicture, kBrowsePicture);
    SetWindowText(kCaption);
    CUtilities utilities;
    // The colours must be known before LayoutGrid, which puts the back colour into the grid's
    // default cell.
    m_backColour = COLORREF(utilities.GetRegistryInt(kVarious, "View VDF Data Back Color", 14469320));
    m_highColour = COLORREF(utilities.GetRegistryInt(kVarious, "View VDF Data High Color", 14469120));
    m_grid.CreateGrid(WS_CHILD | WS_VISIBLE, GridRect(), this, IDC_VIEWER_GRID);
    LayoutGrid();
    SetDlgItemText(IDC_VIEWER_FILE, m_strFileName.c_str());
    m_nKind = VIEW_KIND_CONTROL;
    m_nUnit = 0;
    m_bModified = 0;
    // With no last row and no bytes shown, hex_cell_offset refuses every cell, so an edit cannot
    // start before a unit has been viewed.
    m_nLastRow = -1;
    m_nBytesShown = 0;
    HWND kinds = ::GetDlgItem(m_hWnd, IDC_VIEWER_KIND);
    ::SendMessage(kinds, CB_RESETCONTENT, 0, 0);
    // The order must match the VIEW_KIND_ constants, because OnKindChange takes the list index as
    // the kind.
    for (const char* kind : {"Control", "Bitmap", "Data", "Index"})
        ::SendMessage(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
    ::SendMessage(kinds, CB_SETCURSEL, 0, 0);
    SetDlgItemText(IDC_VIEWER_UNIT_LABEL, "Unit number");
    SetDlgItemText(IDC_VIEWER_UNIT, "0");
    // The dialog starts on Control, whose unit is always 0, so there is no number or base to
    // choose yet.
    enable_control(this, IDC_VIEWER_UNIT, false);
    m_bHexEntry = 0;
    SetDlgItemText(IDC_VIEWER_DECIMAL, "Dec");
    enable_control(this, IDC_VIEWER_DECIMAL, false);
    SetDlgItemText(IDC_VIEWER_ITEM_NAME, "Item name: -");
    SetDlgItemText(IDC_VIEWER_UNIT_SIZE, "Unit size: -");
    SetDlgItemText(IDC_VIEWER_UNIT_DEC, "Unit number (dec): -");
    for (int id : {IDC_VIEWER_SAVE_EDIT, IDC_VIEWER_NEXT, IDC_VIEWER_PREVIOUS})
        enable_control(this, id, false);
    SetDlgItemText(IDC_VIEWER_EDIT, "Edit");
    SetDlgItemText(IDC_VIEWER_SAVE_EDIT, "Save Edit");
    SetDlgItemText(IDC_VIEWER_NEXT, "Next");
    SetDlgItemText(IDC_VIEWER_PREVIOUS, "Previous");
    SetDlgItemText(IDOK, "View");
    close_program_vocab();
    // Tells OnCancel that it has a vocab to open again.
    m_bVocabClosed = true;
    return TRUE;
}

// Reads the unit edit in the current base and writes the corrected number back, so the edit shows
// what is used: an entry of 0 for Data becomes 1.
void CVdfViewerDlg::NormaliseUnit() {
    m_nUnit = normalise_unit_number(control_text(this, IDC_VIEWER_UNIT), m_bHexEntry != 0, m_nKind);
    const bool choosable = m_nKind != VIEW_KIND_CONTROL;
    enable_control(this, IDC_VIEWER_UNIT, choosable);
    enable_control(this, IDC_VIEWER_DECIMAL, choosable);
    SetUnitText(m_nUnit);
}

void CVdfViewerDlg::SetUnitText(DWORD unit) {
    SetDlgItemText(IDC_VIEWER_UNIT, unit_number_text(unit, m_bHexEntry != 0).c_str());
}

// Runs once at the start and again in each View before FillGrid, to clear the grid of the unit
// shown before. The grid window must exist already, otherwise there is nothing to lay out.
void CVdfViewerDlg::LayoutGrid() {
    GridControl* grid = m_grid.Grid();
    if (!grid) return;
    grid->SetNumberRows(kLayoutRows, false);
    GridCell fallback;
    fallback.SetBackColour(m_backColour);
    fallback.SetAlignment(kAlignCentred);
    fallback.SetBorder(0);
    grid->SetDefaultCell(fallback);
    grid->SetDefaultColumnWidth(5);
    grid->SetNumberCols(kColumns, false);
    grid->SetUniformRowHeight(true);
    grid->SetDefaultRowHeight(15);
    grid->SetTopHeadingHeight(15);
    grid->SetSideHeadingWidth(30);
    for (int col = 0; col < kColumns; ++col)
        grid->SetColumnWidth(col, col < m_nFirstCharColumn ? 17 : 10);
    // Column -1 is the side heading with the row offsets. Without this pass, rows that a shorter
    // unit does not fill would keep the bytes of the previous one.
    for (int row = 0; row < kLayoutRows; ++row)
        for (int col = -1; col < kColumns; ++col)
            grid->SetCell(col, row, GridCell());
    for (int col = 0; col < kColumns; ++col) {
        GridCell heading;
        // The same column arithmetic as hex_cell_offset: column 6 is headed 6 - 1 - 1 = 4, so
        // "04". Separator and character columns get a blank heading.
        const int position = col >= 1 && col <= 19 && col % 5 != 0 ? col - 1 - (col - 1) / 5 : -1;
        heading.SetText(position >= 0 ? byte_text(BYTE(position)) : " ");
        grid->SetCell(col, -1, heading);
    }
}

// `back` counts only when `coloured` is set. The grid must exist; the callers test that first.
void CVdfViewerDlg::SetCell(int col, int row, const std::string& text, COLORREF back, bool coloured) {
    GridCell cell;
    cell.SetText(text);
    if (coloured) cell.SetBackColour(back);
    m_grid.Grid()->SetCell(col, row, cell);
}

// Shows the first m_nBytesShown bytes of m_displayBuffer, which View has cut to that size. The
// window is hidden meanwhile, so it does not repaint for each cell.
void CVdfViewerDlg::FillGrid() {
    GridControl* grid = m_grid.Grid();
    if (!grid) return;
    ::ShowWindow(grid->Window(), SW_HIDE);
    for (int k = 0; k < m_nBytesShown; ++k) {
        const int row = k / 16, p = k % 16;
        // The layout's 18 rows hold 288 bytes; a 1024-byte unit grows the grid to 64 rows.
        if (row >= grid->GetNumberRows()) grid->SetNumberRows(row + 1, false);
        const BYTE value = m_displayBuffer[size_t(k)];
        if (p == 0) {
            char offset[16];
            std::snprintf(offset, sizeof offset, "%4X", k);
            GridCell side;
            side.SetText(offset);
            side.SetAlignment(kAlignRight);
            grid->SetCell(-1, row, side);
            for (int col : {5, 10, 15, 20, 30, 39})
                SetCell(col, row, " ", 0, false);
        }
        SetCell(hex_column_of(p), row, byte_text(value), 0, false);
        SetCell(char_column_of(p), row, byte_character(value), m_highColour, true);
    }
    // The last row that is completely filled: 1024 bytes give 63, and 0 bytes give -1.
    m_nLastRow = m_nBytesShown / 16 - 1;
    grid->RedrawAll();
    ::ShowWindow(grid->Window(), SW_SHOW);
}

// The engine writes straight into the buffer, so the caller must size it beforehand; View gives it
// a whole index page. False when no file is open or the read fails.
bool CVdfViewerDlg::ReadUnit(DWORD unit, std::vector<BYTE>* buffer) {
    auto* block = static_cast<VdfFileBlock*>(m_handle.engineBlock);
    return block && CVdfEngine().PageOperation(block, VDF_PAGE_READ, unit, DWORD(m_nKind), buffer->data(),
                                               nullptr, nullptr, 0) == VDF_OK;
}

void CVdfViewerDlg::CloseFile() {
    if (!m_handle.engineBlock) return;
    ScopedCell none;
    if (CVdfEngine().Execute(&m_handle, none.get(), VDF_OP_CLOSE, 0, nullptr, nullptr, 0) != VDF_OK)
        owned_message_box(m_hWnd, "Error closing the file", nullptr, MB_OK);
    // Forgotten even when the close reported an error, so a later call, such as the destructor's,
    // does not try again.
    m_handle.engineBlock = nullptr;
    m_strOpenName.clear();
}

// The OK button carries the text "View", so it shows the unit and the base class is not called,
// which would end the dialog.
void CVdfViewerDlg::OnOK() {
    View();
}

void CVdfViewerDlg::View() {
    // Asked before anything else, because the buffers holding the edits are replaced below; Cancel
    // leaves the view as it is.
    if (m_bModified && !AskSaveUnit()) return;
    m_strFileName = control_text(this, IDC_VIEWER_FILE);
    if (!CUtilities().FileExists(m_strFileName)) {
        owned_message_box(m_hWnd, "The file does not exist", nullptr, MB_OK);
        return;
    }
    // A file already open under this name stays open, so stepping through units does not reopen it
    // each time.
    if (m_strFileName != m_strOpenName) {
        if (m_handle.engineBlock) {
            ScopedCell none;
            if (CVdfEngine().Execute(&m_handle, none.get(), VDF_OP_CLOSE, 0, nullptr, nullptr, 0) != VDF_OK) {
                owned_message_box(m_hWnd, "Error closing the file", nullptr, MB_OK);
                return;
            }
            // Cleared before the open, so that if the open fails the next View does not take the
            // old name for an open file.
            m_strOpenName.clear();
        }
        ScopedCell name;
        value_set_text(name.get(), AnsiText(m_strFileName));
        if (CVdfEngine().Execute(&m_handle, name.get(), VDF_OP_OPEN, 0, nullptr, nullptr, 0) != VDF_OK) {
            owned_message_box(m_hWnd, "The file could not be opened", nullptr, MB_OK);
            return;
        }
        m_strOpenName = m_strFileName;
    }
    BeginWaitCursor();
    auto* block = static_cast<VdfFileBlock*>(m_handle.engineBlock);
    // The header as the file holds it now: the bounds and the labels come from it.
    std::vector<BYTE> header(vdf_block_header(block).unitSize());
    CVdfEngine().PageOperation(block, VDF_PAGE_READ, 0, VDF_KIND_HEADER, header.data(), nullptr, nullptr, 0);
    const VdfHeader& h = vdf_block_header(block);
    NormaliseUnit();
    LayoutGrid();
    m_displayBuffer.assign(h.indexPageSize(), 0);
    m_editBuffer.assign(h.indexPageSize(), 0);
    // The kind list can change m_nKind while this unit is still shown; a write has to use the kind
    // the buffer was read with.
    m_nPageKind = m_nKind;
    m_nBytesShown = int(unit_bytes_shown(h, m_nKind));
    const uint64_t length = uint64_t(_filelength(vdf_block_fd(block)));
    DWORD reset = 0;
    // A refused number falls back to the first unit of its kind, 0 for bitmaps and 1 for pages,
    // and the view goes on with that one.
    if (!unit_in_range(h, length, m_nKind, m_nUnit, &reset)) {
        owned_message_box(m_hWnd, "The unit number is too big", nullptr, MB_OK);
        m_nUnit = reset;
        SetUnitText(reset);
        // A file without such a unit at all shows nothing rather than bytes it does not hold.
        if (!unit_in_range(h, length, m_nKind, m_nUnit, &reset)) {
            m_nBytesShown = 0;
            m_nLastRow = -1;
            EndWaitCursor();
            return;
        }
    }
    if (!ReadUnit(m_nUnit, &m_displayBuffer)) {
        owned_message_box(m_hWnd, "The unit number is too big", nullptr, MB_OK);
        m_nBytesShown = 0;
        m_nLastRow = -1;
        EndWaitCursor();
        return;
    }
    // Copied before the display buffer is cut, so the edit buffer keeps the full page size that
    // writes hand to the engine.
    m_editBuffer = m_displayBuffer;
    // Cut to the bytes of this kind, so that the name and the links are not looked up beyond the
    // unit. With 512-byte units and 1024-byte index pages, a data unit keeps 512.
    m_displayBuffer.resize(size_t(m_nBytesShown));
    name_unit(h, m_nKind, m_displayBuffer, &m_strItemName, &m_strItemType);
    const UnitLabels labels = unit_labels(h, m_nKind, m_nUnit, m_displayBuffer, m_strItemName, m_strItemType);
    SetDlgItemText(IDC_VIEWER_ITEM_NAME, labels.name.c_str());
    SetDlgItemText(IDC_VIEWER_UNIT_SIZE, labels.size.c_str());
    // Control and bitmap units bring no type, and the label then keeps its earlier text.
    if (!labels.type.empty()) SetDlgItemText(IDC_VIEWER_ITEM_TYPE, labels.type.c_str());
    SetDlgItemText(IDC_VIEWER_NEXT_LINK, labels.next.c_str());
    SetDlgItemText(IDC_VIEWER_PREVIOUS_LINK, labels.previous.c_str());
    SetDlgItemText(IDC_VIEWER_UNIT_DEC, labels.number.c_str());
    // Kept for OnNext and OnPrevious. Their buttons are enabled below only when the link leads
    // somewhere, so the values for none, -1 or 0, are not followed.
    m_nNextUnit = labels.nextUnit;
    m_nPreviousUnit = labels.previousUnit;
    enable_control(this, IDC_VIEWER_NEXT, labels.nextEnabled);
    enable_control(this, IDC_VIEWER_PREVIOUS, labels.previousEnabled);
    FillGrid();
    EndWaitCursor();
}

// False only for Cancel, which the callers take as a reason to stop. Yes and No both clear the
// flag, so the View that follows in GoTo does not ask a second time.
bool CVdfViewerDlg::AskSaveUnit() {
    if (!m_bModified) return true;
    const int answer = owned_message_box(m_hWnd, "Save changes to the current unit?", kCaption,
                                         MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        auto* block = static_cast<VdfFileBlock*>(m_handle.engineBlock);
        if (block)
            CVdfEngine().PageOperation(block, VDF_PAGE_WRITE, m_nUnit, DWORD(m_nPageKind),
                                       m_editBuffer.data(), nullptr, nullptr, 0);
    }
    m_bModified = 0;
    enable_control(this, IDC_VIEWER_SAVE_EDIT, false);
    return true;
}

void CVdfViewerDlg::OnSaveEdit() {
    auto* block = static_cast<VdfFileBlock*>(m_handle.engineBlock);
    if (block && CVdfEngine().PageOperation(block, VDF_PAGE_WRITE, m_nUnit, DWORD(m_nPageKind),
                                            m_editBuffer.data(), nullptr, nullptr, 0) != VDF_OK)
        owned_message_box(m_hWnd, "The unit could not be written", nullptr, MB_OK);
    // Must be cleared before View, which would otherwise ask about the edits just handled. View
    // then reads the unit from the file again.
    m_bModified = 0;
    enable_control(this, IDC_VIEWER_SAVE_EDIT, false);
    View();
}

// Asks before the unit edit is overwritten, so Cancel also keeps the number shown. The number
// passes through the edit in the current base: 26 is written as 1A in hex entry and View reads it
// back as 26.
void CVdfViewerDlg::GoTo(int64_t unit) {
    if (m_bModified && !AskSaveUnit()) return;
    SetUnitText(DWORD(unit));
    View();
}

void CVdfViewerDlg::OnNext() {
    GoTo(m_nNextUnit);
}

void CVdfViewerDlg::OnPrevious() {
    GoTo(m_nPreviousUnit);
}

// Switches the base for later readings of the unit edit; the digits in it are not converted here.
void CVdfViewerDlg::OnDecimal() {
    m_bHexEntry = m_bHexEntry ? 0 : 1;
    SetDlgItemText(IDC_VIEWER_DECIMAL, m_bHexEntry ? "Hex" : "Dec");
}

// Called both when the selection changes and when the list loses the focus. It adjusts the unit
// edit for the new kind but reads no unit; the grid stays until View. With no selection the kind
// is Control.
void CVdfViewerDlg::OnKindChange() {
    const LRESULT at = ::SendMessage(::GetDlgItem(m_hWnd, IDC_VIEWER_KIND), CB_GETCURSEL, 0, 0);
    m_nKind = at == CB_ERR ? 0 : int(at);
    NormaliseUnit();
}

// Only fills in the file name; the file is opened by View. An empty path leaves the edit as it
// was.
void CVdfViewerDlg::OnBrowse() {
    tool_host().SetStatusText("Select the VDF file to view");
    const std::string path =
        browse_for_file(this, "*.vdf", "VDF Files (*.vdf)|*.vdf|All Files (*.*)|*.*||", "VDF File to View");
    if (!path.empty()) SetDlgItemText(IDC_VIEWER_FILE, path.c_str());
    tool_host().SetStatusText("Click on View button to view the file");
}

// Also records the grid's current cell in m_nEditRow and m_nEditColumn, which OnEdit and EditCell
// use afterwards, so it has to be called before either field is read. Returns -1 for a cell that
// holds no hex byte.
int CVdfViewerDlg::CurrentOffset() {
    m_nEditRow = m_grid.m_currentRow;
    m_nEditColumn = m_grid.m_currentColumn;
    return hex_cell_offset(m_nEditRow, m_nEditColumn, m_nLastRow, m_nBytesShown);
}

// Starts the grid's own editor on the current hex cell; the entered text is checked and stored in
// EditCell. Separator and character columns are refused.
void CVdfViewerDlg::OnEdit() {
    m_nEditOffset = CurrentOffset();
    GridControl* grid = m_grid.Grid();
    if (m_nEditOffset < 0 || !grid) {
        owned_message_box(m_hWnd, "The selected cell cannot be edited", nullptr, MB_OK);
        return;
    }
    GridCell cell;
    grid->GetCell(m_nEditColumn, m_nEditRow, &cell);
    m_strOldText = cell.text;
    tool_host().SetStatusText("Editing the offset " + std::to_string(m_nEditOffset) +
                              "    Original value (hex) = " + m_strOldText);
    grid->StartEdit(m_nEditColumn, m_nEditRow);
}

// Takes the text entered in a hex cell and stores it as a byte of m_editBuffer. Returns 0 only for
// text that is no byte value, and 1 otherwise, also when the cell holds no byte or the text is
// unchanged.
int CVdfViewerDlg::EditCell(const std::string& text) {
    m_nEditOffset = CurrentOffset();
    GridControl* grid = m_grid.Grid();
    if (m_nEditOffset < 0 || !grid || size_t(m_nEditOffset) >= m_editBuffer.size()) return 1;
    // What the cell held before the edit (the byte as the unit holds it now, also for an edit the grid
    // began by itself).
    m_strOldText = byte_text(m_editBuffer[size_t(m_nEditOffset)]);
    if (text == m_strOldText) return 1;
    // Empty text and text longer than two characters become -1 and are refused below, so "100" is
    // never converted; "7" gives 7 and "FF" gives 255.
    const int value = text.size() <= 2 && !text.empty() ? CConvert().HexTextToInt(text) : -1;
    if (value < 0 || value > 0xFF) {
        // The cell shows the byte again once the grid has ended its edit.
        ::PostMessage(m_hWnd, WM_SHOW_EDITED_BYTE, WPARAM(m_nEditOffset), 0);
        owned_message_box(m_hWnd, "You must enter a valid hex number not greater than FF", nullptr, MB_OK);
        return 0;
    }
    const BYTE byte = BYTE(value);
    // m_displayBuffer keeps the bytes as they were read; the edit buffer is what gets written.
    m_editBuffer[size_t(m_nEditOffset)] = byte;
    // The same byte in the character half of the row: hex column 7 is position 5 and gives column
    // 27.
    const int charColumn = character_column(m_nEditColumn);
    // Shown as the byte's ANSI character in upper case, as the character column shows every byte.
    const std::string character =
        value == 0 ? " " : ansi_upper(to_ansi(OemText(std::string(1, char(byte)))).Bytes());
    // An edited byte swaps the colours of FillGrid: its character takes the back colour, and the
    // posted message gives its hex cell the high colour.
    SetCell(charColumn, m_nEditRow, character, m_backColour, true);
    grid->RedrawCell(charColumn, m_nEditRow);
    m_bModified = 1;
    enable_control(this, IDC_VIEWER_SAVE_EDIT, true);
    ::PostMessage(m_hWnd, WM_SHOW_EDITED_BYTE, WPARAM(m_nEditOffset), 1);
    return 1;
}

// Draws from m_editBuffer, so a refused entry brings the old byte back and an accepted one shows
// the new byte in its two-digit form.
LRESULT CVdfViewerDlg::OnShowEditedByte(WPARAM offset, LPARAM changed) {
    GridControl* grid = m_grid.Grid();
    // The message is posted and may arrive after the view has changed, so the offset is tested
    // again against the buffer and the bytes now shown.
    if (!grid || offset >= m_editBuffer.size() || int(offset) >= m_nBytesShown) return 0;
    // Offset 37 is row 2, position 5, so hex column 7.
    const int row = int(offset) / 16, col = hex_column_of(int(offset) % 16);
    SetCell(col, row, byte_text(m_editBuffer[offset]), m_highColour, changed != 0);
    grid->RedrawCell(col, row);
    return 0;
}

// Cancel at the save question keeps the dialog open with the file and the edits untouched.
// Otherwise the viewed file is closed first, then the vocab is opened again, and the dialog ends
// last.
void CVdfViewerDlg::OnCancel() {
    if (m_bModified && !AskSaveUnit()) return;
    CloseFile();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_VIEWER_NEXT), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_VIEWER_PREVIOUS), FALSE);
    m_strOpenName.clear();
    if (m_bVocabClosed) {
        // Cleared before the attempt, so the vocab is not opened a second time if this runs again.
        m_bVocabClosed = false;
        // The program does not go on without its vocab: a failed reopen ends it with the viewer's
        // own exit code.
        if (!reopen_program_vocab()) ExitProgramWithCode(VIEWER_REOPEN_EXIT_CODE);
    }
    EndDialog(IDCANCEL);
}

BOOL CVdfViewerDlg::OnHelpInfo(HELPINFO* info) {
    // Help asked for a window or control opens the viewer's topic; the base class receives the
    // request in either case.
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT, kHelpContext);
    return CDialog::OnHelpInfo(info);
}
