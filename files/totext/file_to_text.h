// What the conversion of a record file to text is made of: the target's name, the text of one field and
// the text file written beside the target and renamed over it when the conversion ends.
#pragma once

#include <memory>
#include <string>

#include "platform/base/file_replace.h"

struct ValueCell;

// The line separators and the extension of the text files.
constexpr const char* FILE_TO_TEXT_EXTENSION = "txt";
constexpr const char* FILE_TO_TEXT_LINE_END = "\r\n";
// The output collects this many characters before it is appended to the file.
constexpr size_t FILE_TO_TEXT_WRITE_THRESHOLD = 10000;

// The target of an item: its first 8 characters, "." and the extension, in lower case. It is a plain name
// in the current folder: path separators, ":" and the dots of ".." become "_".
std::string file_to_text_target(const std::string& itemName);

// The text of a field as the line holds it: a binary value as "Binary data", any other value as the
// runtime's conversion to text gives it (OEM).
std::string file_to_text_field(ValueCell* cell);

// The text file of one conversion: written to a scratch file beside the target
// (platform/base/file_replace.h), which replaces the target only when Commit is called and no other program
// has the target open; a conversion that stops without it leaves the target as it was.
class TextTarget {
public:
    TextTarget() = default;
    ~TextTarget();
    TextTarget(const TextTarget&) = delete;
    TextTarget& operator=(const TextTarget&) = delete;

    // Makes the temporary file for `path`; false when it cannot be made.
    bool Begin(const std::string& path);
    // Appends the text; false when it could not be written.
    bool Append(const std::string& text);
    // Puts the written file in place of the target: 0, or the errno value of the failure (EBUSY: another
    // program has the target open); the target is then unchanged.
    int Commit();
    // Removes the temporary file.
    void Abandon();

private:
    std::unique_ptr<FileReplacement> replacement_;
    bool failed_ = false;
};
