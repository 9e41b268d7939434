// The grid control: a window of rows and columns of cells with a top heading row (row -1) and a side heading
// column (column -1), scroll bars, the mouse wheel, keyboard navigation, an in-cell editor (plain, or a
// masked edit for cells with an input mask), single, multiple and range selection and joined cells.
//
// The window is made by `GridControl::Create`; the control is then driven through its `GridControl` object
// (`grid_control(hwnd)`), and tells its owner what happens through the virtual notifications of a
// `GridEvents` object given at creation. Texts are in the window's code page (ANSI).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/grid/grid_model.h"
#include "platform/window/window.h"

constexpr const char* GRID_CLASS = "OstrelGrid";

// Sections of the grid asked for their default background colour.
enum GridSection {
    GRID_SECTION_CELLS = 0,
    GRID_SECTION_TOP_HEADING,
    GRID_SECTION_SIDE_HEADING,
    GRID_SECTION_CORNER
};

// Flags of a sort request.
constexpr int GRID_SORT_DESCENDING = 1;

// The notifications of the grid: each has a default the control's behaviour relies on; an owner overrides the
// ones it cares about. `processed` tells whether the grid itself acted on the click already.
class GridEvents {
public:
    virtual ~GridEvents() = default;
    // Once, after the window exists.
    virtual void OnSetup() {}
    virtual void OnCellClick(int col, int row, bool down, const RECT& cell, POINT point, bool processed);
    virtual void OnCellDoubleClick(int col, int row, const RECT& cell, POINT point, bool processed);
    virtual void OnTopHeadingClick(int col, int row, bool down, const RECT& cell, POINT point,
                                   bool processed);
    virtual void OnSideHeadingClick(int col, int row, bool down, const RECT& cell, POINT point,
                                    bool processed);
    // A cell type's message about a cell (the normal cell type, id 0, reports button presses as message 1).
    virtual int OnCellTypeNotify(int typeId, int col, int row, int message, int param);
    // The in-cell edit of a cell is about to start; `editor` is the grid's own edit control and may be
    // replaced by another edit window (a child of the grid). False refuses the edit.
    virtual bool OnEditStart(int col, int row, HWND* editor);
    // The edit ended with `text` (`cancelled` by Esc): true stores the text in the cell.
    virtual bool OnEditFinish(int col, int row, HWND editor, const std::string& text, bool cancelled);
    // The editor moves on from one cell to the next (Tab, arrows): false ends editing there.
    virtual bool OnEditContinue(int oldCol, int oldRow, int* newCol, int* newRow);
    // Orders two cells for a sort: below 0, 0 or above 0. The default compares the texts byte by byte and
    // honours GRID_SORT_DESCENDING.
    virtual int OnSortEvaluate(const GridCell& a, const GridCell& b, int flags);
    virtual COLORREF OnDefaultBackColour(GridSection section);
    // The hint shown while the scroll thumb is dragged.
    virtual std::string OnHint(int col, int row);
};

// Compares two cells' texts byte by byte as unsigned characters: -1, 0 or 1.
int grid_compare_texts(const GridCell& a, const GridCell& b);

class GridControl {
public:
    // Makes the grid window (a child of `parent`, with scroll bars), calls `created` with it and then
    // `events->OnSetup()`. The events object must outlive the window. Null when the window cannot be made.
    static HWND Create(DWORD style, const RECT& rect, HWND parent, int id, GridEvents* events,
                       const std::function<void(HWND)>& created = nullptr);

    HWND Window() const { return hwnd_; }
    GridModel& Model() { return model_; }
    const GridModel& Model() const { return model_; }

    // The font of cells without their own; refused (false) when none is given.
    bool SetDefaultFont(HFONT font);
    HFONT DefaultFont() const { return font_; }
    // Counts and sizes; each refuses what the model refuses.
    bool SetNumberRows(int count, bool redraw = true);
    int GetNumberRows() const { return model_.Rows(); }
    bool SetNumberCols(int count, bool redraw = true);
    int GetNumberCols() const { return model_.Columns(); }
    void SetUniformRowHeight(bool on);
    bool SetDefaultRowHeight(int height);
    bool SetDefaultColumnWidth(int width);
    bool SetColumnWidth(int col, int width);
    // The width of a column; false for one outside 0 .. count - 1.
    bool GetColumnWidth(int col, int* width) const;
    bool SetRowHeight(int row, int height);
    bool SetTopHeadingHeight(int height);
    bool SetSideHeadingWidth(int width);
    bool InsertRow(int at);
    bool AppendRow();
    bool DeleteRow(int row);
    bool InsertColumn(int at);
    bool DeleteColumn(int col);

    // Cells.
    bool GetCell(int col, int row, GridCell* cell) const { return model_.GetCell(col, row, cell); }
    bool SetCell(int col, int row, const GridCell& cell);
    // What a cell shows after the fallbacks: its own, the fill, the default cell, the grid's defaults.
    GridCell Effective(int col, int row) const;
    void SetDefaultCell(const GridCell& cell) { defaultCell_ = cell; }
    const GridCell& DefaultCell() const { return defaultCell_; }
    // Gives every data cell there is the border, border colour and background `fill` carries
    // (GridModel::FillDataCells).
    void FillDataCells(const GridCell& fill) { model_.FillDataCells(fill); }
    // The light lines between cells without a border of their own.
    void SetStandardLines(bool on);
    bool StandardLines() const { return standardLines_; }

    // The current cell and the view.
    bool GotoCell(int col, int row);
    int CurrentColumn() const { return currentCol_; }
    int CurrentRow() const { return currentRow_; }
    int TopRow() const { return topRow_; }
    int LeftColumn() const { return leftCol_; }
    // Scrolls so that the first data row shown is `row` (as far as the rows allow).
    void SetTopRow(int row);
    // The cell's rectangle in client coordinates (a joined cell's whole range); false when not shown.
    bool CellRect(int col, int row, RECT* rect) const;
    // The cell at a client point (-1 for the headings); false outside the cells.
    bool CellAt(POINT point, int* col, int* row) const;
    void RedrawAll();
    void RedrawCell(int col, int row);

    // In-cell editing.
    bool StartEdit();
    bool StartEdit(int col, int row, const std::string& typed = std::string());
    // Ends the edit under way (stores its text unless cancelled); false when none was under way.
    bool EndEdit(bool cancel = false);
    bool Editing() const { return editor_ != nullptr; }
    HWND Editor() const { return editor_; }
    // The masked edit: an edit child of the grid that, while it edits a cell, keeps its text to the cell's
    // input mask through `filter(mask, text)`.
    HWND CreateMaskedEdit(int id, std::function<std::string(const std::string&, const std::string&)> filter);

    // Selection.
    void SetMultiSelect(int mode);
    int MultiSelect() const { return multiSelect_; }
    bool SelectRange(int startCol, int startRow, int endCol, int endRow);
    void ClearSelection();
    bool IsSelected(int col, int row) const;

    // Joins.
    bool JoinCells(int startCol, int startRow, int endCol, int endRow);
    bool UnjoinCells(int col, int row);

    // Sorts the data rows by a column's cells through OnSortEvaluate.
    void SortBy(int col, int flags = 0);

    // The hint shown while the scroll thumb is dragged, "" when none.
    const std::string& Hint() const { return hint_; }

    // The window's procedure and its parts (grid_window.cpp, grid_paint.cpp, grid_input.cpp).
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    friend struct GridInput;
    friend struct GridMouse;
    friend struct GridPainter;
    GridControl(HWND hwnd, GridEvents* events);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    void Paint(HDC dc, const RECT& clip);
    void UpdateScrollBars();
    int VisibleRows() const;
    int VisibleColumns() const;
    void ScrollToShow(int col, int row);
    HFONT CellFont(HFONT font);
    void OnEditorCommand(WORD code, HWND editor);
    void SetCurrent(int col, int row);

    HWND hwnd_ = nullptr;
    GridEvents* events_ = nullptr;
    GridModel model_;
    GridCell defaultCell_;
    HFONT font_ = nullptr;
    std::vector<std::pair<LOGFONT, HFONT>> fonts_; // the grid's copies of cell fonts
    bool standardLines_ = true;
    bool updatingBars_ = false; // showing or hiding a bar resizes the client area, which updates them again
    int currentCol_ = 0, currentRow_ = 0;
    int topRow_ = 0, leftCol_ = 0;
    int multiSelect_ = 0;
    std::vector<GridRange> selection_;
    HWND ownEditor_ = nullptr, maskedEditor_ = nullptr, editor_ = nullptr;
    int editCol_ = -1, editRow_ = -1;
    bool ending_ = false;
    std::function<std::string(const std::string&, const std::string&)> maskFilter_;
    std::string hint_;
    int wheelRest_ = 0;
};

// The grid of a grid window, or null.
GridControl* grid_control(HWND hwnd);
// Registers the grid's window class (on every desktop: see install_platform_services in
// platform/startup/platform_services.h).
void register_grid_class();
