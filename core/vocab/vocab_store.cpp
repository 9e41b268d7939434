// The vocab file: opening and closing it, reading, inserting, rewriting and deleting item records,
// and making a new empty vocab.
#include <cstring>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/files/file_handle.h"
#include "core/messages/message_file.h"
#include "core/messages/program_file.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_journal.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/merge_journal.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_store_internal.h"
#include "platform/base/byte_order.h"
#include "platform/base/clock.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

namespace {

// Whether another program holds the header lock of the vocab at `path`: a program that writes its nouns
// back ("WRITE NOUNS = YES") holds it for as long as it runs.
bool vocab_held_elsewhere(const std::string& path) {
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_REGULAR_ONLY, 0);
    if (fd < 0) return false;
    BYTE first[4] = {};
    const DWORD U = _read(fd, first, 4) == 4 ? read_le32(first) : 0;
    const bool held = U >= VDF_MIN_UNIT_SIZE && U <= VDF_MAX_UNIT_SIZE && _lseek(fd, 0, SEEK_SET) == 0 &&
                      _locked_elsewhere(fd, LONG(U)) == 1;
    _close(fd);
    return held;
}

std::string vocab_held_text(const std::string& path) {
    return "The vocab file " + path +
           " is held by another program, which keeps it for as long as it runs (WRITE NOUNS = YES)";
}

// How long an open waits for another program to let the vocab go, and how often it looks.
constexpr DWORD kVocabWaitLimitMs = 60000;
constexpr UINT kVocabWaitCheckMs = 250;

// `why` ends the sentence: why the vocab cannot be opened.
void say_vocab_held(const std::string& path, const char* why = "it cannot be opened now") {
    message_box_service().Show("Vocab", vocab_held_text(path) + ": " + why + ".", BOX_OK | BOX_ICON_ERROR);
}

// When another program holds the vocab, a box says so for as long as the open waits for it (a minute at the
// most), and goes as soon as the vocab comes free; Cancel gives up. False when given up or the wait ran out,
// and then a box says why.
bool wait_for_vocab(const std::string& path) {
    if (!vocab_held_elsewhere(path)) return true;
    const DWORD start = GetTickCount();
    const int outcome = message_box_service().ShowWaiting(
        "Vocab", vocab_held_text(path) + ".  Waiting up to a minute for it; Cancel stops.", BOX_ICON_WARNING,
        kVocabWaitCheckMs, [&] {
            if (!vocab_held_elsewhere(path)) return BOX_RESULT_OK;
            return DWORD(GetTickCount() - start) >= kVocabWaitLimitMs ? BOX_RESULT_TIMEOUT : 0;
        });
    if (outcome == BOX_RESULT_OK) return true;
    if (outcome == BOX_RESULT_TIMEOUT)
        say_vocab_held(path, "it was not let go within a minute");
    else
        say_vocab_held(path);
    return false;
}

// The description of the vocab file.
const char* const kVocabDescription = "nouns=n\r\npage=256\r\nkey=2\r\n"
                                      "position=5\r\nlength=32\r\nsegment=n\r\n"
                                      "position=1\r\nlength=1\r\nsegment=y\r\n"
                                      "position=5\r\nlength=32\r\nsegment=n\r\n";

} // namespace

VocabState& vocab_state() {
    static VocabState state;
    return state;
}

FileHandle* vocab_handle() {
    return vocab_state().handle;
}
void set_vocab_handle(FileHandle* handle) {
    vocab_state().handle = handle;
}

int vocab_execute(FileHandle* handle, ValueCell* key, DWORD op, DWORD index, void* data, DWORD* length) {
    CVdfEngine engine;
    return engine.Execute(handle, key, op, index, data, length, 0);
}

int vocab_page_op(FileHandle* handle, int op, DWORD page, DWORD kind, void* buffer, BYTE** newBuffer,
                  DWORD* value) {
    CVdfEngine engine;
    return engine.PageOperation(static_cast<VdfFileBlock*>(handle->engineBlock), op, page, kind, buffer,
                                newBuffer, value, 0);
}

int vocab_begin_write_run(FileHandle* handle) {
    if (!handle || !handle->engineBlock) return VDF_INVALID;
    return CVdfEngine().BeginWriteRun(static_cast<VdfFileBlock*>(handle->engineBlock), 0);
}

void vocab_end_write_run(FileHandle* handle) {
    if (handle && handle->engineBlock)
        CVdfEngine().EndWriteRun(static_cast<VdfFileBlock*>(handle->engineBlock));
}

void vocab_name_key(ValueCell* cell, const BYTE* name, size_t length) {
    cell->type = VALUE_TEXT;
    cell->length = ITEM_NAME_SIZE;
    value_fit_buffer(cell);
    std::memset(cell->buffer, 0, ITEM_NAME_SIZE);
    std::memcpy(cell->buffer, name, length < ITEM_NAME_SIZE ? length : ITEM_NAME_SIZE);
}

bool vocab_first_page(FileHandle* handle, DWORD address, BYTE header[ITEM_HEADER_SIZE], DWORD* recordLength) {
    if (!handle || !handle->engineBlock || address == 0) return false;
    const VdfFileBlock* block = static_cast<const VdfFileBlock*>(handle->engineBlock);
    std::vector<BYTE> unit(vdf_block_header(block).unitSize());
    if (vocab_page_op(handle, VDF_PAGE_READ, address, VDF_KIND_DATA, unit.data(), nullptr, nullptr) != VDF_OK)
        return false;
    if (read_le32(&unit[VDF_P_PREV]) != 0) return false;
    *recordLength = read_le32(&unit[VDF_P_REMAINING]);
    std::memcpy(header, &unit[VDF_DATA_PAGE_HEADER], ITEM_HEADER_SIZE);
    return true;
}

bool vocab_item_at(FileHandle* handle, DWORD address) {
    BYTE header[ITEM_HEADER_SIZE];
    DWORD length = 0;
    if (!vocab_first_page(handle, address, header, &length) || length < ITEM_HEADER_SIZE) return false;
    ScopedCell key;
    vocab_name_key(key.get(), header + 4, ITEM_NAME_SIZE);
    DWORD found = 0;
    const int status =
        vocab_execute(handle, key.get(), VDF_OP_FIND_ADDRESS, VOCAB_INDEX_NAME, nullptr, &found);
    return status == VDF_OK && found == address;
}

// ---- open and close ----

CVocab::CVocab() : m_handle(nullptr) {
    std::memset(m_words, 0, sizeof m_words);
}

bool vocab_open_flag() {
    return vocab_state().open;
}
void set_vocab_open_flag(bool open) {
    vocab_state().open = open;
}

bool CVocab::Open(const std::string& path, int keepHeaderLock) {
    if (!file_exists(path.c_str())) {
        CMessageFile().ShowError(51003);
        return false;
    }
    if (vocab_state().open) {
        plain_message_box("Unable to open vocab due to wrong flag.  You should never get here");
        return false;
    }
    // Something in the place of a file kept beside the vocab (its journal, a scratch file, the merge
    // journal) that is not one: the vocab is not opened, and the box names the path and what is there.
    std::string blocked = vdf_side_files_problem(path);
    if (blocked.empty()) blocked = merge_journal_place_problem(path);
    if (!blocked.empty()) {
        plain_message_box((blocked + ".").c_str());
        return false;
    }
    if (!wait_for_vocab(path)) return false;
    FileHandle* handle = static_cast<FileHandle*>(mem_alloc(sizeof(FileHandle)));
    std::memset(handle, 0, sizeof *handle);
    if (!program_file_open(handle, path, VOCAB_APPLICATION_OLDEST, VOCAB_APPLICATION_BYTE,
                           keepHeaderLock != 0)) {
        mem_free(handle);
        // Another program that took the vocab meanwhile and kept it past the wait is named as such.
        if (vocab_held_elsewhere(path))
            say_vocab_held(path);
        else
            CMessageFile().ShowError(51004);
        return false;
    }
    vocab_state().open = true;
    m_handle = handle;
    // A merge cut short is finished before anything reads the vocab.
    finish_pending_merge(handle, path);
    return true;
}

bool open_program_vocab(const std::string& path) {
    CVocab vocab;
    if (!vocab.Open(path, g_app_settings.writeNounsBack)) return false;
    set_vocab_handle(vocab.m_handle);
    return true;
}

void CloseVocab(FileHandle* handle) {
    if (!vocab_state().open) {
        plain_message_box("Unable to close vocab due to wrong flag.  You should never get here");
        return;
    }
    if (handle) {
        if (handle->engineBlock &&
            vocab_execute(handle, nullptr, VDF_OP_UNLOCK_HEADER, 0, nullptr, nullptr) != VDF_OK)
            CMessageFile().ShowError(51004);
        if (!program_file_close(handle)) CMessageFile().ShowError(51004);
        mem_free(handle);
    }
    if (handle == vocab_state().handle) vocab_state().handle = nullptr;
    vocab_state().open = false;
}

DWORD GetVocabRecordCount(FileHandle* handle) {
    BYTE count[4] = {};
    if (vocab_execute(handle, nullptr, VDF_OP_RECORD_COUNT, 0, count, nullptr) != VDF_OK) return 0;
    return read_le32(count);
}

// ---- records ----

BYTE* ReadPackedItem(FileHandle* handle, DWORD address, DWORD* length) {
    *length = 0;
    // A key that no longer names an item (the item was deleted, its pages perhaps taken by another
    // record) is not followed into someone else's chain.
    if (!vocab_item_at(handle, address)) return nullptr;
    BYTE* record = nullptr;
    DWORD size = 0;
    if (vocab_page_op(handle, VDF_PAGE_READ_CHAIN, address, 0, nullptr, &record, &size) != VDF_OK)
        return nullptr;
    *length = size;
    return record;
}

int InsertItemRecord(FileHandle* handle, const BYTE* record, DWORD length) {
    DWORD n = length;
    if (vocab_execute(handle, nullptr, VDF_OP_INSERT, 0, const_cast<BYTE*>(record), &n) != VDF_OK) {
        CMessageFile().ShowError(51009);
        return 0;
    }
    return 1;
}

int UpdateItemRecord(FileHandle* handle, DWORD address, const BYTE* record, DWORD length) {
    // The record read at the address becomes the file's current record, which the update rewrites.
    DWORD old = 0;
    BYTE* current = ReadPackedItem(handle, address, &old);
    mem_free(current);
    DWORD n = length;
    if (!current ||
        vocab_execute(handle, nullptr, VDF_OP_UPDATE, 0, const_cast<BYTE*>(record), &n) != VDF_OK) {
        CMessageFile().ShowError(51010);
        return 0;
    }
    return 1;
}

int RewriteItemRecordStatus(FileHandle* handle, DWORD address, const BYTE* record, DWORD length) {
    DWORD old = 0;
    BYTE* current = ReadPackedItem(handle, address, &old);
    mem_free(current);
    if (!current) return VDF_NOT_FOUND;
    DWORD n = length;
    return vocab_execute(handle, nullptr, VDF_OP_UPDATE, 0, const_cast<BYTE*>(record), &n);
}

int DeleteItemByKey(FileHandle* handle, ValueCell* nameKey) {
    ScopedCell key;
    vocab_name_key(key.get(), reinterpret_cast<const BYTE*>(nameKey->buffer),
                   nameKey->buffer ? nameKey->length : 0);
    const int status = vocab_execute(handle, key.get(), VDF_OP_DELETE, VOCAB_INDEX_NAME, nullptr, nullptr);
    if (status != VDF_OK) {
        CMessageFile().ShowError(51011);
        return 0;
    }
    return 1;
}

int PackFormItemWithoutElement(FileHandle* handle, DWORD address, const VocabItem* form, DWORD elementIndex) {
    DWORD length = 0;
    BYTE* record = pack_form_without_element(form, elementIndex, &length);
    if (!record) return 0;
    const int done = UpdateItemRecord(handle, address, record, length);
    mem_free(record);
    return done;
}

// ---- a new vocab ----

const char* vocab_description_text() {
    return kVocabDescription;
}

int vocab_create_empty(const std::string& path) {
    return program_file_create(path, kVocabDescription, VOCAB_APPLICATION_BYTE);
}
