#include "platform/base/read_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

void ReadAhead::Reset(int fd) {
    fd_ = fd;
    batch_.clear();
    batchStart_ = 0;
    lastEnd_ = UINT64_MAX;
}

bool ReadAhead::ReadDirect(uint64_t offset, void* out, size_t size) {
    auto* bytes = static_cast<unsigned char*>(out);
    while (size > 0) {
        const ssize_t n = pread(fd_, bytes, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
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
        return ReadDirect(offset, out, size);
    }
    batch_.resize(batchBytes_);
    size_t filled = 0;
    while (filled < batchBytes_) {
        const ssize_t n = pread(fd_, batch_.data() + filled, batchBytes_ - filled, off_t(offset + filled));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += size_t(n);
    }
    batch_.resize(filled);
    batchStart_ = offset;
    if (filled < size) {
        batch_.clear();
        return false;
    }
    std::memcpy(out, batch_.data(), size);
    return true;
}
