// Replacing files that belong together as one (`FileSet`, file_replace.h), and finishing such a replacement
// whose program did not end it (`file_set_settle`).
//
// A description and its record file, or the files of one step of an install, are of use only together. Each
// is replaced by renaming a new file, made whole beside it, over it; but two renames are two instants, and a
// program killed between them would leave a new description beside the old record file and its records. So a
// set is replaced in stages, and whoever looks next undoes or finishes what a killed program left:
//   1. every new file is made whole beside its target (the callers) and sealed: its mode, its data on the
//      disk, its open-file lock held alone (nobody opens it in place before the whole set is); every target
//      is held alone, so that no other program has one open;
//   2. every old target is kept under a second name (FILE_KEPT_SUFFIX: a link to the same file);
//   3. the set's record is written beside every member but the first, as a copy that leads to the first,
//      then beside the first: the set's own record. Once that one is whole on the disk the set goes forward;
//   4. the new files are renamed over their targets in order (a removed member is unlinked);
//   5. the set's own record is removed (the set is done), then its copies and the old files kept.
// A program that dies before stage 3 is over leaves scratch only: copies without the set's own record, or
// that record cut short, which the cleaner removes with the scratch files, the targets untouched. One that
// dies after it leaves a set that the next one to look (the opener of any member, a program's start) finds
// through the copy beside the member it looks at, and finishes: a member whose target is the new file already
// is done, one whose new file still stands beside it is renamed. Every file is known by its inode, so nothing
// that took a name meanwhile is taken for a member's file. When a rename fails half way, the program that
// made the set marks its record as going back and puts the old files back, the new ones under their scratch
// names again; a set that cannot go forward (a new file is gone) goes back the same way, and one that can go
// neither way is left as it stands, with the cleaner kept off its files, so that nothing is lost.
//
// The maker of a record holds its scratch byte (FILE_SCRATCH_BYTE) from its creation to its removal, and so
// does whoever finishes a set. One that finds a record held waits a few seconds (the stages after the first
// take no time) and otherwise leaves it.
//
// Bytes of a record (little-endian): "K5FSET1" and a zero byte; u32 state (0 a copy, 1 forward, 2 going
// back); u32 member count N; u32 FNV-1a check of every byte after it; N members, each: u32 kind (1 replaced,
// 2 removed), u32 1 when the target existed, u64 device, u64 inode of the old file, u64 inode of the new file
// (0 for a removal), u32 path length L, L bytes of the path on the system. The state word is the only thing
// ever changed in place; a copy and the set's own record differ in it alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/base/byte_order.h"
#include "platform/base/file_replace.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/regular_file.h"

namespace {

constexpr char kMagic[8] = {'K', '5', 'F', 'S', 'E', 'T', '1', '\0'};
constexpr size_t kStateAt = 8;
constexpr size_t kBodyAt = 12; // the member count and what follows: alike in every record of one set
constexpr size_t kHeadSize = 20;
constexpr size_t kMemberHeadSize = 36;
constexpr size_t kMaxRecord = size_t(1) << 20;
constexpr size_t kMaxPath = 4096;
constexpr DWORD kCopy = 0;
constexpr DWORD kForward = 1;
constexpr DWORD kBack = 2;
constexpr DWORD kReplaced = 1;
constexpr DWORD kRemoved = 2;
constexpr long kWaitMs = 5000;

struct SetMember {
    DWORD kind = kReplaced;
    bool hadOld = false;
    uint64_t device = 0;
    uint64_t oldInode = 0;
    uint64_t newInode = 0;
    std::string path;

    std::string Scratch() const { return path + FILE_SCRATCH_SUFFIX; }
    std::string Kept() const { return path + FILE_KEPT_SUFFIX; }
};

struct SetRecord {
    DWORD state = kForward;
    std::vector<SetMember> members;
    std::string body; // the bytes from kBodyAt on
};

void before_change() {
    if (file_change_hook()) file_change_hook()();
}

std::string record_path(const std::string& target) {
    return target + FILE_SET_SUFFIX;
}

DWORD fnv1a(const BYTE* bytes, size_t size) {
    DWORD h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

void append_le64(std::vector<BYTE>* out, uint64_t v) {
    const size_t at = out->size();
    out->resize(at + 8);
    write_le64(out->data() + at, v);
}

std::vector<BYTE> encode(const SetRecord& record, DWORD state) {
    std::vector<BYTE> members;
    for (const SetMember& m : record.members) {
        append_le32(&members, m.kind);
        append_le32(&members, m.hadOld ? 1 : 0);
        append_le64(&members, m.device);
        append_le64(&members, m.oldInode);
        append_le64(&members, m.newInode);
        append_le32(&members, DWORD(m.path.size()));
        members.insert(members.end(), m.path.begin(), m.path.end());
    }
    std::vector<BYTE> bytes(kMagic, kMagic + sizeof kMagic);
    append_le32(&bytes, state);
    append_le32(&bytes, DWORD(record.members.size()));
    append_le32(&bytes, fnv1a(members.data(), members.size()));
    bytes.insert(bytes.end(), members.begin(), members.end());
    return bytes;
}

bool parse(const std::string& text, SetRecord* record) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    if (text.size() < kHeadSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    if (fnv1a(bytes + kHeadSize, text.size() - kHeadSize) != read_le32(bytes + 16)) return false;
    record->state = read_le32(bytes + kStateAt);
    const DWORD count = read_le32(bytes + kBodyAt);
    if (record->state > kBack || count == 0) return false;
    record->members.clear();
    size_t at = kHeadSize;
    for (DWORD i = 0; i < count; ++i) {
        if (text.size() - at < kMemberHeadSize) return false;
        SetMember m;
        m.kind = read_le32(bytes + at);
        m.hadOld = read_le32(bytes + at + 4) != 0;
        m.device = read_le64(bytes + at + 8);
        m.oldInode = read_le64(bytes + at + 16);
        m.newInode = read_le64(bytes + at + 24);
        const DWORD length = read_le32(bytes + at + 32);
        at += kMemberHeadSize;
        if ((m.kind != kReplaced && m.kind != kRemoved) || length == 0 || length > kMaxPath ||
            text.size() - at < length)
            return false;
        m.path = text.substr(at, length);
        at += length;
        record->members.push_back(std::move(m));
    }
    record->body = text.substr(kBodyAt);
    return at == text.size();
}

// Reads the record at `fd`: false when it is not whole, and then `*ours` says whether it is one cut short
// (empty, or its start a record's), which may go, or something else under the name, which stays.
bool read_record(int fd, SetRecord* record, bool* ours = nullptr) {
    if (ours) *ours = false;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 0 || size_t(st.st_size) > kMaxRecord) return false;
    std::string text(size_t(st.st_size), '\0');
    if (read_up_to(fd, text.data(), text.size(), 0) != int64_t(text.size())) return false;
    if (parse(text, record)) return true;
    if (ours) *ours = std::memcmp(text.data(), kMagic, std::min(text.size(), sizeof kMagic)) == 0;
    return false;
}

// Makes the names of every member's folder durable.
void sync_folders(const SetRecord& record) {
    std::set<std::string> folders;
    for (const SetMember& m : record.members)
        if (folders.insert(file_folder_of(m.path)).second) file_sync_folder(m.path);
}

// Whether `path` names the file `inode` of `device` (never an inode of 0: none).
bool names(const std::string& path, uint64_t device, uint64_t inode) {
    struct stat st;
    return inode != 0 && lstat(path.c_str(), &st) == 0 && uint64_t(st.st_dev) == device &&
           uint64_t(st.st_ino) == inode;
}

// The record at `path`, held as its maker holds it: its descriptor; or -1 when there is none (or something
// that is not a file), with `*busy` when another program holds it past `waitMs`.
int take_record(const std::string& path, long waitMs, bool* busy) {
    *busy = false;
    const long deadline = file_wait_clock_ms() + waitMs;
    for (;;) {
        const int fd = open_regular_file(path.c_str(), O_RDWR | O_NOFOLLOW);
        if (fd < 0) return -1;
        const bool held = file_scratch_hold(fd);
        // Held, it may still have gone meanwhile: its set was done.
        if (held && file_named_by(fd, path)) return fd;
        close(fd);
        if (file_wait_clock_ms() >= deadline) {
            *busy = !held;
            return -1;
        }
        if (!held) file_wait_pause_ms(2);
    }
}

// The descriptors that hold a set's files while it is finished.
class MemberHolds {
public:
    MemberHolds() = default;
    ~MemberHolds() {
        for (int fd : fds_)
            close(fd);
    }
    MemberHolds(const MemberHolds&) = delete;
    MemberHolds& operator=(const MemberHolds&) = delete;

    // Holds every target and every new file of the set alone: false when another program has one open or
    // is at work on one.
    bool Take(const SetRecord& record) {
        for (const SetMember& m : record.members) {
            const int target = file_hold_for_replacement(m.path);
            if (target < 0 && errno != ENOENT) return false;
            if (target >= 0) fds_.push_back(target);
            if (m.kind != kReplaced) continue;
            const int fd = open_regular_file(m.Scratch().c_str(), O_RDWR | O_NOFOLLOW);
            if (fd < 0) continue;
            fds_.push_back(fd);
            if (!file_scratch_hold(fd) || !file_open_alone(fd)) return false;
        }
        return true;
    }

private:
    std::vector<int> fds_;
};

bool can_go_forward(const SetRecord& record) {
    return std::all_of(record.members.begin(), record.members.end(), [](const SetMember& m) {
        return m.kind != kReplaced || names(m.path, m.device, m.newInode) ||
               names(m.Scratch(), m.device, m.newInode);
    });
}

bool can_go_back(const SetRecord& record) {
    return std::all_of(record.members.begin(), record.members.end(), [](const SetMember& m) {
        return !m.hadOld || names(m.path, m.device, m.oldInode) || names(m.Kept(), m.device, m.oldInode);
    });
}

// Puts every new file in place, in order: false when a rename fails.
bool go_forward(const SetRecord& record) {
    for (const SetMember& m : record.members) {
        if (m.kind == kReplaced && !names(m.path, m.device, m.newInode)) {
            before_change();
            if (rename(m.Scratch().c_str(), m.path.c_str()) != 0) return false;
        } else if (m.kind == kRemoved && names(m.path, m.device, m.oldInode)) {
            before_change();
            if (unlink(m.path.c_str()) != 0) return false;
        }
    }
    sync_folders(record);
    return true;
}

// Puts every old file back under its name and every new one under its scratch name, the last member first:
// false when a rename fails.
bool go_back(const SetRecord& record) {
    for (auto m = record.members.rbegin(); m != record.members.rend(); ++m) {
        if (m->kind == kReplaced && names(m->path, m->device, m->newInode)) {
            before_change();
            if (rename(m->path.c_str(), m->Scratch().c_str()) != 0) return false;
        }
        if (m->hadOld && !names(m->path, m->device, m->oldInode)) {
            before_change();
            if (rename(m->Kept().c_str(), m->path.c_str()) != 0) return false;
        }
    }
    sync_folders(record);
    return true;
}

// Removes the copy at `path` of the record whose body is `body`, when nobody holds it.
void remove_copy(const std::string& path, const std::string& body) {
    bool busy = false;
    const int fd = take_record(path, 0, &busy);
    if (fd < 0) return;
    SetRecord copy;
    if (read_record(fd, &copy) && copy.state == kCopy && copy.body == body) {
        before_change();
        unlink(path.c_str());
    }
    close(fd);
}

// Who removes a set that is done: the program that made it, which holds its copies and keeps the new files
// that went back for itself, or one that finished it for a program that is gone.
enum class Remover { Maker, Finisher };

// The set is done, forward or back: its own record goes first, then its copies, the old files kept (when
// forward, or put back already) and, for a finisher, the new files that went back.
void remove_set(const SetRecord& record, bool forward, Remover remover) {
    before_change();
    unlink(record_path(record.members[0].path).c_str());
    for (size_t i = 1; i < record.members.size(); ++i) {
        const std::string copy = record_path(record.members[i].path);
        if (remover == Remover::Finisher) {
            remove_copy(copy, record.body);
        } else {
            before_change();
            unlink(copy.c_str());
        }
    }
    for (const SetMember& m : record.members) {
        if (m.hadOld && names(m.Kept(), m.device, m.oldInode) &&
            (forward || names(m.path, m.device, m.oldInode))) {
            before_change();
            unlink(m.Kept().c_str());
        }
        if (remover == Remover::Finisher && m.kind == kReplaced && names(m.Scratch(), m.device, m.newInode)) {
            before_change();
            unlink(m.Scratch().c_str());
        }
    }
}

// Finishes the set of the record held at `fd` (closed here), whose program is gone: true when it is done.
bool settle_set(int fd, const SetRecord& record) {
    bool done = false;
    {
        MemberHolds holds;
        if (holds.Take(record)) {
            if (record.state == kForward && can_go_forward(record) && go_forward(record)) {
                remove_set(record, true, Remover::Finisher);
                done = true;
            } else if (can_go_back(record) && go_back(record)) {
                remove_set(record, false, Remover::Finisher);
                done = true;
            }
        }
    }
    close(fd);
    return done;
}

} // namespace

bool file_set_settle(const std::string& path) {
    const std::string own = record_path(path);
    bool busy = false;
    const int fd = take_record(own, kWaitMs, &busy);
    if (fd < 0) return !busy;
    SetRecord record;
    bool ours = false;
    if (!read_record(fd, &record, &ours)) {
        // Cut short: a set's own record is whole before anything is renamed, so this one came no further.
        if (ours) {
            before_change();
            unlink(own.c_str());
        }
        close(fd);
        return true;
    }
    if (record.state != kCopy) return settle_set(fd, record);
    // A copy: the set is finished through its own record, beside the first member.
    close(fd);
    const std::string first = record_path(record.members[0].path);
    if (first != own) {
        const int held = take_record(first, kWaitMs, &busy);
        if (held < 0 && busy) return false;
        if (held >= 0) {
            SetRecord set;
            if (read_record(held, &set) && set.state != kCopy && set.body == record.body)
                return settle_set(held, set);
            close(held);
        }
    }
    // No set goes with this copy: its program died before its own record was whole, or the set is done.
    remove_copy(own, record.body);
    return true;
}

FileSet::~FileSet() {
    Release();
}

void FileSet::Replace(FileReplacement* member) {
    members_.push_back({member, member->Target(), members_.size()});
}

void FileSet::Remove(const std::string& path) {
    members_.push_back({nullptr, path, members_.size()});
}

int FileSet::Commit(size_t* failed) {
    size_t at = 0;
    const int err = CommitAll(&at);
    Release();
    if (err && failed) *failed = members_[at].index;
    // The replacements are the callers' again.
    members_.clear();
    return err;
}

void FileSet::Release() {
    for (int fd : records_)
        close(fd);
    records_.clear();
    for (Member& m : members_) {
        if (m.replacement) m.replacement->ReleaseTarget();
        if (m.newHeld && m.replacement->Fd() >= 0) file_open_release(m.replacement->Fd());
        m.newHeld = false;
        if (m.held >= 0) close(m.held);
        m.held = -1;
    }
}

int FileSet::CommitAll(size_t* failed) {
    for (size_t i = 0; i < members_.size(); ++i) {
        *failed = i;
        if (!members_[i].replacement && !file_set_settle(members_[i].target)) return EEXIST;
    }
    // A removal of nothing is no member.
    members_.erase(std::remove_if(members_.begin(), members_.end(),
                                  [](const Member& m) {
                                      struct stat st;
                                      return !m.replacement && lstat(m.target.c_str(), &st) != 0 &&
                                             errno == ENOENT;
                                  }),
                   members_.end());
    *failed = 0;
    if (members_.empty()) return 0;
    // One new file alone needs no record: a single rename puts it in place.
    if (members_.size() == 1 && members_[0].replacement) {
        FileReplacement* only = members_[0].replacement;
        int err = only->HoldTarget();
        if (!err) err = only->Seal();
        if (!err) err = only->Rename();
        if (err) return err;
        file_sync_folder(only->Target());
        only->Discard();
        return 0;
    }
    // Stage 1: no other program has a target open, and every new file is sealed.
    for (size_t i = 0; i < members_.size(); ++i) {
        *failed = i;
        Member& m = members_[i];
        int err = 0;
        if (m.replacement) {
            err = m.replacement->HoldTarget();
            if (!err) err = m.replacement->Seal();
            // Nobody opens a new file once in place until the whole set is.
            if (!err) err = file_open_alone(m.replacement->Fd()) ? 0 : EBUSY;
            if (!err) m.newHeld = true;
        } else {
            m.held = file_hold_for_replacement(m.target);
            if (m.held < 0 && errno != ENOENT) err = errno;
        }
        if (err) return err;
    }
    SetRecord record;
    for (const Member& m : members_) {
        SetMember s;
        s.kind = m.replacement ? kReplaced : kRemoved;
        s.path = m.target;
        struct stat st;
        if (lstat(m.target.c_str(), &st) == 0) {
            s.hadOld = true;
            s.device = uint64_t(st.st_dev);
            s.oldInode = uint64_t(st.st_ino);
        }
        if (m.replacement) {
            if (fstat(m.replacement->Fd(), &st) != 0) return errno;
            s.device = uint64_t(st.st_dev);
            s.newInode = uint64_t(st.st_ino);
        }
        record.members.push_back(std::move(s));
    }
    // What stages 2 and 3 made, removed again should the set not come so far.
    std::vector<std::string> made;
    auto undo = [&](int err) {
        for (auto name = made.rbegin(); name != made.rend(); ++name)
            unlink(name->c_str());
        return err;
    };
    // Stage 2: the old files kept.
    for (size_t i = 0; i < members_.size(); ++i) {
        *failed = i;
        const SetMember& m = record.members[i];
        if (!m.hadOld) continue;
        before_change();
        unlink(m.Kept().c_str());
        before_change();
        if (link(m.path.c_str(), m.Kept().c_str()) != 0) return undo(errno);
        made.push_back(m.Kept());
    }
    // Stage 3: the copies, from the last member on, then the set's own record beside the first.
    const std::vector<BYTE> copy = encode(record, kCopy);
    const std::vector<BYTE> own = encode(record, kForward);
    int ownFd = -1;
    for (size_t i = members_.size(); i-- > 0;) {
        *failed = i;
        const std::string path = record_path(members_[i].target);
        before_change();
        const int fd = open_regular_file(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd < 0) return undo(errno);
        records_.push_back(fd);
        made.push_back(path);
        // A finisher that found it empty before it was held may have removed it.
        if (!file_scratch_hold(fd) || !file_named_by(fd, path)) return undo(EEXIST);
        const std::vector<BYTE>& bytes = i == 0 ? own : copy;
        if (const int err = write_all(fd, bytes.data(), bytes.size(), 0)) return undo(err);
        if (fsync(fd) != 0) return undo(errno);
        if (i == 0) ownFd = fd;
    }
    sync_folders(record);
    // Stage 4: the new files in place, in order.
    for (size_t i = 0; i < members_.size(); ++i) {
        *failed = i;
        const Member& m = members_[i];
        before_change();
        int err = 0;
        if (m.replacement) {
            err = m.replacement->Rename();
        } else if (record.members[i].hadOld) {
            err = unlink(m.target.c_str()) == 0 ? 0 : errno;
        }
        if (!err) continue;
        // Back: the record says so first, then every file goes where it was.
        const BYTE back[4] = {BYTE(kBack), 0, 0, 0};
        if (write_all(ownFd, back, sizeof back, kStateAt) == 0 && fsync(ownFd) == 0 && go_back(record))
            remove_set(record, false, Remover::Maker);
        return err;
    }
    // Stage 5: done.
    sync_folders(record);
    remove_set(record, true, Remover::Maker);
    for (const Member& m : members_)
        if (m.replacement) m.replacement->Discard();
    return 0;
}
