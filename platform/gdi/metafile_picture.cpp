// Windows metafiles as pictures, drawn by the metafile loader of the picture decoders' library, and what it
// takes to make that loader behave.
//
// The records are screened first (a record past the end, an object selected that no record made, a largest
// record the file cannot hold are damage the decoder does not survive well). A placeable metafile is drawn
// into its frame, as the system draws one: the frame's top left is the picture's top left and its extent the
// picture's whole, in the mapping the metafile's own records may change from there. The decoder instead
// stretches the box its records' drawing covers over the whole picture, so a small drawing in a large frame
// came out filling the picture, its lines (at least a unit of the drawing wide) hundreds of pixels thick, and
// took seconds. So the decoder is handed the metafile with a few records put before its own: the frame's
// mapping (window origin and extent from the frame, the viewport the picture's size) and two block
// transfers that leave the picture as it is, of nothing, at the frame's corners, which make the box the
// decoder finds the frame. A drawing that reaches past its frame still widens the box, and is shrunk to fit
// the picture with it.
//
// The decoder draws in a child process (platform/base/child_call.h): it keeps every picture it draws to the
// end of its process, and some sound metafiles (lines of pens thousands of units wide) keep it busy for
// minutes. The child hands back the pixels through a pipe; one that runs past the metafile time limit is
// killed and its picture refused as damaged.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/base/byte_order.h"
#include "platform/base/child_call.h"
#include "platform/base/file_replace.h"
#include "platform/gdi/gdi_impl.h"
#include "platform/gdi/ole_picture.h"
#include "platform/gdi/picture_decoders.h"

namespace {

constexpr DWORD kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableHeader = 22, kMetafileHeader = 18;

// How long a metafile's decoding may take, in milliseconds: set by whoever sets the limit (a test) while
// other threads may load pictures.
struct MetafileState {
    std::atomic<long long> timeLimitMs{5000};
};

MetafileState& metafile_state() {
    static MetafileState s;
    return s;
}

// A placeable metafile's frame in the units of its drawing, with how many of them make an inch.
struct PlaceableFrame {
    long left, top, right, bottom, inch;
};

// The frame a placeable metafile's header gives (its corners in either order); false for any other.
bool placeable_frame(const BYTE* b, size_t n, PlaceableFrame* frame) {
    if (n < kPlaceableHeader || read_le32(b) != kPlaceableKey) return false;
    auto side = [&](size_t at) { return static_cast<long>(static_cast<int16_t>(read_le16(b + at))); };
    const long x1 = side(6), y1 = side(8), x2 = side(10), y2 = side(12);
    *frame = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), read_le16(b + 14)};
    return true;
}

// A metafile record's function numbers that make an object: each takes a free place in the metafile's
// table of objects, and a later record selects it there by its place.
bool makes_object(unsigned function) {
    switch (function) {
    case 0x00F7: // palette
    case 0x00F8: // brush
    case 0x01F9: // pattern brush
    case 0x0142: // pattern brush from a device-independent bitmap
    case 0x02FA: // pen
    case 0x02FB: // font
    case 0x02FC: // brush
    case 0x02FD: // bitmap
    case 0x06FE: // bitmap
    case 0x06FF: // region
        return true;
    default:
        return false;
    }
}

// The records after a metafile's header: each gives its own size in words (at least its size and function),
// and each must lie within the file's bytes. A record selecting an object (pen, brush, font, region) selects
// one a record before it made; a place in the table is never beyond the number of objects made so far, as a
// deleted object's place is the next one made's. A metafile that selects an object it never made is damaged.
bool metafile_records_allowed(const BYTE* b, size_t n) {
    constexpr unsigned kEnd = 0x0000, kSelectObject = 0x012D;
    size_t made = 0;
    for (size_t at = 0; n - at >= 6;) {
        const size_t words = read_le32(b + at);
        if (words < 3 || words > (n - at) / 2) return false;
        const unsigned function = read_le16(b + at + 4);
        if (function == kEnd) return true;
        if (makes_object(function)) ++made;
        if (function == kSelectObject && (words < 4 || read_le16(b + at + 6) >= made)) return false;
        at += words * 2;
    }
    return true;
}

void put_record(std::string* out, unsigned function, std::initializer_list<long> params) {
    BYTE record[6];
    write_le32(record, static_cast<DWORD>(3 + params.size()));
    write_le16(record + 4, static_cast<WORD>(function));
    out->append(reinterpret_cast<const char*>(record), sizeof record);
    for (long p : params) {
        BYTE word[2];
        write_le16(word, static_cast<WORD>(p & 0xFFFF));
        out->append(reinterpret_cast<const char*>(word), sizeof word);
    }
}

// The records that put a placeable metafile's drawing into its frame (see the top of the file), for a frame
// of left, top, right and bottom drawn width x height pixels. An extent is one signed word: a frame wider
// than the largest has its window and viewport halved alike, which keeps their ratio.
std::string frame_records(long left, long top, long right, long bottom, long width, long height) {
    constexpr unsigned kSetMapMode = 0x0103, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C,
                       kSetViewportExt = 0x020E, kPatBlt = 0x061D;
    constexpr long kAnisotropic = 8, kLeaveAsIs = 0x00AA0029, kLargestExtent = 0x7FFF;
    long window_w = right - left, window_h = bottom - top;
    while (window_w > kLargestExtent || window_h > kLargestExtent) {
        window_w = (window_w + 1) / 2;
        window_h = (window_h + 1) / 2;
        width = (width + 1) / 2;
        height = (height + 1) / 2;
    }
    std::string records;
    put_record(&records, kSetMapMode, {kAnisotropic});
    put_record(&records, kSetWindowOrg, {top, left});
    put_record(&records, kSetWindowExt, {window_h, window_w});
    put_record(&records, kSetViewportExt, {height, width});
    put_record(&records, kPatBlt, {kLeaveAsIs & 0xFFFF, kLeaveAsIs >> 16, 0, 0, top, left});
    put_record(&records, kPatBlt, {kLeaveAsIs & 0xFFFF, kLeaveAsIs >> 16, 0, 0, bottom, right});
    return records;
}

// The bytes the decoder is handed: a placeable metafile with the frame's records before its own, its header
// counting them (the metafile's size in words and its largest record); any other metafile as it is.
std::string metafile_in_its_frame(const BYTE* b, size_t n) {
    std::string bytes(reinterpret_cast<const char*>(b), n);
    PlaceableFrame frame;
    int width = 0, height = 0;
    if (!placeable_frame(b, n, &frame) || !metafile_size(b, n, &width, &height)) return bytes;
    const std::string records =
        frame_records(frame.left, frame.top, frame.right, frame.bottom, width, height);
    BYTE* header = reinterpret_cast<BYTE*>(bytes.data()) + kPlaceableHeader;
    write_le32(header + 6, static_cast<DWORD>(read_le32(header + 6) + records.size() / 2));
    constexpr DWORD kLargestFrameRecord = 9;
    write_le32(header + 12, std::max(read_le32(header + 12), kLargestFrameRecord));
    bytes.insert(kPlaceableHeader + kMetafileHeader, records);
    return bytes;
}

// What the child hands back: the width and height (two 32-bit words), then the pixels row after row.
bool send_image(int out, cairo_surface_t* image) {
    gdi::ImagePixels px(image);
    const uint32_t sides[2] = {static_cast<uint32_t>(px.width), static_cast<uint32_t>(px.height)};
    if (write_all(out, sides, sizeof sides) != 0) return false;
    for (int y = 0; y < px.height; ++y)
        if (write_all(out, px.row(y), static_cast<size_t>(px.width) * 4) != 0) return false;
    return true;
}

cairo_surface_t* image_of_sent(const std::string& sent) {
    uint32_t sides[2];
    if (sent.size() < sizeof sides) return nullptr;
    std::memcpy(sides, sent.data(), sizeof sides);
    if (!size_allowed(sides[0], sides[1])) return nullptr;
    const size_t row = size_t{sides[0]} * 4;
    if (sent.size() != sizeof sides + row * sides[1]) return nullptr;
    cairo_surface_t* image = new_image(static_cast<int>(sides[0]), static_cast<int>(sides[1]));
    if (!image) return nullptr;
    gdi::ImagePixels px(image);
    for (int y = 0; y < px.height; ++y)
        std::memcpy(px.row(y), sent.data() + sizeof sides + row * y, row);
    cairo_surface_mark_dirty(image);
    return image;
}

} // namespace

bool metafile_size(const BYTE* b, size_t n, int* width, int* height) {
    PlaceableFrame frame;
    if (!placeable_frame(b, n, &frame) || frame.inch <= 0) return false;
    *width = static_cast<int>((frame.right - frame.left) * 96 / frame.inch);
    *height = static_cast<int>((frame.bottom - frame.top) * 96 / frame.inch);
    return true;
}

// A Windows metafile's header (after the 22 bytes of a placeable one's frame) says how many words its largest
// record holds, and the decoder sets aside room for that record before it reads any: the largest record must
// lie within the file's own bytes, and so must every record. A placeable metafile's frame is also the size it
// is drawn at.
bool metafile_header_allowed(const BYTE* b, size_t n) {
    size_t at = 0;
    if (n >= 4 && read_le32(b) == kPlaceableKey) {
        int w = 0, h = 0;
        if (!metafile_size(b, n, &w, &h) || !size_allowed(w, h)) return false;
        at = kPlaceableHeader;
    }
    if (n < at + kMetafileHeader) return false;
    const size_t largest_record_bytes = size_t{read_le32(b + at + 12)} * 2;
    if (largest_record_bytes > n - at - kMetafileHeader) return false;
    return metafile_records_allowed(b + at + kMetafileHeader, n - at - kMetafileHeader);
}

cairo_surface_t* image_of_metafile(const BYTE* b, size_t n) {
    // The loader's module is loaded here, in this process, so that the child does not load it.
    if (!metafile_loader_present()) return nullptr;
    const std::string bytes = metafile_in_its_frame(b, n);
    const ChildCallResult drawn = call_in_child(
        [&bytes](int out) {
            cairo_surface_t* image =
                decode_with_pixbuf("wmf", reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
            if (!image) return false;
            const bool sent = send_image(out, image);
            cairo_surface_destroy(image);
            return sent;
        },
        std::chrono::milliseconds(metafile_state().timeLimitMs.load()));
    return drawn.end == ChildCallEnd::Finished ? image_of_sent(drawn.output) : nullptr;
}

std::chrono::milliseconds set_metafile_time_limit(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(metafile_state().timeLimitMs.exchange(limit.count()));
}
