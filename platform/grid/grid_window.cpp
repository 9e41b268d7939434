// The grid window: its creation, its procedure and the operations on its rows, columns and cells.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/controls/control_base.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_parts.h"

void GridEvents::OnCellClick(int, int, bool, const RECT&, POINT, bool) {}
void GridEvents::OnCellDoubleClick(int, int, const RECT&, POINT, bool) {}
void GridEvents::OnTopHeadingClick(int, int, bool, const RECT&, POINT, bool) {}
void GridEvents::OnSideHeadingClick(int, int, bool, const RECT&, POINT, bool) {}
int GridEvents::OnCellTypeNotify(int, int, int, int, int) {
    return 0;
}
bool GridEvents::OnEditStart(int, int, HWND*) {
    return true;
}
bool GridEvents::OnEditFinish(int, int, HWND, const std::string&, bool) {
    return true;
}
bool GridEvents::OnEditContinue(int, int, int*, int*) {
    return true;
}
// The flag negates the result, so equal texts stay 0 in either direction. The default compares
// text, not numbers: "10" comes before "9".
int GridEvents::OnSortEvaluate(const GridCell& a, const GridCell& b, int flags) {
    const int order = grid_compare_texts(a, b);
    return (flags & GRID_SORT_DESCENDING) ? -order : order;
}
COLORREF GridEvents::OnDefaultBackColour(GridSection section) {
    return GetSysColor(section == GRID_SECTION_CELLS ? COLOR_WINDOW : COLOR_3DFACE);
}
std::string GridEvents::OnHint(int col, int row) {
    char hint[64];
    std::snprintf(hint, sizeof hint, "Col:%d Row:%ld", col, static_cast<long>(row));
    return hint;
}

// Compares raw bytes, so case counts and the locale does not. When one text begins with the other
// the shorter comes first: "ab" before "abc". The answer is exactly -1, 0 or 1, which
// OnSortEvaluate can negate.
int grid_compare_texts(const GridCell& a, const GridCell& b) {
    const int order = std::memcmp(a.text.data(), b.text.data(), std::min(a.text.size(), b.text.size()));
    if (order != 0) return order < 0 ? -1 : 1;
    return a.text.size() < b.text.size() ? -1 : a.text.size() > b.text.size() ? 1 : 0;
}

namespace {

// Carries the events through CreateWindowEx to WM_NCCREATE. It lives on Create's stack, which is
// long enough because that message arrives before CreateWindowEx returns, and Proc copies the
// pointer out of it.
struct GridCreation {
    GridEvents* events;
};

// The notifications of a grid made without an owner's: the defaults alone.
GridEvents* plain_events() {
    static GridEvents plain;
    return &plain;
}

} // namespace

// The class name is checked before the window's stored pointer is read, so the data of a window of
// another class is not taken for a grid. Null and destroyed handles give null too.
GridControl* grid_control(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return nullptr;
    char name[32] = {};
    GetClassName(hwnd, name, sizeof name);
    return std::strcmp(name, GRID_CLASS) == 0 ? control_state<GridControl>(hwnd) : nullptr;
}

// CS_DBLCLKS is what makes Windows send double-click messages. Proc keeps the grid's pointer at
// offset 0 of the window's extra bytes, so the class must reserve room for it.
void register_grid_class() {
    register_control_class(GRID_CLASS, GridControl::Proc, CS_DBLCLKS, IDC_ARROW);
}

GridControl::GridControl(HWND hwnd, GridEvents* events) : hwnd_(hwnd), events_(events) {}

// The order matters to the owner: the GridControl is made inside CreateWindowEx, then the scroll
// bars are set, `created` hands over the handle, and OnSetup runs last, when the owner can already
// know the window. A failed creation calls neither and returns null.
HWND GridControl::Create(DWORD style, const RECT& rect, HWND parent, int id, GridEvents* events,
                         const std::function<void(HWND)>& created) {
    GridCreation creation{events ? events : plain_events()};
    HWND hwnd =
        CreateWindowEx(0, GRID_CLASS, "", style | WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN,
                       rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, &creation);
    if (!hwnd) return nullptr;
    grid_control(hwnd)->UpdateScrollBars();
    if (created) created(hwnd);
    creation.events->OnSetup();
    return hwnd;
}

// Ties the GridControl's life to the window: it is made in WM_NCCREATE and deleted in
// WM_NCDESTROY. Messages outside that span, such as an early WM_GETMINMAXINFO, find no grid and
// take the default handling.
LRESULT GridControl::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        const auto* creation = static_cast<const GridCreation*>(cs->lpCreateParams);
        auto* grid = new GridControl(hwnd, creation ? creation->events : plain_events());
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(grid));
        return DefWindowProc(hwnd, msg, wp, lp);
    }
    GridControl* grid = control_state<GridControl>(hwnd);
    if (!grid) return DefWindowProc(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The pointer is cleared before the delete, so that a later look at the window finds no
        // grid instead of a freed one.
        SetWindowLongPtr(hwnd, 0, 0);
        delete grid;
        return DefWindowProc(hwnd, msg, wp, lp);
    }
    return grid->Dispatch(msg, wp, lp);
}

LRESULT GridControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        Paint(dc, ps.rcPaint);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_SIZE:
        UpdateScrollBars();
        return 0;
    case WM_SETFONT:
        if (wp) SetDefaultFont(reinterpret_cast<HFONT>(wp));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_COMMAND:
        OnEditorCommand(HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_DESTROY:
        for (auto& f : fonts_)
            DeleteObject(f.second);
        fonts_.clear();
        return 0;
    default:
        // An answer is returned without touching the grid again, since a notification sent during
        // the input may have destroyed it.
        if (auto answer = GridInput::Answer(*this, msg, wp, lp)) return *answer;
        return DefWindowProc(hwnd_, msg, wp, lp);
    }
}

// Gives the grid's own copy of a font, so the caller may delete its handle afterwards. Fonts with
// equal LOGFONT data share one copy, however many cells use them, and the copies last until
// WM_DESTROY. A null or unreadable handle gives null.
HFONT GridControl::CellFont(HFONT font) {
    if (!font) return nullptr;
    LOGFONT wanted{};
    if (GetObject(font, sizeof wanted, &wanted) == 0) return nullptr;
    for (const auto& f : fonts_)
        if (std::memcmp(&f.first, &wanted, sizeof wanted) == 0) return f.second;
    HFONT copy = CreateFontIndirect(&wanted);
    fonts_.emplace_back(wanted, copy);
    return copy;
}

bool GridControl::SetDefaultFont(HFONT font) {
    if (!font) return false;
    font_ = CellFont(font);
    RedrawAll();
    return true;
}

// The model changes first, as the positions are then clamped to the new count: a current row of 9
// becomes 4 with 5 rows, and 0 with none. SetTopRow with the old value pulls the top row back into
// range; it returns early when nothing moves, so the scroll bars are updated again here.
bool GridControl::SetNumberRows(int count, bool redraw) {
    if (!model_.SetRows(count)) return false;
    if (editor_ && editRow_ >= count) EndEdit(true);
    currentRow_ = std::min(currentRow_, std::max(0, count - 1));
    SetTopRow(topRow_);
    UpdateScrollBars();
    if (redraw) RedrawAll();
    return true;
}

bool GridControl::SetNumberCols(int count, bool redraw) {
    if (!model_.SetColumns(count)) return false;
    if (editor_ && editCol_ >= count) EndEdit(true);
    currentCol_ = std::min(currentCol_, std::max(0, count - 1));
    leftCol_ = std::clamp(leftCol_, 0, std::max(0, count - 1));
    UpdateScrollBars();
    if (redraw) RedrawAll();
    return true;
}

void GridControl::SetUniformRowHeight(bool on) {
    model_.SetUniformHeights(on);
    UpdateScrollBars();
    RedrawAll();
}

bool GridControl::SetDefaultRowHeight(int height) {
    if (!model_.SetDefaultRowHeight(height)) return false;
    UpdateScrollBars();
    RedrawAll();
    return true;
}

bool GridControl::SetDefaultColumnWidth(int width) {
    return model_.SetDefaultColumnWidth(width);
}

bool GridControl::SetColumnWidth(int col, int width) {
    if (!model_.SetColumnWidth(col, width)) return false;
    UpdateScrollBars();
    RedrawAll();
    return true;
}

bool GridControl::GetColumnWidth(int col, int* width) const {
    if (col < 0 || col >= model_.Columns()) return false;
    *width = model_.ColumnWidth(col);
    return true;
}

bool GridControl::SetRowHeight(int row, int height) {
    if (!model_.SetRowHeight(row, height)) return false;
    UpdateScrollBars();
    RedrawAll();
    return true;
}

bool GridControl::SetTopHeadingHeight(int height) {
    if (!model_.SetTopHeadingHeight(height)) return false;
    UpdateScrollBars();
    RedrawAll();
    return true;
}

bool GridControl::SetSideHeadingWidth(int width) {
    if (!model_.SetSideHeadingWidth(width)) return false;
    UpdateScrollBars();
    RedrawAll();
    return true;
}

// An open edit ends before the model is touched, because its row index could then mean another
// row; it ends even if the model refuses the position.
bool GridControl::InsertRow(int at) {
    if (editor_) EndEdit();
    if (!model_.InsertRow(at)) return false;
    UpdateScrollBars();
    RedrawAll();
    return true;
}

bool GridControl::AppendRow() {
    return InsertRow(model_.Rows());
}

bool GridControl::DeleteRow(int row) {
    if (editor_) EndEdit();
    if (!model_.DeleteRow(row)) return false;
    currentRow_ = std::min(currentRow_, std::max(0, model_.Rows() - 1));
    SetTopRow(topRow_);
    UpdateScrollBars();
    RedrawAll();
    return true;
}

bool GridControl::InsertColumn(int at) {
    if (editor_) EndEdit();
    if (!model_.InsertColumn(at)) return false;
    UpdateScrollBars();
    RedrawAll();
    return true;
}

bool GridControl::DeleteColumn(int col) {
    if (editor_) EndEdit();
    if (!model_.DeleteColumn(col)) return false;
    currentCol_ = std::min(currentCol_, std::max(0, model_.Columns() - 1));
    leftCol_ = std::clamp(leftCol_, 0, std::max(0, model_.Columns() - 1));
    UpdateScrollBars();
    RedrawAll();
    return true;
}

// A font goes into the model as the grid's own copy, so the stored cell does not depend on the
// caller's handle. This method asks for no redraw; that is left to the caller.
bool GridControl::SetCell(int col, int row, const GridCell& cell) {
    if (!model_.Valid(col, row)) return false;
    if (cell.IsSet(GRID_PROP_FONT) && cell.font) {
        GridCell copy = cell;
        copy.font = CellFont(cell.font);
        return model_.SetCell(col, row, copy);
    }
    return model_.SetCell(col, row, cell);
}

// Builds the cell as it is shown, in three layers: its own properties, then those it lacks from
// defaultCell_, then the system text colour and the events' background. The stored cell does not
// change. This runs for each cell painted, so OnDefaultBackColour has to be quick.
GridCell GridControl::Effective(int col, int row) const {
    GridCell cell;
    model_.GetCell(col, row, &cell);
    const GridCell& d = defaultCell_;
    // With d.set 0110 and cell.set 0100 in binary, missing is 0010: the default fills that one
    // property and leaves the cell's own.
    const uint32_t missing = d.set & ~cell.set;
    if (missing & GRID_PROP_TEXT) cell.SetText(d.text);
    if (missing & GRID_PROP_MASK) cell.SetMask(d.mask);
    if (missing & GRID_PROP_STYLE) cell.SetStyle(d.style);
    if (missing & GRID_PROP_TEXT_COLOUR) cell.SetTextColour(d.textColour);
    if (missing & GRID_PROP_BACK_COLOUR) cell.SetBackColour(d.backColour);
    if (missing & GRID_PROP_ALIGNMENT) cell.SetAlignment(d.alignment);
    if (missing & GRID_PROP_BORDER) cell.SetBorder(d.border);
    if (missing & GRID_PROP_BORDER_COLOUR) cell.SetBorderColour(d.borderColour);
    if (missing & GRID_PROP_FONT) cell.SetFont(d.font);
    if (missing & GRID_PROP_BITMAP) cell.SetBitmap(d.bitmap);
    if (missing & GRID_PROP_READ_ONLY) cell.SetReadOnly(d.readOnly);
    // Written straight to the field, so `set` still tells that no colour was chosen.
    if (!cell.IsSet(GRID_PROP_TEXT_COLOUR)) cell.textColour = GetSysColor(COLOR_WINDOWTEXT);
    if (!cell.IsSet(GRID_PROP_BACK_COLOUR)) {
        const GridSection section = row < 0 && col < 0 ? GRID_SECTION_CORNER
                                    : row < 0          ? GRID_SECTION_TOP_HEADING
                                    : col < 0          ? GRID_SECTION_SIDE_HEADING
                                                       : GRID_SECTION_CELLS;
        cell.backColour = events_->OnDefaultBackColour(section);
    }
    return cell;
}

void GridControl::SetStandardLines(bool on) {
    if (on == standardLines_) return;
    standardLines_ = on;
    RedrawAll();
}

void GridControl::SetCurrent(int col, int row) {
    if (col == currentCol_ && row == currentRow_) return;
    RedrawCell(currentCol_, currentRow_);
    currentCol_ = col;
    currentRow_ = row;
    RedrawCell(col, row);
}

bool GridControl::GotoCell(int col, int row) {
    if (col < 0 || row < 0 || col >= model_.Columns() || row >= model_.Rows()) return false;
    SetCurrent(col, row);
    ScrollToShow(col, row);
    return true;
}

void GridControl::RedrawAll() {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void GridControl::RedrawCell(int col, int row) {
    RECT r;
    if (hwnd_ && CellRect(col, row, &r)) InvalidateRect(hwnd_, &r, FALSE);
}

void GridControl::SetMultiSelect(int mode) {
    multiSelect_ = mode;
    if (mode == 0) ClearSelection();
}

bool GridControl::SelectRange(int startCol, int startRow, int endCol, int endRow) {
    if (!model_.Valid(startCol, startRow) || !model_.Valid(endCol, endRow)) return false;
    // The corners may come in any order and are sorted for Contains: (5,7) to (2,3) is stored as
    // 2, 3, 5, 7. Ranges add up until ClearSelection and may overlap.
    selection_.push_back({std::min(startCol, endCol), std::min(startRow, endRow), std::max(startCol, endCol),
                          std::max(startRow, endRow)});
    RedrawAll();
    return true;
}

void GridControl::ClearSelection() {
    if (selection_.empty()) return;
    selection_.clear();
    RedrawAll();
}

bool GridControl::IsSelected(int col, int row) const {
    return std::any_of(selection_.begin(), selection_.end(),
                       [&](const GridRange& r) { return r.Contains(col, row); });
}

bool GridControl::JoinCells(int startCol, int startRow, int endCol, int endRow) {
    if (!model_.Join({startCol, startRow, endCol, endRow})) return false;
    RedrawAll();
    return true;
}

bool GridControl::UnjoinCells(int col, int row) {
    if (!model_.Unjoin(col, row)) return false;
    RedrawAll();
    return true;
}

// The edit ends first, since the rows move under it. OnSortEvaluate decides the order, so an
// owner's version must answer consistently for the same cells. The current cell and the selection
// keep their positions and do not follow the rows.
void GridControl::SortBy(int col, int flags) {
    if (editor_) EndEdit();
    model_.SortRows(
        col, [&](const GridCell& a, const GridCell& b) { return events_->OnSortEvaluate(a, b, flags); });
    RedrawAll();
}
