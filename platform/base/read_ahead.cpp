#include "platform/base/read_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Reads up to `size` bytes at `offset`: how many it read, fewer at the end of the file or on a failure.
size_t read_up_to(int fd, unsigned char* out, size_t size, uint64_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

} // namespace

void ReadAhead::Reset(int fd) {
    fd_ = fd;
    batch_.clear();
    batchStart_ = 0;
    lastEnd_ = UINT64_MAX;
}

bool ReadAhead::Read(uint64_t offset, void* out, size_t size) {
    if (fd_ < 0) return false;
    if (offset >= batchStart_ && offset - batchStart_ <= batch_.size() &&
        size <= batch_.size() - (offset - batchStart_)) {
        std::memcpy(out, batch_.data() + (offset - batchStart_), size);
        lastEnd_ = offset + size;
        return true;
    }
    // A read that goes on from the last one, or lies within a batch after it, starts a batch; any
    // other is made by itself. The batch may end short at the end of the file.
    const bool forwards = lastEnd_ != UINT64_MAX && offset >= lastEnd_ && offset - lastEnd_ < batchBytes_;
    lastEnd_ = offset + size;
    if (!forwards || size >= batchBytes_) {
        batch_.clear();
        return read_up_to(fd_, static_cast<unsigned char*>(out), size, offset) == size;
    }
    batch_.resize(batchBytes_);
    const size_t filled = read_up_to(fd_, batch_.data(), batchBytes_, offset);
    batch_.resize(filled);
    batchStart_ = offset;
    if (filled < size) {
        batch_.clear();
        return false;
    }
    std::memcpy(out, batch_.data(), size);
    return true;
}
