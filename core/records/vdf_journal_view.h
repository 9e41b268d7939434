// A pending journal applied in memory, for the readers that read a record file through a read-only
// descriptor of their own and never write it (the validator and the recovery copy). A writer killed
// after its journal was whole leaves the file half changed until the next opener replays the journal;
// these readers see the file as that opener would, with the journal's units in place of the file's,
// while the file and its journal stay exactly as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/records/vdf_journal.h"

class VdfJournalView {
public:
    // Reads the journal beside the record file at `recordPath` (the program's path; also one left in
    // the old place) for unit size `unitSize`. Spent when there is none, it holds nothing to replay, or
    // it is one of an earlier build that cannot be shown to belong to the file (which the next opener
    // sets aside); Whole when its units are now applied to every read; Unusable when it is there and
    // cannot be read, or what lies in its place is no journal (the reads then see the file as it stands).
    VdfJournalState Load(const std::string& recordPath, DWORD unitSize);
    void Clear();
    // True when a whole journal's units are applied.
    bool Pending() const { return !units_.empty(); }

    // The length of the file of `diskLength` bytes with the journal's units in it.
    uint64_t Length(uint64_t diskLength) const;
    // Fills `out` with the `size` bytes at `offset` as an opener would read them after the replay:
    // `readDisk` reads the bytes that lie in the file (`diskLength` long), bytes beyond it are zero, and
    // the journal's units are laid over them; the header's owner byte stays as the file holds it, as the
    // replay keeps it. False when the range passes Length or `readDisk` fails.
    bool Read(uint64_t offset, size_t size, uint64_t diskLength,
              const std::function<bool(uint64_t offset, BYTE* out, size_t size)>& readDisk, BYTE* out) const;

private:
    DWORD unitSize_ = 0;
    VdfChangedUnits units_;
};

// The line the readers show for a journal that is there and cannot be read: that changes are pending
// and how to have them applied; or, when what lies in its place is no journal, which path holds what.
std::string vdf_journal_unreadable_note(const std::string& recordPath);
