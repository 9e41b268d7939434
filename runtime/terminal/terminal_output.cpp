// The engine's state, output levels and the pending output that is drawn in runs.
#include <algorithm>

#include "runtime/terminal/terminal_host.h"
#include "runtime/terminal/terminal_internal.h"

COLORREF TerminalPalette[8] = {
    RGB(0, 0, 0),   RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

namespace {

// Draws the pending bytes at the caret. They are taken out of the buffer first: drawing pumps messages, and a
// paint that runs meanwhile adds text of its own.
void draw_pending() {
    if (term_state()->outData.empty()) return;
    std::vector<BYTE> text;
    text.swap(term_state()->outData);
    if (terminal_process_state().view)
        terminal_process_state().view->TerminalDrawText(static_cast<int>(text.size()), text.data());
}

} // namespace

bool term_ready() {
    // The window's making draws nothing through the engine before its state exists: a use meanwhile is not
    // a first use.
    static bool making = false;
    if (!term_state() && !making) {
        making = true;
        terminal_host().ShowTerminal();
        making = false;
    }
    return term_state() != nullptr;
}

void TerminalCreate(TerminalView* view, int rows, int columns, int foreground, int background) {
    if (term_state()) TerminalDestroy();
    term_state() = new TerminalState;
    terminal_process_state().view = view;
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    TerminalOpenWindow(0, 0, 0, rows - 1, columns - 1, 0);
    TerminalSetForeground(foreground);
    TerminalSetBackground(background);
    TerminalClearScreen();
}

void TerminalDestroy() {
    if (!term_state()) return;
    for (TerminalWindow* w : term_state()->windowTable)
        delete w;
    delete term_state();
    term_state() = nullptr;
    terminal_process_state().view = nullptr;
}

TerminalState* TerminalGetState() {
    return term_state();
}

BOOL TerminalIsCreated() {
    return term_state() != nullptr && term_state()->screen != nullptr;
}

void TerminalSetHooks(const TerminalHooks& hooks) {
    terminal_process_state().hooks = hooks;
}

void TerminalBeginOutput(int capacityHint) {
    if (!term_ready()) return;
    if (term_state()->outNesting == 0) {
        // Text added outside any level is drawn rather than dropped.
        draw_pending();
        term_state()->outData.reserve(capacityHint > 0 ? capacityHint : 16);
    }
    term_state()->outNesting++;
}

int TerminalEndOutput() {
    if (!term_state()) return 0;
    if (term_state()->outNesting == 0) {
        draw_pending();
        return 0;
    }
    if (--term_state()->outNesting == 0) {
        draw_pending();
        std::vector<BYTE>().swap(term_state()->outData);
    }
    return term_state()->outNesting;
}

// Draws the pending text now. The open levels stay as they are, so the text that an outer operation writes
// after a nested flush is still drawn when that operation ends.
void TerminalFlush() {
    if (!term_state()) return;
    draw_pending();
}

void TerminalWrite(int length, const BYTE* bytes) {
    if (length <= 0 || !bytes || !term_ready()) return;
    TerminalBeginOutput(length);
    TerminalInterpret(length, bytes, kTerminalThroughWindow);
    TerminalEndOutput();
}

void TerminalPutText(int length, const BYTE* bytes, int mode) {
    if (length <= 0 || !bytes || !term_ready()) return;
    if (mode == kTerminalRaw) {
        term_state()->outData.insert(term_state()->outData.end(), bytes, bytes + length);
        return;
    }
    for (int i = 0; i < length; i++) {
        TerminalWindow* w = term_state()->current;
        TerminalWindow* screen = term_state()->screen;
        if (!w || !screen) return;
        int row = w->cursorRow;
        int column = w->cursorColumn;
        int ring = terminal_ring_index(w, row, column);
        terminal_cell_char(w, ring) = bytes[i];
        terminal_cell_attribute(w, ring) = w->attributeByte;
        terminal_cell_colour(w, ring) = w->colourByte;
        bool visible = w == screen || terminal_cell_visible(w, row, column);
        if (visible) {
            if (w != screen) term_copy_cell_to_screen(w, row, column);
            term_state()->outData.push_back(bytes[i]);
        }
        if (column < w->lastColumn) {
            // A visible byte extends the run drawn at the caret; after a hidden one the caret must move on.
            term_set_cursor(w, row, column + 1, !visible);
        } else {
            TerminalFlush();
            term_set_cursor(w, row, 0, false);
            term_cursor_down(1);
        }
    }
}

void TerminalPutRepeated(int count, BYTE byte, int mode) {
    if (count <= 0) return;
    std::vector<BYTE> bytes(static_cast<size_t>(count), byte);
    TerminalPutText(count, bytes.data(), mode);
}
