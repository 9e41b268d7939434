#include "files/totext/file_to_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "files/reading/user_file_reader.h"
#include "platform/base/paths.h"

std::string file_to_text_target(const std::string& itemName) {
    std::string stem = itemName.substr(0, 8);
    for (size_t i = 0; i < stem.size(); ++i) {
        char& c = stem[i];
        const bool dots = c == '.' && ((i > 0 && (stem[i - 1] == '.' || stem[i - 1] == '_')) ||
                                       (i + 1 < stem.size() && stem[i + 1] == '.'));
        if (c == '\\' || c == '/' || c == ':' || c == '\0' || dots) c = '_';
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (stem.empty()) stem = "_";
    return stem + "." + FILE_TO_TEXT_EXTENSION;
}

std::string file_to_text_field(ValueCell* cell) {
    return user_file_field_text(cell);
}

TextTarget::~TextTarget() {
    Abandon();
}

bool TextTarget::Begin(const std::string& path) {
    Abandon();
    path_ = map_path(path);
    if (path_.empty()) return false;
    temporary_ = path_ + ".XXXXXX";
    fd_ = mkstemp(temporary_.data());
    failed_ = false;
    if (fd_ < 0) temporary_.clear();
    return fd_ >= 0;
}

bool TextTarget::Append(const std::string& text) {
    if (fd_ < 0) return false;
    size_t done = 0;
    while (!failed_ && done < text.size()) {
        const ssize_t n = write(fd_, text.data() + done, text.size() - done);
        if (n <= 0)
            failed_ = true;
        else
            done += size_t(n);
    }
    return !failed_;
}

bool TextTarget::Commit() {
    if (fd_ < 0) return false;
    const bool written = !failed_ && fsync(fd_) == 0;
    // A new text file gets the usual permissions, not those of a temporary file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!written || !closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    return true;
}

void TextTarget::Abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}
