// What the marking utilities, trace and exchange share over a vocab file: its items in name order, names
// as keys, and the deletion of a form's own event verbs.
#pragma once

#include <functional>
#include <string>

#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;

// One item met by a listing: its name key as the listing gives it (OEM; all 32 bytes for event verbs and
// blank names), record position and kind word.
struct ListedItem {
    std::string name;
    DWORD address;
    DWORD kindWord;
};

// Lists the vocab in name order, calling `visit` for each item until it returns false or the listing
// ends. False when the listing gave the same record position twice in a row (a damaged index): the
// listing stops there.
bool ListVocabItems(FileHandle* handle, const std::function<bool(const ListedItem&)>& visit);

// Lists the items of one kind (11, 13 or 24) whose names lie from `from` to `to` (OEM; an empty `to`
// runs to the end), in the order of the kind index. A `to` is inclusive for the exact name and exclusive
// for longer names beginning with it.
void ListVocabRange(FileHandle* handle, DWORD kind, const std::string& from, const std::string& to,
                    const std::function<void(const ListedItem&)>& visit);

// Looks a name key up: true with the position and kind word.
bool FindItemByKey(FileHandle* handle, const std::string& key, DWORD* address, DWORD* kindWord);
// Deletes the item of that name key (51011 when refused): true when deleted.
bool DeleteItemNamed(FileHandle* handle, const std::string& key);
// The name key of the record at `address`.
std::string RecordNameAt(FileHandle* handle, DWORD address);
// Reads and unpacks the item at `address` (nullptr when no record begins there); the caller frees it.
VocabItem* ReadVocabItem(FileHandle* handle, DWORD address);
// Rewrites the item at `address` from the unpacked item, which is freed: true when written.
bool WriteVocabItem(FileHandle* handle, DWORD address, VocabItem* item);
// Deletes the form's own event verbs (initialization, termination, then every element's, in element and
// event order), each by the name of the record its binding names.
void DeleteFormEventVerbs(FileHandle* handle, const VocabItem* form);
