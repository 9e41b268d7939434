/*
 * Carries new contents from a scratch file to their final place. A ReplacementFile owns one
 * FileReplacement from Reserve until Discard or destruction, and replace_files joins several into
 * one FileSet that commits them together with the removals. Reserve comes first, then the writing,
 * then replace_files; an object destroyed without that last step gives its new contents up.
 */
#include "files/definitions/file_replacement.h"

#include <unistd.h>

#include <cerrno>

#include "platform/base/file_replace.h"
#include "platform/base/paths.h"

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
    Discard();
}

bool ReplacementFile::Reserve() {
    Discard();
    auto replacement = std::make_unique<FileReplacement>(target_);
    // The member is set only after Begin succeeds, so a non-null replacement_ always stands for a
    // reserved file.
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
    // The cut to the text's length leaves no tail when a shorter text follows a longer one.
    return write_all(replacement_->Fd(), text.data(), text.size(), 0) == 0 &&
           ftruncate(replacement_->Fd(), off_t(text.size())) == 0;
}

bool ReplacementFile::TargetExists() const {
    return file_exists(target_.c_str());
}

void ReplacementFile::Discard() {
    replacement_.reset();
}

int replace_files(const std::vector<ReplacementFile*>& files, std::string* failed,
                  const std::vector<std::string>& removed) {
    FileSet set;
    for (ReplacementFile* file : files) {
        if (!file->replacement_) {
            if (failed) *failed = file->Target();
            return ENOENT;
        }
        set.Replace(file->replacement_.get());
    }
    for (const std::string& path : removed)
        set.Remove(path);
    size_t at = 0;
    const int err = set.Commit(&at);
    if (err) {
        // The set counts the replacements first and the removals after them: with two files, `at`
        // = 2 means removed[0].
        if (failed) *failed = at < files.size() ? files[at]->Target() : removed[at - files.size()];
        for (ReplacementFile* file : files)
            file->Discard();
    }
    return err;
}

std::string replacement_refused_text(const std::string& path, int err) {
    return path + " " + file_replace_failure_text(err) +
           ": it has not been replaced, and nothing has been changed.";
}
