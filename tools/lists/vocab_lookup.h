// Finding an item of the program's vocab by the name a list dialog was given (ANSI), with its kind as the
// lists read it (the low five bits: mark and other flag bits ignored).
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"

struct FoundItem {
    bool found = false;
    DWORD position = 0;
    DWORD kind = 0; // item_kind of the kind word
};

FoundItem find_vocab_item(const std::string& ansiName);
// The item's record unpacked; empty when it cannot be read.
ScopedVocabItem read_found_item(const FoundItem& item);
