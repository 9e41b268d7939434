// Helpers shared by the readers of vocab texts.
#pragma once

#include <string>

#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;

// What is wrong with a name (OEM) for a new item of `what` ("verb", "file", "noun", "form"): empty, or
// longer than an item name can be; "" when it will do.
std::string vocab_text_name_problem(const std::string& what, const std::string& name);

// The item at `address`, unpacked (FreeVocabItem), or nullptr when no item record begins there.
VocabItem* vocab_text_read_item(FileHandle* vocab, DWORD address);

// Packs the item (which is freed in every case) and rewrites its record at `address`: true when stored.
bool vocab_text_store_item(FileHandle* vocab, DWORD address, VocabItem* item);
