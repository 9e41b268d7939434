// Reads ahead of a reader that walks one file mostly forwards, page by page: a read that lies a
// little after the last one is served from a batch read in one call with it, instead of a call a
// page. A read elsewhere (backwards, or far ahead) is made by itself, so a walk that jumps about
// reads no more than it asks for. The batch holds the file as it was when it was read: for readers
// of a file that does not change under them, or that would see a change only at their next batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ReadAhead {
public:
    // A batch of `batchBytes` at most.
    explicit ReadAhead(size_t batchBytes = 256 * 1024) : batchBytes_(batchBytes) {}

    // Reads of the open file `fd` from now on; what was read ahead before is forgotten.
    void Reset(int fd);
    // Copies the `size` bytes at `offset` to `out`. False when they could not all be read (they pass
    // the end of the file, or the read failed).
    bool Read(uint64_t offset, void* out, size_t size);

private:
    size_t batchBytes_;
    int fd_ = -1;
    std::vector<unsigned char> batch_;
    uint64_t batchStart_ = 0;       // the file offset of batch_[0]
    uint64_t lastEnd_ = UINT64_MAX; // where the last read ended (none yet: no batch)
};
