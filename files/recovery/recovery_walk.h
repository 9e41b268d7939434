// The walk of a recovery copy: the leaf pages of one index of a damaged record file are read from left to
// right, the page chain of every record an entry points to is tested, and each record whose chain holds
// together is handed over with the bytes of that chain. The file is read through a read-only descriptor of
// its own: through a view of it in memory where the system gives one (platform/base/file_view.h), so that
// the scattered pages of a file whose records lie out of the index's order cost no call each; elsewhere in
// batches where the walk goes forwards (platform/base/read_ahead.h) and unit by unit elsewhere; never past
// its end. So a damaged source is never written (no journal replay, no owner clearing): a journal that a
// killed writer left whole is applied in memory (core/records/vdf_journal_view.h), so every record the next
// opener would find is there to copy.
//
// The source is read on a thread of the walk's own, a few leaves ahead of the caller's thread, which hands
// each record over and hears the counts of each leaf in the walk's order: the calls into the caller come on
// its own thread, and while the walk runs nothing else reads the source.
//
// Every walk ends: levels above 8, a descent or a chain of back links, leaves or pages that comes back to a
// page it has seen, and a broken link between leaves that cannot be resumed through level 1 end it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/records/vdf_format.h"
#include "core/records/vdf_journal_view.h"
#include "platform/base/file_view.h"
#include "platform/base/read_ahead.h"
#include "platform/base/types.h"

// A record file opened for reading only.
class RecoverySource {
public:
    RecoverySource() = default;
    ~RecoverySource();
    RecoverySource(const RecoverySource&) = delete;
    RecoverySource& operator=(const RecoverySource&) = delete;

    // 0, 8 (the file cannot be opened) or 16 (its header is not that of a record file of type 1 to 3).
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // True when a journal lies beside the file and cannot be read: changes are pending that the walk
    // would not see.
    bool JournalUnreadable() const { return journalUnreadable_; }

    const VdfHeader& Header() const { return header_; }
    bool Typed() const { return header_.typed(); }
    DWORD RecordCount() const { return header_.at(VDF_H_RECORD_COUNT); }
    DWORD IndexCount() const { return header_.indexCount(); }

    // Reads an index page (its units) or a data page; false when the page lies outside the file.
    bool ReadIndexPage(DWORD page, std::vector<BYTE>* buffer) const;
    bool ReadDataPage(DWORD page, std::vector<BYTE>* buffer) const;
    // The links and length of a data page and the first `payload` bytes of its payload (at most all of it).
    bool ReadDataPageStart(DWORD page, DWORD payload, std::vector<BYTE>* buffer) const;
    // Reads the first `bytes` of the data pages `pages` (the first pages of the records one leaf names, in
    // any order) in one go, neighbours together and whole, for the data page reads that follow; what was read
    // so before is forgotten. Nothing is read ahead of a view, which reads any page without a call.
    void ReadDataPagesAhead(std::vector<DWORD> pages, DWORD bytes) const;
    // Starts bringing the first `bytes` of data page `page` into the processor's cache from the view, for
    // a read of it that comes soon; nothing without a view.
    void PrefetchDataPage(DWORD page, DWORD bytes) const;

private:
    bool ReadUnits(uint64_t unit, DWORD units, std::vector<BYTE>* buffer) const;
    // `size` bytes from the start of unit `unit`, within `units` units that must lie in the file.
    bool ReadUnitBytes(uint64_t unit, DWORD units, size_t size, std::vector<BYTE>* buffer) const;
    // Copies the bytes at `offset` from the pages read ahead; false when they are not among them.
    bool ReadFromPagesAhead(uint64_t offset, BYTE* out, size_t size) const;

    // Pages read ahead: runs of neighbouring units, each a file offset, its place in the bytes and its
    // length.
    struct AheadRun {
        uint64_t offset;
        size_t at;
        size_t size;
    };

    int fd_ = -1;
    FileView* view_ = nullptr; // nullptr when the system gives no view of the file
    mutable ReadAhead reads_;  // the pages read in batches where the walk goes forwards
    mutable std::vector<AheadRun> aheadRuns_;
    mutable std::vector<BYTE> aheadBytes_;
    uint64_t length_ = 0;     // with the units of a pending journal
    uint64_t diskLength_ = 0; // of the file itself
    VdfJournalView journal_;
    bool journalUnreadable_ = false;
    VdfHeader header_;
};

struct RecoveryCounts {
    DWORD good = 0;      // records copied (starts at what the destination held)
    DWORD processed = 0; // records whose chain was followed to its end
};

// What the walk asks of its caller: take one record (the bytes of its checked chain), answering whether it
// was copied; and hear the counts after each leaf.
struct RecoveryCallbacks {
    std::function<bool(const std::vector<BYTE>& record)> copy;
    std::function<void(const RecoveryCounts& counts)> leafDone;
};

// The deepest index level the walk follows (levels 0 to 8).
constexpr DWORD RECOVERY_MAX_LEVEL = 8;

// Walks index `index` of the source (index 0 when the number lies beyond its indexes), adding to `counts`.
// The callbacks are called on the calling thread.
void recovery_walk(const RecoverySource& source, DWORD index, const RecoveryCallbacks& callbacks,
                   RecoveryCounts* counts);
