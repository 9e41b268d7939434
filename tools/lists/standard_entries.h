// The entries of the list standards dialog: the standard words of a language with their abbreviations,
// read from the standards file by number, a word the language lacks taken in English.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

struct StandardEntry {
    std::string name;         // ANSI
    std::string abbreviation; // ANSI
    LONG number = 0;          // the English number, the help topic
};

struct StandardListing {
    std::vector<StandardEntry> entries;
    // A read that failed with another status than "not found": the status and the key read, else 0.
    int errorStatus = 0;
    LONG errorKey = 0;
};

// The words of `language` (0 English) in number order, up to the first English number without a record.
StandardListing list_standards(int language);

// The text a read error is told with.
std::string standards_error_text(const StandardListing& listing);

// The list box text of an entry: by name, the name, a tab and the abbreviation; else the other way round.
std::string standard_entry_text(const StandardEntry& entry, bool byName);
