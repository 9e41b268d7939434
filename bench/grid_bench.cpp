// The grid control with 100,000 rows of 10 columns, headless, through the form's grid and the grid verbs: a
// new row count with its border and background pass over every data cell, a page-down with its repaint, a
// sort on one column, and a million texts written through the put-text verb.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/display.h"
#include "platform/startup/platform_services.h"
#include "platform/window/keys.h"
#include "runtime/grid/form_grid.h"
#include "runtime/grid/grid_verbs.h"
#include "runtime/services/runtime_services.h"

namespace {

constexpr int kRows = 100000, kColumns = 10;

// A form grid of kRows x kColumns in a window on the headless desktop, in place for the grid verbs.
class BenchGrid {
public:
    BenchGrid() {
        install_platform_services();
        display_open(DisplayKind::Headless, 1024, 768);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "GridBenchHost";
        RegisterClass(&wc);
        host_ = CreateWindowEx(0, "GridBenchHost", "Grid", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                               nullptr, nullptr, nullptr);
        grid_.CreateGrid(WS_VISIBLE, RECT{0, 0, 800, 600}, CWnd::FromHandle(host_), FORM_GRID_WINDOW_ID);
        Grid().SetUniformRowHeight(true);
        Grid().SetNumberCols(kColumns);
        Grid().SetNumberRows(kRows);
        runtime_services().formGrid = &grid_;
    }
    ~BenchGrid() {
        runtime_services().formGrid = nullptr;
        grid_.DestroyWindow();
        DestroyWindow(host_);
        display_close();
    }
    GridControl& Grid() { return *grid_.Grid(); }
    HWND Window() { return grid_.GetSafeHwnd(); }
    // Puts a text in every cell of the given rows through the put-text verb.
    void Fill(int rows) {
        ValueCell *row = value_new(), *column = value_new(), *text = value_new();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                value_set_int(row, r);
                value_set_int(column, c);
                value_set_text(text, std::to_string((r * 7919 + c * 104729) % 1000003));
                verb_grid_put_text(nullptr, row, column, text);
            }
        value_delete(row);
        value_delete(column);
        value_delete(text);
    }

private:
    HWND host_ = nullptr;
    CFormGrid grid_;
};

void BM_SetRowCount(benchmark::State& state) {
    BenchGrid bench;
    // Every cell holds a text, so the pass has a million cells to visit.
    bench.Fill(kRows);
    ValueCell* count = value_new();
    int i = 0;
    for (auto _ : state) {
        // Two counts in turn, so that each round changes the count.
        value_set_int(count, kRows + (i++ & 1));
        verb_grid_set_rows(nullptr, count);
    }
    value_delete(count);
}

void BM_PageDownRepaint(benchmark::State& state) {
    BenchGrid bench;
    bench.Fill(kRows);
    SetFocus(bench.Window());
    UpdateWindow(bench.Window());
    for (auto _ : state) {
        if (bench.Grid().TopRow() > kRows - 100) bench.Grid().GotoCell(0, 0);
        SendMessage(bench.Window(), WM_KEYDOWN, VK_NEXT, 0);
        UpdateWindow(bench.Window());
    }
}

void BM_SortOneColumn(benchmark::State& state) {
    BenchGrid bench;
    bench.Fill(kRows);
    int flags = 0;
    for (auto _ : state) {
        // Ascending and descending in turn, so that no round sorts rows already in order.
        bench.Grid().SortBy(0, flags);
        flags ^= GRID_SORT_DESCENDING;
    }
}

void BM_MillionTextsThroughTheVerb(benchmark::State& state) {
    BenchGrid bench;
    // With an attribute set, every text written gets the attributes too.
    ValueCell* centred = value_new();
    value_set_int(centred, 5);
    verb_grid_alignment(nullptr, centred);
    value_delete(centred);
    for (auto _ : state) {
        // Each round writes into empty cells.
        state.PauseTiming();
        bench.Grid().SetNumberRows(0);
        bench.Grid().SetNumberRows(kRows);
        state.ResumeTiming();
        bench.Fill(kRows);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

} // namespace

// Anchors: a new row count under 100 ms, a page-down repaint under 16 ms, a sort under 300 ms, a million
// texts under 3 s.
BENCHMARK(BM_SetRowCount)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownRepaint)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOneColumn)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionTextsThroughTheVerb)->Iterations(2)->Unit(benchmark::kMillisecond);
