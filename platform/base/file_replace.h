// Who has a shared file open, and replacing such a file by a new one made whole beside it.
//
// The open-file lock. Programs share record files (the vocab among them) through byte-range locks of
// one open file description each (OFD locks, lowfile.h). Besides the locks of the record protocol,
// which all lie below byte 0x80000000, every open of a shared file holds a shared lock of the byte
// FILE_OPEN_BYTE (0x80000000) for as long as it keeps the file open (`file_open_share`). Nobody
// waits for that byte while holding another lock, so it adds no wait to the record protocol.
// - A program that has the file open holds the byte shared; so one that can take it exclusively
//   knows that no other program has the file open (`file_open_alone`, `file_open_by_another`).
// - A replacement renames a new file over the old one only while it holds the byte of the old
//   file exclusively, taken without waiting: when another program has the file open the
//   replacement is refused (EBUSY) and nothing is changed, since that program would go on reading
//   and writing the old file, which nobody sees any more.
// - An opener that finds the byte held exclusively (a replacement, or a program that removes the
//   file's journal) tries again shortly; once it holds the byte shared it makes sure the path still
//   names the file it opened, and opens the path again when a replacement put another file there
//   meanwhile (`file_open_shared`).
//
// Replacing a file (`FileReplacement`). The new contents are written to a scratch file beside the
// target, named after it with FILE_SCRATCH_SUFFIX, and renamed over it when they are complete, so
// that a kill at any instant leaves the old file or the new one. While the scratch file is being
// written its maker holds the byte FILE_SCRATCH_BYTE of it exclusively: a scratch file whose byte
// nobody holds is left by a replacement that was killed, and `file_remove_stale_scratch` removes
// it (the opener of a record file and the start of a program call it).
//
// Replacing files that belong together (`FileSet`, file_set.cpp): a description and its record file, the
// files of one step of an install. Each new file is made whole beside its target first; then a record of the
// set is written beside its first target, naming every member, and only then are the new files renamed into
// place, one after the other. A program killed before the record is whole leaves the old set (what it left
// beside the targets is scratch); one killed after it leaves a set that the next program to open any member
// of it, or to clean its folder, finishes (`file_set_settle`): so every look finds the old set or the new
// one, never a mix. The cleaner leaves the scratch and kept files of a set that cannot be finished yet.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The bytes above the record protocol's: the open-file lock, then the 256 bytes of the stations of
// network locking (core/records/vdf_station_lock.cpp), then the scratch file's maker.
constexpr off_t FILE_OPEN_BYTE = off_t(0x80000000);
constexpr off_t FILE_STATION_BYTES = FILE_OPEN_BYTE + 1;
constexpr off_t FILE_SCRATCH_BYTE = FILE_STATION_BYTES + 256;
constexpr const char* FILE_SCRATCH_SUFFIX = ".k5new";
// A replacement of several files at once (FileSet) keeps each old target under a second name with this
// suffix until all the new ones are in place, holding the old file's open-file lock alone meanwhile.
constexpr const char* FILE_KEPT_SUFFIX = ".k5old";
// The record of a set replacement beside each member's target (file_set.cpp).
constexpr const char* FILE_SET_SUFFIX = ".k5set";

// Called, when set, before each write of write_all and before each step of a set replacement, or of the
// finishing of one, that makes, renames or removes a name: the kill tests stop a program there.
std::function<void()>& file_change_hook();

// Writes all `size` bytes, at `offset` (pwrite) or, with a negative offset, at the descriptor's
// position; an interrupted or short write goes on with the rest. 0, or the errno value of the failure
// (EIO when the system wrote nothing without saying why).
int write_all(int fd, const void* bytes, size_t size, int64_t offset = -1);

// Whether the open file `fd` is the one that the system path `path` names now (the same file of the same
// device): false when either cannot be looked at.
bool file_named_by(int fd, const std::string& path);

// The folder of a system path: "." for a bare name, "/" for a name in the root folder.
std::string file_folder_of(const std::string& path);

// The waits for a lock that another program holds: milliseconds of the system's steady clock, and a short
// real pause between attempts (the other program keeps real time, not the program's clock).
long file_wait_clock_ms();
void file_wait_pause_ms(long ms);

// Copies everything from the descriptor `in` (from its position to its end) to `out`: 0, or the
// errno value of the first failure.
int copy_all(int in, int out);

// The open-file lock of a descriptor, without waiting: shared (false when a replacement or a
// program alone with the file holds it), alone (true when no other open holds it; it is then held
// exclusively until shared again or released) and released.
bool file_open_share(int fd);
bool file_open_alone(int fd);
void file_open_release(int fd);

// Opens a shared file with `open` (a descriptor, or -1 with errno) and takes its open-file lock
// shared, trying again for up to `waitMs` milliseconds while a replacement holds it, and opening
// again (after `close`) when the system path `path` came to name another file meanwhile. The
// descriptor, or -1 with errno (EBUSY when the lock was not had in time).
int file_open_shared(const std::string& path, const std::function<int()>& open,
                     const std::function<void(int)>& close, long waitMs = 5000);

// Does another program have the file at the system path `path` open? False when there is no such
// file. (A descriptor of this process counts as another program's too.)
bool file_open_by_another(const std::string& path);

// Takes the open-file lock of the existing file at the system path `path` alone, without waiting,
// for a change that no other program may see half done (a file created anew in its place, or
// removed): the descriptor that holds it (the caller closes it when done), or -1 with errno (EBUSY
// when another program has the file open, ENOENT when there is none).
int file_hold_alone(const std::string& path);
// The same for a file about to be renamed over or removed: one that may not be written counts as held when
// no other program has it open. The descriptor, or -1 with errno (EBUSY, ENOENT, or the failure).
int file_hold_for_replacement(const std::string& path);

// Takes the scratch byte (FILE_SCRATCH_BYTE) of the open file `fd` exclusively without waiting, as the maker
// of a scratch file or of a set's record: false when another maker holds it.
bool file_scratch_hold(int fd);
// Makes the names of the folder of `path` (system path) durable.
void file_sync_folder(const std::string& path);

// Finishes the set replacement that the target `path` (system path) belongs to, when the program that made it
// ended before it was done: the new set is put in place once its record was whole, else nothing is changed;
// a set under way is waited for a few seconds. True when no unfinished set is left beside the target; false
// when one is (its program is still at work, another program has a member open, or its files are not whole
// either way), and then its files stay as they are. Quiet (file_set.cpp).
bool file_set_settle(const std::string& path);

// Removes the scratch file (and a kept old file) of the target `path` (system path) when the
// replacement that made it has ended without putting it in place (it was killed), after finishing a
// set the target belongs to (file_set_settle). Quiet; nothing happens when there is none, its maker
// is still at work or its set is unfinished.
void file_remove_stale_scratch(const std::string& path);
// The same for every target in the folder `folder` (system path) that has such files or a set's
// record beside it.
void file_remove_stale_scratches_in(const std::string& folder);
// The first of the scratch file and the kept old file of the target `path` (system path) whose name holds
// something that is not a regular file (a FIFO, a folder, a device, a socket, a link), or empty; `kind`
// (when not null) receives what is there (non_regular_kind, regular_file.h). Such a thing is never
// opened, replaced or removed: no replacement of the target goes on while it is there.
std::string file_scratch_blocked(const std::string& path, const char** kind = nullptr);

// What a refusal or failure of a replacement means, as the end of a sentence about the target
// ("is open in another program").
std::string file_replace_failure_text(int err);

// How a replacement's target is named: as the program names files (an ANSI path of the path layer,
// paths.h; an existing file whose name differs from it only in case is the one replaced), or by its
// path on the system as it stands.
enum class FilePathKind { Program, System };

// One replacement of the file that `target` names.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& target, FilePathKind kind = FilePathKind::Program);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the empty scratch file beside the target and holds it as its maker, after finishing a set
    // replacement the target belongs to. 0; EEXIST when another program is replacing the same target
    // now (or a set of it is unfinished); or the errno value of the failure.
    int Begin();
    // The scratch file's descriptor (open for reading and writing), once begun; its path on the
    // system and as the program names it (for the low-level files and the record engine); the
    // target's path on the system.
    int Fd() const { return fd_; }
    const std::string& ScratchPath() const { return scratch_; }
    const std::string& ProgramScratchPath() const { return programScratch_; }
    const std::string& Target() const { return target_; }

    // Takes the target's open-file lock exclusively without waiting: 0 (also when there is no
    // target), or EBUSY when another program has it open. Held until Place or Discard.
    int HoldTarget();
    // Lets the target go again (HoldTarget), keeping the scratch file.
    void ReleaseTarget();
    // Puts the scratch file in place of the target in one rename, with the mode the target had (a
    // new file: 0666 less the umask) and its data on the disk first. 0 or an errno value.
    int Place();
    // Place in two steps, for a set: Seal gives the scratch file its mode and puts its data on the disk;
    // Rename renames it over the target (the folder's names made durable by the caller). 0 or an errno
    // value; the scratch file stays on a failure.
    int Seal();
    int Rename();
    // Puts the scratch file, its data on the disk first, under the name `path` (a system path in the
    // same folder) that must not name a file yet, for output that never replaces another: 0, EEXIST
    // when it names one (the scratch file stays for another name), or the errno value of the failure.
    int PlaceAsNew(const std::string& path);
    // HoldTarget, `whileAlone` (run while no program can open the target), then Place. On a failure the
    // target is left as it was and the scratch file removed.
    int Commit(const std::function<void()>& whileAlone = {});
    // Gives the replacement up: the scratch file is removed (nothing happens once placed).
    void Discard();

private:
    std::string target_;
    std::string scratch_;
    std::string programScratch_;
    FilePathKind kind_;
    int fd_ = -1;
    int targetFd_ = -1;
};

// Files that belong together, replaced (or removed) as one: after a kill at any instant the next look finds
// every old file or every new one (see the top of this file). The members are begun replacements whose
// scratch files hold the whole new contents, and files to remove; they are put in place in the order given.
class FileSet {
public:
    FileSet() = default;
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Adds the replacement `member` (begun; owned by the caller).
    void Replace(FileReplacement* member);
    // Adds the removal of the file at the system path `path` (nothing happens when there is none).
    void Remove(const std::string& path);

    // Puts every member in place as one, while no other program has any target open, and forgets them (a
    // set is committed once). 0, or the errno value of the failure with `*failed` the index of the member
    // that caused it (EBUSY: another program has that target open; EEXIST: a set it belongs to is
    // unfinished); every target is then as it was and every scratch file is kept for the caller.
    int Commit(size_t* failed = nullptr);

private:
    struct Member {
        FileReplacement* replacement = nullptr; // null: a removal
        std::string target;                     // system path
        size_t index = 0;                       // its place among the members as added
        int held = -1;                          // the removed file's hold
        bool newHeld = false;                   // the new file's open-file lock held alone
    };
    int CommitAll(size_t* failed);
    void Release();
    std::vector<Member> members_;
    std::vector<int> records_;
};
