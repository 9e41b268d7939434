// The file cache: each user file item of a run, read once and prepared as the live FileHandle of
// the file. The record is kept as read; the handle is built beside it from the image the record
// holds at byte 72, with its key number and field cells resolved from the record's operand list.
#include <cstring>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/files/file_handle.h"
#include "core/util/convert.h"
#include "core/values/value_image.h"
#include "core/vocab/vocab_item.h"
#include "runtime/interp/interp_internal.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

// Places in a file record.
constexpr size_t kItemName = 4;
constexpr size_t kShortName = 36;
constexpr size_t kOperandCount = 52;
constexpr size_t kHandleImage = 72;
constexpr size_t kOperands = 160;

struct FileCacheEntry {
    std::vector<BYTE> record;
    FileHandle handle;
};

// Makes an owned text of `length` bytes from `bytes`, cut at the first NUL.
void set_text(ValueCell* cell, const BYTE* bytes, size_t length) {
    size_t n = 0;
    while (n < length && bytes[n])
        ++n;
    cell->type = VALUE_TEXT;
    cell->length = static_cast<DWORD>(n);
    value_fit_buffer(cell);
    if (n) std::memcpy(cell->buffer, bytes, n);
}

bool generated_key_number(const FileHandle& handle) {
    return (handle.fileMode & FILE_MODE_LOCKING_BITS) != 0;
}

void free_entry(FileCacheEntry* entry) {
    FileHandle& h = entry->handle;
    value_free_buffer(&h.keyCell);
    value_free_buffer(&h.fileNameCell);
    value_free_buffer(&h.itemNameCell);
    if (generated_key_number(h) && h.keyNumberCell) value_delete(h.keyNumberCell);
    mem_free(h.fieldCells);
    delete entry;
}

// The name of the table and of the DSN file of an ODBC table, joined by ";" (the ODBC layer
// splits them at the first one).
bool odbc_name(const std::vector<BYTE>& record, std::string* name) {
    VocabItem* item = nullptr;
    if (vocab_record_unpack(record.data(), record.size(), &item) != VOCAB_RECORD_OK) return false;
    CConvert convert;
    std::string table = convert.ValueToDisplayText(item->file.sqlTableName);
    std::string dsn = convert.ValueToDisplayText(item->file.sqlDsnFileName);
    FreeVocabItem(item);
    *name = table + ";" + dsn;
    return true;
}

} // namespace

const void* file_cache_handle(const void* entry) {
    return &static_cast<const FileCacheEntry*>(entry)->handle;
}

FileHandle* CVerbInterpreter::GetFileNoun(VocabContext* context, DWORD key) {
    SortedPointerSet* cache = &interpreter_state().fileCache;
    if (pointer_set_insert(cache, key) == 1)
        return &reinterpret_cast<FileCacheEntry*>(cache->values[pointer_set_index])->handle;
    // The loader looks up nouns, which moves the set's last index: keep this entry's own.
    DWORD entry = pointer_set_index;
    if (!LoadFileNoun(context, key, entry)) return nullptr;
    return &reinterpret_cast<FileCacheEntry*>(cache->values[entry])->handle;
}

bool CVerbInterpreter::LoadFileNoun(VocabContext* context, DWORD key, DWORD entryIndex) {
    SortedPointerSet* cache = &interpreter_state().fileCache;
    FileCacheEntry* entry = new FileCacheEntry();
    std::vector<BYTE>& r = entry->record;
    if (!context || !context->ReadItemRecord(key, &r) || r.size() < kOperands ||
        (read_word32(r.data()) & INSTRUCTION_KIND_MASK) != KindFile) {
        delete entry;
        return false;
    }
    DWORD operands = read_word32(r.data() + kOperandCount);
    // A file without operands, or one whose operand list runs past its record, cannot be used.
    if (operands == 0 || operands > (r.size() - kOperands) / VERB_INSTRUCTION_SIZE) {
        delete entry;
        return false;
    }

    FileHandle& h = entry->handle;
    std::memset(static_cast<void*>(&h), 0, sizeof h);
    const BYTE* image = r.data() + kHandleImage;
    h.openMode = image[1];
    h.fileMode = image[2];
    h.positionState = image[3];
    h.minimumKeyLength = read_word32(image + 24);
    h.fieldCount = read_word32(image + 28);
    value_init(&h.keyCell);
    value_init(&h.fileNameCell);
    value_init(&h.itemNameCell);

    if (h.fileMode >= FILE_MODE_ODBC) {
        std::string name;
        if (!odbc_name(r, &name)) {
            delete entry;
            return false;
        }
        CConvert().TextToValue(&h.fileNameCell, name);
    } else {
        set_text(&h.fileNameCell, r.data() + kShortName, FILE_SHORT_NAME_SIZE);
    }
    h.fileFlags = 0xFF; // loading
    cache->values[entryIndex] = reinterpret_cast<uintptr_t>(entry);
    value_set_empty_text(&h.keyCell);
    set_text(&h.itemNameCell, r.data() + kItemName, ITEM_NAME_SIZE);

    // Every field is a noun of the operand list (or the key cell), so there are never more fields
    // than operands and one.
    bool sound = h.fieldCount <= operands + 1;
    if (sound) h.fieldCells = static_cast<ValueCell**>(mem_alloc(sizeof(ValueCell*) * (h.fieldCount + 1)));
    DWORD at = 0;
    DWORD field = 0;
    // The next operand that names a noun; comments and the item's literals name none.
    auto next_noun = [&]() -> ValueCell* {
        while (at < operands) {
            const BYTE* op = r.data() + kOperands + VERB_INSTRUCTION_SIZE * at++;
            DWORD kind = read_word32(op) & INSTRUCTION_KIND_MASK;
            if (kind == KindComment || kind == KindLiteral) continue;
            return ResolveFieldReference(context, read_word32(op + 4), kind);
        }
        return nullptr;
    };
    if (sound && generated_key_number(h)) {
        // The index number starts at 0 and the file's own key cell is its first field.
        h.keyNumberCell = value_new();
        value_set_int(h.keyNumberCell, 0);
        if (h.fieldCount > 0) h.fieldCells[field++] = &h.keyCell;
    } else if (sound) {
        h.keyNumberCell = next_noun();
        sound = h.keyNumberCell != nullptr;
    }
    while (sound && field < h.fieldCount) {
        ValueCell* cell = next_noun();
        if (!cell) sound = false;
        h.fieldCells[field++] = cell;
    }
    if (!sound) {
        cache->values[entryIndex] = 0;
        if (!generated_key_number(h)) h.keyNumberCell = nullptr;
        free_entry(entry);
        return false;
    }
    h.fileFlags = 0;
    return true;
}

void CVerbInterpreter::ClearFileCache() {
    SortedPointerSet* cache = &interpreter_state().fileCache;
    for (DWORD i = 0; i < cache->count; ++i)
        if (cache->values[i]) free_entry(reinterpret_cast<FileCacheEntry*>(cache->values[i]));
    pointer_set_free(cache);
}
