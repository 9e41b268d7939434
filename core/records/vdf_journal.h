// The journal of a record file: a side file beside it (the record file's path on the system and
// ".journal") through which every change of more than one unit reaches the file, so that a writer
// killed at any instant leaves the file as it was before its operation or as it is after it. What
// the design is and why is told in vdf_journal.cpp; the engine's part is in vdf_units.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/types.h"

struct FileView;

// The units one operation changes, by unit number, gathered until the operation ends.
using VdfChangedUnits = std::map<uint64_t, std::vector<BYTE>>;

// Which file a journal was written for: the record file's inode number and, where the system keeps
// it, the time the file was made. A journal is replayed only into the file it names, never into one
// that has taken that file's place.
struct VdfFileIdentity {
    uint64_t inode = 0;
    int64_t bornSeconds = 0; // 0 with bornNanoseconds 0: the system does not say
    uint32_t bornNanoseconds = 0;
};
// The identity of the open file `fd` (all zero when it cannot be had).
VdfFileIdentity vdf_file_identity(int fd);

// The journal beside the record file at `recordPath` (the program's path, as the low-level files
// take it): in the record file's own folder, under the name the system gives the file, as an
// absolute path.
std::string vdf_journal_path(const std::string& recordPath);
// A journal that earlier builds left under the program's path with ".journal", taken as it
// stands (for "/tmp/run\OLMSG.VDF" a file of the parent folder), when that is not `journalPath`
// (the record file's vdf_journal_path), it exists, and no journal is in its place; otherwise empty.
std::string vdf_old_journal_path(const std::string& recordPath, const std::string& journalPath);
// Removes the journals beside the record file at `recordPath` (the program's path) and in the old place:
// for a file made anew in its place, while no other program has it open, they belong to no file.
void vdf_remove_journals(const std::string& recordPath);

// Writes the journal of `units` (each `unitSize` bytes) of the record file `identity` into the
// journal at descriptor `journalFd`, through its `view` (when not null) or in write calls, its mark
// last. False when it could not be written whole. `scratch` is kept by the caller from one journal to
// the next.
bool vdf_journal_write(int journalFd, FileView* view, DWORD unitSize, const VdfFileIdentity& identity,
                       const VdfChangedUnits& units, std::vector<BYTE>* scratch);
// Marks the journal at descriptor `journalFd` spent: its units are in the record file. False on failure.
bool vdf_journal_spend(int journalFd, FileView* view);
// Writes `units` into the record file at descriptor `fd` (`unitSize` bytes each), each run of
// consecutive units in one write call; `beforeWrite` (when set) is called before each call.
// False on failure.
bool vdf_write_changed_units(int fd, DWORD unitSize, const VdfChangedUnits& units,
                             const std::function<void()>& beforeWrite);

// What the journal at descriptor `journalFd` holds.
enum class VdfJournalState {
    Spent,    // nothing to replay: empty, marked spent, cut short before it was whole, or of another file
    Whole,    // the whole journal of an operation whose writer may not have written all of it
    Unusable, // it cannot be read
};
// Reads the journal at `journalFd` for the record file `identity` of unit size `unitSize`; with
// Whole, `units` holds its units.
VdfJournalState vdf_journal_read(int journalFd, DWORD unitSize, const VdfFileIdentity& identity,
                                 VdfChangedUnits* units);
// Reads only whether the journal at `journalFd` may hold anything (its mark is not the spent one):
// the cheap look that each take of the header lock makes, through `view` (when not null) without a
// call into the system.
bool vdf_journal_marked(int journalFd, FileView* view);
// Makes a journal that was just created hold a spent mark, so that it is never shorter than one.
bool vdf_journal_prepare(int journalFd);

// For the tools that open a record file by descriptor and path: under the header lock of the record
// file at `fd` (unit size `unitSize`), replays a whole journal beside it (or one left in the old
// place, vdf_old_journal_path) into the file, marks it spent, and removes it when no other station
// has the file open. 0 when there was nothing to do or the journal was replayed; -1 when it could
// not be.
int vdf_journal_recover(int fd, DWORD unitSize, const std::string& recordPath);
// The same for the journal at `journalPath`.
int vdf_journal_replay(int fd, DWORD unitSize, const std::string& journalPath);
// Removes the journal at `journalPath` when it is spent (or holds nothing whole) and no other station
// has the record file at `fd` open. Under the header lock.
void vdf_journal_remove_if_alone(int fd, DWORD unitSize, const std::string& journalPath);
