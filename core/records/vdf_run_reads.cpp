#include "core/records/vdf_run_reads.h"

#include "core/records/vdf_engine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// A page of the system's memory (on the machines the program runs on).
constexpr DWORD kMemoryPage = 4096;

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

} // namespace

bool vdf_run_reads_on() {
    return vdf_state().runReadsOn;
}

void vdf_set_run_reads(bool on) {
    vdf_state().runReadsOn = on;
}

bool vdf_run_read(VdfRunReads* reads, int fd, uint64_t fileLength, DWORD unitSize, uint64_t offset,
                  size_t size, BYTE* out) {
    if (!vdf_run_reads_on() || fd < 0 || size == 0) return false;
    const uint64_t end = offset + size;
    if (reads->length != 0 && offset >= reads->first && end <= reads->first + reads->length) {
        std::memcpy(out, reads->bytes.data() + (offset - reads->first), size);
        reads->lastEnd = end;
        return true;
    }
    const uint64_t batchEnd = reads->first + reads->length;
    const bool goesOn =
        (reads->length != 0 && offset == batchEnd) ||
        (reads->lastEnd != 0 && offset >= reads->lastEnd && offset < reads->lastEnd + VDF_RUN_NEAR_BYTES);
    reads->lastEnd = end;
    if (!goesOn) {
        // A lone unit that fills pages of memory alone costs a read call, not a first touch of a page.
        if (unitSize < kMemoryPage || end > fileLength) return false;
        return read_at(fd, out, size, offset) == int64_t(size);
    }
    // Only what the file holds as last seen is read ahead; a read past it goes the usual way,
    // which fails where the file ends.
    if (end > fileLength) return false;
    const uint64_t want =
        std::max<uint64_t>(size, std::min<uint64_t>(VDF_RUN_BATCH_BYTES, fileLength - offset));
    if (reads->bytes.size() < want) reads->bytes.resize(want);
    const int64_t got = read_at(fd, reads->bytes.data(), want, offset);
    if (got < int64_t(size)) {
        reads->length = 0;
        return false;
    }
    reads->first = offset;
    reads->length = uint64_t(got);
    std::memcpy(out, reads->bytes.data(), size);
    return true;
}
