#include "files/definitions/file_replacement.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

namespace {

// The prefix of the reserved files; the rest of the name is made unique by the system.
constexpr const char* kReservedPrefix = "~k5";

// The folder part of a path on the file system, "." for none.
std::string posix_folder(const std::string& ansiFolder) {
    if (ansiFolder.empty()) return ".";
    const std::string mapped = map_path(ansiFolder);
    return mapped.empty() ? "." : mapped;
}

// Makes a unique empty file in `posixFolder`; its name alone, or "" when none could be made.
std::string make_unique_file(const std::string& posixFolder) {
    std::string pattern = posixFolder + "/" + kReservedPrefix + "XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return std::string();
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return pattern.substr(pattern.rfind('/') + 1);
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const int n = _write(fd, text.data() + done, unsigned(text.size() - done));
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A copy of the target's old contents kept under another name until the replacement is through.
struct KeptFile {
    std::string target; // on the file system
    std::string kept;   // "" when the target did not exist
};

} // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
    Discard();
}

bool ReplacementFile::Reserve() {
    Discard();
    std::string folder;
    path_split(target_, &folder, nullptr);
    const std::string name = make_unique_file(posix_folder(folder));
    if (name.empty()) return false;
    ansiPath_ = folder + name;
    posixPath_ = posix_folder(folder) + "/" + name;
    placed_ = false;
    return true;
}

bool ReplacementFile::Write(const std::string& text) {
    if (posixPath_.empty()) return false;
    const int fd = _open(ansiPath_.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
    if (fd < 0) return false;
    const bool written = write_all(fd, text) && _commit(fd) == 0;
    return _close(fd) == 0 && written;
}

bool ReplacementFile::TargetExists() const {
    return file_exists(target_.c_str());
}

void ReplacementFile::Discard() {
    if (!posixPath_.empty() && !placed_) unlink(posixPath_.c_str());
    posixPath_.clear();
    ansiPath_.clear();
}

bool replace_files(const std::vector<ReplacementFile*>& files, std::string* failed) {
    // Keep each existing target under a second name (a hard link), so that it can be put back.
    std::vector<KeptFile> kept;
    bool ready = true;
    for (ReplacementFile* file : files) {
        KeptFile k{map_path(file->target_), std::string()};
        if (file->posixPath_.empty()) ready = false;
        if (ready && file->TargetExists()) {
            std::string folder;
            path_split(file->target_, &folder, nullptr);
            const std::string name = make_unique_file(posix_folder(folder));
            k.kept = name.empty() ? std::string() : posix_folder(folder) + "/" + name;
            if (k.kept.empty() || unlink(k.kept.c_str()) != 0 ||
                link(k.target.c_str(), k.kept.c_str()) != 0) {
                if (!k.kept.empty()) unlink(k.kept.c_str());
                ready = false;
            }
        }
        kept.push_back(k);
        if (!ready) {
            if (failed) *failed = file->target_;
            break;
        }
    }
    size_t placed = 0;
    if (ready) {
        for (; placed < files.size(); ++placed) {
            if (rename(files[placed]->posixPath_.c_str(), kept[placed].target.c_str()) != 0) break;
            files[placed]->placed_ = true;
        }
        if (placed < files.size() && failed) *failed = files[placed]->target_;
    }
    const bool done = ready && placed == files.size();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!done && i < placed) {
            if (kept[i].kept.empty())
                unlink(kept[i].target.c_str());
            else if (rename(kept[i].kept.c_str(), kept[i].target.c_str()) == 0)
                kept[i].kept.clear();
        }
        if (!kept[i].kept.empty()) unlink(kept[i].kept.c_str());
    }
    if (!done)
        for (ReplacementFile* file : files)
            file->Discard();
    return done;
}

bool file_locked_by_another(const std::string& path) {
    if (!file_exists(path.c_str())) return false;
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) return false;
    const bool locked = _locked_elsewhere(fd, 0x7FFFFFFF) == 1;
    _close(fd);
    return locked;
}
