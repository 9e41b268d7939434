// Files made whole before they take the place of the old ones. A ReplacementFile is an empty scratch file
// beside its target (platform/base/file_replace.h); the new contents are written to it (directly, or by the
// record engine through its path) and only when everything is complete is it renamed over the target, and
// only while no other program has the target open. Until then the old file stays as it was, and a
// replacement that is given up is removed.
//
// The target is named as the program names files (an ANSI path, Windows-style); an existing file whose name
// differs from it only in case is the one replaced, under its own name, so that no twin is left beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/file_replace.h"

class ReplacementFile {
public:
    explicit ReplacementFile(std::string target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the empty scratch file beside the target. False when the folder takes none, or another
    // program is replacing the same target now.
    bool Reserve();
    // The path of that file as the program names files (for the record engine); empty until reserved.
    const std::string& Path() const;
    const std::string& Target() const { return target_; }
    // Writes `text` into the reserved file. False when it was not written whole.
    bool Write(const std::string& text);
    // Whether a file of the target's name (in any case) exists.
    bool TargetExists() const;
    // Removes the reserved file (nothing happens once it has been renamed into place).
    void Discard();

private:
    friend int replace_files(const std::vector<ReplacementFile*>& files, std::string* failed,
                             const std::vector<std::string>& removed);
    std::string target_;
    std::unique_ptr<FileReplacement> replacement_;
};

// Renames every reserved file over its target, in order, once no other program has any of the targets open,
// and removes the files `removed` (system paths) that go with the old ones: all as one set (FileSet,
// platform/base/file_replace.h), so that a program killed on the way leaves the old files or the new ones.
// 0 when all are in place. Otherwise the errno value (EBUSY: a target is open in another program, and
// nothing was renamed), `*failed` names the target that could not be replaced, every target has its old
// contents (or is absent again when it did not exist) and the reserved files are removed.
int replace_files(const std::vector<ReplacementFile*>& files, std::string* failed = nullptr,
                  const std::vector<std::string>& removed = {});

// The box text of a replacement refused with `err` (replace_files): the file and the reason.
std::string replacement_refused_text(const std::string& path, int err);
