#include "core/records/vdf_run_reads.h"

#include "platform/base/file_rewrite.h"
#include "platform/base/file_view.h"
#include "platform/base/piece_reads.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <unistd.h>

namespace {

// Whether every page of the range has been shown by the file's view.
bool shown(const VdfRunFile& file, uint64_t offset, uint64_t size) {
    return file.view && file_view_shown(file.view, offset, size_t(size));
}

// A unit read by itself: through the descriptor where it fills pages of memory alone and the view
// has not shown them (a read call, not a first touch of a page); otherwise false, for the view.
bool read_alone(const VdfRunFile& file, uint64_t offset, size_t size, BYTE* out) {
    if (file.unitSize < kMemoryPage || shown(file, offset, size)) return false;
    return read_up_to(file.fd, out, size, offset) == int64_t(size);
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

// The most pieces a batch of first bytes holds: a unit of each page of memory of a whole batch.
constexpr uint64_t kMostPieces = VDF_RUN_BATCH_BYTES / kMemoryPage;

// Reads the first `size` bytes of each unit of a batch of `want` bytes that begins (or, backwards,
// ends) with the unit at `offset`, where units fill pages of memory and `size` is less than a unit.
// False when this is not such a read or the system reads no pieces; where the batch then lies is left as it
// was.
bool read_first_bytes(VdfRunReads* reads, const VdfRunFile& file, uint64_t offset, size_t size,
                      uint64_t want) {
    const uint64_t stride = file.unitSize;
    if (stride < kMemoryPage || size >= stride) return false;
    uint64_t count = std::min(kMostPieces, (want + stride - 1) / stride);
    // A piece costs the same however few the run's gets are, so none is read for gets the run will
    // not make: one for each get left, and an eighth more for the index pages among the records.
    if (reads->getsLeft != 0) count = std::min(count, uint64_t(reads->getsLeft) * 9 / 8 + 1);
    // Every piece lies inside the file as last seen, and inside the positions a file has.
    count = reads->backwards ? std::min(count, offset / stride + 1)
                             : std::min(count, (file.fileLength - offset - size) / stride + 1);
    const uint64_t first = reads->backwards ? offset - (count - 1) * stride : offset;
    if (reads->bytes.size() < count * size) reads->bytes.resize(count * size);
    FilePiece pieces[kMostPieces];
    for (uint64_t k = 0; k < count; ++k)
        pieces[k] = {first + k * stride, uint32_t(size), reads->bytes.data() + k * size};
    if (!file_read_pieces(file.fd, pieces, size_t(count))) return false;
    reads->first = first;
    reads->length = (count - 1) * stride + size;
    reads->stride = uint32_t(stride);
    reads->piece = uint32_t(size);
    return true;
}

// Copies a read that lies inside the batch held out of it; false where the batch holds only the
// first bytes of the read's unit and the read goes past them.
bool copy_held(const VdfRunReads& reads, uint64_t offset, size_t size, BYTE* out) {
    const uint64_t at = offset - reads.first;
    if (reads.stride == 0) {
        std::memcpy(out, reads.bytes.data() + at, size);
        return true;
    }
    const uint64_t within = at % reads.stride;
    if (within + size > reads.piece) return false;
    std::memcpy(out, reads.bytes.data() + at / reads.stride * reads.piece + within, size);
    return true;
}

// Reads the batch of `want` bytes at `first` into the run's bytes, the way this machine reads it at less
// cost, or by turns while that is not known yet. How many bytes it read (fewer at the end of the file), -1
// on failure, or -2 when the batch is to be read through the view where it lies.
int64_t read_batch(VdfRunReads* reads, const VdfRunFile& file, uint64_t first, uint64_t want) {
    VdfRunReadTrials& trials = vdf_run_read_trials();
    if (!file.view) return read_up_to(file.fd, reads->bytes.data(), want, first);
    if (trials.way == VdfRunReadWay::View) return -2;
    if (trials.way == VdfRunReadWay::ReadCalls) return read_up_to(file.fd, reads->bytes.data(), want, first);
    const int side = trials.made % 2;
    const auto start = std::chrono::steady_clock::now();
    int64_t got = -1;
    if (side == 1 && file_view_read(file.view, first, reads->bytes.data(), size_t(want))) got = int64_t(want);
    if (got < 0) got = read_up_to(file.fd, reads->bytes.data(), want, first);
    const double spent =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (got > 0) {
        trials.nanoseconds[side] += spent;
        trials.bytes[side] += uint64_t(got);
        if (++trials.made >= VDF_RUN_TRIAL_BATCHES && trials.bytes[0] && trials.bytes[1])
            trials.way = trials.nanoseconds[1] / double(trials.bytes[1]) <
                                 trials.nanoseconds[0] / double(trials.bytes[0])
                             ? VdfRunReadWay::View
                             : VdfRunReadWay::ReadCalls;
    }
    return got;
}

} // namespace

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
        // A whole unit among first bytes (an index page, or the rest of a longer record) is read by itself.
        return copy_held(*reads, offset, size, out) || read_alone(file, offset, size, out);
    }
    // Only what the file holds as last seen is read ahead; a read past it goes the usual way,
    // which fails where the file ends.
    if (end > file.fileLength) return false;
    if (!forwards && !backwards) return read_alone(file, offset, size, out);
    const Batch batch = batch_for(*reads, file, offset, end);
    const uint64_t want = batch.end - batch.first;
    reads->first = batch.first;
    reads->stride = 0;
    if (shown(file, batch.first, want)) {
        reads->length = want;
        reads->viewed = true;
        return false;
    }
    reads->viewed = false;
    if (read_first_bytes(reads, file, offset, size, want)) return copy_held(*reads, offset, size, out);
    if (reads->bytes.size() < want) reads->bytes.resize(want);
    const int64_t got = read_batch(reads, file, batch.first, want);
    if (got == -2) {
        reads->length = want;
        reads->viewed = true;
        return false;
    }
    if (got < int64_t(end - batch.first)) {
        reads->length = 0;
        return false;
    }
    reads->length = uint64_t(got);
    std::memcpy(out, reads->bytes.data() + (offset - batch.first), size);
    return true;
}
