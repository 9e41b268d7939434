// The grid control's data: the numbers of rows and columns, the cells (kept sparsely: a row holds only the
// cells that carry a property, an untouched row holds nothing), the row heights and column widths, the
// data-cell fill and the joined ranges. Rows and columns count from 0; -1 is the heading (row -1 the top
// heading row, column -1 the side heading column).
//
// Row heights are uniform (one height for every row, positions by multiplication) or per row, with their
// running sums rebuilt once after a change; column widths keep running sums the same way.
//
// The data-cell fill gives every data cell there is at the time one border, border colour and background at
// once, as if each cell had been given them: a cell's own later property wins, a row or column inserted
// later is not filled, and a cell's own earlier values of these properties are dropped by the fill.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/grid/grid_cell.h"

// A range of cells, corners included; start <= end when valid.
struct GridRange {
    int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
    bool Contains(int col, int row) const {
        return col >= startCol && col <= endCol && row >= startRow && row <= endRow;
    }
};

constexpr int GRID_MAX_COLUMNS = 32000;
constexpr int GRID_MAX_SIZE = 1024;
// Above this many rows per-row heights give way to one uniform height.
constexpr int GRID_PER_ROW_HEIGHT_LIMIT = 64000;

class GridModel {
public:
    GridModel();
    ~GridModel();
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    int Rows() const { return int(rows_.size()) - 1; }
    int Columns() const { return int(widths_.size()); }
    bool SetRows(int count);
    bool SetColumns(int count);
    // Inserts before `at` (0 .. count; the count appends).
    bool InsertRow(int at);
    bool InsertColumn(int at);
    bool DeleteRow(int row);
    bool DeleteColumn(int col);
    // True for a cell that exists, headings included.
    bool Valid(int col, int row) const { return col >= -1 && col < Columns() && row >= -1 && row < Rows(); }

    // The cell's own properties with the fill's where it has none of its own (an empty cell when it has
    // neither). False for a cell outside the grid.
    bool GetCell(int col, int row, GridCell* cell) const;
    // The stored cell, or null.
    const GridCell* FindCell(int col, int row) const;
    bool SetCell(int col, int row, const GridCell& cell);
    // The number of cells stored.
    size_t StoredCells() const;

    // The fill of every data cell there is (see above) with the properties `fill` carries of
    // GRID_FILL_PROPERTIES.
    void FillDataCells(const GridCell& fill);
    // True for a data cell the fill reaches.
    bool Filled(int col, int row) const;
    const GridCell& Fill() const { return fill_; }

    // Heights and widths in pixels.
    bool UniformHeights() const { return uniform_; }
    void SetUniformHeights(bool on);
    int DefaultRowHeight() const { return defaultHeight_; }
    bool SetDefaultRowHeight(int height);
    int DefaultColumnWidth() const { return defaultWidth_; }
    bool SetDefaultColumnWidth(int width);
    int RowHeight(int row) const;
    bool SetRowHeight(int row, int height);
    int ColumnWidth(int col) const;
    bool SetColumnWidth(int col, int width);
    int TopHeadingHeight() const { return topHeading_; }
    bool SetTopHeadingHeight(int height);
    int SideHeadingWidth() const { return sideHeading_; }
    bool SetSideHeadingWidth(int width);
    // Offsets from the first data row (column) to the top (left) of `row` (`col`); the count gives the total.
    int64_t RowOffset(int row) const;
    int64_t ColumnOffset(int col) const;
    // The data row (column) at an offset from the first one; the count when beyond the last.
    int RowAtOffset(int64_t offset) const;
    int ColumnAtOffset(int64_t offset) const;

    // Joined ranges. A join is refused when its start lies after its end, it leaves the grid, it is one cell
    // or it overlaps another join.
    bool Join(const GridRange& range);
    bool Unjoin(int col, int row);
    // The join holding the cell, or null.
    const GridRange* JoinAt(int col, int row) const;
    const std::vector<GridRange>& Joins() const { return joins_; }

    // Reorders the data rows by the cells of column `col`: `compare` answers below, equal or above 0 as for
    // two cells (empty cells for rows that have none). The order of equal rows is kept.
    void SortRows(int col, const std::function<int(const GridCell&, const GridCell&)>& compare);

private:
    struct Row {
        std::vector<std::pair<int, GridCell>> cells; // by column, ascending
    };
    Row* RowAt(int row) const { return rows_[size_t(row + 1)].get(); }
    GridCell* CellIn(int col, int row);
    void DropFillProperties(uint32_t properties);
    void ShiftJoins(bool rows, int at, int by);
    void RebuildRowSums() const;
    void RebuildColumnSums() const;

    std::vector<std::unique_ptr<Row>> rows_; // the heading row first
    std::vector<int> widths_;
    std::vector<int> heights_; // per-row heights (not uniform)
    std::vector<uint8_t> rowFilled_, columnFilled_;
    GridCell fill_;
    bool uniform_ = false;
    int defaultHeight_ = 20, defaultWidth_ = 75;
    int topHeading_ = 20, sideHeading_ = 40;
    std::vector<GridRange> joins_;
    mutable std::vector<int64_t> rowSums_, columnSums_;
    mutable bool rowSumsValid_ = false, columnSumsValid_ = false;
};
