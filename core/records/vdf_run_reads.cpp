#include "core/records/vdf_run_reads.h"

#include "core/records/vdf_engine.h"
#include "platform/base/file_view.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Reads up to `size` bytes at `offset`; how many it read (fewer at the end of the file), or -1.
int64_t read_at(int fd, BYTE* out, uint64_t size, uint64_t offset) {
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += uint64_t(n);
    }
    return int64_t(done);
}

// Whether every page of the range has been shown by the file's view.
bool shown(const VdfRunFile& file, uint64_t offset, uint64_t size) {
    return file.view && file_view_shown(file.view, offset, size_t(size));
}

// The batch that a read of [offset, end) which goes on forwards or backwards reads.
struct Batch {
    uint64_t first;
    uint64_t end;
};

Batch batch_for(const VdfRunReads& reads, const VdfRunFile& file, uint64_t offset, uint64_t end) {
    uint64_t want = VDF_RUN_BATCH_BYTES;
    if (reads.getsLeft != 0)
        want = std::min(want, std::max(VDF_RUN_LEAST_BATCH_BYTES, uint64_t(reads.getsLeft) * file.unitSize));
    want = std::max(want, end - offset);
    if (reads.backwards) return {end - std::min(end, want), end};
    return {offset, std::min(file.fileLength, offset + want)};
}

} // namespace

bool vdf_run_reads_on() {
    return vdf_state().runReadsOn;
}

void vdf_set_run_reads(bool on) {
    vdf_state().runReadsOn = on;
}

bool vdf_run_read(VdfRunReads* reads, const VdfRunFile& file, uint64_t offset, size_t size, BYTE* out) {
    if (!vdf_run_reads_on() || file.fd < 0 || size == 0) return false;
    const uint64_t end = offset + size;
    const uint64_t held = reads->first + reads->length;
    const bool looked = reads->lastEnd != 0;
    const bool forwards =
        !reads->backwards &&
        ((reads->length != 0 && offset == held) ||
         (looked && offset >= reads->lastEnd && offset < reads->lastEnd + VDF_RUN_NEAR_BYTES));
    const bool backwards =
        reads->backwards &&
        ((reads->length != 0 && end == reads->first) ||
         (looked && end <= reads->lastStart && end + VDF_RUN_NEAR_BYTES > reads->lastStart));
    reads->lastStart = offset;
    reads->lastEnd = end;
    if (reads->length != 0 && offset >= reads->first && end <= held) {
        if (reads->viewed) return false;
        std::memcpy(out, reads->bytes.data() + (offset - reads->first), size);
        return true;
    }
    // Only what the file holds as last seen is read ahead; a read past it goes the usual way,
    // which fails where the file ends.
    if (end > file.fileLength) return false;
    if (!forwards && !backwards) {
        // A lone unit that fills pages of memory alone costs a read call, not a first touch of a page.
        if (file.unitSize < kMemoryPage || shown(file, offset, size)) return false;
        return read_at(file.fd, out, size, offset) == int64_t(size);
    }
    const Batch batch = batch_for(*reads, file, offset, end);
    const uint64_t want = batch.end - batch.first;
    reads->first = batch.first;
    if (shown(file, batch.first, want)) {
        reads->length = want;
        reads->viewed = true;
        return false;
    }
    reads->viewed = false;
    if (reads->bytes.size() < want) reads->bytes.resize(want);
    const int64_t got = read_at(file.fd, reads->bytes.data(), want, batch.first);
    if (got < int64_t(end - batch.first)) {
        reads->length = 0;
        return false;
    }
    reads->length = uint64_t(got);
    std::memcpy(out, reads->bytes.data() + (offset - batch.first), size);
    return true;
}
