/*
 * Checks a grid model through its public calls: changing the counts of rows and columns, row
 * heights, filling, joining and sorting. Cells are addressed as column then row, with -1 for a
 * heading, so row 0 is the first data row. The tests build small grids, change them and read the
 * cells back, mostly through a helper that flattens a column into one string, so that a moved or
 * lost cell shows up as a text difference.
 */
#include "platform/grid/grid_model.h"

#include <gtest/gtest.h>

#include "platform/grid/grid.h"

namespace {

GridCell text_cell(const std::string& text) {
    GridCell cell;
    cell.SetText(text);
    return cell;
}

std::string text_at(const GridModel& grid, int col, int row) {
    GridCell cell;
    return grid.GetCell(col, row, &cell) ? cell.text : "<none>";
}

// The texts of column `col`, rows from top to bottom, "." for an empty cell.
std::string column_texts(const GridModel& grid, int col) {
    std::string out;
    // Starting at -1 puts the heading's text first, so three rows under a heading H read
    // "H,a,b,c".
    for (int r = -1; r < grid.Rows(); ++r) {
        const std::string t = text_at(grid, col, r);
        out += (t.empty() ? "." : t) + (r + 1 < grid.Rows() ? "," : "");
    }
    return out;
}

} // namespace

TEST(GridModel, InsertingAndDeletingRowsAndColumnsMovesTheCellsWithThem) {
    GridModel grid;
    ASSERT_TRUE(grid.SetRows(3));
    ASSERT_TRUE(grid.SetColumns(2));
    grid.SetCell(0, -1, text_cell("H"));
    for (int r = 0; r < 3; ++r)
        grid.SetCell(0, r, text_cell(std::string(1, char('a' + r))));
    struct Case {
        const char* name;
        std::function<bool(GridModel&)> change;
        bool accepted;
        // The whole column after the change, heading included. For a refused change it is the
        // starting column, which shows that nothing was altered.
        const char* column0;
        int rows;
    };
    // For the two column cases column 0 ends up empty for different reasons: the insert puts a new
    // column there, while the delete lets the empty column 1 move into its place.
    const Case cases[] = {
        {"insert first", [](GridModel& g) { return g.InsertRow(0); }, true, "H,.,a,b,c", 4},
        {"insert at the count appends", [](GridModel& g) { return g.InsertRow(3); }, true, "H,a,b,c,.", 4},
        {"insert past the count", [](GridModel& g) { return g.InsertRow(4); }, false, "H,a,b,c", 3},
        {"delete the first", [](GridModel& g) { return g.DeleteRow(0); }, true, "H,b,c", 2},
        {"delete the heading", [](GridModel& g) { return g.DeleteRow(-1); }, false, "H,a,b,c", 3},
        {"fewer rows", [](GridModel& g) { return g.SetRows(1); }, true, "H,a", 1},
        {"negative count", [](GridModel& g) { return g.SetRows(-1); }, false, "H,a,b,c", 3},
        {"insert a column before", [](GridModel& g) { return g.InsertColumn(0); }, true, ".,.,.,.", 3},
        {"delete the column", [](GridModel& g) { return g.DeleteColumn(0); }, true, ".,.,.,.", 3},
        {"too many columns", [](GridModel& g) { return g.SetColumns(GRID_MAX_COLUMNS + 1); }, false,
         "H,a,b,c", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh grid, so its expectation does not depend on the cases before it.
        GridModel g;
        g.SetRows(3);
        g.SetColumns(2);
        g.SetCell(0, -1, text_cell("H"));
        for (int r = 0; r < 3; ++r)
            g.SetCell(0, r, text_cell(std::string(1, char('a' + r))));
        EXPECT_EQ(c.change(g), c.accepted);
        EXPECT_EQ(column_texts(g, 0), c.column0);
        EXPECT_EQ(g.Rows(), c.rows);
    }
    // An inserted column takes the old one's cells one place to the right.
    grid.InsertColumn(0);
    EXPECT_EQ(column_texts(grid, 1), "H,a,b,c");
    EXPECT_TRUE(grid.Valid(2, 0));
    EXPECT_FALSE(grid.Valid(3, 0));
}

TEST(GridModel, RowPositionsFollowUniformAndPerRowHeights) {
    GridModel grid;
    grid.SetDefaultRowHeight(10);
    grid.SetRows(5);
    grid.SetRowHeight(1, 30);
    // Row 0 is 10 high and row 1 is 30, so row 2 starts at 40 and offset 39 is the last one in row
    // 1. The row count is a valid argument too: RowOffset(5) is the total height, 10 + 30 + 3 * 10
    // = 70, and an offset past the end gives 5.
    EXPECT_EQ(grid.RowOffset(2), 40);
    EXPECT_EQ(grid.RowOffset(5), 70);
    EXPECT_EQ(grid.RowAtOffset(39), 1);
    EXPECT_EQ(grid.RowAtOffset(40), 2);
    EXPECT_EQ(grid.RowAtOffset(1000), 5);
    // In uniform mode a height set for any row is every row's.
    grid.SetUniformHeights(true);
    grid.SetRowHeight(3, 12);
    EXPECT_EQ(grid.RowHeight(0), 12);
    // Five rows of 12 make 60, and offset 25 falls in row 2, which covers 24 to 35.
    EXPECT_EQ(grid.RowOffset(5), 60);
    EXPECT_EQ(grid.RowAtOffset(25), 2);
    // Sizes out of range are refused.
    EXPECT_FALSE(grid.SetDefaultRowHeight(0));
    EXPECT_FALSE(grid.SetDefaultRowHeight(GRID_MAX_SIZE + 1));
    EXPECT_FALSE(grid.SetTopHeadingHeight(-1));
    EXPECT_TRUE(grid.SetSideHeadingWidth(GRID_MAX_SIZE));
    // Per-row heights give way to one height above the limit.
    GridModel tall;
    tall.SetRows(GRID_PER_ROW_HEIGHT_LIMIT + 1);
    EXPECT_TRUE(tall.UniformHeights());
}

TEST(GridModel, TheFillReachesTheDataCellsThereAreAndYieldsToLaterOwnValues) {
    GridModel grid;
    grid.SetRows(2);
    grid.SetColumns(2);
    GridCell early;
    early.SetBackColour(RGB(1, 2, 3));
    early.SetText("kept");
    grid.SetCell(1, 1, early);
    GridCell fill;
    fill.SetBorder(GRID_BORDER_THIN_LEFT);
    fill.SetBorderColour(RGB(9, 9, 9));
    fill.SetBackColour(RGB(200, 0, 0));
    // A fill overrides only the properties set in it, so the text of cell (1, 1) survives while
    // its background does not.
    grid.FillDataCells(fill);
    GridCell cell;
    grid.GetCell(1, 1, &cell);
    EXPECT_EQ(cell.text, "kept");
    EXPECT_EQ(cell.backColour, RGB(200, 0, 0)) << "the fill replaces the cell's earlier background";
    EXPECT_EQ(cell.border, GRID_BORDER_THIN_LEFT);
    // Headings are not filled.
    grid.GetCell(-1, 0, &cell);
    EXPECT_FALSE(cell.IsSet(GRID_PROP_BACK_COLOUR));
    // A later value of the cell's own wins.
    grid.GetCell(0, 0, &cell);
    cell.SetBackColour(RGB(0, 0, 255));
    grid.SetCell(0, 0, cell);
    grid.GetCell(0, 0, &cell);
    EXPECT_EQ(cell.backColour, RGB(0, 0, 255));
    // A row inserted later is not filled.
    grid.InsertRow(0);
    grid.GetCell(1, 0, &cell);
    EXPECT_FALSE(cell.IsSet(GRID_PROP_BACK_COLOUR));
    // The insert at 0 moved the old row 1 to row 2, and its fill went with it.
    grid.GetCell(1, 2, &cell);
    EXPECT_EQ(cell.backColour, RGB(200, 0, 0));
    // A million data cells are filled without storing one.
    GridModel large;
    large.SetRows(100000);
    large.SetColumns(10);
    large.FillDataCells(fill);
    EXPECT_EQ(large.StoredCells(), 0u);
    large.GetCell(9, 99999, &cell);
    EXPECT_EQ(cell.backColour, RGB(200, 0, 0));
    // A later fill of the background alone leaves the earlier border on the cells it reached.
    GridCell blue;
    blue.SetBackColour(RGB(0, 0, 200));
    grid.FillDataCells(blue);
    grid.GetCell(1, 2, &cell);
    EXPECT_EQ(cell.backColour, RGB(0, 0, 200));
    EXPECT_EQ(cell.border, GRID_BORDER_THIN_LEFT);
    // Row 0 was inserted after the fill that carried the border, and the later fill sets only a
    // background, so no border may appear here.
    grid.GetCell(1, 0, &cell);
    EXPECT_FALSE(cell.IsSet(GRID_PROP_BORDER));
}

TEST(GridModel, JoinsAreRefusedWhenBackwardsOverlappingOrOutsideAndMoveWithRows) {
    GridModel grid;
    grid.SetRows(5);
    grid.SetColumns(5);
    struct Case {
        const char* name;
        GridRange range;
        bool accepted;
    };
    const Case cases[] = {
        {"two by two", {1, 1, 2, 2}, true}, {"overlapping", {2, 2, 3, 3}, false},
        {"backwards", {4, 4, 3, 3}, false}, {"one cell", {4, 4, 4, 4}, false},
        {"outside", {3, 3, 5, 5}, false},   {"beside", {3, 1, 4, 1}, true},
    };
    // These cases share one grid and their order matters: the overlapping range is refused because
    // the two by two join before it was accepted and already holds cell (2, 2).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.Join(c.range), c.accepted);
    }
    EXPECT_NE(grid.JoinAt(2, 2), nullptr);
    grid.InsertRow(0);
    // The join covered rows 1 and 2 and now covers 2 and 3, so its old corner (1, 1) is no longer
    // joined.
    ASSERT_NE(grid.JoinAt(2, 3), nullptr);
    EXPECT_EQ(grid.JoinAt(2, 3)->startRow, 2);
    EXPECT_EQ(grid.JoinAt(1, 1), nullptr);
    // A join can be undone through a cell other than its first: (2, 3) is the last one, and the
    // first, (1, 2), is free afterwards.
    EXPECT_TRUE(grid.Unjoin(2, 3));
    EXPECT_EQ(grid.JoinAt(1, 2), nullptr);
    EXPECT_FALSE(grid.Unjoin(0, 0));
}

TEST(GridModel, SortingComparesTextsByteByByteInEitherDirection) {
    GridModel grid;
    grid.SetRows(5);
    grid.SetColumns(1);
    const char* texts[] = {"b", "10", "\xE9", "B", "9"};
    for (int r = 0; r < 5; ++r)
        grid.SetCell(0, r, text_cell(texts[r]));
    GridEvents plain;
    grid.SortRows(0, [&](const GridCell& a, const GridCell& b) { return plain.OnSortEvaluate(a, b, 0); });
    // Bytes decide, not numbers or letters: "10" precedes "9" because '1' is below '9', capitals
    // precede small letters, and \xE9 comes last, so it counts as 233 and not as a negative char.
    EXPECT_EQ(column_texts(grid, 0), ".,10,9,B,b,\xE9");
    grid.SortRows(0, [&](const GridCell& a, const GridCell& b) {
        return plain.OnSortEvaluate(a, b, GRID_SORT_DESCENDING);
    });
    // The empty heading still comes first although the order is reversed, so sorting moves the
    // data rows only.
    EXPECT_EQ(column_texts(grid, 0), ".,\xE9,b,B,9,10");
}
