// The grid verbs (rows 286 to 313, 315, 323 to 326, 331 and 332 of the built-in verb table).
#include "runtime/grid/grid_verbs.h"

#include <algorithm>
#include <cstring>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "runtime/grid/form_grid.h"
#include "runtime/grid/grid_picture.h"
#include "runtime/services/runtime_services.h"
#include "runtime/system/system_host.h"

namespace {

constexpr LONG kMessageBinaryText = 52103;
constexpr LONG kMessageRowTooSmall = 52104, kMessageColumnTooSmall = 52105;
constexpr LONG kMessageRowTooLarge = 52106, kMessageColumnTooLarge = 52107;
constexpr LONG kMessageNegativeRows = 52108, kMessageNegativeColumns = 52109;
constexpr int kBorderLargest = 8192;
constexpr int kMaxFontSize = 200, kMaxFontWeight = 1000, kMaxFontStyle = 32;
// LOGFONT's lfFaceName has 32 places, and the last one is kept for the terminating zero.
constexpr size_t kMaxFaceLength = 31;

// The kit's alignment flags of the alignment verb's positions 0 to 9.
constexpr int kAlignments[10] = {9, 9, 12, 10, 33, 36, 34, 17, 20, 18};

int int_of(ValueCell* value) {
    return CConvert().ValueToInt(value);
}

// A colour part: 0 to 255, anything else 0.
int colour_part(ValueCell* value) {
    // Values out of range are not clamped to the nearer end: 300 gives 0, not 255, just as -1
    // does.
    const int part = int_of(value);
    return part < 0 || part > 255 ? 0 : part;
}

COLORREF colour_of(ValueCell* red, ValueCell* green, ValueCell* blue) {
    return RGB(BYTE(colour_part(red)), BYTE(colour_part(green)), BYTE(colour_part(blue)));
}

CWnd* form_window() {
    return system_host().CurrentFormWindow();
}

// The grid of the running form and its control, or nulls.
struct Running {
    // `form` has to stay declared before `grid`, because members are initialised in declaration
    // order and the grid's initialiser reads it.
    CFormGrid* form = running_form_grid();
    GridControl* grid = form ? form->Grid() : nullptr;
    explicit operator bool() const { return grid != nullptr; }
};

// Reads a cell, gives it the attributes and writes it back.
void apply_to_cell(CFormGrid& form, GridControl& grid, int col, int row) {
    GridCell cell;
    // A cell the grid cannot read is skipped, so no default-made cell is written over it.
    if (!grid.GetCell(col, row, &cell)) return;
    form.ApplyAttributes(col, row, &cell);
    grid.SetCell(col, row, cell);
}

// The border, border colour and cell background on every data cell after a count changed.
void fill_data_cells(CFormGrid& form, GridControl& grid) {
    // The fill cell starts empty and gets three properties only; text, font and alignment are not
    // set in it.
    GridCell fill;
    // The cast keeps the low 16 bits, so the border -1, which the border verb lets through,
    // reaches the cell as 65535.
    fill.SetBorder(int(WORD(form.m_border)));
    fill.SetBorderColour(form.m_borderColour);
    fill.SetBackColour(form.m_cellColour);
    grid.FillDataCells(fill);
    grid.RedrawAll();
}

// Common body of the two count verbs. A negative count shows its message and leaves the grid
// untouched; the result is 1 in each case, so it tells the caller nothing about success.
int set_count(ValueCell* count, bool rows) {
    Running run;
    if (!run) return 1;
    const int n = int_of(count);
    if (n < 0) {
        CMessageFile().ShowRuntimeError(rows ? kMessageNegativeRows : kMessageNegativeColumns);
        return 1;
    }
    // A count the grid refuses (more columns than it holds) leaves its count; the pass visits the cells it
    // has.
    if (rows)
        run.grid->SetNumberRows(n);
    else
        run.grid->SetNumberCols(n);
    fill_data_cells(*run.form, *run.grid);
    return 1;
}

// Inserts a row (column) so that it gets the index the position clamped to 0 .. count names; each of its
// cells, the heading's included, gets the attributes.
int insert_line(ValueCell* position, bool row) {
    Running run;
    if (!run) return 1;
    GridControl& grid = *run.grid;
    // With 5 rows, position 2 gives index 2, so the new row becomes the third; position 9 is
    // clamped to 5 and appends; a negative position inserts before the first.
    const int at = std::clamp(int_of(position), 0, row ? grid.GetNumberRows() : grid.GetNumberCols());
    // When the grid refuses the insertion, no cell is touched and nothing is redrawn.
    if (!(row ? grid.InsertRow(at) : grid.InsertColumn(at))) return 1;
    // A new row is walked along the columns and a new column along the rows. The walk starts at -1
    // to take in the heading cell.
    const int across = row ? grid.GetNumberCols() : grid.GetNumberRows();
    for (int i = -1; i < across; ++i)
        apply_to_cell(*run.form, grid, row ? i : at, row ? at : i);
    grid.RedrawAll();
    return 1;
}

// Deletes the row (column) of the number clamped to 1 .. count; an empty grid stays as it is.
int delete_line(ValueCell* number, bool row) {
    Running run;
    if (!run) return 1;
    const int count = row ? run.grid->GetNumberRows() : run.grid->GetNumberCols();
    // This test must come before the clamp: std::clamp is undefined when its lower bound 1 exceeds
    // an upper bound of 0.
    if (count == 0) return 1;
    // With 5 rows, number 9 deletes index 4 and number 0 deletes index 0, so the heading can never
    // be the line deleted.
    const int index = std::clamp(int_of(number), 1, count) - 1;
    if (row)
        run.grid->DeleteRow(index);
    else
        run.grid->DeleteColumn(index);
    run.grid->RedrawAll();
    return 1;
}

// The reverse of colour_of: splits a COLORREF into its three parts, 0 to 255 each, and writes them
// to the verb's result cells.
void store_colour(COLORREF colour, ValueCell* red, ValueCell* green, ValueCell* blue) {
    CConvert().SetIntValue(red, GetRValue(colour));
    CConvert().SetIntValue(green, GetGValue(colour));
    CConvert().SetIntValue(blue, GetBValue(colour));
}

// Common body of the two colour reading verbs; `text` chooses between text and background colour.
// The three results keep their old values when no grid runs or the cell check fails.
int read_colour(ValueCell* row, ValueCell* column, bool text, ValueCell* red, ValueCell* green,
                ValueCell* blue) {
    Running run;
    if (!run) return 1;
    const int r = int_of(row) - 1, c = int_of(column) - 1;
    // Mind the argument order: GridCheckCell takes the row first, while the grid's own cell calls
    // take the column first.
    if (!GridCheckCell(r, c)) return 1;
    GridCell cell;
    run.grid->GetCell(c, r, &cell);
    const uint32_t property = text ? GRID_PROP_TEXT_COLOUR : GRID_PROP_BACK_COLOUR;
    COLORREF colour = text ? cell.textColour : cell.backColour;
    // The colour field counts only when the cell has the property set; otherwise the system's
    // window colour for text or background is reported.
    if (!cell.IsSet(property)) colour = GetSysColor(text ? COLOR_WINDOWTEXT : COLOR_WINDOW);
    store_colour(colour, red, green, blue);
    return 1;
}

// Checks both corners of a range (1-based row, column pairs) and gives it 0-based, or false.
bool check_range(ValueCell* row1, ValueCell* column1, ValueCell* row2, ValueCell* column2, GridRange* range) {
    // The range is filled in before it is checked, so callers may use it only when the result is
    // true. The corners are kept in the order given, without sorting.
    range->startRow = int_of(row1) - 1;
    range->startCol = int_of(column1) - 1;
    range->endRow = int_of(row2) - 1;
    range->endCol = int_of(column2) - 1;
    // The second corner is checked only when the first passes, so one call shows at most one error
    // box.
    return GridCheckCell(range->startRow, range->startCol) && GridCheckCell(range->endRow, range->endCol);
}

// Italic, underline and strike-out of the font verb's style codes.
void apply_style(LOGFONT* font, int style) {
    // The tens digit picks the lines (1 underline, 2 strike-out, 3 both) and a units digit of 2
    // adds italic: 12 is underlined italic, 31 is both lines upright, 32 has all three. Codes
    // outside these lists, such as 5, give a plain font.
    font->lfItalic = style == 2 || style == 12 || style == 22 || style == 32;
    font->lfUnderline = style == 11 || style == 12 || style == 31 || style == 32;
    font->lfStrikeOut = style == 21 || style == 22 || style == 31 || style == 32;
}

} // namespace

// A form whose grid control does not exist counts as no form, so verbs that use only the form's
// fields also do nothing until the control is there.
CFormGrid* running_form_grid() {
    CFormGrid* grid = runtime_services().formGrid;
    return grid && grid->Grid() ? grid : nullptr;
}

// The tests run row first, then column, and stop at the first failure, so a cell wrong in both
// reports only its row. With 5 rows, a verb's row 6 arrives as 5 and is too large, while row 0
// arrives as -1 and passes. Without a running grid the result is 0 and no box appears.
int GridCheckCell(int row, int column) {
    Running run;
    if (!run) return 0;
    LONG failure = 0;
    if (row < -1)
        failure = kMessageRowTooSmall;
    else if (row >= run.grid->GetNumberRows())
        failure = kMessageRowTooLarge;
    else if (column < -1)
        failure = kMessageColumnTooSmall;
    else if (column >= run.grid->GetNumberCols())
        failure = kMessageColumnTooLarge;
    if (failure == 0) return 1;
    CMessageFile().ShowRuntimeError(failure);
    return 0;
}

// Changes only the caller's copy of the cell; the caller has to write it back with SetCell for the
// grid to show it.
void GridApplyAttributes(int column, int row, GridCell* cell) {
    if (CFormGrid* form = running_form_grid()) form->ApplyAttributes(column, row, cell);
}

// Reads the cell, changes the copy and writes it back. The binary check comes before the cell
// check, so a binary value for a bad cell reports only the binary error.
int GridPutCellText(ValueCell* row, ValueCell* column, ValueCell* value, int style) {
    Running run;
    if (!run) return 1;
    CConvert convert;
    const std::string text = oem_to_ansi(convert.ValueToText(value));
    if (value->type == VALUE_BINARY) {
        CMessageFile().ShowRuntimeError(kMessageBinaryText);
        return 1;
    }
    const int r = int_of(row) - 1, c = int_of(column) - 1;
    if (!GridCheckCell(r, c)) return 1;
    GridCell cell;
    run.grid->GetCell(c, r, &cell);
    // The stored attributes go in before the style and text, so what this call was given is set
    // last.
    run.form->ApplyAttributes(c, r, &cell);
    cell.SetStyle(style);
    cell.SetText(text);
    run.grid->SetCell(c, r, cell);
    // A write to either heading repaints the whole grid; a data cell repaints alone.
    if (r == -1 || c == -1)
        run.grid->RedrawAll();
    else
        run.grid->RedrawCell(c, r);
    return 1;
}

int verb_grid_set_rows(ElementRecord*, ValueCell* count) {
    return set_count(count, true);
}

int verb_grid_set_columns(ElementRecord*, ValueCell* count) {
    return set_count(count, false);
}

// Without a running grid the result cell is left as it was, which holds for the column count too.
int verb_grid_get_rows(ElementRecord*, ValueCell* result) {
    Running run;
    if (run) CConvert().SetIntValue(result, run.grid->GetNumberRows());
    return 1;
}

int verb_grid_get_columns(ElementRecord*, ValueCell* result) {
    Running run;
    if (run) CConvert().SetIntValue(result, run.grid->GetNumberCols());
    return 1;
}

int verb_grid_insert_row(ElementRecord*, ValueCell* position) {
    return insert_line(position, true);
}

int verb_grid_insert_column(ElementRecord*, ValueCell* position) {
    return insert_line(position, false);
}

int verb_grid_delete_row(ElementRecord*, ValueCell* row) {
    return delete_line(row, true);
}

int verb_grid_delete_column(ElementRecord*, ValueCell* column) {
    return delete_line(column, false);
}

int verb_grid_row_height(ElementRecord*, ValueCell* row, ValueCell* height) {
    Running run;
    if (!run) return 1;
    // 0 means the top heading, and a number past the last row means the last row. In a grid
    // without rows every number therefore ends at the heading.
    const int n = std::clamp(int_of(row), 0, run.grid->GetNumberRows());
    // Heights come in dialog units measured against the form's window. Only the low 16 bits count,
    // so -1 is taken as 65535 units.
    const int pixels = CConvert().DialogUnitsToPixelsY(form_window(), int(WORD(int_of(height))));
    if (n == 0)
        run.grid->SetTopHeadingHeight(pixels);
    else
        run.grid->SetRowHeight(n - 1, pixels);
    run.grid->RedrawAll();
    return 1;
}

// The counterpart of the row height verb: column 0 sets the side heading's width, and a number
// past the last column sets the last one.
int verb_grid_column_width(ElementRecord*, ValueCell* column, ValueCell* width) {
    Running run;
    if (!run) return 1;
    const int n = std::clamp(int_of(column), 0, run.grid->GetNumberCols());
    const int pixels = CConvert().DialogUnitsToPixelsX(form_window(), int(WORD(int_of(width))));
    if (n == 0)
        run.grid->SetSideHeadingWidth(pixels);
    else
        run.grid->SetColumnWidth(n - 1, pixels);
    run.grid->RedrawAll();
    return 1;
}

int verb_grid_put_text(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* value) {
    return GridPutCellText(row, column, value, GRID_STYLE_SINGLE_LINE);
}

int verb_grid_put_text_wrapped(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* value) {
    return GridPutCellText(row, column, value, GRID_STYLE_WRAP);
}

int verb_grid_put_text_cut(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* value) {
    return GridPutCellText(row, column, value, GRID_STYLE_ELLIPSIS);
}

// Stores the colour on the form and touches no cell. Any selector but 1 sets the text colour,
// including numbers out of range.
int verb_grid_text_colour(ElementRecord*, ValueCell* selector, ValueCell* red, ValueCell* green,
                          ValueCell* blue) {
    CFormGrid* form = running_form_grid();
    if (!form) return 1;
    const int which = int_of(selector);
    if (which == 1) return 1; // accepted, changes nothing
    form->m_textColour = colour_of(red, green, blue);
    // The flag drops to 0 with each attribute stored here; the colour, font, alignment, border and
    // read-only verbs do the same.
    form->m_defaults = 0;
    return 1;
}

int verb_grid_colour(ElementRecord*, ValueCell* target, ValueCell* red, ValueCell* green, ValueCell* blue) {
    CFormGrid* form = running_form_grid();
    if (!form) return 1;
    int which = int_of(target);
    // An unknown target is treated as the cell background, so 7 acts like 0. Target 1 differs: it
    // returns below before m_defaults is cleared.
    if (which < 0 || which > 3) which = 0;
    const COLORREF colour = colour_of(red, green, blue);
    switch (which) {
    case 0:
        form->m_cellColour = colour;
        break;
    case 2:
        // The border colour goes through the form's own setter, unlike the two colours stored
        // directly.
        form->SetBorderColour(colour);
        break;
    case 3:
        form->m_headingColour = colour;
        break;
    default:
        return 1; // target 1 is accepted and changes nothing
    }
    form->m_defaults = 0;
    return 1;
}

int verb_grid_font(ElementRecord*, ValueCell* face, ValueCell* size, ValueCell* weight, ValueCell* style) {
    CFormGrid* form = running_form_grid();
    if (!form) return 1;
    int points = int_of(size), boldness = int_of(weight), code = int_of(style);
    // A number out of range becomes 0 instead of the nearest limit: size 250 gives 0, not 200. For
    // height and weight, GDI takes 0 as its default.
    if (points < 0 || points > kMaxFontSize) points = 0;
    if (boldness < 0 || boldness > kMaxFontWeight) boldness = 0;
    if (code < 0 || code > kMaxFontStyle) code = 0;
    LOGFONT font{};
    // CreatePointFontIndirect reads lfHeight in tenths of a point, so 12 points are passed as 120.
    font.lfHeight = points * 10;
    font.lfWeight = boldness;
    apply_style(&font, code);
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    // The face name field holds 31 characters: a longer name is cut there.
    const std::string name = oem_to_ansi(CConvert().ValueToText(face));
    const size_t n = std::min(name.size(), kMaxFaceLength);
    std::memcpy(font.lfFaceName, name.data(), n);
    font.lfFaceName[n] = '\0';
    // Assigning the new object destroys the font object the form held before.
    form->m_cellFont = std::make_unique<CFont>();
    form->m_cellFont->CreatePointFontIndirect(&font);
    form->m_defaults = 0;
    return 1;
}

// Puts a bitmap into one cell and leaves the cell's other properties as read; the form's stored
// attributes are not applied, unlike in the put-text verbs.
int verb_grid_put_picture(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* picture) {
    Running run;
    if (!run) return 1;
    const int r = int_of(row) - 1, c = int_of(column) - 1;
    // The cell check runs first, so a bad position shows its error even when the picture is a
    // number. Numbers themselves are passed over without a message.
    if (!GridCheckCell(r, c) || picture->type == VALUE_BCD || picture->type == VALUE_INT) return 1;
    // Cleared before the load, so a picture that cannot be made does not leave the previous one
    // recorded here.
    run.form->m_picture = nullptr;
    HBITMAP bitmap = grid_picture_bitmap(picture, run.grid->Window());
    if (!bitmap) return 1;
    // The bitmap belongs to this verb once made; it goes to the form, and the cell is then given
    // the same handle.
    run.form->KeepBitmap(bitmap);
    GridCell cell;
    run.grid->GetCell(c, r, &cell);
    cell.SetBitmap(bitmap);
    run.grid->SetCell(c, r, cell);
    run.grid->RedrawCell(c, r);
    return 1;
}

int verb_grid_alignment(ElementRecord*, ValueCell* position) {
    CFormGrid* form = running_form_grid();
    if (!form) return 1;
    int p = int_of(position);
    // Positions out of range use entry 0, which equals entry 1 (both 9); position 5 stores 36.
    if (p < 0 || p > 9) p = 0;
    form->m_alignment = kAlignments[p];
    form->m_defaults = 0;
    return 1;
}

int verb_grid_current_cell(ElementRecord*, ValueCell* row, ValueCell* column) {
    CFormGrid* form = running_form_grid();
    if (!form) return 1;
    // The form keeps the current cell 0-based with -1 for a heading, so row 2 and column -1 are
    // reported as 3 and 0.
    CConvert().SetIntValue(row, form->m_currentRow + 1);
    CConvert().SetIntValue(column, form->m_currentColumn + 1);
    return 1;
}

int verb_grid_get_text(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* result) {
    Running run;
    if (!run) return 1;
    const int r = int_of(row) - 1, c = int_of(column) - 1;
    if (!GridCheckCell(r, c)) return 1;
    std::string text;
    // While m_editEnded is set, the current cell's text is taken from m_editText, whatever the
    // grid stores for it; other cells are read from the grid.
    if (run.form->m_editEnded != 0 && run.form->m_currentRow == r && run.form->m_currentColumn == c) {
        text = run.form->m_editText;
    } else {
        GridCell cell;
        run.grid->GetCell(c, r, &cell);
        text = cell.text;
    }
    value_set_text(result, ansi_to_oem(text));
    return 1;
}

int verb_grid_go_to(ElementRecord*, ValueCell* row, ValueCell* column) {
    Running run;
    if (!run) return 1;
    const int r = int_of(row) - 1, c = int_of(column) - 1;
    if (GridCheckCell(r, c)) run.grid->GotoCell(c, r);
    return 1;
}

int verb_grid_get_column_width(ElementRecord*, ValueCell* column, ValueCell* result) {
    Running run;
    if (!run) return 1;
    const int c = int_of(column) - 1;
    // Only the column comes from the caller; row index 0 fills the other argument of the check.
    if (!GridCheckCell(0, c)) return 1;
    // The side heading has a width of its own, which the column's read does not report.
    int pixels = run.grid->Model().SideHeadingWidth();
    // Column 0 has become -1 and keeps the side heading's width read above; a data column replaces
    // it with its own.
    if (c >= 0) run.grid->GetColumnWidth(c, &pixels);
    CConvert().SetIntValue(result, CConvert().PixelsToDialogUnitsX(form_window(), pixels));
    return 1;
}

int verb_grid_reset_attributes(ElementRecord*) {
    if (CFormGrid* form = running_form_grid()) form->ResetAttributes();
    return 1;
}

int verb_grid_multi_select(ElementRecord*, ValueCell* mode) {
    Running run;
    if (run) run.grid->SetMultiSelect(int_of(mode));
    return 1;
}

int verb_grid_select_range(ElementRecord*, ValueCell* row1, ValueCell* column1, ValueCell* row2,
                           ValueCell* column2) {
    Running run;
    GridRange range;
    if (!run || !check_range(row1, column1, row2, column2, &range)) return 1;
    // Multi-select is switched on before the range is selected and stays on afterwards, until the
    // multi-select verb changes it.
    run.grid->SetMultiSelect(1);
    run.grid->SelectRange(range.startCol, range.startRow, range.endCol, range.endRow);
    return 1;
}

int verb_grid_clear_selection(ElementRecord*) {
    Running run;
    if (run) run.grid->ClearSelection();
    return 1;
}

// The mode is stored on the form as given, and m_defaults is left alone, since this is not one of
// the cell attributes.
int verb_grid_edit_on_click(ElementRecord*, ValueCell* mode) {
    if (CFormGrid* form = running_form_grid()) form->m_editOnClick = int_of(mode);
    return 1;
}

int verb_grid_cell_mask(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* mask) {
    Running run;
    if (!run) return 1;
    const int r = int_of(row) - 1, c = int_of(column) - 1;
    if (!GridCheckCell(r, c)) return 1;
    GridCell cell;
    // The cell is read first so that writing it back changes only the mask. No redraw follows.
    run.grid->GetCell(c, r, &cell);
    cell.SetMask(CConvert().ValueToText(mask));
    run.grid->SetCell(c, r, cell);
    return 1;
}

int verb_grid_get_text_colour(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* red,
                              ValueCell* green, ValueCell* blue) {
    return read_colour(row, column, true, red, green, blue);
}

int verb_grid_get_back_colour(ElementRecord*, ValueCell* row, ValueCell* column, ValueCell* red,
                              ValueCell* green, ValueCell* blue) {
    return read_colour(row, column, false, red, green, blue);
}

int verb_grid_border(ElementRecord*, ValueCell* border) {
    CFormGrid* form = running_form_grid();
    if (!form) return 1;
    const int b = int_of(border);
    // -1 is a valid border; -2 and 8193 both become 0.
    form->m_border = b < -1 || b > kBorderLargest ? 0 : b;
    form->m_defaults = 0;
    return 1;
}

int verb_grid_read_only(ElementRecord*, ValueCell* mode) {
    CFormGrid* form = running_form_grid();
    if (!form) return 1;
    // Any number but 0, negative ones included, is stored as 1.
    form->m_readOnly = int_of(mode) != 0 ? 1 : 0;
    form->m_defaults = 0;
    return 1;
}

// Resets part of the form's attributes and empties the cells, keeping the row and column counts.
// The form's border, border colour, cell colour and heading colour stay as they were.
int verb_grid_clear(ElementRecord*) {
    Running run;
    if (!run) return 1;
    CFormGrid& form = *run.form;
    form.m_defaults = 0;
    form.m_noBackground = 0;
    form.m_readOnly = 0;
    form.m_alignment = GRID_ALIGN_LEFT | GRID_ALIGN_TOP;
    form.m_textColour = GetSysColor(COLOR_WINDOWTEXT);
    form.m_cellFont.reset();
    // Rows start at 0, so the top heading keeps its contents, while columns start at -1, so the
    // side heading loses its text and bitmap.
    for (int r = 0; r < run.grid->GetNumberRows(); ++r) {
        for (int c = -1; c < run.grid->GetNumberCols(); ++c) {
            GridCell cell;
            run.grid->GetCell(c, r, &cell);
            cell.SetReadOnly(false);
            // The side heading keeps its background; only data cells go back to the system window
            // colour.
            if (c >= 0) cell.SetBackColour(GetSysColor(COLOR_WINDOW));
            cell.ClearProperty(GRID_PROP_TEXT | GRID_PROP_BITMAP);
            run.grid->SetCell(c, r, cell);
        }
    }
    // One repaint after the loop covers every cell written above.
    run.grid->RedrawAll();
    return 1;
}

// Both corners must pass the check before anything is joined; they go to the grid in the order the
// caller gave them.
int verb_grid_join(ElementRecord*, ValueCell* row1, ValueCell* column1, ValueCell* row2, ValueCell* column2) {
    Running run;
    GridRange range;
    if (!run || !check_range(row1, column1, row2, column2, &range)) return 1;
    run.grid->JoinCells(range.startCol, range.startRow, range.endCol, range.endRow);
    run.grid->RedrawAll();
    return 1;
}

int verb_grid_unjoin(ElementRecord*, ValueCell* row, ValueCell* column) {
    Running run;
    if (!run) return 1;
    const int r = int_of(row) - 1, c = int_of(column) - 1;
    if (!GridCheckCell(r, c)) return 1;
    run.grid->UnjoinCells(c, r);
    // Unjoining can change cells beyond the one named, so the whole grid is repainted.
    run.grid->RedrawAll();
    return 1;
}
