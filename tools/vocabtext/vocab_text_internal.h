// Helpers shared by the readers of vocab texts.
#pragma once

#include <string>

#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;
struct ValueCell;

// What is wrong with a name (OEM) for a new item of `what` ("verb", "file", "noun", "form"): empty, or
// longer than an item name can be; "" when it will do.
std::string vocab_text_name_problem(const std::string& what, const std::string& name);

// The item at `address`, unpacked (FreeVocabItem), or nullptr when no item record begins there.
VocabItem* vocab_text_read_item(FileHandle* vocab, DWORD address);

// Packs the item (which is freed in every case) and rewrites its record at `address`: true when stored.
bool vocab_text_store_item(FileHandle* vocab, DWORD address, VocabItem* item);

// The text of a cell as stored (OEM): a text cell's bytes, any other value as its text.
std::string vocab_text_cell(const ValueCell& cell);

// The object lines of a verb or form block: "number of objects=", then for each object its prompt line
// and its name line (ANSI).
std::string vocab_text_object_lines(const ValueCell* names, const ValueCell* prompts, DWORD count);

// The properties whose lines an element block of that kind holds, in their order; none for a kind
// above 23 and for the rectangle.
const DWORD* vocab_text_element_lines(DWORD kind, size_t* count);

// Writes the text to the file at `path` (a program path), added at its end or in place of what it
// held. The file changes only when the whole text was written: a new content is written beside the
// file and renamed over it, an addition that fails is cut off again, and a file that the call made
// is removed again. 0, or the errno value of the failure.
int vocab_text_write_file(const std::string& path, const std::string& text, bool append);

// The reader's key of an element or form property ("" for none), and its word for an element kind
// (nullptr for the pushbutton, whose word is the message file's name of kind 0, and for the kinds no
// block makes).
const char* vocab_text_property_key(DWORD number);
const char* vocab_text_kind_word(DWORD kind);
