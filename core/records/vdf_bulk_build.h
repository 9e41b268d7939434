// A whole record file built in one sweep, for a file that no other program sees until it is complete (a
// recovery copy into a new file, made in a scratch file that is then put in place): every record is
// written once, every index page once, the header once, all in file order through large writes, with no
// lock, journal or tree descent on the way.
//
// Each record gets the outcome an insert into the growing file would give it: one whose key some index
// already holds (in the file's key order, so a number in another form is the same key) is refused and
// leaves nothing behind. While an index's keys come in ascending order (the index a recovery walk follows)
// a key above the last one is new; an index whose keys come in any other order keeps a fingerprint of every
// key in memory (16 bytes a key at most, beside the bound below), and an earlier record is read back only
// when fingerprints agree.
//
// Layout of the file made, for n accepted records:
// - data pages: page numbers 1 upward, each record's chain on consecutive page numbers, in the order the
//   records came;
// - index pages: after them (a big index page on four page numbers of one bitmap byte, so the first may
//   leave up to three page numbers free), index by index, each level from the leaves up, every page of a
//   level as full as an even share of its entries makes it (so no page is less than half full), linked to
//   its neighbours, with the lowest key of each child in its parent; the root is the last page of its index;
// - the bitmaps mark exactly those pages; the allocation hint is the first bitmap byte with a free page.
//
// The keys of each index are sorted in memory while they take at most `memoryBound` bytes (all indexes
// together, VDF_BULK_MEMORY_BOUND unless given); past that, every index's keys so far go to a scratch file
// of sorted runs in the scratch folder (unnamed: it goes with the builder, also when the program is killed),
// and the runs are merged when the indexes are written.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/records/vdf_format.h"

// The bytes of keys the builder sorts in memory before it sorts in runs on the disk.
constexpr size_t VDF_BULK_MEMORY_BOUND = size_t(256) << 20;

class VdfBulkBuilder {
public:
    // `layout`: the header of the file to build (its unit size, flags, indexes and key segments; counters and
    // roots are not read). `fd`: an empty file open for reading and writing, filled from unit 0.
    // `scratchFolder`: the folder (a system path) for sorted runs.
    VdfBulkBuilder(const VdfHeader& layout, int fd, const std::string& scratchFolder,
                   size_t memoryBound = VDF_BULK_MEMORY_BOUND);
    ~VdfBulkBuilder();
    VdfBulkBuilder(const VdfBulkBuilder&) = delete;
    VdfBulkBuilder& operator=(const VdfBulkBuilder&) = delete;

    // Adds a record as an insert would: 0 when it is in the file, 2 when an index already holds one of its
    // keys (nothing of it is kept), 16 when a write has failed (now or before; Finish says why).
    int Add(const BYTE* record, DWORD length);
    // Writes the indexes, the bitmaps and the header: 0, or the errno value of the first failure.
    int Finish();

    DWORD RecordCount() const;
    // True once the keys went to sorted runs on the disk.
    bool SortedOnDisk() const;

private:
    struct Build;
    std::unique_ptr<Build> build_;
};
