// Pieces shared by the interpreter's source files.
#pragma once

#include <vector>

#include "platform/base/types.h"
#include "runtime/interp/code_item.h"
#include "runtime/interp/item_identity.h"

struct BuiltinHandler;
// The statement at instruction `start` of `code` became ready with `handler`: the run loop takes it from
// its decoded entry from now on.
void decoded_statement_ready(CodeItem* code, DWORD start, const BuiltinHandler* handler);

// The FileHandle of a file cache entry.
const void* file_cache_handle(const void* entry);

// The references of the interpreter's loaded items (item_identity.h).
struct FormDefinition;
class VocabContext;
// Notes what the record just read under `key` into the cache of `cacheKind` holds.
void note_loaded_item(DWORD cacheKind, DWORD key, const std::vector<BYTE>& record);
void note_loaded_item(DWORD cacheKind, DWORD key, const ItemIdentity& identity);
// Notes what each item a just-read verb's code or form refers to is now.
void note_code_references(VocabContext* context, const CodeItem* code);
void note_form_references(VocabContext* context, const FormDefinition* form);
// Whether operand `index` of `code`, naming `key` of the cache of `cacheKind`, may use what that cache holds
// (`loaded`: whether it holds anything): the item is the one the code meant. A reference that fails leaves
// the stop's text that names the item; one that holds is not checked again.
bool reference_holds_first_time(CodeItem* code, DWORD index, DWORD cacheKind, DWORD key, bool loaded);
// As reference_holds_first_time; an operand checked once costs the run only its flag.
inline bool reference_holds(CodeItem* code, DWORD index, DWORD cacheKind, DWORD key, bool loaded) {
    if (code->statementFlags[index] & CODE_REFERENCE_CHECKED) return loaded;
    return reference_holds_first_time(code, index, cacheKind, key, loaded);
}
// Whether the item the cache of `cacheKind` holds under `key` is still what the record holds now (for the
// references of a record read just now, such as a file's nouns); the stop's text names it otherwise.
bool loaded_item_is_current(VocabContext* context, DWORD cacheKind, DWORD key);
// What the cache of `cacheKind` read under `key`, nullptr when it has not.
const ItemIdentity* loaded_item(DWORD cacheKind, DWORD key);
// Forgets the references of a verb or form that is freed, and what a cache that is emptied read.
void forget_references(const void* referrer);
void forget_loaded_items(DWORD cacheKind);
