// The editing loop: key dispatch, statement entry and change, and the screen around them.
#include "tools/editor/item_editor_loop.h"

#include <algorithm>
#include <cstdio>

#include "core/base/message_box.h"
#include "core/builtins/io_primitives.h"
#include "core/messages/message_file.h"
#include "core/vocab/verb_blocks.h"
#include "runtime/input/field_editors.h"
#include "runtime/input/io_verbs.h"
#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_keys.h"
#include "tools/editor/item_editor_internal.h"

namespace {

constexpr int kNameWidth = 31;
constexpr int kTextWidth = 512;
// The word field's modes: a word typed over an offered one replaces all of it.
constexpr int kModeName = 0x41 | TEXT_FIELD_FIRST_KEY_REPLACES;
constexpr int kModeValue = 0x43 | TEXT_FIELD_FIRST_KEY_REPLACES;
constexpr int kModeComment = 0x46 | TEXT_FIELD_FIRST_KEY_REPLACES;
constexpr int kModeBrowse = 6;
// Must equal the value used by the layout, or the words of an entry break at other columns than in
// the finished statement.
constexpr int kWordReserve = 31;
constexpr int kLeastScreenRows = 3;

void write(const std::string& text) {
    if (!text.empty()) TerminalWrite(int(text.size()), reinterpret_cast<const BYTE*>(text.data()));
}

bool expected_label_name(DWORD expected) {
    return expected == EXPECT_LABEL_DEFINITION;
}

bool keyword_kind(DWORD kind) {
    return kind == KindJump || kind == KindLabel || kind == KindComment;
}

} // namespace

// Takes ownership of item, which the destructor frees. file_ is settled once here, so the item
// must not change between file and verb.
EditorLoop::EditorLoop(CItemEditor& editor, FileHandle* vocab, VocabItem* item, VocabItem* form,
                       DWORD position)
    : editor_(editor), vocab_(vocab), item_(item), form_(form), position_(position),
      file_(editor_is_file(item)), edited_(vocab, position) {}

EditorLoop::~EditorLoop() {
    FreeVocabItem(item_);
}

int EditorLoop::ScreenRows() const {
    int rows = 0, columns = 0;
    terminal_window_size(&rows, &columns);
    if (rows <= 0) return 25;
    // The cursor's line is kept between the lines above it (half the screen) and the last row: a screen of
    // fewer rows has no such place, and the editor lays it out as three.
    return std::max(rows, kLeastScreenRows);
}

// Matches the layout's number width plus depth + 1 indent steps: at depth 2 both give 16. The
// value follows the block stack, so the stack must be in step with index_ before the entry is
// written.
int EditorLoop::TextColumn() const {
    return file_ ? 8 : int(item_->verb.blockCount) * 4 + 8;
}

void EditorLoop::Start() {
    editor_.GoToLine(item_, &index_, &line_, 0);
    row_ = 0;
    StartLine();
    Show();
}

void EditorLoop::StartLine() {
    argIndex_ = 0;
    change_ = false;
    frame_.reset();
    entryText_.clear();
    ownArgument_ = false;
    value_set_empty_text(word_.get());
}

// ---- screen ----

std::string EditorLoop::EntryLead() const {
    char number[16];
    std::snprintf(number, sizeof number, "%4u", unsigned(line_));
    return number + std::string(size_t(TextColumn() - 4), ' ');
}

void EditorLoop::WriteEntry(int* fieldRow, int* fieldColumn) {
    write("\r" + EntryLead());
    write(entryText_);
    terminal_get_cursor(fieldRow, fieldColumn);
}

// Redraws from the cursor's row down; the rows above are taken to be right. While marking it
// starts at the mark's row instead. A change redraws only its entry.
void EditorLoop::Show() {
    if (change_) {
        ShowChange();
        return;
    }
    const int rows = ScreenRows();
    // The entry needs a row below it, so on 25 rows row_ may be 0 to 23. Recentre sets row_ and
    // calls back here.
    if (!marking_ && (row_ < 0 || row_ > rows - 2)) {
        Recentre();
        return;
    }
    if (marking_) {
        // The marked lines highlighted, from the mark's start down to the cursor.
        terminal_set_cursor(markRow_, 0);
        TerminalEraseLines(rows - markRow_);
        DWORD index = markStart_, line = markStartLine_;
        int row = markRow_;
        while (index < index_ && row < rows) {
            terminal_set_cursor(row, 0);
            const int height = editor_.DrawLine(vocab_, item_, form_, &index, &line, true, markDepth_,
                                                markElse_, true, false);
            // No rows means the end of the marked branch was reached; index would stay put and the
            // loop would not end.
            if (height == 0) break;
            row += height;
        }
        row_ = row;
    }
    terminal_set_cursor(std::min(row_, rows - 1), 0);
    TerminalEraseLines(rows - row_);
    int fieldRow = row_, fieldColumn = 0;
    const bool entryLine = entry_ && !marking_;
    if (entryLine) {
        WriteEntry(&fieldRow, &fieldColumn);
        terminal_set_cursor(fieldRow + 1, 0);
    } else {
        terminal_set_cursor(std::min(row_, rows - 1), 0);
    }
    int pageRow = 0, column = 0;
    terminal_get_cursor(&pageRow, &column);
    // The open entry holds line_, so the statement now at index_ is shown with the next number.
    if (pageRow < rows && row_ < rows)
        editor_.DrawPage(vocab_, item_, form_, index_, line_ + (entryLine ? 1 : 0), pageRow, rows - 1, false,
                         true);
    if (entryLine)
        terminal_set_cursor(fieldRow, fieldColumn);
    else
        terminal_set_cursor(std::min(row_, rows - 1), 0);
}

int EditorLoop::EntryRows() const {
    int rows = 0, columns = 0;
    terminal_window_size(&rows, &columns);
    if (columns <= 0) columns = 80;
    // The line number, the indentation, the words so far and the word in the field.
    const std::string shown =
        EntryLead() + entryText_ + std::string(std::max<size_t>(1, word_.get()->length), ' ');
    // Rounds up: 80 cells on 80 columns are one row, 81 are two. The word counts as at least one
    // cell, so an empty field still has a place for the cursor.
    return (CItemEditor::TextWidthOf(shown, 0, columns) - 1) / columns + 1;
}

void EditorLoop::ShowChange() {
    const int rows = ScreenRows();
    // The old statement stays highlighted below the entry; it moves down as the entry takes more rows.
    const int needed = EntryRows();
    // Lines are inserted under the entry before it is rewritten, so the highlighted statement is
    // pushed down instead of overwritten. From one row to two, one line goes in at row_ + 1.
    // entryRows_ only grows during a change.
    if (needed > entryRows_ && row_ + entryRows_ < rows) {
        terminal_set_cursor(row_ + entryRows_, 0);
        TerminalInsertLines(needed - entryRows_);
        entryRows_ = needed;
    }
    terminal_set_cursor(row_, 0);
    TerminalEraseLines(entryRows_);
    int fieldRow = row_, fieldColumn = 0;
    WriteEntry(&fieldRow, &fieldColumn);
    terminal_set_cursor(fieldRow, fieldColumn);
}

void EditorLoop::Recentre() {
    const int rows = ScreenRows();
    // Back over at most half a screen of rows; drawing forward from there brings the block stack back to the
    // cursor's.
    DWORD index = index_, line = line_;
    int above = 0;
    while (index > 0) {
        DWORD before = index, beforeLine = line;
        editor_.PreviousLine(item_, &before, &beforeLine, false);
        const int height = editor_.LineHeight(vocab_, item_, form_, before, false, false);
        if (above + height > rows / 2) {
            // The block stack stepped into the line that does not fit: out of it again.
            editor_.NextLine(item_, &before, &beforeLine, false);
            break;
        }
        above += height;
        index = before;
        line = beforeLine;
    }
    TerminalClearScreen();
    terminal_set_cursor(0, 0);
    int row = 0;
    while (index < index_) {
        terminal_set_cursor(row, 0);
        row += editor_.DrawLine(vocab_, item_, form_, &index, &line, false, 0, false, false, true);
    }
    // At most rows / 2, which for the least of 3 rows is 1 and so within the range Show accepts;
    // outside it the two would call each other without end.
    row_ = row;
    Show();
}

// ---- input ----

bool EditorLoop::Step() {
    // Reads one field and hands its key to Dispatch. The field's width and mode follow from what
    // the next word is expected to be; browsing and marking read with width 0. Returns false once
    // the editing has ended.
    if (ended_) return false;
    DWORD expected = 0;
    int width = kNameWidth, mode = kModeName;
    if (!entry_ || marking_) {
        width = 0;
        mode = kModeBrowse;
    } else if (argIndex_ > 0 && frame_ && argIndex_ - 1 < frame_->count) {
        expected = frame_->kinds[argIndex_ - 1];
        if (expected == EXPECT_VALUE || expected == EXPECT_RELATION) {
            width = kTextWidth;
            mode = kModeValue;
        } else if (expected == EXPECT_COMMENT) {
            width = kTextWidth;
            mode = kModeComment;
        }
    }
    // A leftover word is dropped here, but a refused one or one offered by a change has to stay in
    // the field.
    if (mode == kModeName && value_classify(word_.get()) != 0 && !error_ && !change_)
        value_set_empty_text(word_.get());
    // After a refusal the entry is drawn again without the refused word, which the field shows anew.
    error_ = false;
    value_set_int(width_.get(), width);
    fieldWidth_ = width;
    value_set_empty_text(key_.get());
    const int shown = input_value_by_mode(width_.get(), word_.get(), key_.get(), mode);
    // The program is ending: the item stays as it was last saved.
    if (TerminalKeysEnded()) {
        End(EDITOR_MESSAGE_NOT_SAVED);
        return false;
    }
    fieldWidth_ = shown;
    if (word_.get()->type != VALUE_TEXT) {
        ConvertedCell text(word_.get(), value_as_text(word_.get(), CONVERT_ALWAYS_NEW));
        value_copy(text.get(), word_.get());
    }
    const int key = pack_key_code(key_.get());
    const bool typed = word_.get()->length > 0;
    if (!Dispatch(key, typed)) Refuse();
    return !ended_;
}

void EditorLoop::Refuse() {
    message_box_service().Beep(0, BEEP_SOUND_ERROR);
    // The terminal still shows the field at its last width, so that many cells are blanked; error_
    // keeps Step from dropping the word.
    CItemEditor::EraseInput(fieldWidth_);
    error_ = true;
    Show();
}

// Tries the keys in order and returns false when none applies, which Step answers with a refusal.
// The keys held by the editor come before the fixed ones, so one set equal to a fixed key wins
// wherever its condition holds.
bool EditorLoop::Dispatch(int key, bool typed) {
    // idle: nothing is typed, under change or marked, so leaving the line loses no input. quiet is
    // the same but also holds while marking.
    const bool idle = !typed && argIndex_ == 0 && !change_ && !marking_;
    const bool quiet = !typed && argIndex_ == 0 && !change_;
    const DWORD n = editor_code_count(item_);
    const bool atEnd = index_ >= n;
    if (key == editor_.m_leaveKey && idle) return Save(true, false);
    if (key == editor_.m_quitKey && (idle || (change_ && !file_ && atEnd))) return Quit();
    if (key != 0 && key == editor_.m_toggleKey && idle) {
        if (entry_) {
            entry_ = false;
        } else {
            message_box_service().Beep(0, BEEP_SOUND_ERROR);
            entry_ = true;
        }
        Show();
        return true;
    }
    if (key == editor_.m_markKey && idle) {
        Mark();
        return true;
    }
    if (key == editor_.m_copyKey && quiet && marking_) {
        EndMarking(false);
        return true;
    }
    if (key == editor_.m_cutMarkedKey && quiet && marking_) {
        EndMarking(true);
        return true;
    }
    if (key == editor_.m_insertKey && idle) {
        InsertBuffer();
        return true;
    }
    if (key == editor_.m_goToKey && idle) {
        const int wanted = editor_.AskLineNumber();
        if (wanted >= 0) GoTo(DWORD(wanted));
        Show();
        return true;
    }
    if (key == editor_.m_cutKey && idle) {
        return !atEnd && CutLine();
    }
    if (key == EDITOR_KEY_TAB && entry_ && !marking_) {
        // In a change Tab takes the offered word as it stands, like Enter; otherwise it starts a
        // change of the line under the cursor.
        if (change_) {
            if (!typed) return false;
            Word();
            return true;
        }
        if (idle && !atEnd) {
            BeginChange();
            return true;
        }
        return false;
    }
    if (key == EDITOR_KEY_DOWN && !typed && argIndex_ == 0 && !change_ && !atEnd) {
        if (marking_) {
            // The mark grows by a line or a whole block, so it covers complete blocks; 0 rows
            // means the branch ends here, and the key is refused.
            const int rows = editor_.DrawLine(vocab_, item_, form_, &index_, &line_, true, markDepth_,
                                              markElse_, true, false);
            if (rows == 0) return false;
            Show();
            return true;
        }
        Down();
        return true;
    }
    if (key == EDITOR_KEY_PGDN && idle && !atEnd) {
        PageDown();
        return true;
    }
    if (key == EDITOR_KEY_ENTER && !marking_) {
        if (typed) {
            Word();
            return true;
        }
        // Enter on an empty field after the first word gives up the statement; on an untouched
        // line it is refused.
        if (argIndex_ > 0) {
            Abandon();
            return true;
        }
        return false;
    }
    if (key == EDITOR_KEY_UP && !typed && argIndex_ == 0 && !change_) {
        if (marking_) {
            if (index_ <= markStart_) return false;
            editor_.PreviousLine(item_, &index_, &line_, true);
            Show();
            return true;
        }
        Up();
        return true;
    }
    if (key == EDITOR_KEY_PGUP && idle) {
        PageUp();
        return true;
    }
    if (key == EDITOR_KEY_CTRL_PGDN && idle) {
        GoTo(EDITOR_LAST_LINE);
        Show();
        return true;
    }
    if (key == EDITOR_KEY_CTRL_PGUP && idle) {
        GoTo(0);
        Show();
        return true;
    }
    return false;
}

// ---- statements ----

void EditorLoop::Word() {
    const bool accepted = argIndex_ == 0 ? AcceptFirst() : AcceptNext();
    if (!accepted) {
        error_ = true;
        message_box_service().Beep(0, BEEP_SOUND_ERROR);
        Show();
        return;
    }
    if (frame_ && argIndex_ <= frame_->count) {
        NextPrompt();
        if (argIndex_ <= frame_->count) {
            if (change_)
                OfferOldWord();
            else
                value_set_empty_text(word_.get());
            Show();
            return;
        }
    }
    Complete();
}

// Resolves the first word, builds the argument frame and stores the word with the statement bit at
// index_. A verb's GO TO, label or comment, and a file's comment, store nothing yet: AcceptNext
// stores their argument as the statement itself.
bool EditorLoop::AcceptFirst() {
    ResolvedWord found;
    if (editor_.AcceptFirstWord(vocab_, item_, form_, word_.get(), &found) != WORD_ACCEPTED) return false;
    const DWORD kind = found.kind & INSTRUCTION_KIND_MASK;
    stmtKind_ = kind;
    stmtStart_ = index_;
    ownArgument_ = !file_ && keyword_kind(kind);
    const bool fileComment = file_ && kind == KindComment;
    DWORD calleeOperand = found.operand, calleeKind = found.kind;
    if (ownArgument_ || fileComment) calleeKind = KindBuiltin;
    frame_.reset(BuildArgumentFrame(vocab_, calleeOperand, calleeKind & ~INSTRUCTION_STATEMENT));
    if (!ownArgument_ && !fileComment) {
        editor_.InsertOperand(item_, index_, found.operand, (found.kind & 0xFF) | INSTRUCTION_STATEMENT);
        ++index_;
    }
    ownArgument_ = ownArgument_ || fileComment;
    entryText_ = editor_cell_text(word_.get());
    argIndex_ = 1;
    return true;
}

// Needs a frame and an argIndex_ from 1 to its count, because the expected kind is read before
// anything is checked.
bool EditorLoop::AcceptNext() {
    const DWORD expected = frame_->kinds[argIndex_ - 1];
    ResolvedWord found;
    if (editor_.AcceptArgument(vocab_, item_, form_, word_.get(), expected, &found) != WORD_ACCEPTED)
        return false;
    DWORD kindWord = found.kind & 0xFF;
    const DWORD kind = kindWord & INSTRUCTION_KIND_MASK;
    if (keyword_kind(kind)) kindWord |= INSTRUCTION_STATEMENT;
    // Set before the insertion: index_ is the place the label's operand is about to take.
    if (kind == KindLabel) item_->verb.labelTargets[found.operand] = index_;
    editor_.InsertOperand(item_, index_, found.operand, kindWord);
    ++index_;
    entryText_ += editor_.OperandText(vocab_, item_, form_, found.operand, kindWord);
    ++argIndex_;
    return true;
}

// Adds the next prompt to the entry text by the layout's wrap rules, with the breaks written into
// the text itself so that EntryRows counts them.
void EditorLoop::NextPrompt() {
    if (!frame_ || argIndex_ > frame_->count) return;
    const std::string prompt = editor_cell_text(&frame_->labels[argIndex_ - 1]);
    int rows = 0, columns = 0;
    terminal_window_size(&rows, &columns);
    if (columns <= 0) columns = 80;
    // The entry's column: line number and indentation, then the words so far.
    const int start = TextColumn();
    const size_t lastBreak = entryText_.rfind('\n');
    // Before the first break the text starts at the text column, so 4 characters at depth 0 end at
    // 12; after a break the indentation is part of the text and nothing is added.
    const int column = lastBreak == std::string::npos ? start + int(entryText_.size())
                                                      : int(entryText_.size() - lastBreak - 1);
    const bool label = expected_label_name(frame_->kinds[argIndex_ - 1]);
    const int reserve = editor_.m_wrapMode >= 2 && !label ? kWordReserve : 0;
    const std::string newRow = "\r\n" + std::string(size_t(TextColumn()), ' ');
    if (editor_.m_wrapMode != 0 &&
        (editor_.m_wrapMode == 3 || column + int(prompt.size()) + reserve >= columns))
        entryText_ += newRow;
    entryText_ += prompt;
    const size_t after = entryText_.rfind('\n');
    const int now =
        after == std::string::npos ? start + int(entryText_.size()) : int(entryText_.size() - after - 1);
    // The same limit as in the layout: at 80 columns a prompt ending at 49 leaves 31, fewer than
    // 32, and the word moves to a new row. A label's name goes to column 0.
    if (editor_.m_wrapMode != 0 && (label || columns - now < kWordReserve + 1))
        entryText_ += "\r\n" + std::string(label ? 0 : size_t(TextColumn()), ' ');
}

void EditorLoop::Complete() {
    const bool newIsIf = !file_ && stmtKind_ == KindTest;
    if (change_) {
        // What is left of the old statement goes; an IF statement's block only when the new one is no IF.
        if (oldIsIf_ && !newIsIf) editor_.MergeBlock(vocab_, item_, form_, index_);
        // Operands of the old statement that were not offered again, and a merged block, are
        // without a start bit, so deleting up to the next start removes them and nothing of the
        // following line.
        while (index_ < editor_code_count(item_) && !editor_is_statement(editor_code(item_)[index_]))
            editor_.DeleteOperand(item_, index_);
    }
    // When an IF statement replaces an IF statement the old block is kept, so no second one is
    // inserted.
    if (newIsIf && !(change_ && oldIsIf_)) InsertBlockLines();
    // The statement is drawn in place of its entry; drawing it moves the cursor past it, into the block of
    // an IF statement.
    index_ = stmtStart_;
    Pass();
    StartLine();
    Show();
}

// Moves past the line at index_, drawing it when its row is on the screen. Otherwise row_ still
// grows by its height, and Show recentres if it is out of range.
void EditorLoop::Pass() {
    const int rows = ScreenRows();
    if (row_ >= 0 && row_ < rows) {
        terminal_set_cursor(row_, 0);
        row_ += editor_.DrawLine(vocab_, item_, form_, &index_, &line_, false, 0, false, false, true);
    } else {
        row_ += editor_.LineHeight(vocab_, item_, form_, index_, false, false);
        editor_.NextLine(item_, &index_, &line_, false);
    }
}

void EditorLoop::InsertBlockLines() {
    // DO, ELSE and ENDIF follow the statement's arguments; the ENDIF leads back to the statement.
    const DWORD endIf = DWORD(verb_endif_operand(stmtStart_, uint64_t(index_) + 2));
    editor_.InsertOperand(item_, index_, endIf, KindEndIf | INSTRUCTION_STATEMENT);
    editor_.InsertOperand(item_, index_, 0, KindElse | INSTRUCTION_STATEMENT);
    editor_.InsertOperand(item_, index_, 0, KindIf | INSTRUCTION_STATEMENT);
}

// One past the statement's last operand, and at least start + 1 whether or not start holds a
// statement.
DWORD EditorLoop::StatementEnd(DWORD start) const {
    DWORD n = 0;
    const VerbInstruction* code = editor_code(item_, &n);
    DWORD end = start + 1;
    while (end < n && !editor_is_statement(code[end]))
        ++end;
    return end;
}

// Removes the statement under entry along with whatever an unfinished change left of the old one,
// and starts the line empty at the same position.
void EditorLoop::Abandon() {
    DWORD start = stmtStart_;
    const DWORD n = editor_code_count(item_);
    if (ownArgument_ && index_ == stmtStart_) {
        // The keyword was accepted but nothing was stored.
        if (change_) {
            // The old statement's own operand is still there, without its bit.
            while (start < editor_code_count(item_) && !editor_is_statement(editor_code(item_)[start]))
                editor_.DeleteOperand(item_, start);
        }
    } else if (start < n) {
        VerbInstruction& first = editor_code(item_)[start];
        const bool block =
            !file_ && ((first.kind & INSTRUCTION_KIND_MASK) == KindTest || (change_ && oldIsIf_));
        // Clears the start bits through the ENDIF, or the loop below would stop at the DO and
        // leave the block behind.
        if (block) editor_.MergeBlock(vocab_, item_, form_, start);
        editor_code(item_)[start].kind &= ~INSTRUCTION_STATEMENT;
        while (start < editor_code_count(item_) && !editor_is_statement(editor_code(item_)[start]))
            editor_.DeleteOperand(item_, start);
    }
    index_ = stmtStart_;
    StartLine();
    Show();
}

void EditorLoop::BeginChange() {
    DWORD n = editor_code_count(item_);
    // An ELSE or ENDIF line is passed over; the next line is the one changed.
    while (index_ < n && !editor_.IsNumberedLine(item_, index_))
        Pass();
    n = editor_code_count(item_);
    // Puts the line on a row with room below before it is highlighted; change_ is still false, so
    // this is a full redraw.
    Show();
    if (index_ >= n) return;
    // The line as it was stays on screen highlighted while its words are offered one by one; below the
    // open entry line it carries the number after the entry's.
    editor_.HighlightStatement(vocab_, item_, form_, index_, line_ + 1);
    entryRows_ = 1;
    change_ = true;
    VerbInstruction& in = editor_code(item_)[index_];
    oldKind_ = editor_kind(in);
    oldIsIf_ = !file_ && oldKind_ == KindTest;
    stmtStart_ = index_;
    argIndex_ = 0;
    // The first word is offered: the keyword of a GO TO, label or comment (its operand loses its bit until
    // the keyword is accepted again), else the statement's own first operand.
    if (!file_ && keyword_kind(oldKind_)) {
        const DWORD standard = oldKind_ == KindJump    ? EDITOR_STANDARD_GO_TO
                               : oldKind_ == KindLabel ? EDITOR_STANDARD_LABEL
                                                       : EDITOR_STANDARD_COMMENT;
        // The operand stays in the code and is offered next as the argument; without its bit it
        // counts as a leftover that Complete or Abandon can delete.
        in.kind &= ~INSTRUCTION_STATEMENT;
        oldFirstWord_ = editor_.OperandText(vocab_, item_, form_, standard, KindBuiltin);
    } else if (file_ && oldKind_ == KindComment) {
        in.kind &= ~INSTRUCTION_STATEMENT;
        oldFirstWord_ = editor_.OperandText(vocab_, item_, form_, EDITOR_STANDARD_COMMENT, KindBuiltin);
    } else {
        oldFirstWord_ =
            editor_.OperandText(vocab_, item_, form_, in.operand, in.kind & ~INSTRUCTION_STATEMENT);
        in.kind &= ~INSTRUCTION_STATEMENT;
        // Its text is already in oldFirstWord_, and AcceptFirst puts the new first word here,
        // ahead of the operands left over.
        editor_.DeleteOperand(item_, index_);
    }
    value_set_text(word_.get(), oldFirstWord_.data(), DWORD(oldFirstWord_.size()));
    Show();
}

// Takes the next leftover operand out of the code and puts its text in the field, so accepted
// words gather before index_ and unused old ones stay behind it. When the old statement has none
// left, the placeholder is offered.
void EditorLoop::OfferOldWord() {
    const DWORD n = editor_code_count(item_);
    if (index_ < n && !editor_is_statement(editor_code(item_)[index_])) {
        const VerbInstruction in = editor_code(item_)[index_];
        const std::string text = editor_.OperandText(vocab_, item_, form_, in.operand, in.kind);
        // A constant shown as "ABC" is offered as "ABC; the length test keeps a lone quote from
        // being emptied.
        std::string offered = text;
        // A text constant is offered as typed: with its leading quote, without the closing one.
        if (editor_kind(in) == KindLiteral && offered.size() >= 2 && offered.front() == '"' &&
            offered.back() == '"')
            offered.pop_back();
        editor_.DeleteOperand(item_, index_);
        value_set_text(word_.get(), offered.data(), DWORD(offered.size()));
        return;
    }
    const std::string placeholder =
        editor_.OperandText(vocab_, item_, form_, EDITOR_PLACEHOLDER, KindStandardNoun);
    value_set_text(word_.get(), placeholder.data(), DWORD(placeholder.size()));
}
