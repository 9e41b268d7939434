// Readers for the text sources of the message file and the standards file, used by
// the builders of vdftool and by the tests of those sources. Each reader collects
// every fault it finds as "line N: ..." instead of stopping at the first, so one run
// shows them all.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/standards/standards_table.h"

namespace datafiles {

// Largest text of a message: a record is read into 2575 bytes, of which the key
// field and the text's field header take 14.
constexpr size_t kMaxMessageText = 2561;
// Largest record of the standards file, and what the three field headers and the
// 8-byte number take of it.
constexpr size_t kMaxStandardRecord = 55;
constexpr size_t kStandardRecordOverhead = 3 + 3 + 3 + 8;
constexpr size_t kMaxStandardName = 31;
constexpr size_t kMaxStandardShort = 7;

struct MessageCatalogue {
    std::map<int, std::string> texts; // decoded texts by message number
    std::vector<std::string> errors;
};

struct Standard {
    int number = 0;
    int kind = 0;
    int row = 0;
    std::string shortForm;
    std::string name;
};

struct StandardsList {
    std::vector<Standard> standards; // in file order
    std::vector<std::string> errors;
};

// Whole file as bytes; empty and *ok false when it cannot be read.
std::string read_file(const std::string& path, bool* ok);

// Turns \r, \n, \t and \\ into their characters; false for any other escape or a
// trailing backslash.
bool decode_escapes(const std::string& text, std::string* out);

MessageCatalogue parse_messages(const std::string& content);
StandardsList parse_standards(const std::string& content);

} // namespace datafiles
