// Bitmaps as bytes: the input read as a BMP file, as a packed DIB (a bitmap resource) and, after a file
// header, as the packed DIB inside it; a band of scan lines decoded on its own as SetDIBits does. A
// bitmap that reads has the size its header gives, and its pixels written back uncompressed in its own
// format read again to the same colours.
#include <cstdint>
#include <vector>

#include "platform/gdi/dib_format.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Larger bitmaps are read but not written back, to keep each input quick.
constexpr size_t kRoundTripPixels = size_t{1} << 20;

void check_size(const DibImage& image) {
    if (image.width < 1 || image.height < 1 || image.width > kDibMaxSide || image.height > kDibMaxSide)
        fuzz_fail("a bitmap read with a side beyond its bounds");
    if (image.pixels.size() != size_t(image.width) * size_t(image.height))
        fuzz_fail("a bitmap's pixels do not match its size");
    if (image.pixels.size() > kDibMaxPixels) fuzz_fail("a bitmap larger than a bitmap may be");
}

bool in_table(const std::vector<uint32_t>& table, uint32_t rgb) {
    for (uint32_t entry : table)
        if (entry == rgb) return true;
    return false;
}

// The pixels the bits set, written as uncompressed bits of the same depth, read back the same; a pixel
// of a palette bitmap is compared only when its colour is an entry of the table.
void check_round_trip(const DibImage& image) {
    if (image.pixels.size() > kRoundTripPixels) return;
    DibFormat format = image.format;
    if (format.compression == BI_RLE8 || format.compression == BI_RLE4) format.compression = BI_RGB;
    std::vector<BYTE> bits(format.image_bytes());
    dib_encode(format, image.table, image.pixels.data(), bits.data());
    std::vector<uint32_t> again;
    if (dib_decode(format, image.table, bits.data(), bits.size(), 0, format.height, &again) != DibStatus::Ok)
        fuzz_fail("bits written uncompressed do not read");
    if (again.size() != image.pixels.size()) fuzz_fail("bits written read to another size");
    for (size_t i = 0; i < again.size(); ++i) {
        const uint32_t was = image.pixels[i];
        if ((was >> 24) != 0xFF) continue;
        if (format.bits <= 8 && !in_table(image.table, was & 0xFFFFFF)) continue;
        if ((again[i] & 0xFFFFFF) != (was & 0xFFFFFF)) fuzz_fail("a pixel written back reads another colour");
    }
}

void read_file(const BYTE* data, size_t size) {
    DibImage image;
    if (bmp_decode_file(data, size, &image) != DibStatus::Ok) return;
    check_size(image);
    check_round_trip(image);

    // A band of scan lines, as SetDIBits gives them.
    DibFormat format;
    size_t bits_at = 0;
    if (bmp_split_file(data, size, &format, &bits_at) != DibStatus::Ok)
        fuzz_fail("a read file does not split");
    if (format.compression == BI_RLE8 || format.compression == BI_RLE4) return;
    const std::vector<uint32_t> table = dib_colour_table(format, data + 14);
    const int first = format.height / 3;
    const int lines = format.height - first;
    std::vector<uint32_t> band;
    if (dib_decode(format, table, data + bits_at, size - bits_at, first, lines, &band) == DibStatus::Ok &&
        band.size() != image.pixels.size())
        fuzz_fail("a band of scan lines decodes to another size");
}

void read_packed(const BYTE* data, size_t size) {
    DibImage image;
    if (dib_decode_packed(data, size, &image) != DibStatus::Ok) return;
    check_size(image);
    check_round_trip(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_file(data, size);
    read_packed(data, size);
    if (size > 14) read_packed(data + 14, size - 14);
    return 0;
}
