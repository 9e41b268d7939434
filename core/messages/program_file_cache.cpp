/*
 * Answers repeated equal-key reads from memory and asks the engine only for a request not seen
 * before. Entries stay until the owner clears them.
 */
#include "core/messages/program_file_cache.h"

#include <cstring>
#include <utility>

#include "core/records/vdf_engine.h"
#include "core/values/value_cell.h"

int ProgramFileCache::GetEqual(VdfHandle* handle, ValueCell* key, DWORD index, BYTE* record, DWORD* length) {
    std::string name;
    name.reserve(sizeof(DWORD) * 4 + key->length);
    // The room is part of the name, so a record read into a small buffer is never given for a
    // request with a larger one.
    const DWORD head[4] = {index, *length, DWORD(key->type), key->length};
    name.append(reinterpret_cast<const char*>(head), sizeof head);
    if (key->buffer) name.append(key->buffer, key->length);

    const auto known = entries_.find(name);
    if (known != entries_.end()) {
        const Entry& entry = known->second;
        if (!entry.record.empty()) std::memcpy(record, entry.record.data(), entry.record.size());
        *length = entry.length;
        return entry.status;
    }
    const DWORD room = *length;
    const int status = CVdfEngine().Execute(handle, key, VDF_OP_GET_EQUAL, index, record, length, 0);
    if (status != VDF_OK && status != VDF_NOT_FOUND) return status;
    Entry entry{status, *length, std::string()};
    // Copies no more than the caller's buffer holds, even if the engine reports a longer record.
    if (status == VDF_OK)
        entry.record.assign(reinterpret_cast<const char*>(record), *length < room ? *length : room);
    entries_.emplace(std::move(name), std::move(entry));
    return status;
}
