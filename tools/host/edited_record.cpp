#include "tools/host/edited_record.h"

#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "platform/base/byte_order.h"
#include "platform/base/codepage.h"

namespace {

constexpr LONG MESSAGE_BOX_TITLE = 55401;
constexpr LONG MESSAGE_ITEM_REPLACED = 55404;
constexpr LONG MESSAGE_ITEM_CHANGED = 55405;
constexpr LONG MESSAGE_ITEM_RENAMED = 55406;
constexpr LONG MESSAGE_ITEM_RENAMED_CHOICES = 55407;

// Where the name stands in a record, and a file's name length, which a rename changes with it.
constexpr size_t kName = 4;
constexpr size_t kFileNameLength = 144;

std::vector<BYTE> record_at(FileHandle* vocab, DWORD position) {
    std::vector<BYTE> bytes;
    DWORD length = 0;
    BYTE* record = vocab ? ReadPackedItem(vocab, position, &length) : nullptr;
    if (record) bytes.assign(record, record + length);
    mem_free(record);
    return bytes;
}

// The record without its name (and a file's name length): what a rename leaves as it was.
std::vector<BYTE> without_name(std::vector<BYTE> record) {
    std::fill(record.begin() + kName, record.begin() + ITEM_HEADER_SIZE, 0);
    if (item_kind(read_le32(record.data())) == ITEM_USER_FILE && record.size() >= kFileNameLength + 4)
        write_le32(record.data() + kFileNameLength, 0);
    return record;
}

std::string name_of(const std::vector<BYTE>& record) {
    const char* name = reinterpret_cast<const char*>(record.data() + kName);
    return std::string(name, strnlen(name, ITEM_NAME_SIZE));
}

} // namespace

EditedRecord::EditedRecord(FileHandle* vocab, DWORD position)
    : vocab_(vocab), position_(position), read_(record_at(vocab, position)) {}

void EditedRecord::Written(const BYTE* record, size_t length) {
    read_.assign(record, record + length);
}

RecordChange EditedRecord::Compare(std::string* newName) const {
    if (read_.size() < ITEM_HEADER_SIZE) return RecordChange::None;
    const std::vector<BYTE> now = record_at(vocab_, position_);
    if (now == read_) return RecordChange::None;
    if (now.size() < ITEM_HEADER_SIZE ||
        item_clear_marks(read_le32(now.data())) != item_clear_marks(read_le32(read_.data())))
        return RecordChange::Replaced;
    // The marks of the marking dialogs are no change of the item.
    std::vector<BYTE> marksCleared = now;
    write_le32(marksCleared.data(), read_le32(read_.data()));
    if (marksCleared == read_) return RecordChange::None;
    const bool sameName = std::memcmp(now.data() + kName, read_.data() + kName, ITEM_NAME_SIZE) == 0;
    // An item whose names another program removed keeps its position, which its name then holds.
    const bool namesRemoved = now[kName] == 0 && read_le32(now.data() + kName + 1) == position_ &&
                              !item_is_event_verb(read_le32(now.data()));
    if (sameName || namesRemoved) return RecordChange::Changed;
    // An event verb's name is its key (form, element, event): one under another key belongs elsewhere now.
    if (item_is_event_verb(read_le32(read_.data()))) return RecordChange::Replaced;
    if (without_name(marksCleared) == without_name(read_)) {
        *newName = name_of(now);
        return RecordChange::Renamed;
    }
    return RecordChange::Replaced;
}

ChangedRecordChoice AskAboutChangedRecord(RecordChange change, const std::string& newName) {
    CMessageFile messages;
    const std::string title = messages.LoadText(MESSAGE_BOX_TITLE);
    if (change == RecordChange::Replaced) {
        // Nothing is written over another item: the editing goes on, and a copy may be saved from there.
        message_box_service().Show(title, messages.LoadText(MESSAGE_ITEM_REPLACED),
                                   BOX_OK | BOX_ICON_WARNING);
        return ChangedRecordChoice::GoOnEditing;
    }
    const std::string text = change == RecordChange::Renamed
                                 ? messages.LoadText(MESSAGE_ITEM_RENAMED) +
                                       to_ansi(OemText(newName)).Bytes() +
                                       messages.LoadText(MESSAGE_ITEM_RENAMED_CHOICES)
                                 : messages.LoadText(MESSAGE_ITEM_CHANGED);
    switch (message_box_service().Show(title, text, BOX_YES_NO_CANCEL | BOX_ICON_WARNING)) {
    case BOX_RESULT_YES:
        return ChangedRecordChoice::Overwrite;
    case BOX_RESULT_NO:
        return ChangedRecordChoice::SaveCopy;
    default:
        return ChangedRecordChoice::GoOnEditing;
    }
}

ChangedRecordChoice FormChoiceBeforeWriting(const EditedRecord& edited, VocabItem* form, bool* renamed) {
    *renamed = false;
    std::string newName;
    const RecordChange change = edited.Compare(&newName);
    if (change == RecordChange::None) return ChangedRecordChoice::Overwrite;
    const ChangedRecordChoice choice = AskAboutChangedRecord(change, newName);
    if (change == RecordChange::Replaced) return ChangedRecordChoice::SaveCopy;
    if (choice == ChangedRecordChoice::Overwrite && change == RecordChange::Renamed) {
        item_set_name(form->name, newName.data(), newName.size());
        *renamed = true;
    }
    return choice;
}
