/*
 * Keeps opened files in a fixed table of slots and copies one to another, unpacking SZDD data on
 * the way. LZOpenFileA probes the header of a file opened with plain OF_READ and records whether
 * it is packed; LZCopy picks expansion or a byte copy from that record and starts where the probe
 * left the descriptor. Open, copy and close each hold the table's mutex to their end, so a long
 * copy makes the others wait.
 */
#include "platform/devices/lz_expand.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/base/file_replace.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

namespace {

constexpr BYTE kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
// Must stay a power of two, since positions wrap by masking with kRingSize - 1.
constexpr int kRingSize = 4096;
constexpr int kRingStart = kRingSize - 16;
constexpr int kChunk = 32768;

// One open file of the table.
struct LzFile {
    bool open = false;
    int fd = -1;
    bool readable = false;
    bool writable = false;
    bool packed = false; // an SZDD stream positioned after its header
    DWORD length = 0;    // expanded length of a packed stream
};

// Every open file, by handle - LZ_TABLE_BIAS. Guarded by `lock`.
struct LzTable {
    std::mutex lock;
    LzFile files[MAX_LZFILES];
};

LzTable& table() {
    static LzTable t;
    return t;
}

// The caller must hold the lock for as long as it uses the pointer. Handle 403 gives slot 3; a
// handle outside 400 to 415, or of a closed slot, gives null.
LzFile* file_of(LzTable& t, INT handle) {
    int i = handle - LZ_TABLE_BIAS;
    if (i < 0 || i >= MAX_LZFILES || !t.files[i].open) return nullptr;
    return &t.files[i];
}

void fill_ofstruct(LPOFSTRUCT of, LPCSTR name, DWORD error) {
    if (!of) return;
    std::memset(of, 0, sizeof *of);
    of->cBytes = sizeof *of;
    of->nErrCode = static_cast<WORD>(error);
    std::strncpy(of->szPathName, name, OFS_MAXPATHNAME - 1);
}

// Reads up to `max` bytes, going on after short reads; below 0 on failure.
int read_some(int fd, BYTE* buffer, int max) {
    int got = 0;
    while (got < max) {
        int n = _read(fd, buffer + got, static_cast<unsigned>(max - got));
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

// Looks at the start of a file opened for reading: an SZDD stream leaves the position after its header, any
// other file at its start. 1 packed, 0 plain, or an LZERROR_ value.
int probe_header(LzFile& f) {
    BYTE head[SZDD_HEADER_SIZE];
    int n = read_some(f.fd, head, static_cast<int>(sizeof head));
    if (n < 0) return LZERROR_READ;
    SzddHeader h;
    int kind = szdd_read_header(head, static_cast<size_t>(n), &h);
    if (kind <= 0) {
        // The probe has consumed up to 14 bytes of a plain file, which LZCopy must deliver too.
        if (kind == 0 && _lseek(f.fd, 0, SEEK_SET) != 0) return LZERROR_READ;
        return kind;
    }
    f.packed = true;
    f.length = h.length;
    return 1;
}

} // namespace

int szdd_read_header(const BYTE* data, size_t size, SzddHeader* header) {
    size_t same = size < sizeof kMagic ? size : sizeof kMagic;
    // A file shorter than the 8 magic bytes counts as plain, even if it begins with "SZ". With the
    // magic complete, 8 to 13 bytes are a header cut short.
    if (std::memcmp(data, kMagic, same) != 0 || size < sizeof kMagic) return 0;
    if (size < SZDD_HEADER_SIZE) return LZERROR_READ;
    if (data[8] != 'A') return LZERROR_UNKNOWNALG;
    header->method = data[8];
    header->missing_char = static_cast<CHAR>(data[9]);
    header->length = read_le32(data + 10);
    return 1;
}

LONG szdd_expand(const std::function<int(BYTE* buffer, int max)>& read,
                 const std::function<bool(const BYTE* bytes, size_t count)>& write, DWORD length) {
    std::vector<BYTE> in(kChunk), out;
    out.reserve(kChunk);
    BYTE ring[kRingSize];
    std::memset(ring, ' ', sizeof ring);
    int at = kRingStart;
    size_t in_pos = 0, in_end = 0;
    DWORD done = 0;
    // The next input byte, or -1 at the end of the data (or after a failed read).
    auto next = [&]() -> int {
        if (in_pos == in_end) {
            int n = read(in.data(), kChunk);
            // End of data and a failed read look the same from here on; both give LZERROR_READ if
            // output is still owed.
            if (n <= 0) return -1;
            in_pos = 0;
            in_end = static_cast<size_t>(n);
        }
        return in[in_pos++];
    };
    auto put = [&](BYTE b) -> bool {
        // Literal and copied bytes alike enter the ring, as later references may point to either.
        ring[at] = b;
        at = (at + 1) & (kRingSize - 1);
        out.push_back(b);
        ++done;
        if (out.size() < static_cast<size_t>(kChunk)) return true;
        bool ok = write(out.data(), out.size());
        out.clear();
        return ok;
    };
    bool ended = false;
    while (done < length && !ended) {
        int flags = next();
        if (flags < 0) break;
        // The length is tested for each item, as the last flag byte may have bits left over once
        // the output is complete.
        for (int bit = 0; bit < 8 && done < length && !ended; ++bit) {
            if (flags & (1 << bit)) {
                int b = next();
                if (b < 0)
                    ended = true;
                else if (!put(static_cast<BYTE>(b)))
                    return LZERROR_WRITE;
                continue;
            }
            int lo = next(), hi = next();
            if (lo < 0 || hi < 0) {
                ended = true;
                continue;
            }
            // With lo 0x34 and hi 0x12, from is 0x34 | 0x100 = 0x134 and count is 2 + 3 = 5.
            int from = lo | (hi & 0xF0) << 4;
            int count = (hi & 0x0F) + 3;
            // Goes byte by byte because a run may overlap its own output: with from one behind the
            // write position, the last byte is repeated count times.
            for (int i = 0; i < count && done < length; ++i)
                if (!put(ring[(from + i) & (kRingSize - 1)])) return LZERROR_WRITE;
        }
    }
    // Written even when the stream ended early, so the target keeps what could be expanded
    // although the call then fails.
    if (!out.empty() && !write(out.data(), out.size())) return LZERROR_WRITE;
    if (done < length) return LZERROR_READ;
    return static_cast<LONG>(length);
}

INT LZOpenFileA(LPCSTR name, LPOFSTRUCT of, WORD style) {
    const WORD access = style & 0x000F;
    if ((style & ~(0x000F | 0x0070 | OF_CREATE)) != 0 || access > OF_READWRITE || !name)
        return LZERROR_BADVALUE;
    int flags = _O_BINARY;
    // Only OF_READWRITE lets a newly created file be read back through its handle; the other
    // access values open it write-only.
    if (style & OF_CREATE)
        flags |= _O_CREAT | _O_TRUNC | (access == OF_READWRITE ? _O_RDWR : _O_WRONLY);
    else
        flags |= access == OF_READ ? _O_RDONLY : access == OF_WRITE ? _O_WRONLY : _O_RDWR;

    LzTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    int slot = 0;
    while (slot < MAX_LZFILES && t.files[slot].open)
        ++slot;
    // Refused before _open, so that OF_CREATE does not truncate a file that can get no handle.
    if (slot == MAX_LZFILES) return LZERROR_GLOBALLOC;
    int fd = _open(name, flags);
    if (fd < 0) {
        fill_ofstruct(of, name, error_from_errno(errno));
        return LZERROR_BADINHANDLE;
    }
    fill_ofstruct(of, name, 0);
    LzFile f;
    f.open = true;
    f.fd = fd;
    // _O_RDONLY is zero and cannot be tested as a bit, so readable means that _O_WRONLY is absent.
    f.readable = (flags & _O_WRONLY) == 0;
    f.writable = (flags & (_O_WRONLY | _O_RDWR)) != 0;
    // OF_CREATE alone also has access OF_READ, but its descriptor cannot be read, hence the first
    // test. An SZDD file opened with OF_READWRITE is not probed and is copied still packed.
    if (!(style & OF_CREATE) && access == OF_READ) {
        int kind = probe_header(f);
        if (kind < 0) {
            // No slot holds the descriptor yet, so LZClose could not release it later.
            _close(fd);
            return kind;
        }
    }
    t.files[slot] = f;
    return LZ_TABLE_BIAS + slot;
}

LONG LZCopy(INT source, INT dest) {
    LzTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    LzFile* in = file_of(t, source);
    if (!in || !in->readable) return LZERROR_BADINHANDLE;
    LzFile* out = file_of(t, dest);
    // One handle cannot be both ends, as reading and writing would share a single position.
    if (!out || !out->writable || out->packed || out == in) return LZERROR_BADOUTHANDLE;
    const int in_fd = in->fd, out_fd = out->fd;
    // Written at the descriptor's position, which is moved on past what was written.
    auto write = [out_fd](const BYTE* bytes, size_t count) {
        const LONG at = _tell(out_fd);
        return at >= 0 && write_all(out_fd, bytes, count, at) == 0 &&
               _lseek(out_fd, at + LONG(count), SEEK_SET) == at + LONG(count);
    };
    if (in->packed)
        return szdd_expand(
            [in_fd](BYTE* buffer, int max) { return _read(in_fd, buffer, static_cast<unsigned>(max)); },
            write, in->length);
    std::vector<BYTE> buffer(kChunk);
    LONG total = 0;
    for (;;) {
        int n = _read(in_fd, buffer.data(), kChunk);
        if (n < 0) return LZERROR_READ;
        if (n == 0) return total;
        if (!write(buffer.data(), static_cast<size_t>(n))) return LZERROR_WRITE;
        total += n;
    }
}

void LZClose(INT file) {
    LzTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    LzFile* f = file_of(t, file);
    if (!f) return;
    // Resetting the slot frees its number for the next open, after which an old copy of the handle
    // refers to the new file.
    _close(f->fd);
    *f = LzFile{};
}
