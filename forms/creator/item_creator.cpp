#include "forms/creator/item_creator.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/base/exit_program.h"
#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/values/bcd.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/noun_record.h"
#include "core/vocab/record_bytes.h"
#include "core/vocab/vocab.h"

namespace {

constexpr LONG kVerbNameTaken = 99;
constexpr LONG kFileNameTaken = 117;

// The key length of a new file's key cell image, as new file records have always carried it.
constexpr DWORD kNewFileKeyCellLength = 255;

// A packed record from the memory allocator, freed with its scope (also when the program unwinds).
struct PackedRecordFree {
    void operator()(BYTE* record) const { mem_free(record); }
};
using PackedRecord = std::unique_ptr<BYTE, PackedRecordFree>;

// Bytes of the stored name field and the length of the name in it.
DWORD name_field(BYTE* field, const std::string& name) {
    item_set_name(field, name.data(), name.size());
    return DWORD(strnlen(reinterpret_cast<const char*>(field), ITEM_NAME_SIZE));
}

void text_cell_header(RecordWriter* w, DWORD capacity, DWORD length) {
    const BYTE flags[4] = {1, VALUE_TEXT, 0, 0};
    w->bytes(flags, sizeof flags);
    w->u32(capacity);
    w->u32(length);
    w->u32(0);
}

// The 164 bytes of a new user file.
std::vector<BYTE> new_file_record(const std::string& name) {
    BYTE field[ITEM_NAME_SIZE];
    const DWORD nameLength = name_field(field, name);
    const std::string shortName =
        ShortFileNameOf(std::string(reinterpret_cast<const char*>(field), nameLength));
    BYTE shortField[FILE_SHORT_NAME_SIZE] = {};
    std::memcpy(shortField, shortName.data(), shortName.size());

    RecordWriter w;
    w.u32(ITEM_USER_FILE);
    w.bytes(field, sizeof field);
    w.bytes(shortField, sizeof shortField);
    w.u32(0); // nouns
    w.u32(1); // keys
    w.u32(0);
    w.u32(0);
    w.u32(NEW_FILE_PAGE_SIZE);
    // The control-block image: open mode 0, the mock flag, the first key's length, the key cell
    // and the cells of the short name and the item name.
    const BYTE modes[4] = {0, 0, NEW_FILE_MOCK_FLAG, 0};
    w.bytes(modes, sizeof modes);
    w.zeros(20);
    w.u32(NEW_FILE_KEY_LENGTH);
    w.zeros(12);
    w.u32(kNewFileKeyCellLength);
    w.u32(0);
    text_cell_header(&w, FILE_SHORT_NAME_SIZE, DWORD(shortName.size()));
    text_cell_header(&w, ITEM_NAME_SIZE, nameLength);
    w.u32(0);
    w.u32(0);
    w.u32(NEW_FILE_KEY_LENGTH); // length of key 1
    return w.out;
}

} // namespace

std::string ShortFileNameOf(const std::string& name) {
    std::string shortName = name.substr(0, FILE_SHORT_NAME_SIZE);
    for (char& c : shortName) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) c = '_';
    }
    return shortName;
}

CItemCreator::CItemCreator() : m_text("") {}

void CItemCreator::ReportItemCreateError(int exitCode) {
    ExitProgramWithCode(exitCode);
}

DWORD CItemCreator::InsertAndFind(FileHandle* vocab, const BYTE* record, DWORD length) {
    // A refused insert has shown its own box; the lookup then fails to find the item.
    InsertItemRecord(vocab, record, length);
    ScopedCell key;
    vocab_name_key(key.get(), record + 4, ITEM_NAME_SIZE);
    DWORD address = 0, kindWord = 0;
    if (!SearchItemUnit(vocab, key.get(), &address, &kindWord)) ReportItemCreateError(ITEM_CREATE_EXIT_CODE);
    return address;
}

DWORD CItemCreator::InsertItem(FileHandle* vocab, VocabItem* item) {
    DWORD length = 0;
    const PackedRecord record(PackVocabItem(item, &length));
    return InsertAndFind(vocab, record.get(), length);
}

DWORD CItemCreator::CreateUserNoun(FileHandle* vocab, const std::string& name) {
    BYTE field[ITEM_NAME_SIZE];
    name_field(field, name);
    ScopedCell zero;
    zero.get()->type = VALUE_BCD;
    zero.get()->length = BCD_SIZE;
    value_fit_buffer(zero.get());
    std::memcpy(zero.get()->buffer, long_to_bcd(0), BCD_SIZE);
    DWORD length = 0;
    const PackedRecord record(noun_record_build(ITEM_USER_NOUN, field, zero.get(), &length));
    return InsertAndFind(vocab, record.get(), length);
}

DWORD CItemCreator::CreateUserVerb(FileHandle* vocab, const std::string& name) {
    VocabItem* item = NewVocabItem(ITEM_USER_VERB);
    name_field(item->name, name);
    return InsertItem(vocab, item);
}

DWORD CItemCreator::CreateEventVerb(FileHandle* vocab, const EventVerbKey& key) {
    VocabItem* item = NewVocabItem(ITEM_EVENT_VERB);
    event_verb_name(item->name, key.form, key.element, key.event);
    return InsertItem(vocab, item);
}

DWORD CItemCreator::CreateUserFile(FileHandle* vocab, const std::string& name) {
    const std::vector<BYTE> record = new_file_record(name);
    return InsertAndFind(vocab, record.data(), DWORD(record.size()));
}

DWORD CItemCreator::CreateUserForm(FileHandle* vocab, const std::string& name) {
    VocabItem* item = NewVocabItem(ITEM_USER_FORM);
    name_field(item->name, name);
    return InsertItem(vocab, item);
}

namespace {

bool name_free(FileHandle* vocab, const std::string& name, LONG refusal) {
    CVocab accessor;
    if (!accessor.SearchItem(vocab, name)) return true;
    CMessageFile().ShowWarning(refusal);
    return false;
}

} // namespace

bool CheckVerbNameFree(FileHandle* vocab, const std::string& name) {
    return name_free(vocab, name, kVerbNameTaken);
}

bool CheckFileNameFree(FileHandle* vocab, const std::string& name) {
    return name_free(vocab, name, kFileNameTaken);
}
