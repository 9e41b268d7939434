/*
 * Makes a plain file name from an item name and writes a text file through a FileReplacement, used
 * in the order Begin, Append, Commit, where one failed write rules out the Commit.
 */
#include "files/totext/file_to_text.h"

#include <cctype>
#include <cerrno>

#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "files/reading/user_file_reader.h"
#include "platform/base/codepage.h"
#include "platform/base/file_replace.h"
#include "platform/base/paths.h"

std::string file_to_text_target(const std::string& itemName) {
    std::string stem = itemName.substr(0, 8);
    for (size_t i = 0; i < stem.size(); ++i) {
        char& c = stem[i];
        // The loop edits in place, so the second dot of a pair meets the "_" its neighbour became:
        // "..\A" gives "___a.txt", while "A.B" keeps its single dot as "a.b.txt".
        const bool dots = c == '.' && ((i > 0 && (stem[i - 1] == '.' || stem[i - 1] == '_')) ||
                                       (i + 1 < stem.size() && stem[i + 1] == '.'));
        if (c == '\\' || c == '/' || c == ':' || c == '\0' || dots) c = '_';
    }
    if (stem.empty()) stem = "_";
    return ascii_lower(stem) + "." + FILE_TO_TEXT_EXTENSION;
}

std::string file_to_text_field(ValueCell* cell) {
    return user_file_field_text(cell);
}

TextTarget::~TextTarget() {
    Abandon();
}

bool TextTarget::Begin(const std::string& path) {
    Abandon();
    if (map_path(path).empty()) return false;
    auto replacement = std::make_unique<FileReplacement>(path);
    if (replacement->Begin() != 0) return false;
    replacement_ = std::move(replacement);
    failed_ = false;
    return true;
}

bool TextTarget::Append(const std::string& text) {
    if (!replacement_) return false;
    // Once a write fails, later texts are refused too, so the file never goes on after a gap.
    if (!failed_ && write_all(replacement_->Fd(), text.data(), text.size()) != 0) failed_ = true;
    return !failed_;
}

int TextTarget::Commit() {
    if (!replacement_) return EBADF;
    // The replacement is given up on success and failure alike; a second Commit gives EBADF.
    const int err = failed_ ? EIO : replacement_->Commit();
    replacement_.reset();
    return err;
}

void TextTarget::Abandon() {
    replacement_.reset();
}
