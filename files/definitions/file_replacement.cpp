#include "files/definitions/file_replacement.h"

#include <unistd.h>

#include <cerrno>

#include "platform/base/file_replace.h"
#include "platform/base/paths.h"

namespace {

// Puts back what the targets of the first `placed` replacements held before.
void put_back(const std::vector<ReplacementFile*>& files, const std::vector<std::string>& kept,
              size_t placed) {
    for (size_t i = 0; i < placed; ++i) {
        const std::string target = map_path(files[i]->Target());
        if (kept[i].empty()) {
            unlink(target.c_str());
        } else {
            rename(kept[i].c_str(), target.c_str());
        }
    }
}

} // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
    Discard();
}

bool ReplacementFile::Reserve() {
    Discard();
    auto replacement = std::make_unique<FileReplacement>(target_);
    if (replacement->Begin() != 0) return false;
    replacement_ = std::move(replacement);
    return true;
}

const std::string& ReplacementFile::Path() const {
    static const std::string none;
    return replacement_ ? replacement_->ProgramScratchPath() : none;
}

bool ReplacementFile::Write(const std::string& text) {
    if (!replacement_) return false;
    return write_all(replacement_->Fd(), text.data(), text.size(), 0) == 0 &&
           ftruncate(replacement_->Fd(), off_t(text.size())) == 0;
}

bool ReplacementFile::TargetExists() const {
    return file_exists(target_.c_str());
}

void ReplacementFile::Discard() {
    replacement_.reset();
}

int replace_files(const std::vector<ReplacementFile*>& files, std::string* failed) {
    int err = 0;
    size_t at = 0;
    // Every target is held first: while one is open in another program, none is replaced.
    for (; at < files.size() && err == 0; ++at)
        err = files[at]->replacement_ ? files[at]->replacement_->HoldTarget() : ENOENT;
    // Each old target is kept under a second name of the same file, so that it can be put back.
    std::vector<std::string> kept(files.size());
    for (size_t i = 0; err == 0 && i < files.size(); ++i) {
        const std::string& target = files[i]->replacement_->Target();
        if (access(target.c_str(), F_OK) != 0) continue;
        kept[i] = target + FILE_KEPT_SUFFIX;
        unlink(kept[i].c_str());
        if (link(target.c_str(), kept[i].c_str()) != 0) {
            err = errno;
            kept[i].clear();
            at = i + 1;
        }
    }
    size_t placed = 0;
    while (err == 0 && placed < files.size()) {
        err = files[placed]->replacement_->Place();
        if (err)
            at = placed + 1;
        else
            ++placed;
    }
    if (err) put_back(files, kept, placed);
    for (const std::string& k : kept)
        if (!k.empty()) unlink(k.c_str());
    if (err) {
        if (failed && at > 0) *failed = files[at - 1]->Target();
        for (ReplacementFile* file : files)
            file->Discard();
    }
    return err;
}

std::string replacement_refused_text(const std::string& path, int err) {
    return path + " " + file_replace_failure_text(err) +
           ": it has not been replaced, and nothing has been changed.";
}
