/*
 * Keeps one entry per file on disk in a process-wide list and turns opens and record locks into
 * one-byte kernel locks plus counts. An open finds or creates the entry and then takes the open
 * byte, shared or exclusive; further normal opens only raise a count. A record lock goes to the
 * kernel when the first cursor takes a position and leaves with the last holder. The last close
 * ends the locks and the store and frees the entry, so pointers to it die there. The state has no
 * mutex here, so calls must not overlap.
 */
#include "platform/btrieve/btr_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <memory>

#include "platform/btrieve/btrieve.h"

namespace {

// Lock bytes start at 1 TiB: SQLite locks bytes near 1 GiB and a store never grows this far.
constexpr off_t kLockBase = off_t(1) << 40;
constexpr off_t kOpenByte = kLockBase;
// Position p locks byte kLockBase + 16 + p, so position 1 is at offset 17 and no record byte meets
// the open byte at offset 0.
constexpr off_t kRecordBase = kLockBase + 16;

BtrieveState g_btrieve;

// 1 done, 0 held by another process, -1 refused for another reason.
int ofd_lock(int fd, short type, off_t offset) {
    // The zeroing is needed: l_pid must be 0 for the open-file-description commands, or the kernel
    // refuses them.
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    // This does not wait, and it never conflicts with locks made through the same descriptor, so
    // cursors of one process have to be told apart by counts. A write lock needs a descriptor open
    // for writing; otherwise the call fails with EBADF and gives -1.
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return 1;
    return (errno == EAGAIN || errno == EACCES) ? 0 : -1;
}

SHORT status_of_errno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return BTR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return BTR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return BTR_INVALID_FILE_NAME;
    default:
        return BTR_IO_ERROR;
    }
}

// Device and inode identify the file, so two spellings of a path, or two hard links, lead to the
// same entry.
BtrSharedFile* find_file(dev_t dev, ino_t ino) {
    for (auto& f : g_btrieve.files) {
        if (f->dev == dev && f->ino == ino) return f.get();
    }
    return nullptr;
}

void close_file(BtrSharedFile* file) {
    // SQLite first: closing our descriptor while its connection is open would drop its locks.
    btr_store_close(&file->store);
    close(file->fd);
    // This frees the entry, so `file` must not be used afterwards.
    g_btrieve.files.remove_if([file](const std::unique_ptr<BtrSharedFile>& f) { return f.get() == file; });
}

// Opens the file and its store, or finds it open already. An open file is found by its identity before any
// new descriptor is made, because closing a second descriptor of it would drop the POSIX locks of its
// connection.
SHORT find_or_open(const std::string& path, BtrSharedFile** out) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return status_of_errno(errno);
    if (!S_ISREG(st.st_mode)) return BTR_NOT_A_BTRIEVE_FILE;
    if (BtrSharedFile* open_one = find_file(st.st_dev, st.st_ino)) {
        *out = open_one;
        return BTR_OK;
    }
    bool read_only = false;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    // Only a refusal of write access leads to a second try; a missing file, for example, is
    // reported at once from the first errno.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        read_only = true;
    }
    if (fd < 0) return status_of_errno(errno);
    // The name may have changed hands since the stat, so type and identity are taken again from
    // the descriptor itself.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return BTR_NOT_A_BTRIEVE_FILE;
    }
    auto file = std::make_unique<BtrSharedFile>();
    file->dev = st.st_dev;
    file->ino = st.st_ino;
    file->path = path;
    file->fd = fd;
    SHORT status = btr_store_open(path, read_only, &file->store);
    if (status != BTR_OK) {
        close(fd);
        return status;
    }
    *out = file.get();
    // Moving the pointer into the list leaves the object where it is, so `*out` stays valid. Both
    // open counts are still zero, which is how btr_file_open knows a new entry.
    g_btrieve.files.push_back(std::move(file));
    return BTR_OK;
}

} // namespace

BtrieveState& btrieve_state() {
    return g_btrieve;
}

SHORT btr_file_open(const std::string& path, bool exclusive, BtrSharedFile** out) {
    BtrSharedFile* file = nullptr;
    SHORT status = find_or_open(path, &file);
    if (status != BTR_OK) return status;
    bool fresh = file->normal_opens == 0 && file->exclusive_opens == 0;
    if (exclusive) {
        // The counts must decide this, because the kernel would grant the lock to the same
        // descriptor again.
        if (!fresh) return BTR_FILE_LOCKED;
        int r = ofd_lock(file->fd, F_WRLCK, kOpenByte);
        if (r != 1) {
            // A fresh entry has no other user, so a failed lock has to remove it or it would stay
            // listed with zero counts.
            close_file(file);
            return r == 0 ? BTR_FILE_LOCKED : BTR_IO_ERROR;
        }
        ++file->exclusive_opens;
    } else {
        if (file->exclusive_opens > 0) return BTR_FILE_LOCKED;
        if (fresh) {
            int r = ofd_lock(file->fd, F_RDLCK, kOpenByte);
            if (r != 1) {
                close_file(file);
                return r == 0 ? BTR_FILE_LOCKED : BTR_IO_ERROR;
            }
        }
        ++file->normal_opens;
    }
    *out = file;
    return BTR_OK;
}

// `exclusive` must match the value given at the open, since it picks the count to lower.
void btr_file_close(BtrSharedFile* file, bool exclusive) {
    if (exclusive) {
        --file->exclusive_opens;
    } else {
        --file->normal_opens;
    }
    if (file->normal_opens > 0 || file->exclusive_opens > 0) return;
    // The unlocking is explicit because a forked child may still share the open file description,
    // and then closing our descriptor alone would not end the locks.
    ofd_lock(file->fd, F_UNLCK, kOpenByte);
    for (auto& [pos, holders] : file->record_holders)
        ofd_lock(file->fd, F_UNLCK, kRecordBase + pos);
    close_file(file);
}

bool btr_file_is_open_here(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    return find_file(st.st_dev, st.st_ino) != nullptr;
}

// The lock also conflicts with this process's own entry for the same file, which has a different
// open file description.
SHORT btr_lock_for_create(int fd) {
    int r = ofd_lock(fd, F_WRLCK, kOpenByte);
    if (r == 1) return BTR_OK;
    return r == 0 ? BTR_FILE_LOCKED : BTR_IO_ERROR;
}

// Holders form a set, so repeated tries by one cursor count once and a single drop ends them. If
// cursors 3 and 5 both take position 7, there is one kernel lock, and it stays until both have
// dropped it.
int btr_record_lock_try(BtrSharedFile* file, int64_t pos, DWORD cursor) {
    auto it = file->record_holders.find(pos);
    if (it == file->record_holders.end()) {
        int r = ofd_lock(file->fd, F_WRLCK, kRecordBase + pos);
        if (r != 1) return r;
        it = file->record_holders.emplace(pos, std::set<DWORD>{}).first;
    }
    it->second.insert(cursor);
    return 1;
}

void btr_record_lock_drop(BtrSharedFile* file, int64_t pos, DWORD cursor) {
    auto it = file->record_holders.find(pos);
    if (it == file->record_holders.end()) return;
    it->second.erase(cursor);
    if (!it->second.empty()) return;
    file->record_holders.erase(it);
    ofd_lock(file->fd, F_UNLCK, kRecordBase + pos);
}

bool btr_record_lock_held(const BtrSharedFile* file, int64_t pos, DWORD cursor) {
    auto it = file->record_holders.find(pos);
    return it != file->record_holders.end() && it->second.count(cursor) > 0;
}

void btr_files_forget_after_fork() {
    for (auto& f : g_btrieve.files) {
        close(f->fd);
        // The SQLite connection was the parent's; it is left alone rather than closed from here.
        f.release();
    }
    // The list now holds null pointers, which find_file would dereference, so it must be emptied.
    g_btrieve.files.clear();
}
