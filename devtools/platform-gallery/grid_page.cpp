/*
 * Shows a grid of 100000 rows in a window that it fills. fill_grid sets the dimensions, then
 * writes a small multiplication table and lays sample cells for colours, borders, wrapping and
 * alignment over it. page_proc keeps the grid as large as the page, and run_grid_page either takes
 * one picture or pumps messages until the window is closed.
 */
#include "grid_page.h"

#include <cstdio>
#include <string>

#include "platform/display/display.h"
#include "platform/grid/grid.h"

namespace {

constexpr int kRows = 100000, kColumns = 10;

GridCell text_cell(const std::string& text) {
    GridCell cell;
    cell.SetText(text);
    return cell;
}

// Cells are addressed column first, then row, both from 0; index -1 is the heading row or column.
// A later SetCell at the same place replaces the earlier cell, so the samples must follow the
// table.
void fill_grid(GridControl& grid) {
    grid.SetNumberCols(kColumns);
    grid.SetNumberRows(kRows);
    grid.SetUniformRowHeight(true);
    grid.SetDefaultRowHeight(20);
    for (int c = 0; c < kColumns; ++c)
        grid.SetCell(c, -1, text_cell(std::string(1, char('A' + c))));
    // Only the first 30 rows get contents; the rest are there to scroll through. Column 2 of row 4
    // holds 5 times 3, so 15.
    for (int r = 0; r < 30; ++r) {
        grid.SetCell(-1, r, text_cell(std::to_string(r + 1)));
        for (int c = 0; c < kColumns; ++c)
            grid.SetCell(c, r, text_cell(std::to_string((r + 1) * (c + 1))));
    }
    GridCell red = text_cell("red");
    red.SetBackColour(RGB(255, 200, 200));
    red.SetTextColour(RGB(160, 0, 0));
    red.SetAlignment(GRID_ALIGN_CENTER | GRID_ALIGN_VCENTER);
    grid.SetCell(0, 1, red);
    GridCell framed = text_cell("framed");
    framed.SetBorder(GRID_BORDER_THICK_LEFT | GRID_BORDER_THIN_TOP | GRID_BORDER_THIN_RIGHT |
                     GRID_BORDER_THIN_BOTTOM);
    framed.SetBorderColour(RGB(0, 0, 200));
    grid.SetCell(1, 1, framed);
    GridCell raised = text_cell("raised");
    raised.SetBorder(GRID_BORDER_RAISED);
    grid.SetCell(2, 1, raised);
    GridCell wrapped = text_cell("a text wrapped over two lines");
    wrapped.SetStyle(GRID_STYLE_WRAP);
    grid.SetCell(3, 3, wrapped);
    // Joins a block of two by two cells, giving the wrapped text room for its second line.
    grid.JoinCells(3, 3, 4, 4);
    GridCell cut = text_cell("a text cut where the cell ends");
    cut.SetStyle(GRID_STYLE_ELLIPSIS);
    grid.SetCell(0, 5, cut);
    GridCell right = text_cell("right");
    right.SetAlignment(GRID_ALIGN_RIGHT | GRID_ALIGN_BOTTOM);
    grid.SetCell(1, 5, right);
    grid.SetMultiSelect(1);
    grid.SelectRange(5, 7, 6, 9);
    grid.GotoCell(2, 7);
}

LRESULT page_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SIZE) {
        // The page is already sized while it is being created, before the grid exists, so a
        // missing child is expected here. The 1 must match the id given to GridControl::Create.
        if (HWND grid = GetDlgItem(hwnd, 1)) MoveWindow(grid, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

} // namespace

int run_grid_page(const char* screenshot) {
    WNDCLASS wc{};
    wc.lpfnWndProc = page_proc;
    wc.lpszClassName = "GalleryGridPage";
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    RegisterClass(&wc);
    HWND page = CreateWindowEx(0, "GalleryGridPage", "Grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700,
                               460, nullptr, nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(page, &client);
    HWND hwnd = GridControl::Create(WS_VISIBLE, client, page, 1, nullptr);
    if (!page || !hwnd) {
        std::fprintf(stderr, "platform-gallery: the grid page could not be created\n");
        return 1;
    }
    fill_grid(*grid_control(hwnd));
    SetFocus(hwnd);
    MSG m;
    if (screenshot) {
        // Takes what is already queued without waiting for more, then UpdateWindow paints the page
        // before the picture is taken.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        UpdateWindow(page);
        const bool written = display_screenshot(screenshot, nullptr);
        if (!written) std::fprintf(stderr, "platform-gallery: cannot write %s\n", screenshot);
        DestroyWindow(page);
        return written ? 0 : 1;
    }
    // page_proc posts no quit message, so the loop ends when the window is gone.
    while (IsWindow(page) && GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return 0;
}
