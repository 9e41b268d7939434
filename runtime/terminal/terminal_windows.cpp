// Opening, closing, selecting, raising and lowering windows, and the visible bits that say which window shows
// each screen cell.
#include <algorithm>
#include <utility>

#include "runtime/terminal/terminal_internal.h"

namespace {

// Flag bit that is added to the frame style: flags 0x11 mean style 1 with the frame's sides moved
// in by one column.
constexpr int kFrameInset = 0x10;
constexpr BYTE kSingleFrame[6] = {218, 191, 192, 217, 196, 179};
constexpr BYTE kDoubleFrame[6] = {201, 187, 200, 188, 205, 186};

// Takes screen coordinates, while the visible bits and cells use window coordinates; callers
// subtract `top` and `left` in between.
bool contains(const TerminalWindow* w, int row, int column) {
    return row >= w->top && row <= w->bottom && column >= w->left && column <= w->right;
}

// Keeps visibleCount equal to the number of set bits; returning early on an unchanged bit prevents
// counting it twice. With 80 columns, row 1, column 3 is index 83: byte 10, mask 8.
void set_visible(TerminalWindow* w, int row, int column, bool on) {
    int index = row * w->columns + column;
    BYTE mask = static_cast<BYTE>(1 << (index % 8));
    BYTE& byte = w->visibleBits[index / 8];
    bool was = byte & mask;
    if (was == on) return;
    if (on) {
        byte |= mask;
        w->visibleCount++;
    } else {
        byte &= static_cast<BYTE>(~mask);
        w->visibleCount--;
    }
}

// stackPosition and topmost are derived from the vector, so this must follow each insertion or
// removal. The covering functions search from stackPosition.
void restack() {
    auto& stack = term_state()->stack;
    for (size_t i = 0; i < stack.size(); i++) {
        stack[i]->stackPosition = static_cast<int>(i);
        stack[i]->topmost = i + 1 == stack.size();
    }
}

// The window must be on the stack, since erasing at end() is undefined. Call uncover first: it
// needs the old stackPosition.
void leave_stack(TerminalWindow* w) {
    auto& stack = term_state()->stack;
    stack.erase(std::find(stack.begin(), stack.end(), w));
    restack();
}

// A position past the end means the top; position 1 is just above the base.
void enter_stack(TerminalWindow* w, size_t position) {
    auto& stack = term_state()->stack;
    stack.insert(stack.begin() + static_cast<long>(std::min(position, stack.size())), w);
    restack();
}

// The window takes the visible bits of the lower windows under it (nearest first); a cell that none of them
// showed becomes visible too.
void cover(TerminalWindow* w, bool copy) {
    auto& stack = term_state()->stack;
    for (int r = 0; r < w->rows; r++) {
        for (int c = 0; c < w->columns; c++) {
            int sr = w->top + r, sc = w->left + c;
            // At most one window shows a given screen cell, so the search ends at the first lower
            // window that gives up its bit.
            for (int p = w->stackPosition - 1; p >= 0; p--) {
                TerminalWindow* lower = stack[static_cast<size_t>(p)];
                if (contains(lower, sr, sc) &&
                    terminal_cell_visible(lower, sr - lower->top, sc - lower->left)) {
                    set_visible(lower, sr - lower->top, sc - lower->left, false);
                    break;
                }
            }
            set_visible(w, r, c, true);
            // Lowering passes false, because higher windows may still cover these cells and their
            // contents must stay on the screen.
            if (copy) term_copy_cell_to_screen(w, r, c);
        }
    }
}

// The window's visible cells go back to the nearest lower windows under them, whose cells show again.
void uncover(TerminalWindow* w) {
    auto& stack = term_state()->stack;
    for (int r = 0; r < w->rows; r++) {
        for (int c = 0; c < w->columns; c++) {
            // A hidden cell already belongs to a higher window, so nothing changes hands.
            if (!terminal_cell_visible(w, r, c)) continue;
            int sr = w->top + r, sc = w->left + c;
            for (int p = w->stackPosition - 1; p >= 0; p--) {
                TerminalWindow* lower = stack[static_cast<size_t>(p)];
                // The nearest lower window that contains the cell gets it, without a look at its
                // bit: while this window showed the cell, no lower one did.
                if (!contains(lower, sr, sc)) continue;
                set_visible(lower, sr - lower->top, sc - lower->left, true);
                term_copy_cell_to_screen(lower, sr - lower->top, sc - lower->left);
                break;
            }
            set_visible(w, r, c, false);
        }
    }
}

// Clears the visible bits of the window's cells that a higher window covers.
void hide_under_higher(TerminalWindow* w) {
    // Works on the overlap of the two rectangles in screen coordinates; without an overlap the
    // loops do not run. It only clears bits, so cover must have set them before.
    auto& stack = term_state()->stack;
    for (size_t p = static_cast<size_t>(w->stackPosition) + 1; p < stack.size(); p++) {
        const TerminalWindow* higher = stack[p];
        int top = std::max(w->top, higher->top), bottom = std::min(w->bottom, higher->bottom);
        int left = std::max(w->left, higher->left), right = std::min(w->right, higher->right);
        for (int sr = top; sr <= bottom; sr++)
            for (int sc = left; sc <= right; sc++)
                set_visible(w, sr - w->top, sc - w->left, false);
    }
}

void copy_visible_to_screen(TerminalWindow* w) {
    term_copy_rows_to_screen(w, 0, w->lastRow);
}

// `chars` holds the four corners (top left, top right, bottom left, bottom right), then the
// horizontal and the vertical line. Only characters change; colours stay as filled. With 7 columns
// and inset 1 the sides stand in columns 1 and 5, leaving the outer columns blank.
void draw_frame(TerminalWindow* w, const BYTE* chars, int inset) {
    int lc = inset, rc = w->lastColumn - inset;
    auto put = [&](int r, int c, BYTE ch) { terminal_cell_char(w, terminal_ring_index(w, r, c)) = ch; };
    put(0, lc, chars[0]);
    put(0, rc, chars[1]);
    put(w->lastRow, lc, chars[2]);
    put(w->lastRow, rc, chars[3]);
    for (int c = lc + 1; c < rc; c++) {
        put(0, c, chars[4]);
        put(w->lastRow, c, chars[4]);
    }
    for (int r = 1; r < w->lastRow; r++) {
        put(r, lc, chars[5]);
        put(r, rc, chars[5]);
    }
}

// Expects an ordered rectangle within the screen. The new window goes on top and becomes current;
// it is freed in TerminalCloseWindow. With a frame, two windows are made and the inner one's
// number is returned.
int open_window(int id, int top, int left, int bottom, int right, int flags, bool copyOfScreen) {
    TerminalState* s = term_state();
    TerminalWindow* screen = s->screen;
    auto* w = new TerminalWindow;
    w->id = id;
    // An inner window gets its frame as parent, because the frame was selected just before.
    w->parent = s->current ? s->current->number : -1;
    // The lowest empty slot is taken, so the number of a closed window can come back for another
    // one.
    auto free_slot = std::find(s->windowTable.begin(), s->windowTable.end(), nullptr);
    w->number = static_cast<int>(free_slot - s->windowTable.begin());
    if (free_slot == s->windowTable.end())
        s->windowTable.push_back(w);
    else
        *free_slot = w;
    // The very first window becomes the screen. This has to precede the colour set-up, which reads
    // from `screen`.
    if (!screen) screen = s->screen = w;

    w->top = top;
    w->left = left;
    w->bottom = bottom;
    w->right = right;
    w->rows = bottom - top + 1;
    w->columns = right - left + 1;
    w->lastRow = w->rows - 1;
    w->lastColumn = w->columns - 1;
    w->cellCount = w->rows * w->columns;
    int style = flags & ~kFrameInset;
    int inset = (flags & kFrameInset) ? 1 : 0;
    const BYTE* frame = style == 1 ? kSingleFrame : style == 2 ? kDoubleFrame : nullptr;
    // Frames are dropped where no inner cell would remain: 3 rows leave 1 row inside, and 3
    // columns, or 7 with inset, leave 1 column.
    if (w->rows < 3 || w->columns < (inset ? 7 : 3)) frame = nullptr;

    if (w == screen) {
        w->foreground = 0;
        w->background = 7;
        w->scrollAtTop = 0;
        w->scrollAtBottom = 1;
        term_recompute_colours(w);
    } else {
        // Colours and scroll flags are taken from window 0, not from the parent.
        w->attributeBits = screen->attributeBits;
        w->foreground = screen->foreground;
        w->background = screen->background;
        w->colourByte = screen->colourByte;
        w->attributeByte = screen->attributeByte;
        w->scrollAtTop = screen->scrollAtTop;
        w->scrollAtBottom = screen->scrollAtBottom;
    }

    // Rounds up to whole bytes: 2000 cells need 250, 2001 need 251. The bits start clear and are
    // set by cover.
    w->bitmapBytes = (w->cellCount + 7) / 8;
    w->visibleBits.assign(static_cast<size_t>(w->bitmapBytes), 0);
    w->visibleCount = 0;
    // The cells are taken over with their ring offset, which fits only if the new window has the
    // screen's size.
    if (copyOfScreen) {
        w->cells = screen->cells;
        w->ringOffset = screen->ringOffset;
        w->cursorRow = screen->cursorRow;
        w->cursorColumn = screen->cursorColumn;
        w->savedRow = screen->savedRow;
        w->savedColumn = screen->savedColumn;
        w->statusMode = screen->statusMode;
        w->statusRow = screen->statusRow;
        w->statusColumn = screen->statusColumn;
        w->statusLine = screen->statusLine;
    } else {
        // Three bytes per cell: for 80 by 25 that is 6000, with the colour bytes starting at 4000.
        w->cells.assign(3 * static_cast<size_t>(w->cellCount), 0);
        for (int i = 0; i < w->cellCount; i++) {
            terminal_cell_char(w, i) = ' ';
            terminal_cell_attribute(w, i) = w->attributeByte;
            terminal_cell_colour(w, i) = w->colourByte;
        }
    }

    enter_stack(w, s->stack.size());
    term_select_window(w->number);
    // The frame is drawn before cover, which copies the cells to the screen, and cover needs the
    // stack position set by enter_stack.
    if (frame) draw_frame(w, frame, inset);
    cover(w, true);
    if (!frame) return w->number;

    // For a frame over columns 10 to 30 the inner window spans 11 to 29, or 13 to 27 with inset.
    // Flags 0 end the recursion here.
    int inner = open_window(id, top + 1, left + 2 * inset + 1, bottom - 1, right - 2 * inset - 1, 0, false);
    TerminalWindow* innerWindow = term_window(inner);
    // While the inner window was being opened and selected it had no frame owner, which left
    // frameWindow empty; both links are therefore set afterwards.
    innerWindow->frameOwner = w->number;
    s->frameWindow = w;
    return inner;
}

} // namespace

// Gives null for a number out of range, for the slot of a closed window and before the state
// exists, so callers must test the result.
TerminalWindow* term_window(int number) {
    if (!term_state() || number < 0 || number >= static_cast<int>(term_state()->windowTable.size()))
        return nullptr;
    return term_state()->windowTable[static_cast<size_t>(number)];
}

// Changes the receiver of output, not the stacking order. `current` is set first, and then the
// window's own cursor and colours are put in force.
void term_select_window(int number) {
    TerminalWindow* w = term_window(number);
    if (!w) return;
    term_state()->current = w;
    term_state()->frameWindow = w->frameOwner ? term_window(w->frameOwner) : nullptr;
    TerminalBeginOutput(0);
    term_set_cursor(w, w->cursorRow, w->cursorColumn, true);
    term_set_foreground(w->foreground);
    term_set_background(w->background);
    TerminalEndOutput();
}

int TerminalOpenWindow(int id, int top, int left, int bottom, int right, int flags) {
    if (!term_ready()) return -1;
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    // Later windows are limited to the screen: on 25 rows, rows 30 to 40 collapse to the single
    // row 24. The first window has no upper limit, since it defines the screen's size.
    if (TerminalWindow* screen = term_state()->screen) {
        top = std::clamp(top, 0, screen->lastRow);
        bottom = std::clamp(bottom, 0, screen->lastRow);
        left = std::clamp(left, 0, screen->lastColumn);
        right = std::clamp(right, 0, screen->lastColumn);
    } else {
        top = std::max(top, 0);
        left = std::max(left, 0);
        bottom = std::max(bottom, top);
        right = std::max(right, left);
    }
    TerminalBeginOutput(0);
    if (term_state()->windowState == 0) {
        // The base keeps the composed screen; what it showed is kept in window 1 while other windows are
        // open.
        term_state()->windowState = 1;
        TerminalWindow* screen = term_state()->screen;
        // Opened before the requested window, so it lies beneath it. Id 0 keeps it from matching a
        // close call that names an owner.
        open_window(0, 0, 0, screen->lastRow, screen->lastColumn, 0, true);
    }
    int number = open_window(id, top, left, bottom, right, flags, false);
    if (term_state()->windowState == 0xFF) {
        term_state()->windowState = 0;
    } else {
        // The new window (with its frame) shows at once, not only when something repaints it.
        TerminalWindow* frame = term_state()->frameWindow;
        // With a frame, `number` is the inner window, so the repaint goes to the frame that
        // encloses it.
        term_repaint_window(frame && frame->number != number ? frame : term_window(number));
    }
    TerminalEndOutput();
    return number;
}

// Id 0 closes a window of any owner. Closing an inner window closes its frame too, and the last
// such close also removes the saved copy in window 1.
void TerminalCloseWindow(int id, int number) {
    TerminalWindow* w = term_window(number);
    // The base window is the screen itself and lives as long as the terminal.
    if (!w || w == term_state()->screen) return;
    if (id != 0 && w->id != id) return;
    TerminalState* s = term_state();
    TerminalBeginOutput(0);

    for (TerminalWindow* other : s->windowTable) {
        if (!other || other == w) continue;
        // Children are passed on to the closed window's own parent, so no parent link points at a
        // slot that may be reused.
        if (other->parent == number) other->parent = w->parent;
        // A window whose frame goes first keeps no reference to the empty (later reused) slot.
        if (other->frameOwner == number) other->frameOwner = 0;
    }
    if (s->frameWindow == w) s->frameWindow = nullptr;
    s->windowTable[static_cast<size_t>(number)] = nullptr;

    // Must run while the window is still on the stack, because it searches down from its position.
    uncover(w);
    // A framed window leaves the repaint to the closing of its frame, which covers the larger
    // rectangle.
    if (number > 1 && w->frameOwner == 0) term_repaint_window(w);
    leave_stack(w);
    if (s->current == w) {
        TerminalWindow* parent = term_window(w->parent);
        // If the parent is gone, the topmost window takes over; the base never closes, so the
        // stack has one.
        if (!parent) parent = s->stack.back();
        term_select_window(parent->number);
    }
    // Read before the delete, since the frame is closed afterwards.
    int frameOwner = w->frameOwner;
    delete w;
    if (frameOwner) TerminalCloseWindow(id, frameOwner);

    // Only the base and one more window are left. With base, copy, frame and inner window, closing
    // the inner one ends here inside the frame's call. windowState is reset before window 1 is
    // closed, so this step runs once.
    if (s->stack.size() == 2 && s->windowState == 1) {
        TerminalWindow* copy = term_window(1);
        s->windowState = 0;
        if (copy && copy->id == 0) TerminalCloseWindow(0, 1);
    }
    TerminalEndOutput();
}

void TerminalCloseAllWindows(int id) {
    if (!term_state()) return;
    // Closing one window can empty further slots, such as its frame's; TerminalCloseWindow ignores
    // those when the loop reaches them.
    for (int n = static_cast<int>(term_state()->windowTable.size()) - 1; n >= 0; n--)
        TerminalCloseWindow(id, n);
    if (term_state()->stack.size() == 1) TerminalSetScrollMode(2);
}

void TerminalSelectWindow(int number) {
    if (!term_window(number)) return;
    term_select_window(number);
}

// Does nothing for the base or for a window already on top, which is not selected either.
void TerminalRaiseWindow(int number) {
    TerminalWindow* w = term_window(number);
    if (!w || number == 0 || w->topmost) return;
    TerminalWindow* frame = w->frameOwner ? term_window(w->frameOwner) : nullptr;
    TerminalBeginOutput(0);
    // The frame goes first, so that the window ends above it and is the one left selected.
    for (TerminalWindow* x : {frame, w}) {
        if (!x) continue;
        // The visible cells are handed back at the old position before the window takes those at
        // the new one.
        uncover(x);
        leave_stack(x);
        enter_stack(x, term_state()->stack.size());
        term_select_window(x->number);
        cover(x, true);
    }
    term_repaint_window(frame ? frame : w);
    TerminalEndOutput();
}

void TerminalLowerWindow(int number) {
    TerminalWindow* w = term_window(number);
    if (!w || number == 0) return;
    TerminalWindow* frame = w->frameOwner ? term_window(w->frameOwner) : nullptr;
    bool wasCurrent = term_state()->current == w;
    TerminalBeginOutput(0);
    // The window first, then its frame, so that the frame ends just above the base and the window above it.
    for (TerminalWindow* x : {w, frame}) {
        if (!x) continue;
        uncover(x);
        leave_stack(x);
        // Position 1 lies below window 1 as well, so while that full-screen copy exists it covers
        // the lowered window.
        enter_stack(x, 1);
        cover(x, false);
        hide_under_higher(x);
    }
    // Copied only after both windows have their final visible bits, since cover was told not to
    // copy.
    if (frame) copy_visible_to_screen(frame);
    copy_visible_to_screen(w);
    term_repaint_window(frame ? frame : w);
    // A lowered window gives up the output to whichever window is now on top.
    if (wasCurrent) term_select_window(term_state()->stack.back()->number);
    TerminalEndOutput();
}
