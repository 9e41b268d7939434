// Reading text written to the terminal: characters, control bytes and escape sequences.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/config/runtime_config.h"
#include "runtime/terminal/terminal_internal.h"

namespace {

// Sorts bytes written to the terminal into runs of characters, control bytes and escape sequences.
// TerminalInterpret hands a run to TerminalPutText before it acts on the control byte or sequence
// that ends the run, so text lands before the cursor moves. A sequence is gathered in the engine's
// escBuffer until a letter ends it, so it may be spread over several calls. decode picks the
// family by the second byte, and what it rejects is shown raw. The status line's saved text and
// cursor live in the current window, and replaying that text calls TerminalInterpret again.
bool is_letter(BYTE b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// Bytes that are only written as characters although they are below 32.
bool is_character_control(BYTE b) {
    return (b >= 1 && b <= 4) || b == 9 || (b >= 18 && b <= 20) || b >= 28;
}

// Shows a sequence that was not understood: raw, at the caret, outside the window's cells.
void write_out(const BYTE* bytes, int length) {
    TerminalPutText(length, bytes, kTerminalRaw);
}

// Lifts the text of the window's last row into statusLine and deletes that row. A second call
// while the mode is on returns at once, so the saved text and cursor are not overwritten.
void status_line_on() {
    TerminalWindow* w = term_state()->current;
    if (w->statusMode) return;
    w->statusMode = 1;
    w->statusRow = w->cursorRow;
    w->statusColumn = w->cursorColumn;
    term_set_cursor(w, w->lastRow, 0, true);
    std::string text;
    // The last column is left out: after a byte there TerminalPutText moves the cursor down a row,
    // and this text is read back on the window's last row.
    TerminalRegionText(w->lastRow, 0, w->lastRow, w->lastColumn - 1, &text, TRUE, TRUE, FALSE, FALSE);
    w->statusLine = std::move(text);
    TerminalDeleteLines(1);
}

void status_line_off() {
    TerminalWindow* w = term_state()->current;
    // Outside status mode the same byte rubs out: from column 5 the cursor goes back to 4, a blank
    // written there moves it to 5, and it returns to 4.
    if (!w->statusMode) {
        term_cursor_back(1);
        TerminalPutText(1, reinterpret_cast<const BYTE*>(" "), kTerminalThroughWindow);
        term_cursor_back(1);
        return;
    }
    w->statusMode = 0;
    term_set_cursor(w, w->lastRow, 0, true);
    // The text is taken out of the window first, as reading it runs whatever controls it holds.
    // The clear is needed because a moved-from string has no specified content.
    std::string text = std::move(w->statusLine);
    w->statusLine.clear();
    TerminalInterpret(static_cast<int>(text.size()), reinterpret_cast<const BYTE*>(text.data()),
                      kTerminalThroughWindow);
    // The saved text may have changed the current window's cursor; it goes back where status mode began.
    term_set_cursor(w, w->statusRow, w->statusColumn, true);
}

// Outcome of decoding a complete sequence.
enum class Decoded { Done, Rejected, PassThrough };

struct Fields {
    std::vector<int> numbers; // a missing number reads as 0
    bool digitsOnly = true;   // only digits and ';' between the family byte and the final letter
};

// ESC[5;10H gives 5 and 10, ESC[H gives a single 0, and ESC[5;H gives 5 and 0. The first number is
// stored before any test, so numbers[0] always exists.
Fields split_fields(const BYTE* seq, int length) {
    // seq[0] ESC, seq[1] family, seq[length - 1] final letter.
    Fields f;
    int pos = 2;
    int end = length - 1;
    for (;;) {
        f.numbers.push_back(TerminalParseNumber(seq, end, &pos));
        if (pos >= end) break;
        if (seq[pos] != ';') {
            f.digitsOnly = false;
            break;
        }
        pos++;
    }
    return f;
}

bool params_are(const BYTE* seq, int length, const char* exact) {
    int n = static_cast<int>(std::strlen(exact));
    // The three other bytes are ESC, family and final letter. The match is literal: 2 passes for
    // "2", while 02 or an empty parameter does not.
    return length - 3 == n && std::memcmp(seq + 2, exact, static_cast<size_t>(n)) == 0;
}

int at_least_one(int n) {
    return n == 0 ? 1 : n;
}

Decoded decode_bracket(const BYTE* seq, int length) {
    BYTE final = seq[length - 1];
    switch (final) {
    case 'J':
        if (!params_are(seq, length, "2")) return Decoded::Rejected;
        TerminalClearScreen();
        return Decoded::Done;
    case 'K':
        if (params_are(seq, length, "0")) {
            TerminalEraseToLineEnd();
        } else if (params_are(seq, length, "2")) {
            TerminalEraseLines(1);
        } else {
            return Decoded::Rejected;
        }
        return Decoded::Done;
    case 's':
    case 'u': {
        if (!params_are(seq, length, "")) return Decoded::Rejected;
        TerminalWindow* w = term_state()->current;
        if (final == 's') {
            w->savedRow = w->cursorRow;
            w->savedColumn = w->cursorColumn;
        } else {
            TerminalSetCursor(w->savedRow, w->savedColumn);
        }
        return Decoded::Done;
    }
    case 'i':
        return params_are(seq, length, "5") ? Decoded::PassThrough : Decoded::Rejected;
    default:
        break;
    }

    Fields f = split_fields(seq, length);
    if (!f.digitsOnly) return Decoded::Rejected;
    size_t count = f.numbers.size();
    int n = f.numbers[0];
    TerminalWindow* w = term_state()->current;
    // With "ANSI WRAP" off the counts of A, B, C and D stop the cursor at the window's edge.
    bool wrap = g_runtime_config.ansi_wrap != 0;
    switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
        if (count != 1) return Decoded::Rejected;
        n = at_least_one(n);
        if (!wrap) {
            int room = final == 'A'   ? w->cursorRow
                       : final == 'B' ? w->lastRow - w->cursorRow
                       : final == 'C' ? w->lastColumn - w->cursorColumn
                                      : w->cursorColumn;
            // Compared as unsigned, a count that wrapped negative is very large and is cut to the
            // room like other long ones; at the edge the result is 0.
            n = std::min(static_cast<unsigned>(n), static_cast<unsigned>(room));
        }
        if (final == 'A') TerminalCursorUp(n);
        if (final == 'B') TerminalCursorDown(n);
        if (final == 'C') TerminalCursorForward(n);
        if (final == 'D') TerminalCursorBack(n);
        return Decoded::Done;
    }
    case 'H':
    case 'f': {
        if (count > 2 || (final == 'f' && count != 2)) return Decoded::Rejected;
        int column = count == 2 ? f.numbers[1] : 0;
        // The sequence counts from 1 and the engine from 0: ESC[5;10H goes to row 4, column 9, and
        // ESC[H to the top left.
        TerminalSetCursor(at_least_one(n) - 1, at_least_one(column) - 1);
        return Decoded::Done;
    }
    case 'L':
    case 'M':
    case 'S':
    case 'T':
        if (count != 1) return Decoded::Rejected;
        n = at_least_one(n);
        if (final == 'L') TerminalInsertLines(n);
        if (final == 'M') TerminalDeleteLines(n);
        if (final == 'S') TerminalScrollUp(n);
        if (final == 'T') TerminalScrollDown(n);
        return Decoded::Done;
    case 'm':
        for (int p : f.numbers) {
            if (p >= 30 && p <= 37) {
                TerminalSetForeground(p - 30);
            } else if (p >= 40 && p <= 47) {
                TerminalSetBackground(p - 40);
            } else if (p != 0 && p != 1 && p != 4 && p != 5 && p != 7) {
                // Colours set by earlier numbers stay set.
                return Decoded::Rejected;
            }
        }
        return Decoded::Done;
    default:
        return Decoded::Rejected;
    }
}

// The letter must have its exact number of fields before anything is done. A missing number still
// counts as a field holding 0, so ESC]a calls TerminalCloseAllWindows with 0.
Decoded decode_window(const BYTE* seq, int length) {
    Fields f = split_fields(seq, length);
    if (!f.digitsOnly) return Decoded::Rejected;
    size_t count = f.numbers.size();
    const std::vector<int>& v = f.numbers;
    switch (seq[length - 1]) {
    case 'c': {
        if (count != 6) return Decoded::Rejected;
        int top = v[1], left = v[2], bottom = v[3], right = v[4];
        TerminalScreenRectangle(&top, &left, &bottom, &right);
        TerminalOpenWindow(v[0], top, left, bottom, right, v[5]);
        return Decoded::Done;
    }
    case 'd':
        if (count != 2) return Decoded::Rejected;
        TerminalCloseWindow(v[0], v[1]);
        return Decoded::Done;
    case 'a':
    case 's':
    case 'r':
    case 'l':
    case 'w':
        if (count != 1) return Decoded::Rejected;
        switch (seq[length - 1]) {
        case 'a':
            TerminalCloseAllWindows(v[0]);
            break;
        case 's':
            TerminalSelectWindow(v[0]);
            break;
        case 'r':
            TerminalRaiseWindow(v[0]);
            break;
        case 'l':
            TerminalLowerWindow(v[0]);
            break;
        default:
            TerminalSetScrollMode(v[0]);
            break;
        }
        return Decoded::Done;
    default:
        return Decoded::Rejected;
    }
}

Decoded decode(const BYTE* seq, int length) {
    // ESC with a letter right after it has length 2 and no family byte; past this test the family
    // and the final letter are separate bytes.
    if (length < 3) return Decoded::Rejected;
    if (seq[1] == '[') return decode_bracket(seq, length);
    if (seq[1] == ']') return decode_window(seq, length);
    return Decoded::Rejected;
}

void control_byte(BYTE b) {
    switch (b) {
    case 7:
        if (terminal_process_state().hooks.beep) terminal_process_state().hooks.beep();
        break;
    case 8:
        TerminalCursorBack(1);
        break;
    case 10:
        TerminalCursorDown(1);
        break;
    case 11:
        TerminalSetCursor(0, 0);
        break;
    case 12:
        // The two term_ calls open no output level of their own. The reset comes first because the
        // repaint inside term_clear takes the window's colours from the fields it sets.
        TerminalBeginOutput(0);
        term_form_feed_reset();
        term_clear();
        TerminalEndOutput();
        break;
    case 13:
        TerminalSetCursor(term_state()->current->cursorRow, 0);
        break;
    case 21:
        TerminalCursorForward(1);
        break;
    case 22:
        TerminalBeginOutput(0);
        status_line_on();
        TerminalEndOutput();
        break;
    case 23:
        TerminalBeginOutput(0);
        status_line_off();
        TerminalEndOutput();
        break;
    case 26:
        TerminalCursorUp(1);
        break;
    default:
        break; // 5, 6, 14-17, 24, 25: ignored
    }
}

} // namespace

// Leaves *pos on the first byte that is not a digit: from 12;5 it returns 12 and stops at the
// semicolon. Without a digit it returns 0 and does not move, so a caller that loops has to step on
// itself.
int TerminalParseNumber(const BYTE* buffer, int length, int* pos) {
    unsigned value = 0; // an overlong number wraps as a 32-bit value
    while (*pos < length && buffer[*pos] >= '0' && buffer[*pos] <= '9') {
        value = value * 10 + static_cast<unsigned>(buffer[*pos] - '0');
        (*pos)++;
    }
    return static_cast<int>(value);
}

void TerminalInterpret(int length, const BYTE* bytes, int mode) {
    if (!term_ready() || !term_state()->current || length <= 0 || !bytes) return;
    TerminalState* s = term_state();
    int run = 0; // start of the run of characters not yet written
    auto write_run = [&](int end) {
        if (end > run) TerminalPutText(end - run, bytes + run, mode);
        run = end;
    };
    int i = 0;
    while (i < length) {
        BYTE b = bytes[i];
        // The count lives in the engine, so ESC[ in one call and 2J in the next still clear the
        // screen.
        if (s->escLength > 0) {
            if (b < 32 || b == 127) {
                // A control byte ends the attempt; it is then read as usual.
                int n = s->escLength;
                // The byte is not stepped over: with escLength at 0 the next turn reads it afresh,
                // where 127 is a character and ESC starts a new sequence.
                s->escLength = 0;
                write_out(s->escBuffer, n);
                run = i;
                continue;
            }
            // There is room for this byte, because a buffer that fills up is emptied below in the
            // same turn.
            s->escBuffer[s->escLength++] = b;
            i++;
            run = i;
            if (is_letter(b)) {
                // The sequence is copied out before it runs: what it does may repaint, which reads text too.
                BYTE seq[sizeof s->escBuffer];
                int n = s->escMark = s->escLength;
                std::memcpy(seq, s->escBuffer, static_cast<size_t>(n));
                s->escLength = 0;
                Decoded result = decode(seq, n);
                if (result == Decoded::Rejected) write_out(seq, n);
                if (result == Decoded::PassThrough) {
                    // The hook gets what follows the sequence, possibly no bytes. Interpretation
                    // stops here with or without a hook, so this call shows none of the rest as
                    // text.
                    if (terminal_process_state().hooks.passThrough)
                        terminal_process_state().hooks.passThrough(length - i, bytes + i);
                    return;
                }
            } else if (s->escLength == static_cast<int>(sizeof s->escBuffer)) {
                int n = s->escLength;
                s->escLength = 0;
                write_out(s->escBuffer, n);
            }
            continue;
        }
        if (b == 0) {
            // A NUL pads the rest of a fixed-length field with blanks.
            write_run(i);
            // In a field of 10 bytes holding ABC, the NUL is at 3 and 7 blanks are written; the
            // bytes after it are not read.
            TerminalPutRepeated(length - i, ' ', mode);
            return;
        }
        if (b >= 32) {
            i++;
            continue;
        }
        write_run(i);
        // Drawn before the byte acts, because pending text is drawn wherever the caret is at that
        // moment.
        TerminalFlush();
        i++;
        run = i;
        if (b == 27) {
            s->escBuffer[0] = 27;
            s->escLength = 1;
        } else if (is_character_control(b)) {
            TerminalPutText(1, &b, mode);
        } else {
            control_byte(b);
        }
    }
    write_run(length);
}
