// The record an editor read when editing began, held against what the record is when the editor saves.
//
// Two programs may edit one vocab. An editor that writes its item back in place first looks at the record
// again: when another program changed it meanwhile, nothing is written until the user says so. The change
// is told apart as the other program's change of the item (a save, an exchange, a merge that overwrote it,
// its names removed), a rename (the record as it was but for its name), or another item in the record (the
// item deleted and its record taken by a new one, an event verb under another key, or an item renamed and
// changed at once, which cannot be told from that): only the first two offer to write over it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;

enum class RecordChange {
    None,     // the record is as the editor read it
    Changed,  // the same item, changed by another program
    Renamed,  // the same item under another name
    Replaced, // another item, or none, at the position now
};

// The prompt of the name under which the editor's version is saved as a copy (SaveCopy).
constexpr LONG MESSAGE_COPY_NAME_PROMPT = 55403;

// What the user chose in the box about a changed record.
enum class ChangedRecordChoice {
    Overwrite,  // write the editor's version over it (a renamed item keeps its new name)
    SaveCopy,   // save the editor's version as a new item under a name the user gives
    GoOnEditing // write nothing and edit on
};

class EditedRecord {
public:
    EditedRecord() = default;
    // Takes the record at `position` as it stands now, as editing begins.
    EditedRecord(FileHandle* vocab, DWORD position);
    // The record as the editor wrote it: the next save compares with this.
    void Written(const BYTE* record, size_t length);

    // What became of the record since; with Renamed, *newName gets the name it has now (OEM).
    RecordChange Compare(std::string* newName) const;
    DWORD Position() const { return position_; }

private:
    FileHandle* vocab_ = nullptr;
    DWORD position_ = 0;
    std::vector<BYTE> read_;
};

// The box that says what another program did to the item (`newName` the name it was renamed to, OEM) and
// asks what to do. A record that holds another item offers only the copy and going on.
ChangedRecordChoice AskAboutChangedRecord(RecordChange change, const std::string& newName);
// Before a form editor writes `form` back in place: Overwrite when the record is as `edited` last saw it,
// else the user's choice in the box. When the record holds another item, the box goes on to the copy, whose
// name the editor then asks (without one the editing goes on, nothing lost). When the user chose to write
// over a rename, `form` takes the name the record has now and *renamed is set.
ChangedRecordChoice FormChoiceBeforeWriting(const EditedRecord& edited, VocabItem* form, bool* renamed);
