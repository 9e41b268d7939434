// A word the trace and exchange dialogs look for or put in place: a constant, a vocab item or a standard
// word, as the developer typed it.
#pragma once

#include <string>

#include "core/values/scoped_cell.h"
#include "platform/base/types.h"

struct FileHandle;

constexpr DWORD WORD_KIND_CONSTANT = 15;

struct TracedWord {
    // The operand kind (an item's whole kind word, a standard's kind) and key (record position, standard
    // number, 0 for a constant).
    DWORD kind = 0;
    DWORD key = 0;
    // A constant's value; else the OEM name.
    ScopedCell value;
    // True when the word is a vocab item.
    bool item = false;
};

// Classifies an OEM text: a literal (a number, or a text from a leading double quote to the next one),
// else a vocab item, else a standard word. False when it is none of them.
bool ClassifyWord(FileHandle* vocab, const std::string& oemText, TracedWord* word);

// Whether two cells hold the same constant: texts bytewise, numbers by value, never a text and a number.
bool SameConstant(ValueCell* a, ValueCell* b);
