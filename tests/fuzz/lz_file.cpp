// Compressed files: the bytes opened as a file through the expansion calls and copied out, and expanded
// straight from memory in reads of a size that changes from call to call. A packed file expands to the
// length its header gives or is refused as damaged; any other file is copied through unchanged; both ways
// of reading agree.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/file_rewrite.h"
#include "platform/devices/lz_expand.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The file through LZOpenFileA and LZCopy: the result, with the bytes written in `*out`.
LONG copy_through_handles(const std::string& source, std::string* out) {
    const std::string target = fuzz_path("expanded");
    const INT in = LZOpenFileA(source.c_str(), nullptr, OF_READ);
    if (in < 0) return in;
    const INT dest = LZOpenFileA(target.c_str(), nullptr, OF_CREATE);
    if (dest < 0) fuzz_fail("the target of an expansion cannot be made");
    const LONG copied = LZCopy(in, dest);
    LZClose(in);
    LZClose(dest);
    out->clear();
    read_whole_file(target, out);
    return copied;
}

// The stream after its header, expanded from memory.
LONG expand_in_memory(const uint8_t* data, size_t size, DWORD length, std::string* out) {
    size_t at = SZDD_HEADER_SIZE;
    int call = 0;
    const auto read = [&](BYTE* buffer, int max) {
        const size_t piece = std::min<size_t>({size - at, size_t(max), size_t(1 + call++ * 13 % 97)});
        std::memcpy(buffer, data + at, piece);
        at += piece;
        return int(piece);
    };
    const auto write = [&](const BYTE* bytes, size_t count) {
        out->append(reinterpret_cast<const char*>(bytes), count);
        if (out->size() > length) fuzz_fail("an expansion wrote past its length");
        return true;
    };
    return szdd_expand(read, write, length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = fuzz_write_file("packed", data, size);
    std::string copied;
    const LONG result = copy_through_handles(source, &copied);

    SzddHeader header{};
    const int packed = szdd_read_header(data, size, &header);
    if (packed == 0) {
        if (result != LONG(size) || copied != std::string(reinterpret_cast<const char*>(data), size))
            fuzz_fail("a file that is not packed is not copied through unchanged");
        return 0;
    }
    if (packed < 0) {
        if (result != packed) fuzz_fail("a bad header opens otherwise than it reads");
        return 0;
    }
    std::string expanded;
    const LONG in_memory = expand_in_memory(data, size, header.length, &expanded);
    if (in_memory != result) fuzz_fail("expanding from a file and from memory give different results");
    if (result >= 0) {
        if (result != LONG(header.length) || copied.size() != header.length)
            fuzz_fail("a packed file expands to another length than its header gives");
        if (copied != expanded) fuzz_fail("expanding from a file and from memory give different bytes");
    } else if (result != LZERROR_READ) {
        fuzz_fail("a damaged packed file gives another error than a read error");
    }
    return 0;
}
