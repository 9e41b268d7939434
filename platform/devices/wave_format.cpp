/*
 * Walks the chunks of a wave image in memory until it has both a format and a data chunk, in
 * either order. The format fields are checked as soon as their chunk is met, while the data size
 * is rounded to whole frames only after the walk, when the frame size is sure to be known. A
 * refusal can leave the result partly filled in, so callers must go by the return value.
 */
#include "platform/devices/wave_format.h"
#include "platform/base/byte_order.h"

#include <cstring>

namespace {

constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr size_t kFormatSize = 16;     // the fields every format chunk has
constexpr size_t kExtensibleSize = 40; // with the extension that names the sub-format
constexpr size_t kSubFormatOffset = 24;
constexpr DWORD kMaxRate = 384000;
constexpr WORD kMaxChannels = 8;

// Returns false in every case, so a check can store its reason and leave in one statement.
bool refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Reads the format chunk into `out`; false with the reason when it describes nothing we play.
bool read_format(const BYTE* p, size_t size, WaveSound* out, std::string* why) {
    if (size < kFormatSize) return refuse(why, "the format chunk is too short");
    WORD tag = read_le16(p);
    if (tag == WAVE_FORMAT_EXTENSIBLE) {
        if (size < kExtensibleSize) return refuse(why, "the extensible format chunk is too short");
        // The first two bytes of the sub-format take the place of the tag, so both forms pass the
        // same test below.
        tag = read_le16(p + kSubFormatOffset);
    }
    if (tag != WAVE_FORMAT_PCM) return refuse(why, "the samples are not PCM");
    out->channels = read_le16(p + 2);
    out->samples_per_second = read_le32(p + 4);
    WORD block_align = read_le16(p + 12);
    out->bits_per_sample = read_le16(p + 14);
    if (out->channels == 0 || out->channels > kMaxChannels) return refuse(why, "unusable channel count");
    if (out->samples_per_second == 0 || out->samples_per_second > kMaxRate)
        return refuse(why, "unusable rate");
    if (out->bits_per_sample != 8 && out->bits_per_sample != 16) return refuse(why, "unusable sample size");
    // For 16-bit stereo this must be 2 * 2 = 4.
    if (block_align != out->channels * (out->bits_per_sample / 8))
        return refuse(why, "wrong block alignment");
    return true;
}

} // namespace

bool wave_read(const BYTE* data, size_t size, WaveSound* out, std::string* why) {
    *out = WaveSound{};
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return refuse(why, "not a RIFF wave file");
    bool have_format = false, have_data = false;
    size_t pos = 12;
    while (size - pos >= 8 && !(have_format && have_data)) {
        const BYTE* chunk = data + pos;
        size_t length = read_le32(chunk + 4);
        size_t room = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !have_format) {
            if (length > room) return refuse(why, "the format chunk runs past the end");
            if (!read_format(chunk + 8, length, out, why)) return false;
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !have_data) {
            out->data_offset = pos + 8;
            out->data_size = length < room ? length : room;
            have_data = true;
        }
        // Nothing can follow a chunk that is cut short.
        if (length > room) break;
        pos += 8 + length + (length & 1);
        // An odd last chunk without its pad byte puts `pos` one past `size`; the unsigned `size -
        // pos` in the loop condition would then wrap to a huge value.
        if (pos > size) break;
    }
    if (!have_format) return refuse(why, "no format chunk");
    if (!have_data) return refuse(why, "no data chunk");
    size_t frame = out->channels * (out->bits_per_sample / 8u);
    // The format checks keep `frame` above zero. With 4-byte frames, 10 bytes become 8; a result
    // of 0 is still accepted.
    out->data_size -= out->data_size % frame;
    return true;
}
