// A user file for tests and benchmarks that read records through a user file item: the item as the vocab
// holds it, and its record file keyed by the first 20 bytes of each record, filled through the file layer.
// The record file lies in the internal file folder the runtime configuration names.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "core/vocab/vocab_item.h"
#include "tests/support/scoped_settings.h"

// While it lives, the internal class's user files lie in `folder` (ending in "/") and are served by the
// system's own record engine with a record buffer of 8,192 bytes; it closes every user file and puts the
// settings back when it goes.
class ScopedInternalRecordFiles {
public:
    explicit ScopedInternalRecordFiles(const std::string& folder) {
        g_runtime_config.internal_file_path = folder;
        g_runtime_config.internal_file_manager = FILE_MANAGER_VDF;
        g_runtime_config.record_size = 8192;
        g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
    }
    ~ScopedInternalRecordFiles() {
        close_all_files();
        mem_free(g_runtime_config.record_buffer);
    }
    ScopedInternalRecordFiles(const ScopedInternalRecordFiles&) = delete;
    ScopedInternalRecordFiles& operator=(const ScopedInternalRecordFiles&) = delete;

private:
    ScopedSettings settings_;
};

// The packed record of a user file item `name` of `fields` fields whose record file has the same short name.
inline std::vector<BYTE> keyed_user_file_item(const std::string& name, DWORD fields) {
    VocabItem* item = NewVocabItem(ITEM_USER_FILE);
    item_set_name(item->name, name.data(), name.size());
    std::memcpy(item->file.shortName, name.data(), std::min<size_t>(name.size(), FILE_SHORT_NAME_SIZE));
    item->file.handle.fieldCount = fields;
    mem_free(item->file.operands);
    item->file.operands = static_cast<VerbInstruction*>(mem_alloc(sizeof(VerbInstruction) * (fields + 2)));
    for (DWORD i = 0; i <= fields; ++i)
        item->file.operands[i] = {KindNoun, 0};
    item->file.operandCount = fields + 1;
    DWORD length = 0;
    BYTE* packed = PackVocabItem(item, &length); // frees the item
    std::vector<BYTE> record(packed, packed + length);
    mem_free(packed);
    return record;
}

// Makes the empty record file NAME.VDF in `folder` (ending in "/"); false when it cannot be made.
inline bool create_keyed_record_file(const std::string& folder, const std::string& name) {
    const std::string des = folder + name + ".des";
    FILE* f = std::fopen(des.c_str(), "wb");
    if (!f) return false;
    std::fputs("page=4096\nkey=1\nposition=0\nlength=20\nsegment=n\n", f);
    std::fclose(f);
    std::vector<BYTE> description(8192, 0);
    return vdf_read_description(des.c_str(), description.data(), 8192) == 0 &&
           CVdfEngine().Create((folder + name + ".VDF").c_str(), description.data(), 0) == 0;
}

// Inserts `count` records into the record file `name` of the internal file folder: `row(i, fields)` sets the
// field cells of record i (0-based; the first field is the key). The number of records inserted.
inline int insert_keyed_records(const std::string& name, DWORD fields, int count,
                                const std::function<void(int, std::vector<ValueCell*>&)>& row) {
    FileHandle h{};
    value_init(&h.keyCell);
    value_init(&h.fileNameCell);
    value_init(&h.itemNameCell);
    value_set_text(&h.fileNameCell, name);
    std::vector<ValueCell*> cells(fields + 1, nullptr);
    for (DWORD i = 0; i < fields; ++i)
        cells[i] = value_new();
    ValueCell* keyNumber = value_new();
    value_set_int(keyNumber, 0);
    h.keyNumberCell = keyNumber;
    h.fieldCount = fields;
    h.fieldCells = cells.data();
    int inserted = 0;
    for (int i = 0; i < count; ++i) {
        row(i, cells);
        if (file_operation(&h, cells[0],
                           FileRequest{VDF_OP_INSERT, FILE_SWITCH_KEY | FILE_SWITCH_RECORD,
                                       FILE_POSITION_ON_KEY, 0}) == FILE_STATUS_OK)
            ++inserted;
    }
    file_operation(&h, nullptr, FileRequest{VDF_OP_CLOSE, 0, 0, 0});
    for (ValueCell* c : cells)
        if (c) value_delete(c);
    value_delete(keyNumber);
    value_free_buffer(&h.keyCell);
    value_free_buffer(&h.fileNameCell);
    value_free_buffer(&h.itemNameCell);
    return inserted;
}
