// A copy of a form under a new name, with copies of its own event verbs, as the form editors save one.
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"

struct FileHandle;

// Inserts the form `*form` as a new item named `oemName` and copies each of its event verbs, keyed to the
// copy's position; calls of a script element's event verb in the copied verbs go to the copy's. `*form` is
// then the copy as inserted, its bindings naming the copied event verbs, for the caller to write at the
// position given back. 0 when the copy could not be inserted or found again (`*form` is nullptr when it
// could not be packed).
DWORD InsertFormCopy(FileHandle* vocab, VocabItem** form, const std::string& oemName);
