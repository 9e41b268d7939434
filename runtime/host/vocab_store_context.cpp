/*
 * Reads, rewrites and finds items through one file handle given at construction, and reports
 * failure from each call while that handle is null.
 */
#include "runtime/host/vocab_store_context.h"

#include "core/base/memory.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"

bool VocabStoreContext::ReadItemRecord(DWORD key, std::vector<BYTE>* record) {
    if (!handle_) return false;
    DWORD length = 0;
    BYTE* bytes = ReadPackedItem(handle_, key, &length);
    if (!bytes) return false;
    record->assign(bytes, bytes + length);
    // The buffer from ReadPackedItem must be freed here, and only after the record has taken its
    // own copy.
    mem_free(bytes);
    return true;
}

bool VocabStoreContext::RewriteItemRecord(DWORD key, const BYTE* record, size_t length) {
    // Only a result of exactly 1 counts as success.
    return handle_ && UpdateItemRecord(handle_, key, record, static_cast<DWORD>(length)) == 1;
}

bool VocabStoreContext::SearchItem(const OemText& name, DWORD* key, DWORD* kindWord) {
    if (!handle_) return false;
    ScopedCell cell;
    value_set_text(cell.get(), name.Bytes().data(), static_cast<DWORD>(name.Bytes().size()));
    return SearchItemUnit(handle_, cell.get(), key, kindWord) == 1;
}

bool VocabStoreContext::ReadItemHeader(DWORD key, BYTE header[ITEM_HEADER_SIZE]) {
    return handle_ && ReadItemRecordHeader(handle_, key, header);
}
