// Builders of the data files: the message file and the standards file from their text sources,
// with the project's own record engine. A file is made under a scratch name and renamed into place
// only when it is whole.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace datafiles {

using RecordBytes = std::vector<BYTE>;

// A message record: the key (the message number, + language x 100000 for a language variant) and
// the text.
RecordBytes message_record(LONG key, const std::string& text);
// A standards record: the name, the short form and the number.
RecordBytes standard_record(const std::string& name, const std::string& shortForm, LONG number);

// Makes the message file or the standards file at `path` holding the records in order: true, or
// false with the reason in *error.
bool build_message_file(const std::string& path, const std::vector<RecordBytes>& records, std::string* error);
bool build_standards_file(const std::string& path, const std::vector<RecordBytes>& records,
                          std::string* error);

// The same from the text sources (messages.txt, standards.txt); every fault of the text is one line
// of *error.
bool build_message_file_from_text(const std::string& content, const std::string& path, std::string* error);
bool build_standards_file_from_text(const std::string& content, const std::string& path, std::string* error);

} // namespace datafiles
