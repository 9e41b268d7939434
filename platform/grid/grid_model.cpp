/*
 * Stores a grid's cells, sizes, fill and joins and keeps them in step while rows and columns are
 * added, removed or sorted. rows_ and the two fill-flag vectors keep the heading at index 0, so
 * data row r is at r + 1, whereas heights_ and widths_ hold data entries only and use r itself.
 * Inserting or deleting therefore edits several vectors at two different offsets, marks the
 * running sums stale and shifts the joins. Offset queries rebuild stale sums on demand. Reading a
 * cell lays the fill over it without storing anything; a new fill first writes into the cells what
 * would be lost of the old one.
 */
#include "platform/grid/grid_model.h"

#include <algorithm>
#include <numeric>

// The cleared bits in `set` are what make a property count as absent, so that a fill can show
// through; the values go back to defaults along with them. The font and bitmap are only let go of
// here, not destroyed.
void GridCell::ClearProperty(uint32_t property) {
    set &= ~property;
    const GridCell blank;
    if (property & GRID_PROP_TEXT) text.clear();
    if (property & GRID_PROP_MASK) mask.clear();
    if (property & GRID_PROP_STYLE) style = blank.style;
    if (property & GRID_PROP_TEXT_COLOUR) textColour = 0;
    if (property & GRID_PROP_BACK_COLOUR) backColour = 0;
    if (property & GRID_PROP_ALIGNMENT) alignment = blank.alignment;
    if (property & GRID_PROP_BORDER) border = 0;
    if (property & GRID_PROP_BORDER_COLOUR) borderColour = 0;
    if (property & GRID_PROP_FONT) font = nullptr;
    if (property & GRID_PROP_BITMAP) bitmap = nullptr;
    if (property & GRID_PROP_READ_ONLY) readOnly = false;
}

// Index 0 is the heading and must exist even with no data rows: Rows() subtracts it and RowAt(-1)
// reads it.
GridModel::GridModel() {
    rows_.resize(1);
    rowFilled_.resize(1, 0);
    columnFilled_.resize(1, 0);
}

GridModel::~GridModel() = default;

bool GridModel::SetRows(int count) {
    if (count < 0) return false;
    rows_.resize(size_t(count) + 1);
    rowFilled_.resize(size_t(count) + 1, 0);
    if (!uniform_) {
        // Going over the limit throws the single heights away. A later, smaller count does not
        // bring them back; the heights stay uniform until SetUniformHeights(false).
        if (count > GRID_PER_ROW_HEIGHT_LIMIT)
            SetUniformHeights(true);
        else
            heights_.resize(size_t(count), defaultHeight_);
    }
    rowSumsValid_ = false;
    // A join reaching past the new last row is dropped whole, not cut: with a count of 6, one over
    // rows 3 to 6 goes and one over rows 3 to 5 stays.
    joins_.erase(std::remove_if(joins_.begin(), joins_.end(),
                                [count](const GridRange& j) { return j.endRow >= count; }),
                 joins_.end());
    return true;
}

bool GridModel::SetColumns(int count) {
    if (count < 0 || count > GRID_MAX_COLUMNS) return false;
    const int old = Columns();
    widths_.resize(size_t(count), defaultWidth_);
    columnFilled_.resize(size_t(count) + 1, 0);
    // Cells of removed columns are erased, in the heading row too, so columns added again later
    // come back empty.
    if (count < old)
        for (auto& row : rows_)
            if (row) std::erase_if(row->cells, [count](const auto& c) { return c.first >= count; });
    columnSumsValid_ = false;
    joins_.erase(std::remove_if(joins_.begin(), joins_.end(),
                                [count](const GridRange& j) { return j.endCol >= count; }),
                 joins_.end());
    return true;
}

bool GridModel::InsertRow(int at) {
    if (at < 0 || at > Rows()) return false;
    // The new row is a null entry until a cell is stored in it. Inserting at 0 means index 1 here,
    // behind the heading, but index 0 in heights_.
    rows_.insert(rows_.begin() + at + 1, nullptr);
    rowFilled_.insert(rowFilled_.begin() + at + 1, 0);
    if (!uniform_) heights_.insert(heights_.begin() + at, defaultHeight_);
    if (!uniform_ && Rows() > GRID_PER_ROW_HEIGHT_LIMIT) SetUniformHeights(true);
    rowSumsValid_ = false;
    ShiftJoins(true, at, 1);
    return true;
}

bool GridModel::InsertColumn(int at) {
    if (at < 0 || at > Columns() || Columns() >= GRID_MAX_COLUMNS) return false;
    widths_.insert(widths_.begin() + at, defaultWidth_);
    columnFilled_.insert(columnFilled_.begin() + at + 1, 0);
    // Raising each later column by one keeps the cells in ascending order, which the binary
    // searches rely on. Side heading cells, at -1, stay where they are because `at` is not
    // negative.
    for (auto& row : rows_)
        if (row)
            for (auto& c : row->cells)
                if (c.first >= at) ++c.first;
    columnSumsValid_ = false;
    ShiftJoins(false, at, 1);
    return true;
}

bool GridModel::DeleteRow(int row) {
    if (row < 0 || row >= Rows()) return false;
    rows_.erase(rows_.begin() + row + 1);
    rowFilled_.erase(rowFilled_.begin() + row + 1);
    if (!uniform_) heights_.erase(heights_.begin() + row);
    rowSumsValid_ = false;
    ShiftJoins(true, row, -1);
    return true;
}

bool GridModel::DeleteColumn(int col) {
    if (col < 0 || col >= Columns()) return false;
    widths_.erase(widths_.begin() + col);
    columnFilled_.erase(columnFilled_.begin() + col + 1);
    for (auto& row : rows_) {
        if (!row) continue;
        // The deleted column's cell has to go before the others move down: when column 3 is
        // deleted, the cell of column 4 becomes 3 and would clash with it.
        std::erase_if(row->cells, [col](const auto& c) { return c.first == col; });
        for (auto& c : row->cells)
            if (c.first > col) --c.first;
    }
    columnSumsValid_ = false;
    ShiftJoins(false, col, -1);
    return true;
}

// Moves the joins below (right of) an inserted or deleted row (column); a join losing its last row or column
// goes, one cut down to a single cell goes too.
void GridModel::ShiftJoins(bool rows, int at, int by) {
    // For a join over rows 2 to 4, inserting at 2 moves it to 3 to 5, inserting at 3 stretches it
    // to 2 to 5, and inserting at 5 leaves it alone. Deleting row 1 gives 1 to 3, and deleting row
    // 2 gives 2 to 3.
    for (GridRange& j : joins_) {
        int& start = rows ? j.startRow : j.startCol;
        int& end = rows ? j.endRow : j.endCol;
        if (by > 0) {
            if (start >= at) start += by;
            if (end >= at) end += by;
        } else {
            if (start > at) --start;
            if (end >= at) --end;
        }
    }
    // Deleting the only row of a join over row 2 leaves start 2 and end 1, which is how a vanished
    // join is recognised.
    std::erase_if(joins_, [](const GridRange& j) {
        return j.endRow < j.startRow || j.endCol < j.startCol ||
               (j.endRow == j.startRow && j.endCol == j.startCol);
    });
}

// Looks at stored cells only, without the fill. The pointer leads into the row's vector, so it
// holds only until that row's cells change.
const GridCell* GridModel::FindCell(int col, int row) const {
    if (!Valid(col, row)) return nullptr;
    const Row* r = RowAt(row);
    if (!r) return nullptr;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), col,
                               [](const auto& c, int key) { return c.first < key; });
    return it != r->cells.end() && it->first == col ? &it->second : nullptr;
}

// Finds the cell or inserts an empty one at its sorted place, creating the row if needed. The
// position must already be valid, as it is not checked here. A further insertion into the same row
// can invalidate the pointer.
GridCell* GridModel::CellIn(int col, int row) {
    auto& slot = rows_[size_t(row + 1)];
    if (!slot) slot = std::make_unique<Row>();
    auto& cells = slot->cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const auto& c, int key) { return c.first < key; });
    if (it == cells.end() || it->first != col) it = cells.insert(it, {col, GridCell()});
    return &it->second;
}

bool GridModel::GetCell(int col, int row, GridCell* cell) const {
    if (!Valid(col, row)) return false;
    const GridCell* stored = FindCell(col, row);
    *cell = stored ? *stored : GridCell();
    if (Filled(col, row)) {
        // Bits the fill has and the cell lacks, so the cell's own values win. Only the caller's
        // copy changes; the stored cell stays as it is.
        const uint32_t missing = fill_.set & ~cell->set;
        if (missing & GRID_PROP_BORDER) cell->SetBorder(fill_.border);
        if (missing & GRID_PROP_BORDER_COLOUR) cell->SetBorderColour(fill_.borderColour);
        if (missing & GRID_PROP_BACK_COLOUR) cell->SetBackColour(fill_.backColour);
    }
    return true;
}

bool GridModel::SetCell(int col, int row, const GridCell& cell) {
    if (!Valid(col, row)) return false;
    // A cell with no properties is removed instead of stored, which keeps the rows sparse. Where
    // the fill reaches, GetCell still shows the fill there.
    if (cell.set == 0) {
        if (Row* r = RowAt(row)) std::erase_if(r->cells, [col](const auto& c) { return c.first == col; });
        return true;
    }
    *CellIn(col, row) = cell;
    return true;
}

size_t GridModel::StoredCells() const {
    size_t n = 0;
    for (const auto& row : rows_)
        if (row) n += row->cells.size();
    return n;
}

// Starts behind the heading row and skips negative columns, so headings keep their properties. A
// cell left with no property is erased.
void GridModel::DropFillProperties(uint32_t properties) {
    for (size_t i = 1; i < rows_.size(); ++i) {
        if (!rows_[i]) continue;
        for (auto& c : rows_[i]->cells)
            if (c.first >= 0) c.second.ClearProperty(properties);
        std::erase_if(rows_[i]->cells, [](const auto& c) { return c.second.set == 0; });
    }
}

void GridModel::FillDataCells(const GridCell& fill) {
    // Cells the earlier fill reached keep its other properties as their own.
    const uint32_t kept = fill_.set & ~fill.set;
    if (kept != 0) {
        for (int r = 0; r < Rows(); ++r) {
            if (!rowFilled_[size_t(r + 1)]) continue;
            for (int c = 0; c < Columns(); ++c) {
                if (!columnFilled_[size_t(c + 1)]) continue;
                // Creates the cell if there is none, so this step can end up storing a cell for
                // every position the earlier fill reached.
                GridCell* cell = CellIn(c, r);
                const uint32_t missing = kept & ~cell->set;
                if (missing & GRID_PROP_BORDER) cell->SetBorder(fill_.border);
                if (missing & GRID_PROP_BORDER_COLOUR) cell->SetBorderColour(fill_.borderColour);
                if (missing & GRID_PROP_BACK_COLOUR) cell->SetBackColour(fill_.backColour);
            }
        }
    }
    // Comes after the loop above and before fill_ is replaced: the loop still needs the old
    // values, and own values left in place would hide the new fill.
    DropFillProperties(fill.set & GRID_FILL_PROPERTIES);
    fill_ = GridCell();
    if (fill.IsSet(GRID_PROP_BORDER)) fill_.SetBorder(fill.border);
    if (fill.IsSet(GRID_PROP_BORDER_COLOUR)) fill_.SetBorderColour(fill.borderColour);
    if (fill.IsSet(GRID_PROP_BACK_COLOUR)) fill_.SetBackColour(fill.backColour);
    // The fill now reaches the rows and columns that exist at this moment; the heading flags at
    // index 0 stay 0.
    std::fill(rowFilled_.begin() + 1, rowFilled_.end(), 1);
    std::fill(columnFilled_.begin() + 1, columnFilled_.end(), 1);
}

// Both flags are needed. An inserted row or column starts with 0, so its cells stay unfilled even
// where they cross filled columns or rows.
bool GridModel::Filled(int col, int row) const {
    return col >= 0 && row >= 0 && rowFilled_[size_t(row + 1)] && columnFilled_[size_t(col + 1)];
}

// Either switch loses the single heights: turning uniform on clears them, and turning it off
// starts each row at the default height.
void GridModel::SetUniformHeights(bool on) {
    if (on == uniform_) return;
    uniform_ = on;
    if (on)
        heights_.clear();
    else
        heights_.assign(size_t(Rows()), defaultHeight_);
    rowSumsValid_ = false;
}

bool GridModel::SetDefaultRowHeight(int height) {
    // Zero is refused because RowAtOffset divides by this height when heights are uniform.
    if (height < 1 || height > GRID_MAX_SIZE) return false;
    defaultHeight_ = height;
    rowSumsValid_ = false;
    return true;
}

// Applies to columns added later; existing ones keep their widths, so the running sums stay valid.
bool GridModel::SetDefaultColumnWidth(int width) {
    if (width < 0) return false;
    defaultWidth_ = width;
    return true;
}

int GridModel::RowHeight(int row) const {
    if (row == -1) return topHeading_;
    if (row < 0 || row >= Rows()) return 0;
    return uniform_ ? defaultHeight_ : heights_[size_t(row)];
}

bool GridModel::SetRowHeight(int row, int height) {
    if (row == -1) return SetTopHeadingHeight(height);
    if (row < 0 || row >= Rows() || height < 0 || height > GRID_MAX_SIZE) return false;
    // With uniform heights, setting one row changes them all, and a height of 0 is refused. A
    // single row's own height may be 0.
    if (uniform_) return SetDefaultRowHeight(height);
    heights_[size_t(row)] = height;
    rowSumsValid_ = false;
    return true;
}

int GridModel::ColumnWidth(int col) const {
    if (col == -1) return sideHeading_;
    if (col < 0 || col >= Columns()) return 0;
    return widths_[size_t(col)];
}

bool GridModel::SetColumnWidth(int col, int width) {
    if (col == -1) return SetSideHeadingWidth(width);
    if (col < 0 || col >= Columns() || width < 0) return false;
    widths_[size_t(col)] = width;
    columnSumsValid_ = false;
    return true;
}

bool GridModel::SetTopHeadingHeight(int height) {
    if (height < 0 || height > GRID_MAX_SIZE) return false;
    topHeading_ = height;
    return true;
}

bool GridModel::SetSideHeadingWidth(int width) {
    if (width < 0 || width > GRID_MAX_SIZE) return false;
    sideHeading_ = width;
    return true;
}

// Entry r is the top of row r and the last entry is the total: heights 20, 0 and 30 give 0, 20,
// 20, 50.
void GridModel::RebuildRowSums() const {
    rowSums_.assign(heights_.size() + 1, 0);
    std::partial_sum(heights_.begin(), heights_.end(), rowSums_.begin() + 1,
                     [](int64_t a, int64_t b) { return a + b; });
    rowSumsValid_ = true;
}

void GridModel::RebuildColumnSums() const {
    columnSums_.assign(widths_.size() + 1, 0);
    std::partial_sum(widths_.begin(), widths_.end(), columnSums_.begin() + 1,
                     [](int64_t a, int64_t b) { return a + b; });
    columnSumsValid_ = true;
}

int64_t GridModel::RowOffset(int row) const {
    // Out-of-range rows are clamped, not refused: a negative row gives 0 and one past the end
    // gives the total height.
    row = std::clamp(row, 0, Rows());
    if (uniform_) return int64_t(row) * defaultHeight_;
    if (!rowSumsValid_) RebuildRowSums();
    return rowSums_[size_t(row)];
}

int64_t GridModel::ColumnOffset(int col) const {
    col = std::clamp(col, 0, Columns());
    if (!columnSumsValid_) RebuildColumnSums();
    return columnSums_[size_t(col)];
}

int GridModel::RowAtOffset(int64_t offset) const {
    if (offset < 0) return 0;
    if (uniform_) return int(std::min<int64_t>(offset / defaultHeight_, Rows()));
    if (!rowSumsValid_) RebuildRowSums();
    // Takes the last row that starts at or before the offset. With sums 0, 20, 20, 50, offset 20
    // gives row 2, passing over row 1, which has no height; offset 50 gives 3, the row count.
    auto it = std::upper_bound(rowSums_.begin(), rowSums_.end(), offset);
    return int(std::min<ptrdiff_t>(it - rowSums_.begin() - 1, Rows()));
}

int GridModel::ColumnAtOffset(int64_t offset) const {
    if (offset < 0) return 0;
    if (!columnSumsValid_) RebuildColumnSums();
    // The same search as for rows, so columns of width 0 are passed over here too.
    auto it = std::upper_bound(columnSums_.begin(), columnSums_.end(), offset);
    return int(std::min<ptrdiff_t>(it - columnSums_.begin() - 1, Columns()));
}

bool GridModel::Join(const GridRange& range) {
    if (range.startCol > range.endCol || range.startRow > range.endRow) return false;
    if (!Valid(range.startCol, range.startRow) || !Valid(range.endCol, range.endRow)) return false;
    if (range.startCol == range.endCol && range.startRow == range.endRow) return false;
    // Two ranges overlap when they share both a column and a row. Columns 0 to 1 and 2 to 3 may
    // lie side by side; 0 to 2 and 2 to 3 share column 2 and are refused if their rows meet as
    // well.
    for (const GridRange& j : joins_)
        if (range.startCol <= j.endCol && j.startCol <= range.endCol && range.startRow <= j.endRow &&
            j.startRow <= range.endRow)
            return false;
    joins_.push_back(range);
    return true;
}

// Removes the whole join, whichever of its cells is named.
bool GridModel::Unjoin(int col, int row) {
    auto it =
        std::find_if(joins_.begin(), joins_.end(), [&](const GridRange& j) { return j.Contains(col, row); });
    if (it == joins_.end()) return false;
    joins_.erase(it);
    return true;
}

// At most one join can match, since Join refuses overlaps. The pointer leads into joins_ and holds
// only until the joins change.
const GridRange* GridModel::JoinAt(int col, int row) const {
    for (const GridRange& j : joins_)
        if (j.Contains(col, row)) return &j;
    return nullptr;
}

void GridModel::SortRows(int col, const std::function<int(const GridCell&, const GridCell&)>& compare) {
    const int n = Rows();
    if (n < 2 || col < -1 || col >= Columns()) return;
    // Row numbers are sorted first and the rows moved afterwards. Keys 30, 10, 20 give the order
    // 1, 2, 0, so the new row 0 is the old row 1.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<const GridCell*> keys(static_cast<size_t>(n));
    // Stands in for rows with no stored cell in this column. The keys are stored cells without the
    // fill, so `compare` does not see fill properties.
    const GridCell empty;
    for (int r = 0; r < n; ++r) {
        const GridCell* c = FindCell(col, r);
        keys[size_t(r)] = c ? c : &empty;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(*keys[size_t(a)], *keys[size_t(b)]) < 0; });
    std::vector<std::unique_ptr<Row>> rows(static_cast<size_t>(n));
    std::vector<uint8_t> filled(static_cast<size_t>(n));
    std::vector<int> heights(uniform_ ? 0 : static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const size_t from = size_t(order[size_t(i)]);
        // Only the pointer to the row moves, not its cells. Fill flags and single heights travel
        // along, so a row keeps its look at its new place.
        rows[size_t(i)] = std::move(rows_[from + 1]);
        filled[size_t(i)] = rowFilled_[from + 1];
        if (!uniform_) heights[size_t(i)] = heights_[from];
    }
    // Writing starts at index 1, so the heading row takes no part in the sort.
    std::move(rows.begin(), rows.end(), rows_.begin() + 1);
    std::copy(filled.begin(), filled.end(), rowFilled_.begin() + 1);
    if (!uniform_) heights_ = std::move(heights);
    rowSumsValid_ = false;
}
