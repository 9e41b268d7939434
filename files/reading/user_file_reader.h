// The records of a user file read along one of its indexes through the file layer, as the development tools
// list them: a control block and cells of the reader's own, prepared from the file item as the interpreter's
// file loader prepares the runtime's, so that a listing never touches the file a running program holds.
//
// A reading opens the file positioned before a from key (or before the first record) with record locking off,
// then reads record after record; the key of each record read stands in the last-key cell. Close releases the
// record locks of the class, closes the file and frees the cells, and runs again at destruction.
#pragma once

#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "platform/base/types.h"

struct VocabItem;

// The text of a field as a listing shows it (OEM): "Binary data" for a binary value, else the runtime's
// conversion to text.
std::string user_file_field_text(ValueCell* cell);

// A from or to key as typed (OEM, blanks already trimmed as the caller wants) into `cell`: a text that reads
// as a non-zero number becomes that number, any other text the text without one pair of enclosing double
// quotes. True when the text is empty: that end of the range is open.
bool user_file_key_bound(const std::string& oemText, ValueCell* cell);

class UserFileReader {
public:
    UserFileReader();
    ~UserFileReader();
    UserFileReader(const UserFileReader&) = delete;
    UserFileReader& operator=(const UserFileReader&) = delete;

    // Prepares the control block of file item `item` for a reading along index `index` of the internal
    // (external 0) or external (1) class. Failures are told by status only, never by a runtime error.
    void Prepare(const VocabItem& item, int index, int external);
    bool Prepared() const { return !fieldCells_.empty(); }

    // Opens the file positioned before `from` (nullptr: before the first record), with the file item's
    // record locking off while it opens. The file status.
    int Open(const ValueCell* from);
    // Reads the next record along the index into the field cells, its key into the last-key cell. The file
    // status (1 at the end).
    int ReadNext();
    // The record the last read of an own-format file stood on, 0 for other files.
    DWORD CurrentRecord() const;

    // The fields that hold the file's nouns: the key cell of a file of mock flag 1 or 2 is its field 0 and
    // holds no noun of its own.
    int FirstDataField() const { return firstDataField_; }
    int FieldCount() const { return int(handle_.fieldCount); }
    ValueCell* Field(int field) const { return handle_.fieldCells[field]; }

    // The file item's mock flag.
    BYTE MockFlag() const { return mockFlag_; }
    BYTE Variant() const { return variant_; }
    FileHandle& Handle() { return handle_; }

    // Releases the record locks of the class, closes the file when it is open and frees the cells Prepare
    // made; the reader can be prepared again.
    void Close();

private:
    FileHandle handle_{};
    ValueCell* keyNumber_ = nullptr;
    std::vector<ValueCell*> fieldCells_;
    int firstDataField_ = 0;
    BYTE mockFlag_ = 0;
    BYTE variant_ = 0;
};
