// How statements are laid out on the terminal's rows: numbered, indented by block depth, each argument
// after its prompt, wrapped by the wrap mode; measured without drawing by the same rules.
#include <array>
#include <cstdio>
#include <vector>

#include "core/messages/message_file.h"
#include "core/values/scoped_cell.h"
#include "runtime/terminal/terminal.h"
#include "runtime/walker/argument_frame.h"
#include "tools/editor/item_editor.h"
#include "tools/editor/item_editor_internal.h"
#include "tools/host/tool_host.h"

namespace {

// One indent step. With the number's four columns, a numbered statement's text starts at column 4
// + (depth + 1) * 4, so at depth 2 at column 16.
constexpr int kIndentStep = 4;
constexpr int kNumberWidth = 4;
// Columns a row must still have left for a word. On an 80-column window a word that would start at
// column 49 or later goes to a new row, since 49 + 31 reaches 80.
constexpr int kWordReserve = 31;

void write(const std::string& text) {
    if (!text.empty()) TerminalWrite(int(text.size()), reinterpret_cast<const BYTE*>(text.data()));
}

// The result is used as a divisor by TextWidthOf and StatementRows, so it must be positive; a
// window that reports no columns counts as 80.
int row_width() {
    int rows = 0, columns = 0;
    terminal_window_size(&rows, &columns);
    return columns > 0 ? columns : 80;
}

// The text of a message without its control characters.
std::string block_word(LONG number) {
    std::string text = CMessageFile().GetText(number);
    std::string plain;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 32) plain += c;
    return plain;
}

// The foreground colour of a statement by its kind; -1 keeps the current one.
int statement_colour(DWORD kind) {
    switch (kind) {
    case KindJump:
    case KindLabel:
        return 1;
    case KindComment:
        return 2;
    case KindVerb:
        return 4;
    case KindForm:
        return 5;
    case KindBreak:
        return 6;
    default:
        return -1;
    }
}

// The standard word a statement shows instead of its operand; 0 when it shows its own operand.
DWORD shown_standard(DWORD kind) {
    // The numbers are operands for KindBuiltin. LayOutStatement uses one both to fetch the word
    // and to build the argument frame, so a kind added here changes its prompts as well.
    switch (kind) {
    case KindJump:
        return EDITOR_STANDARD_GO_TO;
    case KindLabel:
        return EDITOR_STANDARD_LABEL;
    case KindComment:
        return EDITOR_STANDARD_COMMENT;
    case KindRestart:
        return 113;
    case KindReturn:
        return 114;
    case KindEndRun:
        return 115;
    case KindExit:
        return 277;
    case KindCloseForm:
        return 280;
    default:
        return 0;
    }
}

} // namespace

// The rows of one statement: a column counter from column 0 of its first row, and the drawing when asked.
struct StatementRows {
    bool draw;
    bool highlight;
    bool erase;
    int width;
    EditorColours colours;
    // Runs on across rows instead of starting again: divided by width it gives the row, the
    // remainder the place in it. At width 80 a column of 170 is row 2, column 10.
    unsigned long long column = 0;

    // Drawing and measuring share this step, so text that bypasses it must be added to column by
    // hand, or the returned height no longer matches the screen.
    void Text(const std::string& text) {
        if (draw) write(text);
        column += unsigned(CItemEditor::TextWidthOf(text, int(column % unsigned(width)), width));
    }
    void Indent(int steps) { Text(std::string(size_t(steps * kIndentStep), ' ')); }
    void Main() {
        if (!draw) return;
        TerminalSetForeground(colours.foreground);
        TerminalSetBackground(colours.background);
    }
    void High() {
        if (!draw || !highlight) return;
        TerminalSetForeground(colours.highForeground);
        TerminalSetBackground(colours.highBackground);
    }
    // Main colours, the row's end erased when asked, and the next row.
    void EndRow() {
        if (draw) {
            Main();
            if (erase) TerminalEraseToLineEnd();
            // A line feed on the window's last row would scroll the page up: the row stays where it is.
            int row = 0, column = 0, rows = 0, columns = 0;
            terminal_get_cursor(&row, &column);
            terminal_window_size(&rows, &columns);
            write(row + 1 < rows ? "\r\n" : "\r");
        }
        // Rounds up to the start of the next row: at width 80, column 85 becomes 160. A column
        // already at a row's start also moves a full row on.
        column = (column / unsigned(width) + 1) * unsigned(width);
    }
    int Rows() const { return int(column / unsigned(width)) + 1; }
};

EditorColours editor_colours() {
    EditorColours colours;
    tool_host().EditorColours(&colours.foreground, &colours.background, &colours.highForeground,
                              &colours.highBackground);
    return colours;
}

// Adds up cells from the given column; width must not be zero. The skipped codes take no cell, a
// line feed takes the rest of its row, and any other byte counts as one. With width 80 and column
// 70, a carriage return, a line feed and four spaces give 0 + 10 + 4 = 14, which is column 4 of
// the next row.
int CItemEditor::TextWidthOf(const std::string& text, int column, int width) {
    int cells = 0;
    for (unsigned char c : text) {
        if (c == 5 || c == 6 || c == 7 || (c >= 13 && c <= 17) || c == 24 || c == 25) continue;
        if (c == 10) {
            const int left = width - (column + cells) % width;
            cells += left;
            continue;
        }
        ++cells;
    }
    return cells;
}

int CItemEditor::TextWidth(const ValueCell* cell) {
    int row = 0, column = 0;
    terminal_get_cursor(&row, &column);
    return TextWidthOf(editor_cell_text(cell), column, row_width());
}

bool CItemEditor::ReachesRowEnd(int width) {
    int row = 0, column = 0;
    terminal_get_cursor(&row, &column);
    return width + column >= row_width();
}

// Steps back over the last n cells, blanks them and steps back again, so the cursor ends where the
// input began.
void CItemEditor::EraseInput(int n) {
    if (n <= 0) return;
    terminal_cursor_back(n);
    write(std::string(size_t(n), ' '));
    terminal_cursor_back(n);
}

std::string CItemEditor::OperandText(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD operand,
                                     DWORD kindWord) {
    ScopedCell scoped;
    ValueCell* cell = scoped.get();
    m_walker.FetchOperand(vocab, item, form, operand, kindWord, cell);
    const DWORD kind = kindWord & INSTRUCTION_KIND_MASK;
    if (kind == KindLiteral || kind == KindComment) {
        if (cell->type != VALUE_TEXT) {
            ConvertedCell text(cell, value_as_text(cell, CONVERT_ALWAYS_NEW));
            value_copy(text.get(), cell);
        }
        value_escape_control_chars(cell);
    }
    return editor_cell_text(cell);
}

// Draws or measures one statement and returns the rows it takes. index must be below the
// instruction count, and depth is the block depth at which the line stands, which for ELSE and
// ENDIF is the depth inside their block. With draw false, line has no effect.
int CItemEditor::LayOutStatement(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index,
                                 DWORD depth, bool draw, bool highlight, bool erase, DWORD line) {
    DWORD n = 0;
    const VerbInstruction* code = editor_code(item, &n);
    const bool file = editor_is_file(item);
    StatementRows rows{draw, highlight, erase, row_width(), editor_colours()};
    const DWORD kind = editor_kind(code[index]);
    if (!file && kind == KindIf) {
        // A DO whose IF statement is being changed: its row alone.
        if (draw) write("\r");
        // (depth + 2) * 4 equals the text column of a numbered line at this depth, so DO stands
        // under its IF statement: column 8 at depth 0.
        rows.Indent(int(depth) + 2);
        rows.High();
        rows.Text(block_word(WALKER_MESSAGE_DO));
        rows.EndRow();
        return rows.Rows() - 1;
    }
    if (!file && (kind == KindElse || kind == KindEndIf)) {
        if (draw) write("\r");
        // The depth here includes the block being divided or closed, so one step less brings the
        // word under the IF statement: depth 1 gives column 8.
        rows.Indent(int(depth) + 1);
        rows.High();
        rows.Text(block_word(kind == KindElse ? WALKER_MESSAGE_ELSE : WALKER_MESSAGE_ENDIF));
        rows.EndRow();
        return rows.Rows() - 1;
    }
    // The display word and the callee whose argument frame gives the prompts.
    const DWORD standard = file ? 0 : shown_standard(kind);
    const DWORD calleeOperand = standard ? standard : code[index].operand;
    const DWORD calleeKind = standard ? DWORD(KindBuiltin) : code[index].kind;
    const ScopedArgumentFrame frame(
        BuildArgumentFrame(vocab, calleeOperand, calleeKind & ~INSTRUCTION_STATEMENT));
    const int colour = statement_colour(kind);
    const bool label = kind == KindLabel;
    const bool wrap = !file && m_wrapMode != 0;
    const int indent = file ? 1 : int(depth) + 1;

    if (draw) {
        char number[16];
        std::snprintf(number, sizeof number, "%4u", unsigned(line));
        write("\r");
        write(number);
    }
    rows.column += kNumberWidth;
    rows.Indent(indent);
    rows.High();
    // Shows a word in the kind's colour, on a new row one step further in when fewer than 32
    // columns are left. Labels are exempt because their name gets a row of its own below.
    const auto word = [&](const std::string& text) {
        if (wrap && !label && rows.column % unsigned(rows.width) + kWordReserve >= unsigned(rows.width)) {
            rows.EndRow();
            rows.Indent(indent + 1);
            rows.High();
        }
        if (draw && colour >= 0) TerminalSetForeground(colour);
        rows.Text(text);
        if (draw && colour >= 0 && !highlight) TerminalSetForeground(rows.colours.foreground);
    };
    word(OperandText(vocab, item, form, calleeOperand, calleeKind));

    // The arguments: a GO TO, label or comment statement holds its own; others the operands after it.
    DWORD next = index + 1;
    const bool ownArgument = !file && (kind == KindJump || kind == KindLabel || kind == KindComment);
    // The frame decides how many arguments are shown: missing ones appear as the placeholder, and
    // operands beyond its count are not shown.
    for (DWORD a = 0; a < frame->count; ++a) {
        const std::string prompt = editor_cell_text(&frame->labels[a]);
        // Modes 2 and 3 keep the prompt and its word together. At width 80, column 40 and a
        // 10-character prompt, mode 1 stays on the row (50) while mode 2 breaks (40 + 10 + 31 =
        // 81). Mode 3 breaks before every prompt.
        const int reserve = (m_wrapMode >= 2 && !label) ? kWordReserve : 0;
        if (wrap &&
            (m_wrapMode == 3 || rows.column % unsigned(rows.width) + prompt.size() + unsigned(reserve) >=
                                    unsigned(rows.width))) {
            rows.EndRow();
            rows.Indent(indent + 1);
            rows.High();
        }
        rows.Text(prompt);
        std::string value;
        if (ownArgument && a == 0) {
            value = OperandText(vocab, item, form, code[index].operand, code[index].kind);
        } else if (!ownArgument && next < n && !editor_is_statement(code[next])) {
            value = OperandText(vocab, item, form, code[next].operand, code[next].kind);
            ++next;
        } else {
            value = OperandText(vocab, item, form, EDITOR_PLACEHOLDER, KindStandardNoun);
        }
        if (label && a == 0) {
            // A label's name stands at the left edge of a row of its own.
            rows.EndRow();
            rows.High();
        }
        word(value);
    }
    rows.EndRow();
    // DO is laid out with its IF statement, so a short IF statement measures two rows. The walks
    // therefore go on behind the KindIf instruction once they have pushed the block.
    if (!file && kind == KindTest) {
        rows.Indent(int(depth) + 2);
        rows.High();
        rows.Text(block_word(WALKER_MESSAGE_DO));
        rows.EndRow();
    }
    return rows.Rows() - 1;
}

// Draws the line at index, moves index and line past it and keeps the block stack in step,
// entering an IF statement's block. With stopAtBranch the whole block is drawn down to its ENDIF.
// Returns the rows drawn, or 0 when nothing is left or the ELSE or ENDIF that ends the caller's
// branch is reached.
int CItemEditor::DrawLine(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index, DWORD* line,
                          bool stopAtBranch, DWORD branchDepth, bool branchElse, bool highlight, bool erase) {
    const DWORD n = editor_code_count(item);
    const bool file = editor_is_file(item);
    VerbItemPart& v = item->verb;
    const DWORD startDepth = file ? 0 : v.blockCount;
    int rows = 0;
    while (*index < n && !editor_is_statement(editor_code(item)[*index]))
        ++*index;
    do {
        if (*index >= n) break;
        const DWORD kind = editor_kind(editor_code(item)[*index]);
        if (!file && kind == KindElse) {
            // This ELSE closes the first part of the block around the caller's branch, so a
            // selection must not run past it; index stays on it.
            if (stopAtBranch && v.blockCount == branchDepth && !branchElse) return 0;
            if (v.blockCount) v.blockInElse[v.blockCount - 1] = 1;
            rows += LayOutStatement(vocab, item, form, *index, v.blockCount, true, highlight, erase, 0);
            ++*index;
        } else if (!file && kind == KindEndIf) {
            if (stopAtBranch && v.blockCount == branchDepth && branchElse) return 0;
            rows += LayOutStatement(vocab, item, form, *index, v.blockCount, true, highlight, erase, 0);
            // Popped after the drawing, because ENDIF is indented by the depth inside its block.
            m_walker.PopBlock(item);
            ++*index;
        } else if (!file && kind == KindIf) {
            rows += LayOutStatement(vocab, item, form, *index, v.blockCount, true, highlight, erase, 0);
            m_walker.PushBlock(item, *index);
            ++*index;
        } else {
            rows += LayOutStatement(vocab, item, form, *index, file ? 0 : v.blockCount, true, highlight,
                                    erase, *line);
            ++*line;
            const DWORD at = *index;
            ++*index;
            // blockIf holds the DO's position. LayOutStatement has drawn the DO already, so the
            // walk resumes after it.
            if (!file && kind == KindTest && m_walker.PushBlock(item, at))
                *index = v.blockIf[v.blockCount - 1] + 1;
        }
        while (*index < n && !editor_is_statement(editor_code(item)[*index]))
            ++*index;
    } while (stopAtBranch && !file && v.blockCount > startDepth);
    return rows;
}

// Takes the same walk as DrawLine without drawing. A single line is measured at the stack's
// current depth, so the caller must have the stack in step with index.
int CItemEditor::LineHeight(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index,
                            bool stopAtBranch, bool branchElse) {
    const DWORD n = editor_code_count(item);
    const bool file = editor_is_file(item);
    while (index < n && !editor_is_statement(editor_code(item)[index]))
        ++index;
    if (index >= n) return 0;
    if (file || !stopAtBranch) {
        return LayOutStatement(vocab, item, form, index, file ? 0 : item->verb.blockCount, false, false,
                               false, 0);
    }
    // A whole block: walked with the stack kept aside.
    SavedBlocks saved(item);
    VerbItemPart& v = item->verb;
    const DWORD startDepth = v.blockCount;
    int rows = 0;
    do {
        if (index >= n) break;
        const DWORD kind = editor_kind(v.instructions[index]);
        if (kind == KindElse) {
            if (v.blockCount == startDepth && !branchElse) return 0;
            if (v.blockCount) v.blockInElse[v.blockCount - 1] = 1;
            rows += LayOutStatement(vocab, item, form, index, v.blockCount, false, false, false, 0);
            ++index;
        } else if (kind == KindEndIf) {
            if (v.blockCount == startDepth && branchElse) return 0;
            rows += LayOutStatement(vocab, item, form, index, v.blockCount, false, false, false, 0);
            m_walker.PopBlock(item);
            ++index;
        } else if (kind == KindIf) {
            rows += LayOutStatement(vocab, item, form, index, v.blockCount, false, false, false, 0);
            m_walker.PushBlock(item, index);
            ++index;
        } else {
            rows += LayOutStatement(vocab, item, form, index, v.blockCount, false, false, false, 0);
            const DWORD at = index++;
            if (kind == KindTest && m_walker.PushBlock(item, at)) index = v.blockIf[v.blockCount - 1] + 1;
        }
        while (index < n && !editor_is_statement(v.instructions[index]))
            ++index;
    } while (v.blockCount > startDepth);
    return rows;
}

// Fills the rows from the cursor down to lastRow with the lines from index on. With redraw they
// are drawn; otherwise only the numbers are rewritten over lines already standing there. The stack
// is saved because both ways walk it.
void CItemEditor::DrawPage(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index, DWORD line,
                           int firstRow, int lastRow, bool inputLine, bool redraw) {
    if (inputLine) ++line;
    SavedBlocks saved(item);
    int row = 0, column = 0;
    write("\r");
    terminal_get_cursor(&row, &column);
    if (row < firstRow) row = firstRow;
    const int startRow = row;
    const DWORD n = editor_code_count(item);
    while (index < n) {
        const int height = LineHeight(vocab, item, form, index, false, false);
        // A line is shown whole or not at all: from row 22 with lastRow 24, a height of 3 fits and
        // one of 4 ends the page.
        if (row + height - 1 > lastRow) break;
        if (redraw) {
            row += DrawLine(vocab, item, form, &index, &line, false, 0, false, false, true);
        } else {
            if (IsNumberedLine(item, index)) {
                char number[16];
                std::snprintf(number, sizeof number, "\r%4u", unsigned(line));
                write(number);
            }
            // The rows are stepped over by measured height, so the screen must still show the
            // lines as LayOutStatement would lay them out.
            terminal_set_cursor(row + height, 0);
            row += height;
            NextLine(item, &index, &line, false);
        }
    }
    if (redraw && row <= lastRow) {
        terminal_set_cursor(row, 0);
        TerminalEraseLines(lastRow - row + 1);
    }
    terminal_set_cursor(startRow, 0);
}

void CItemEditor::HighlightStatement(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index,
                                     DWORD line) {
    // The statement stands on the rows below the entry line: it is drawn over them in the highlight
    // colours (an IF statement with its whole block), and the cursor goes back up to the entry line.
    int rows = 0, columns = 0;
    terminal_window_size(&rows, &columns);
    int row = 0, column = 0;
    terminal_get_cursor(&row, &column);
    if (row + 1 >= rows) return;
    write("\r\n");
    SavedBlocks saved(item);
    const bool file = editor_is_file(item);
    const VerbItemPart& v = item->verb;
    const DWORD depth = file ? 0 : v.blockCount;
    const bool inElse = !file && v.blockCount && v.blockInElse[v.blockCount - 1];
    // index and line are this function's own copies, so the caller's position does not move.
    DrawLine(vocab, item, form, &index, &line, true, depth, inElse, true, false);
    terminal_set_cursor(row, file ? 8 : int(depth) * kIndentStep + 8);
}
