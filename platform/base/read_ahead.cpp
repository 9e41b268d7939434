#include "platform/base/read_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/file_rewrite.h"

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
        return read_up_to(fd_, out, size, offset) == int64_t(size);
    }
    batch_.resize(batchBytes_);
    // A failed read leaves the batch empty, and so this read unanswered.
    const int64_t got = read_up_to(fd_, batch_.data(), batchBytes_, offset);
    const size_t filled = got < 0 ? 0 : size_t(got);
    batch_.resize(filled);
    batchStart_ = offset;
    if (filled < size) {
        batch_.clear();
        return false;
    }
    std::memcpy(out, batch_.data(), size);
    return true;
}
