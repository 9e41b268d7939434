// The file cache: each user file item of a run, read once and prepared as the live FileHandle of
// the file. The record is kept as read; the handle is built beside it from the image the record
// holds at byte 72, with its key number and field cells resolved from the record's operand list.
#include <cstring>
#include <memory>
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

bool generated_key_number(const FileHandle& handle) {
    return (handle.fileMode & FILE_MODE_LOCKING_BITS) != 0;
}

// A cached file: the record as read and the live handle built beside it. The entry owns what the
// handle holds: its cells' buffers, its field list and a key-number cell it made itself.
struct FileCacheEntry {
    std::vector<BYTE> record;
    FileHandle handle;

    FileCacheEntry() {
        std::memset(static_cast<void*>(&handle), 0, sizeof handle);
        value_init(&handle.keyCell);
        value_init(&handle.fileNameCell);
        value_init(&handle.itemNameCell);
    }
    ~FileCacheEntry() {
        value_free_buffer(&handle.keyCell);
        value_free_buffer(&handle.fileNameCell);
        value_free_buffer(&handle.itemNameCell);
        if (generated_key_number(handle)) value_delete(handle.keyNumberCell);
        mem_free(handle.fieldCells);
    }
    FileCacheEntry(const FileCacheEntry&) = delete;
    FileCacheEntry& operator=(const FileCacheEntry&) = delete;
};

// Makes the cell a text of the bytes up to the first NUL among `length`.
void set_text(ValueCell* cell, const BYTE* bytes, size_t length) {
    value_set_text(cell, bytes, static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(bytes), length)));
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
        return &reinterpret_cast<FileCacheEntry*>(cache->values[values_state().pointerSetIndex])->handle;
    // The loader looks up nouns, which moves the set's last index: keep this entry's own.
    DWORD entry = values_state().pointerSetIndex;
    if (!LoadFileNoun(context, key, entry)) return nullptr;
    return &reinterpret_cast<FileCacheEntry*>(cache->values[entry])->handle;
}

bool CVerbInterpreter::LoadFileNoun(VocabContext* context, DWORD key, DWORD entryIndex) {
    std::unique_ptr<FileCacheEntry> entry = std::make_unique<FileCacheEntry>();
    std::vector<BYTE>& r = entry->record;
    if (!context || !context->ReadItemRecord(key, &r) || r.size() < kOperands ||
        (read_le32(r.data()) & INSTRUCTION_KIND_MASK) != KindFile)
        return false;
    DWORD operands = read_le32(r.data() + kOperandCount);
    // A file without operands, or one whose operand list runs past its record, cannot be used.
    if (operands == 0 || operands > (r.size() - kOperands) / VERB_INSTRUCTION_SIZE) return false;

    FileHandle& h = entry->handle;
    const BYTE* image = r.data() + kHandleImage;
    h.openMode = image[1];
    h.fileMode = image[2];
    h.positionState = image[3];
    h.minimumKeyLength = read_le32(image + 24);
    h.fieldCount = read_le32(image + 28);

    if (h.fileMode >= FILE_MODE_ODBC) {
        std::string name;
        if (!odbc_name(r, &name)) return false;
        CConvert().TextToValue(&h.fileNameCell, name);
    } else {
        set_text(&h.fileNameCell, r.data() + kShortName, FILE_SHORT_NAME_SIZE);
    }
    h.fileFlags = 0xFF; // loading
    value_set_empty_text(&h.keyCell);
    set_text(&h.itemNameCell, r.data() + kItemName, ITEM_NAME_SIZE);

    // Every field is a noun of the operand list (or the key cell), so there are never more fields
    // than operands and one.
    if (h.fieldCount > operands + 1) return false;
    h.fieldCells = static_cast<ValueCell**>(mem_alloc(sizeof(ValueCell*) * (h.fieldCount + 1)));
    DWORD at = 0;
    DWORD field = 0;
    // The next operand that names a noun; comments and the item's literals name none.
    auto next_noun = [&]() -> ValueCell* {
        while (at < operands) {
            const BYTE* op = r.data() + kOperands + VERB_INSTRUCTION_SIZE * at++;
            DWORD kind = read_le32(op) & INSTRUCTION_KIND_MASK;
            if (kind == KindComment || kind == KindLiteral) continue;
            const DWORD noun = read_le32(op + 4);
            ValueCell* cell = ResolveFieldReference(context, noun, kind);
            // A noun this run read before must still be the one the file's record names now.
            if (cell && kind == KindNoun && !loaded_item_is_current(context, KindNoun, noun)) return nullptr;
            return cell;
        }
        return nullptr;
    };
    if (generated_key_number(h)) {
        // The index number starts at 0 and the file's own key cell is its first field.
        h.keyNumberCell = value_new();
        value_set_int(h.keyNumberCell, 0);
        if (h.fieldCount > 0) h.fieldCells[field++] = &h.keyCell;
    } else {
        h.keyNumberCell = next_noun();
        if (!h.keyNumberCell) return false;
    }
    while (field < h.fieldCount) {
        ValueCell* cell = next_noun();
        if (!cell) return false;
        h.fieldCells[field++] = cell;
    }
    h.fileFlags = 0;
    note_loaded_item(KindFile, key, r);
    interpreter_state().fileCache.values[entryIndex] = reinterpret_cast<uintptr_t>(entry.release());
    return true;
}

void CVerbInterpreter::ClearFileCache() {
    SortedPointerSet* cache = &interpreter_state().fileCache;
    for (DWORD i = 0; i < cache->count; ++i)
        delete reinterpret_cast<FileCacheEntry*>(cache->values[i]);
    pointer_set_free(cache);
    forget_loaded_items(KindFile);
}
