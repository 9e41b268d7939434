// Turning cells of the current window back into escape text: the repaint, the status line and the capture.
#include <algorithm>
#include <cstdio>

#include "runtime/terminal/terminal_internal.h"

namespace {

// Colours of one cell, both indexes in ANSI order. Equality goes member by member, which lets the
// writers emit an escape only where neighbouring cells differ.
struct CellColours {
    int bits = 0;
    int background = 0;
    int foreground = 0;
    bool operator==(const CellColours&) const = default;
};

// The colour byte gives the rendition bits and the ANSI foreground; the background is found only
// in the PC attribute and has to be mapped. Colour byte 0x71 means bits 1 and foreground 7, and
// attribute 0x17 means PC background 1, which is ANSI 4.
CellColours colours_of(TerminalWindow* w, int ring) {
    CellColours c;
    BYTE colour = terminal_cell_colour(w, ring);
    c.bits = colour & 0x0F;
    c.foreground = (colour >> 4) & 7;
    c.background = kTerminalColourMap[(terminal_cell_attribute(w, ring) >> 4) & 7];
    return c;
}

// Takes a 1-based position, so callers add 1 to window coordinates. Row 5, column 12 gives
// ESC[005;012H, 10 bytes.
void append_position(std::string* text, int row, int column) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[%03d;%03dH", row, column);
    *text += buf;
}

// `plane` is '4' for the background and '3' for the foreground. The index becomes a single digit,
// so it must be 0 to 7.
void append_colour(std::string* text, char plane, int index) {
    *text += "\x1b[";
    *text += plane;
    *text += static_cast<char>('0' + index);
    *text += 'm';
}

// Takes 0-based window coordinates, inclusive at both ends, and clips them to the current window.
// The target is emptied first, so it stays empty when there is no window or nothing is left after
// clipping.
void region_text(int top, int left, int bottom, int right, std::string* target, BOOL colours,
                 BOOL visibleOnly, BOOL absoluteMoves, BOOL lineMoves, bool renditions) {
    target->clear();
    TerminalWindow* w = term_state() ? term_state()->current : nullptr;
    if (!w) return;
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, w->lastRow);
    right = std::min(right, w->lastColumn);
    if (top > bottom || left > right) return;
    target->reserve(static_cast<size_t>((bottom - top + 1) * (right - left + 1)));

    bool first = true;
    bool skipped = false;
    CellColours last;
    for (int r = top; r <= bottom; r++) {
        for (int c = left; c <= right; c++) {
            // Window 0 is exempt because its cells are the composed screen: its visible bits are
            // clear under higher windows, yet its cells still hold what shows there.
            if (visibleOnly && w != term_state()->screen && !terminal_cell_visible(w, r, c)) {
                skipped = true;
                continue;
            }
            // Covered cells write nothing, so the cursor lags behind and the next shown cell needs
            // its own position.
            if (skipped) {
                append_position(target, r + 1, c + 1);
                skipped = false;
            }
            int ring = terminal_ring_index(w, r, c);
            if (colours) {
                CellColours cell = colours_of(w, ring);
                // A change of bits starts with a reset, so both colours are written again after
                // it. Without `renditions` only the reset is written and the bits themselves are
                // dropped.
                bool changed = first || cell.bits != last.bits;
                if (changed) {
                    if (renditions)
                        EmitRendition(cell.bits, target);
                    else
                        *target += "\x1b[0m";
                }
                if (changed || cell.background != last.background)
                    append_colour(target, '4', cell.background);
                if (changed || cell.foreground != last.foreground)
                    append_colour(target, '3', cell.foreground);
                last = cell;
                first = false;
            }
            *target += static_cast<char>(terminal_cell_char(w, ring));
        }
        // A row that ends in covered cells needs no line move: `skipped` carries over and the next
        // shown cell brings its position.
        if (lineMoves && r != bottom && !skipped) {
            if (absoluteMoves) {
                append_position(target, r + 2, left + 1);
            } else {
                // Goes back by the region's width and down one line, independent of the absolute
                // column: columns 10 to 19 give ESC[010D and a line feed.
                char buf[16];
                std::snprintf(buf, sizeof buf, "\x1b[%03dD\n", right - left + 1);
                *target += buf;
            }
        }
    }
}

} // namespace

// Starts from a reset, so bits that are not set are switched off. Bits 5 give the reset, then
// blink, then bold. Callers write both colours after it.
void EmitRendition(int bits, std::string* target) {
    *target += "\x1b[0m";
    if (bits & 8) *target += "\x1b[7m";
    if (bits & 4) *target += "\x1b[5m";
    if (bits & 2) *target += "\x1b[4m";
    if (bits & 1) *target += "\x1b[1m";
}

void TerminalRegionText(int top, int left, int bottom, int right, std::string* target, BOOL colours,
                        BOOL visibleOnly, BOOL absoluteMoves, BOOL lineMoves) {
    region_text(top, left, bottom, right, target, colours, visibleOnly, absoluteMoves, lineMoves, false);
}

void CaptureRegionText(int top, int left, int bottom, int right, std::string* target, BOOL colours,
                       BOOL visibleOnly, BOOL absoluteMoves, BOOL lineMoves) {
    region_text(top, left, bottom, right, target, colours, visibleOnly, absoluteMoves, lineMoves, true);
}

// Clears the window in the colours of its last cell and then writes only what differs from that.
// No line moves are written between rows: the text counts on the cursor running on from the last
// column to the next row.
void TerminalCaptureWindowText(std::string* target) {
    target->clear();
    TerminalWindow* w = term_state() ? term_state()->current : nullptr;
    if (!w) return;
    // The loops count cells in window order, row by row; this turns such an index into a ring
    // index, which scrolling may have shifted.
    auto ring_of = [w](int index) { return terminal_ring_index(w, index / w->columns, index % w->columns); };
    auto is_blank = [&](int index) { return terminal_cell_char(w, ring_of(index)) == ' '; };

    int lastCell = w->cellCount - 1;
    CellColours base = colours_of(w, ring_of(lastCell));
    EmitRendition(base.bits, target);
    append_colour(target, '4', base.background);
    append_colour(target, '3', base.foreground);
    *target += "\x1b[2J";

    // The colours in force at the end of the text so far. Skipping starts only when they equal
    // `base`.
    CellColours written = base;
    bool skipping = false;
    for (int i = 0; i <= lastCell; i++) {
        int ring = ring_of(i);
        BYTE ch = terminal_cell_char(w, ring);
        CellColours cell = colours_of(w, ring);
        bool blankInBase = ch == ' ' && cell == base;
        if (i == lastCell) {
            // The clear has already given the last cell the base colours; only another character is written.
            // Writing it moves the cursor past the end, so scrolling is off for that one character.
            if (blankInBase) break;
            if (skipping) append_position(target, w->lastRow + 1, w->lastColumn + 1);
            if (cell.bits != written.bits) EmitRendition(cell.bits, target);
            if (cell.bits != written.bits || cell.background != written.background)
                append_colour(target, '4', cell.background);
            if (cell.bits != written.bits || cell.foreground != written.foreground)
                append_colour(target, '3', cell.foreground);
            *target += "\x1b]0w";
            *target += static_cast<char>(ch);
            *target += "\x1b]" + std::to_string((w->scrollAtTop ? 1 : 0) | (w->scrollAtBottom ? 2 : 0)) + "w";
            break;
        }
        // A base blank after coloured text is not plain: the colours return to base first, and
        // then the blank is written or skipped.
        bool plain = blankInBase && cell == written;
        if (!plain) {
            if (skipping) append_position(target, i / w->columns + 1, i % w->columns + 1);
            bool changed = cell.bits != written.bits;
            if (changed) EmitRendition(cell.bits, target);
            if (changed || cell.background != written.background) append_colour(target, '4', cell.background);
            if (changed || cell.foreground != written.foreground) append_colour(target, '3', cell.foreground);
            written = cell;
            if (!blankInBase) {
                *target += static_cast<char>(ch);
                skipping = false;
                continue;
            }
        }
        // A blank in the base colours: written when text follows within 10 cells, else skipped.
        if (skipping) continue;
        bool textFollows = false;
        // The search runs across row ends and looks at characters only, so coloured blanks do not
        // count as text. After an A, three blanks before a B are written; of twenty, all are
        // skipped and the B gets a position escape.
        for (int j = i + 1; j <= std::min(i + 10, lastCell); j++) {
            if (!is_blank(j)) {
                textFollows = true;
                break;
            }
        }
        if (textFollows)
            *target += ' ';
        else
            skipping = true;
    }

    // The capture leaves the cursor and colours as the window has them, so that later output
    // continues in the same state.
    append_position(target, w->cursorRow + 1, w->cursorColumn + 1);
    EmitRendition(w->attributeBits, target);
    append_colour(target, '4', w->background & 7);
    append_colour(target, '3', w->foreground & 7);
}
