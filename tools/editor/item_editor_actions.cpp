// The editing loop's actions on lines and blocks (moving, marking, cut, copy, insert, the header dialog) and
// the end of a run (saving under the item's own name or a new one, or leaving without saving).
#include <cstring>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "runtime/terminal/terminal.h"
#include "tools/editor/item_editor_internal.h"
#include "tools/editor/item_editor_loop.h"
#include "tools/host/tool_host.h"

namespace {

// The item's name as its record's key holds it (OEM, without the zeros after it).
std::string item_name(const VocabItem* item) {
    const char* name = reinterpret_cast<const char*>(item->name);
    return std::string(name, strnlen(name, ITEM_NAME_SIZE));
}

void set_item_name(VocabItem* item, const std::string& name) {
    item_set_name(item->name, name.data(), name.size());
    if (item_kind(item->kind) == ITEM_USER_FILE) item->file.handle.itemNameCell.length = DWORD(name.size());
}

} // namespace

// ---- lines ----

void EditorLoop::Down() {
    Pass();
    Show();
}

void EditorLoop::Up() {
    if (index_ == 0) {
        HeaderDialog();
        return;
    }
    editor_.PreviousLine(item_, &index_, &line_, false);
    row_ -= editor_.LineHeight(vocab_, item_, form_, index_, false, false);
    Show();
}

void EditorLoop::PageDown() {
    const int rows = ScreenRows();
    int passed = 0;
    const DWORD n = editor_code_count(item_);
    while (index_ < n && passed < rows - 1) {
        passed += editor_.LineHeight(vocab_, item_, form_, index_, false, false);
        editor_.NextLine(item_, &index_, &line_, false);
    }
    row_ = 0;
    Show();
}

void EditorLoop::PageUp() {
    if (index_ == 0) {
        HeaderDialog();
        return;
    }
    const int rows = ScreenRows();
    int passed = 0;
    while (index_ > 0 && passed < rows - 1) {
        editor_.PreviousLine(item_, &index_, &line_, false);
        passed += editor_.LineHeight(vocab_, item_, form_, index_, false, false);
    }
    row_ = 0;
    Show();
}

void EditorLoop::GoTo(DWORD wanted) {
    editor_.GoToLine(item_, &index_, &line_, wanted);
    // Out of the screen on purpose: the next drawing centres the cursor's line.
    row_ = -1;
}

void EditorLoop::HeaderDialog() {
    if (item_is_event_verb(item_->kind)) {
        Refuse();
        return;
    }
    dialogs->EditHeader(vocab_, item_, to_ansi(OemText(editor_.m_statusText)).Bytes());
    Show();
}

// ---- marking, cut, copy and insert ----

void EditorLoop::Mark() {
    const DWORD n = editor_code_count(item_);
    if (index_ >= n) {
        Refuse();
        return;
    }
    const VerbItemPart& v = item_->verb;
    markEntry_ = entry_;
    marking_ = true;
    entry_ = false;
    markStart_ = index_;
    markStartLine_ = line_;
    markDepth_ = file_ ? 0 : v.blockCount;
    markElse_ = !file_ && v.blockCount && v.blockInElse[v.blockCount - 1];
    markRow_ = row_;
    // The cursor's line is marked at once, as by Down.
    if (editor_.DrawLine(vocab_, item_, form_, &index_, &line_, true, markDepth_, markElse_, true, false) ==
        0) {
        marking_ = false;
        entry_ = markEntry_;
        Refuse();
        return;
    }
    Show();
}

void EditorLoop::CopyToBuffer(DWORD first, DWORD end) {
    ResetBlockBuffer(item_);
    editor_.MoveBlock(vocab_, item_, BlockBuffer(), form_, first, end, 0);
}

void EditorLoop::DeleteRange(DWORD first, DWORD end) {
    VerbInstruction* code = editor_code(item_);
    for (DWORD i = first; i < end; ++i)
        code[i].kind &= ~INSTRUCTION_STATEMENT;
    for (DWORD i = first; i < end; ++i)
        editor_.DeleteOperand(item_, first);
}

void EditorLoop::EndMarking(bool cut) {
    CopyToBuffer(markStart_, index_);
    const DWORD end = index_;
    index_ = markStart_;
    line_ = markStartLine_;
    row_ = markRow_;
    marking_ = false;
    entry_ = markEntry_;
    if (cut)
        DeleteRange(markStart_, end);
    else
        // The copied lines are drawn again in the main colours; the cursor stays after them.
        while (index_ < end)
            Pass();
    Show();
}

bool EditorLoop::CutLine() {
    DWORD n = editor_code_count(item_);
    // An ELSE or ENDIF line is passed over: the next real line is cut.
    while (index_ < n && !editor_.IsNumberedLine(item_, index_))
        Pass();
    if (index_ >= n) {
        Show();
        return false;
    }
    DWORD end = index_, endLine = line_;
    {
        SavedBlocks saved(item_);
        editor_.NextLine(item_, &end, &endLine, true);
    }
    CopyToBuffer(index_, end);
    DeleteRange(index_, end);
    Show();
    return true;
}

void EditorLoop::InsertBuffer() {
    VocabItem* buffer = BlockBuffer();
    DWORD count = 0;
    if (buffer) editor_code(buffer, &count);
    if (count == 0) {
        Show();
        return;
    }
    const DWORD first = index_;
    if (!editor_.MoveBlock(vocab_, buffer, item_, form_, 0, count, first)) {
        Refuse();
        return;
    }
    // The inserted lines are drawn and the cursor ends after them.
    while (index_ < first + count)
        Pass();
    Show();
}

// ---- save and quit ----

void EditorLoop::End(LONG status) {
    tool_host().SetEditorStatus(CMessageFile().GetText(status));
    saved_ = status == EDITOR_MESSAGE_SAVED;
    ended_ = true;
}

bool EditorLoop::Quit() {
    const SaveAnswer answer = dialogs->SaveQuestion(item_is_event_verb(item_->kind));
    if (answer.result == SAVE_ANSWER_SAVE) return Save(false, answer.copy);
    if (answer.result == SAVE_ANSWER_DISCARD) {
        End(EDITOR_MESSAGE_NOT_SAVED);
        return true;
    }
    Show();
    return true;
}

bool EditorLoop::MayWriteInPlace(bool* copy) {
    *copy = false;
    std::string newName;
    const RecordChange change = edited_.Compare(&newName);
    if (change == RecordChange::None) return true;
    switch (AskAboutChangedRecord(change, newName)) {
    case ChangedRecordChoice::Overwrite:
        if (change == RecordChange::Renamed) set_item_name(item_, newName);
        return true;
    case ChangedRecordChoice::SaveCopy:
        *copy = true;
        return false;
    case ChangedRecordChoice::GoOnEditing:
        return false;
    }
    return false;
}

void EditorLoop::RestoreCursor(DWORD index) {
    DWORD line = 1;
    editor_.GoToLine(item_, &index_, &line, 0);
    line_ = line;
    while (index_ < index && index_ < editor_code_count(item_))
        editor_.NextLine(item_, &index_, &line_, false);
}

bool EditorLoop::Save(bool leaveKey, bool copy) {
    const DWORD cursor = index_;
    DWORD failedAt = 0, failedLine = 0;
    if (!file_ && editor_.CheckStructure(item_, &failedAt, &failedLine)) {
        editor_.ShowMessage(EDITOR_MESSAGE_GO_TO_UNDEFINED);
        GoTo(failedLine);
        Show();
        return true;
    }
    // Where the record goes: in place, over another item of the same kind, or as a new item.
    DWORD target = position_;
    bool insert = false;
    const std::string ownName = item_name(item_);
    if (!leaveKey && !item_is_event_verb(item_->kind)) {
        std::string name = ownName;
        for (;;) {
            if (copy) {
                ScopedCell cell;
                value_set_text(cell.get(), name.data(), DWORD(name.size()));
                editor_.AskNewName(cell.get());
                name = editor_cell_text(cell.get());
            }
            ScopedCell key;
            value_set_text(key.get(), name.data(), DWORD(name.size()));
            DWORD address = 0, kindWord = 0;
            if (name.empty() || !SearchItemUnit(vocab_, key.get(), &address, &kindWord)) {
                // The item's own name is gone because another program renamed it: its record is still
                // where editing found it, and the save goes there (asking first), not into a second item.
                std::string renamedTo;
                if (!copy && name == ownName && edited_.Compare(&renamedTo) == RecordChange::Renamed) break;
                insert = !name.empty();
                if (!insert) {
                    if (copy) continue;
                    break;
                }
                break;
            }
            if (item_kind(kindWord) != item_kind(item_->kind) || item_is_event_verb(kindWord)) {
                editor_.ShowMessage(EDITOR_MESSAGE_OTHER_KIND);
                if (copy) continue;
                RestoreCursor(cursor);
                Show();
                return true;
            }
            if (name == ownName) break;
            if (editor_.AskYesNo(EDITOR_MESSAGE_OVERWRITE) == BOX_RESULT_YES) {
                target = address;
                break;
            }
            if (copy) continue;
            RestoreCursor(cursor);
            Show();
            return true;
        }
        set_item_name(item_, name);
    }
    bool saveCopy = false;
    if (!insert && target == position_ && !MayWriteInPlace(&saveCopy)) {
        // Another program changed the record meanwhile, and the user did not say to write over it.
        set_item_name(item_, ownName);
        if (saveCopy && !item_is_event_verb(item_->kind)) return Save(false, true);
        RestoreCursor(cursor);
        Show();
        return true;
    }
    // Packing frees the item; the editor goes on with the record unpacked again, so that a refused write
    // loses nothing.
    DWORD length = 0;
    BYTE* record = PackVocabItem(item_, &length);
    item_ = nullptr;
    if (record) vocab_record_unpack(record, length, &item_);
    const int written = !record  ? 0
                        : insert ? InsertItemRecord(vocab_, record, length)
                                 : UpdateItemRecord(vocab_, target, record, length);
    mem_free(record);
    if (!item_) {
        // Nothing to go on with: the item could not be packed again.
        End(EDITOR_MESSAGE_NOT_SAVED);
        return true;
    }
    if (!written) {
        set_item_name(item_, ownName);
        RestoreCursor(cursor);
        Show();
        return true;
    }
    End(EDITOR_MESSAGE_SAVED);
    return true;
}
