// Listings, name keys and event-verb deletion over one vocab file.
#include "tools/vocabmark/vocab_walk.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"

// Walks a vocab by its name or kind index, and turns between name keys, record positions and
// unpacked items. Both listings hand a cell and a command to VocabListNext on every step and pass
// one reused ListedItem to the visitor, so a visitor that keeps it must copy it. Event-verb
// deletion goes from a binding's position to the record's name, then deletes by that name.
bool ListVocabItems(FileHandle* handle, const std::function<bool(const ListedItem&)>& visit) {
    ScopedCell name;
    value_set_text(name.get(), "", 0);
    DWORD command = VocabListFirstCommand();
    ListedItem item{};
    DWORD previous = 0;
    bool first = true;
    while (VocabListNext(handle, name.get(), &command, VOCAB_INDEX_NAME, &item.address, &item.kindWord)) {
        // The flag keeps the first item from being compared with the initial 0 in previous.
        if (!first && item.address == previous) return false;
        first = false;
        previous = item.address;
        item.name.assign(name.get()->buffer, name.get()->length);
        // A visitor's stop still ends in true; only a repeated position gives false.
        if (!visit(item)) break;
    }
    return true;
}

void ListVocabRange(FileHandle* handle, DWORD kind, const std::string& from, const std::string& to,
                    const std::function<void(const ListedItem&)>& visit) {
    // An empty bound is filled out with the lowest or highest byte, so it spans the whole kind.
    const auto key = [kind](const std::string& name, char fill) {
        std::string bytes(1, char(kind));
        bytes += name.substr(0, ITEM_NAME_SIZE - 1);
        if (name.empty()) bytes.append(ITEM_NAME_SIZE - 1, fill);
        return bytes;
    };
    const std::string last = key(to, '\xFF');
    ScopedCell name;
    value_set_text(name.get(), key(from, '\0'));
    DWORD command = VocabListFirstCommand();
    ListedItem item{};
    while (VocabListNext(handle, name.get(), &command, VOCAB_INDEX_KIND, &item.address, &item.kindWord)) {
        // Keys start with the kind byte, so another kind means the range has ended.
        if (item_kind(item.kindWord) != kind) break;
        std::string found(name.get()->buffer, name.get()->length);
        // A name key of the index is zero-padded: compare its text part only.
        const size_t end = found.find('\0', 1);
        // Zeros followed by other bytes belong to the name, so such a key stays whole.
        if (end != std::string::npos && found.find_first_not_of('\0', end) == std::string::npos)
            found.resize(end);
        // With `to` "AB", the key of "AB" cut to its text compares equal and is listed, while
        // "ABC" compares greater and ends the loop. Uncut padding would make "AB" greater too.
        if (found.compare(last) > 0) break;
        item.name = found.substr(1);
        visit(item);
    }
}

bool FindItemByKey(FileHandle* handle, const std::string& key, DWORD* address, DWORD* kindWord) {
    ScopedCell cell;
    value_set_text(cell.get(), key);
    return SearchItemUnit(handle, cell.get(), address, kindWord) == 1;
}

bool DeleteItemNamed(FileHandle* handle, const std::string& key) {
    ScopedCell cell;
    value_set_text(cell.get(), key);
    return DeleteItemByKey(handle, cell.get()) == 1;
}

std::string RecordNameAt(FileHandle* handle, DWORD address) {
    ScopedCell cell;
    GetRecordName(handle, address, cell.get());
    return std::string(cell.get()->buffer ? cell.get()->buffer : "", cell.get()->length);
}

VocabItem* ReadVocabItem(FileHandle* handle, DWORD address) {
    DWORD length = 0;
    BYTE* record = ReadPackedItem(handle, address, &length);
    return record ? UnpackVocabItem(record, length) : nullptr;
}

bool WriteVocabItem(FileHandle* handle, DWORD address, VocabItem* item) {
    DWORD length = 0;
    BYTE* record = PackVocabItem(item, &length);
    if (!record) return false;
    const int written = UpdateItemRecord(handle, address, record, length);
    // The packed record is freed whether or not the update succeeded.
    mem_free(record);
    return written == 1;
}

// The unpacked form is not changed: its bindings still hold the positions of the deleted verbs.
void DeleteFormEventVerbs(FileHandle* handle, const VocabItem* form) {
    const FormDefinition& definition = form->form;
    const auto remove = [handle](DWORD verb) {
        // Position 0 means the event has no verb.
        if (verb) DeleteItemNamed(handle, RecordNameAt(handle, verb));
    };
    remove(definition.initEvent.verb);
    remove(definition.terminationEvent.verb);
    for (DWORD e = 0; e < definition.elementCount; ++e)
        for (DWORD v = 0; v < definition.elements[e].eventCount; ++v)
            remove(definition.elements[e].events[v].verb);
}
