// Files made whole before they take the place of the old ones. A ReplacementFile is an empty file of a
// unique name in the folder of its target; the new contents are written to it (directly, or by the record
// engine through its path) and only when everything is complete is it renamed over the target. Until then
// the old file stays as it was, and a replacement that is given up is removed.
//
// The target is named as the program names files (an ANSI path, Windows-style); an existing file whose name
// differs from it only in case is the one replaced, under its own name, so that no twin is left beside it.
#pragma once

#include <string>
#include <vector>

class ReplacementFile {
public:
    explicit ReplacementFile(std::string target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the empty file of a unique name beside the target. False when the folder takes none.
    bool Reserve();
    // The path of that file as the program names files (for the record engine).
    const std::string& Path() const { return ansiPath_; }
    const std::string& Target() const { return target_; }
    // Writes `text` into the reserved file. False when it was not written whole.
    bool Write(const std::string& text);
    // Whether a file of the target's name (in any case) exists.
    bool TargetExists() const;
    // Removes the reserved file (nothing happens once it has been renamed into place).
    void Discard();

private:
    friend bool replace_files(const std::vector<ReplacementFile*>& files, std::string* failed);
    std::string target_;
    std::string ansiPath_;  // the reserved file, ANSI
    std::string posixPath_; // the same, on the file system
    bool placed_ = false;
};

// Renames every reserved file over its target, in order. When one rename fails, the targets already
// replaced get their old contents back (or are removed again when they did not exist), the reserved files
// are removed, `*failed` names the target that could not be replaced and false comes back.
bool replace_files(const std::vector<ReplacementFile*>& files, std::string* failed = nullptr);

// Whether another station holds a lock on the existing file `path` (an open record file in use): such a
// file is not replaced. False when the file does not exist.
bool file_locked_by_another(const std::string& path);
