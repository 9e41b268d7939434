// A headless terminal for the screen engine tests, with the checks that say the screen is right: the view
// shows exactly window 0's cells, and window 0 holds each cell of the window that shows it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/config/runtime_config.h"
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"

// A cell as the tests compare it, with both colours as indexes into TerminalPalette and not as the
// raw bytes of the cell.
struct CellInfo {
    BYTE character;
    int foreground;
    int background;
};

class TerminalTest : public ::testing::Test {
protected:
    // Each test calls this itself, because the sizes differ. The view is made first, since the
    // terminal is given a plain pointer to it. The default colours are index 0 on index 7, which
    // the sequences write as 30 and 47.
    void Start(int rows = 25, int columns = 80, int foreground = 0, int background = 7) {
        view_ = std::make_unique<HeadlessTerminalView>(rows, columns);
        TerminalCreate(view_.get(), rows, columns, foreground, background);
    }
    // The terminal goes while view_ still exists. The wrap setting and the hooks are shared by all
    // tests, so they are put back to 1 and to empty hooks here.
    void TearDown() override {
        TerminalDestroy();
        g_runtime_config.ansi_wrap = 1;
        TerminalSetHooks(TerminalHooks{});
    }

    // Passes the length along, so a text may hold NUL bytes.
    static void Write(std::string_view text) {
        TerminalWrite(static_cast<int>(text.size()), reinterpret_cast<const BYTE*>(text.data()));
    }
    static TerminalState* State() { return TerminalGetState(); }
    static TerminalWindow* Screen() { return State()->screen; }
    static TerminalWindow* Current() { return State()->current; }
    static TerminalWindow* Window(int number) {
        auto& table = State()->windowTable;
        return number >= 0 && number < static_cast<int>(table.size()) ? table[static_cast<size_t>(number)]
                                                                      : nullptr;
    }

    static CellInfo CellAt(TerminalWindow* w, int row, int column) {
        int ring = terminal_ring_index(w, row, column);
        // Both indexes are in the upper four bits of their bytes. The colour byte gives the
        // foreground directly, 0x10 being 1; the attribute byte's value still has to go through
        // kTerminalColourMap to give the background.
        return CellInfo{terminal_cell_char(w, ring), terminal_cell_colour(w, ring) >> 4,
                        kTerminalColourMap[terminal_cell_attribute(w, ring) >> 4]};
    }
    static std::string RowText(TerminalWindow* w, int row) {
        std::string text;
        for (int c = 0; c < w->columns; c++)
            text += static_cast<char>(CellAt(w, row, c).character);
        return text;
    }
    static std::string ScreenRow(int row) { return RowText(Screen(), row); }
    static std::pair<int, int> Cursor() {
        int row = -1, column = -1;
        TerminalGetCursor(&row, &column);
        return {row, column};
    }
    // Every cell of the view shows window 0's character in its colours.
    void ExpectViewShowsScreen() const {
        TerminalWindow* s = Screen();
        for (int r = 0; r < s->rows; r++) {
            for (int c = 0; c < s->columns; c++) {
                CellInfo want = CellAt(s, r, c);
                const HeadlessCell& got = view_->Cell(r, c);
                ASSERT_EQ(got.character, want.character) << "row " << r << " column " << c;
                ASSERT_EQ(got.foreground, TerminalPalette[want.foreground]) << "row " << r << " column " << c;
                ASSERT_EQ(got.background, TerminalPalette[want.background]) << "row " << r << " column " << c;
            }
        }
    }
    // Each screen cell is shown by exactly one window on the stack, and window 0 holds that window's cell.
    static void ExpectScreenComposed() {
        TerminalWindow* s = Screen();
        for (int r = 0; r < s->rows; r++) {
            for (int c = 0; c < s->columns; c++) {
                TerminalWindow* owner = nullptr;
                int owners = 0;
                for (TerminalWindow* w : State()->stack) {
                    // Window edges are inclusive screen positions. Past this check the cell is
                    // addressed relative to the window's top left corner.
                    if (r < w->top || r > w->bottom || c < w->left || c > w->right) continue;
                    if (terminal_cell_visible(w, r - w->top, c - w->left)) {
                        owner = w;
                        owners++;
                    }
                }
                // 0 would be a hole in the screen, and 2 or more would mean that overlapping
                // windows both claim the cell.
                ASSERT_EQ(owners, 1) << "row " << r << " column " << c;
                // Window 0 shows this cell itself, so there is no second copy to compare.
                if (owner == s) continue;
                int sr = terminal_ring_index(s, r, c),
                    wr = terminal_ring_index(owner, r - owner->top, c - owner->left);
                ASSERT_EQ(terminal_cell_char(s, sr), terminal_cell_char(owner, wr))
                    << "row " << r << " column " << c;
                ASSERT_EQ(terminal_cell_attribute(s, sr), terminal_cell_attribute(owner, wr));
                ASSERT_EQ(terminal_cell_colour(s, sr), terminal_cell_colour(owner, wr));
            }
        }
    }
    // The two checks join up: windows against window 0, then window 0 against the view. When both
    // pass, the view shows what the stacked windows hold.
    void ExpectConsistent() const {
        ExpectScreenComposed();
        ExpectViewShowsScreen();
    }

    // Owns the view the terminal draws on; a second Start in one test replaces it, so the old
    // terminal must be destroyed first.
    std::unique_ptr<HeadlessTerminalView> view_;
};
