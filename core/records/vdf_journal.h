// The journal of a record file: a side file beside it (the record file's path on the system and
// ".journal") through which every change of more than one unit reaches the file, so that a writer
// killed at any instant leaves the file as it was before its operation or as it is after it. What
// the design is and why is told in vdf_journal.cpp; the engine's part is in vdf_units.cpp.
#pragma once

#include <sys/types.h>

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
// for a file made anew in its place, while no other program has it open, they belong to no file. Only a
// journal is removed; anything else in its place stays.
void vdf_remove_journals(const std::string& recordPath);

// Opens the journal at `journalPath` (a system path) with open(2)'s `flags` and `mode`, never waiting
// and never following a link: only a regular file is opened (regular_file.h); -1 with errno otherwise
// (ENOENT also where the record file's name leaves no room for a journal's).
int vdf_journal_open(const std::string& journalPath, int flags, mode_t mode = 0);
// What keeps the record file at `recordPath` (the program's path) from being used: something in the
// journal's place (or the old one) that is not a journal, which no open touches. The words that say so
// and name its path, or empty when nothing does.
std::string vdf_journal_place_problem(const std::string& recordPath);
// The same, and also something that is not a regular file in the place of a scratch file of a
// replacement of the record file (file_replace.h), which an open removes when a replacement left it:
// what every opener that writes the file asks first.
std::string vdf_side_files_problem(const std::string& recordPath);
// The words for `path`, where `what` ("its journal") of `owner` belongs, holding `kind` ("a named pipe").
std::string vdf_side_file_text(const std::string& owner, const std::string& path, const char* what,
                               const char* kind);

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
    Spent,       // nothing to replay: empty, marked spent, cut short before it was whole, or of another file
    Whole,       // the whole journal of an operation whose writer may not have written all of it
    Unusable,    // it cannot be read
    FirstLayout, // whole, of the first layout, which names no file: whether it belongs is still to be asked
    Unproven,    // whole, of the first layout, and it cannot be shown to belong to the file: never replayed
};
// Reads the journal at `journalFd` for the record file `identity` of unit size `unitSize`; with
// Whole or FirstLayout, `units` holds its units.
VdfJournalState vdf_journal_read(int journalFd, DWORD unitSize, const VdfFileIdentity& identity,
                                 VdfChangedUnits* units);
// Whether the whole journal of the first layout at `journalFd`, whose units are `units`, belongs to the
// record file at `fd` (unit size `unitSize`). Nothing in it names its file, so it has to fit:
// - the header the replay leaves (the journal's, or the file's when the journal holds none) has the
//   file's layout (vdf_same_layout), passes the header checks for the length the replay leaves and keeps
//   every bitmap group the file has, and every unit it names lies within those groups; and
// - the file already holds the journal's first unit as the journal has it (from its start to the end of
//   its memory page, the owner byte aside): the writer writes its units into the file in their order and
//   a kill cuts a write at a memory page at the earliest, so the writer of this journal was writing this
//   file; or else the journal was last written after the file was made (where the system keeps that
//   time) and no later than the file was last written, as a writer killed before its first write into
//   the file leaves it, while one brought beside the file by a copy or a restore is newer than the file's
//   last write or older than the file.
// A journal of the first layout that does not fit is another file's, or its writer wrote nothing of it
// into this file, which is then whole as it was before that operation.
bool vdf_first_layout_belongs(int journalFd, int fd, DWORD unitSize, const VdfChangedUnits& units);
// vdf_journal_read for the record file at `fd`: a journal of the first layout is Whole when it belongs
// to the file (vdf_first_layout_belongs) and Unproven, its units cleared, when it cannot be shown to.
VdfJournalState vdf_journal_read_for(int journalFd, int fd, DWORD unitSize, VdfChangedUnits* units);
// Sets an Unproven journal aside: copies it, times and all, to a file of its own beside it, named as it
// is with ".not-replayed" (or ".not-replayed-2" and on, when that is taken), whose name goes to `aside`,
// and then marks the journal spent (through `view` when not null). False when that could not be done
// (nothing is lost then: the journal is as it was).
bool vdf_journal_set_aside(int journalFd, FileView* view, const std::string& journalPath, std::string* aside);
// What the open that set the journal at `journalPath` aside as `aside` says, once.
std::string vdf_journal_set_aside_text(const std::string& journalPath, const std::string& aside);
// Reads only whether the journal at `journalFd` may hold anything (its mark is not the spent one):
// the cheap look that each take of the header lock makes, through `view` (when not null) without a
// call into the system.
bool vdf_journal_marked(int journalFd, FileView* view);
// Makes a journal that was just created hold a spent mark, so that it is never shorter than one.
bool vdf_journal_prepare(int journalFd);

// For the tools that open a record file by descriptor and path: under the header lock of the record
// file at `fd` (unit size `unitSize`), replays a whole journal beside it (or one left in the old
// place, vdf_old_journal_path) into the file, marks it spent, and removes it when no other station
// has the file open. A journal of the first layout that cannot be shown to belong to the file is set
// aside instead (vdf_journal_set_aside), and `note` receives what to say about it. 0 when there was
// nothing to do, or the journal was replayed or set aside; -1 when it could not be.
int vdf_journal_recover(int fd, DWORD unitSize, const std::string& recordPath, std::string* note);
// The same for the journal at `journalPath`.
int vdf_journal_replay(int fd, DWORD unitSize, const std::string& journalPath, std::string* note);
// Removes the journal at `journalPath` when it is spent (or holds nothing whole) and no other station
// has the record file at `fd` open. Under the header lock.
void vdf_journal_remove_if_alone(int fd, DWORD unitSize, const std::string& journalPath);
