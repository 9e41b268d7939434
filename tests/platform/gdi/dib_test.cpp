#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/global_memory.h"
#include "platform/gdi/dib.h"
#include "platform/window/images.h"
#include "tests/platform/canvas.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

std::string fixture(const std::string& name) {
    return test_source_dir() + "/tests/platform/fixtures/bmp/" + name;
}

std::string file_bytes(const std::string& name) {
    return read_file(fixture(name));
}

DibStatus decode_file(const std::string& name, DibImage* image) {
    std::string b = file_bytes(name);
    return bmp_decode_file(reinterpret_cast<const BYTE*>(b.data()), b.size(), image);
}

// A bitmap's pixels (0x00RRGGBB, top row first) read back through GetDIBits.
std::vector<uint32_t> pixels_of(HBITMAP bm, int* w = nullptr, int* h = nullptr) {
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(dc, bm, 0, info.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    EXPECT_EQ(lines, info.bmHeight);
    if (w) *w = info.bmWidth;
    if (h) *h = info.bmHeight;
    for (uint32_t& p : px)
        p &= 0xFFFFFF;
    return px;
}

std::vector<uint32_t> rgb(const DibImage& image) {
    std::vector<uint32_t> out;
    for (uint32_t p : image.pixels)
        out.push_back(p & 0xFFFFFF);
    return out;
}

// A packed DIB in a global block, as the program reads one from a file.
struct GlobalDib {
    HGLOBAL mem;
    BITMAPINFO* info;
    const BYTE* bits;
    explicit GlobalDib(const std::string& file, size_t cut = 0) {
        std::string b = file_bytes(file);
        DibFormat f;
        size_t at = 0;
        EXPECT_EQ(bmp_split_file(reinterpret_cast<const BYTE*>(b.data()), b.size(), &f, &at), DibStatus::Ok);
        std::string packed = b.substr(14, f.bits_offset) + b.substr(at);
        packed.resize(packed.size() - cut);
        mem = GlobalAlloc(GMEM_MOVEABLE, packed.size());
        BYTE* p = static_cast<BYTE*>(GlobalLock(mem));
        std::memcpy(p, packed.data(), packed.size());
        info = reinterpret_cast<BITMAPINFO*>(p);
        bits = p + f.bits_offset;
    }
    ~GlobalDib() {
        GlobalUnlock(mem);
        GlobalFree(mem);
    }
};

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

} // namespace

TEST(DibFiles, EveryHeaderFormAndDepthDecodesToTheSamePixels) {
    struct Family {
        const char* reference;
        std::vector<const char*> files;
    };
    const Family families[] = {
        {"two_info_1.bmp", {"two_core_1.bmp", "two_v4_1.bmp", "two_v5_1.bmp"}},
        {"sixteen_info_24.bmp",
         {"sixteen_core_4.bmp",    "sixteen_core_8.bmp",      "sixteen_core_24.bmp",
          "sixteen_info_4.bmp",    "sixteen_info_8.bmp",      "sixteen_info_8_used16.bmp",
          "sixteen_info_16.bmp",   "sixteen_info_16_565.bmp", "sixteen_info_24_topdown.bmp",
          "sixteen_info_32.bmp",   "sixteen_info_32_bgr.bmp", "sixteen_info_rle8.bmp",
          "sixteen_info_rle4.bmp", "sixteen_v3_16.bmp",       "sixteen_v4_8.bmp",
          "sixteen_v4_16_565.bmp", "sixteen_v4_24.bmp",       "sixteen_v5_4.bmp",
          "sixteen_v5_rle8.bmp",   "sixteen_v5_32_alpha.bmp"}},
    };
    // The pictures themselves: 13 x 7; the sixteen-colour one starts each row with a run of colour 5 (cyan)
    // and ends its top row with colour 4 (red 0, green 255, blue 131: a value 16-bit pixels hold exactly).
    DibImage sixteen, two;
    ASSERT_EQ(decode_file("sixteen_info_24.bmp", &sixteen), DibStatus::Ok);
    ASSERT_EQ(decode_file("two_info_1.bmp", &two), DibStatus::Ok);
    EXPECT_EQ(sixteen.width, 13);
    EXPECT_EQ(sixteen.height, 7);
    EXPECT_EQ(sixteen.pixels[0], 0xFF00FFFFu);
    EXPECT_EQ(sixteen.pixels[12], 0xFF00FF83u);
    EXPECT_EQ(two.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(two.pixels[2], 0xFF000000u);

    for (const Family& family : families) {
        DibImage ref;
        ASSERT_EQ(decode_file(family.reference, &ref), DibStatus::Ok);
        for (const char* name : family.files) {
            SCOPED_TRACE(name);
            DibImage image;
            ASSERT_EQ(decode_file(name, &image), DibStatus::Ok);
            EXPECT_EQ(image.pixels, ref.pixels);
            // Loaded from the file as a colour bitmap and as a DIB section of the file's own depth.
            std::string path = fixture(name);
            HBITMAP ddb =
                static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
            ASSERT_NE(ddb, nullptr);
            EXPECT_EQ(pixels_of(ddb), rgb(ref));
            DeleteObject(ddb);
            HBITMAP section = static_cast<HBITMAP>(
                LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
            ASSERT_NE(section, nullptr);
            DIBSECTION ds{};
            ASSERT_EQ(GetObject(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
            EXPECT_EQ(ds.dsBm.bmBitsPixel, image.format.bits);
            EXPECT_NE(ds.dsBm.bmBits, nullptr);
            EXPECT_EQ(pixels_of(section), rgb(ref));
            DeleteObject(section);
        }
    }
}

TEST(DibFiles, DamagedFilesGiveTheirErrorAndNoBitmap) {
    struct Case {
        const char* file;
        DibStatus status;
    };
    const Case cases[] = {
        {"bad_short_file_header.bmp", DibStatus::Short},
        {"bad_not_bm.bmp", DibStatus::BadHeader},
        {"bad_short_header.bmp", DibStatus::Short},
        {"bad_short_bits.bmp", DibStatus::Short},
        {"bad_huge_size.bmp", DibStatus::TooLarge},
        {"bad_large_but_short.bmp", DibStatus::Short},
        {"bad_offset_past_end.bmp", DibStatus::BadOffset},
        {"bad_offset_into_header.bmp", DibStatus::BadOffset},
        {"bad_header_size.bmp", DibStatus::BadHeader},
        {"bad_depth.bmp", DibStatus::BadDepth},
        {"bad_planes.bmp", DibStatus::BadDepth},
        {"bad_zero_width.bmp", DibStatus::BadHeader},
        {"bad_colour_count.bmp", DibStatus::BadColours},
        {"bad_colour_table_short.bmp", DibStatus::Short},
        {"bad_bitfields_8bit.bmp", DibStatus::BadCompression},
        {"bad_jpeg_compression.bmp", DibStatus::BadCompression},
        {"bad_rle_top_down.bmp", DibStatus::BadCompression},
        {"bad_rle8_run_past_row.bmp", DibStatus::BadRle},
        {"bad_rle8_literal_past_data.bmp", DibStatus::BadRle},
        {"bad_rle8_rows_past_end.bmp", DibStatus::BadRle},
        {"bad_rle8_jump_out.bmp", DibStatus::BadRle},
        {"bad_rle4_run_past_row.bmp", DibStatus::BadRle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DibImage image;
        EXPECT_EQ(decode_file(c.file, &image), c.status);
        SetLastError(0);
        std::string path = fixture(c.file);
        EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION),
                  nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    SetLastError(0);
    EXPECT_EQ(LoadImage(nullptr, fixture("no_such.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(DibFiles, ARunLengthJumpLeavesPixelsAlone) {
    DibImage image;
    ASSERT_EQ(decode_file("delta_rle8.bmp", &image), DibStatus::Ok);
    // Top row untouched; the middle row has green at its right end; the bottom row starts with two reds.
    const uint32_t set = 0xFF000000;
    std::vector<uint32_t> want = {0, 0, 0, 0, 0, 0, 0, set | kGreen, set | kRed, set | kRed, 0, 0};
    EXPECT_EQ(image.pixels, want);
    // Drawn on white: the skipped pixels stay white.
    GlobalDib dib("delta_rle8.bmp");
    Canvas c(16, 16);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 4, 3, 0, 0, 0, 3, dib.bits, dib.info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 3, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(c.dc, 1, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(255, 255, 255));
}

TEST(DibDrawing, SetDIBitsToDeviceCopiesTheSourceRectangleCountedFromTheBottom) {
    GlobalDib dib("sixteen_info_8.bmp");
    DibImage ref;
    ASSERT_EQ(decode_file("sixteen_info_8.bmp", &ref), DibStatus::Ok);
    auto ref_at = [&](int x, int y) { return ref.pixels[static_cast<size_t>(y) * 13 + x] & 0xFFFFFF; };
    auto colour = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    // The picture's part from (4, 2) to (10, 5), measured from its top-left as a picture window does: the
    // source y is the height less the part's bottom.
    Canvas c;
    ASSERT_EQ(SetDIBitsToDevice(c.dc, 1, 1, 6, 3, 4, 7 - 5, 0, 7, dib.bits, dib.info, DIB_RGB_COLORS), 7);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(colour(GetPixel(c.dc, 1 + x, 1 + y)), ref_at(4 + x, 2 + y));
        }
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 7, 1), RGB(255, 255, 255));
    // Rows below the picture's bottom stay unpainted; so do scan lines that were not given.
    Canvas d;
    SetDIBitsToDevice(d.dc, 0, 0, 13, 10, 0, -3, 0, 7, dib.bits, dib.info, DIB_RGB_COLORS);
    EXPECT_EQ(colour(GetPixel(d.dc, 0, 6)), ref_at(0, 6));
    EXPECT_EQ(GetPixel(d.dc, 0, 7), RGB(255, 255, 255));
    Canvas e;
    const BYTE* top_rows = dib.bits + 4 * 16; // scan lines 4 to 6 (stride 16): the picture's top three rows
    EXPECT_EQ(SetDIBitsToDevice(e.dc, 0, 0, 13, 7, 0, 0, 4, 3, top_rows, dib.info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(colour(GetPixel(e.dc, 2, 0)), ref_at(2, 0));
    EXPECT_EQ(colour(GetPixel(e.dc, 2, 2)), ref_at(2, 2));
    EXPECT_EQ(GetPixel(e.dc, 2, 3), RGB(255, 255, 255));
}

TEST(DibDrawing, BitsAreNeverReadPastTheirGlobalBlock) {
    // The header promises 7 rows; the block ends two rows early.
    GlobalDib dib("sixteen_info_24.bmp", 2 * 40);
    Canvas c;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 13, 7, 0, 0, 13, 7, dib.bits, dib.info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 13, 7, 0, 0, 0, 7, dib.bits, dib.info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(CreateDIBitmap(c.dc, &dib.info->bmiHeader, CBM_INIT, dib.bits, dib.info, DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
    // Five rows are there: those can be given.
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 13, 7, 0, 0, 0, 5, dib.bits, dib.info, DIB_RGB_COLORS), 5);
    // A header whose colour count runs past its block is refused.
    HGLOBAL small = GlobalAlloc(GMEM_FIXED, 44);
    BITMAPINFOHEADER h{40, 2, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(small, &h, sizeof h);
    BYTE px[8] = {};
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, px, static_cast<BITMAPINFO*>(small), DIB_RGB_COLORS,
                            SRCCOPY),
              0);
    GlobalFree(small);
    // Run-length bits that start where their block ends are none at all, whatever the image size says.
    HGLOBAL rle = GlobalAlloc(GMEM_FIXED, 44);
    BITMAPINFOHEADER r{40, 2, 2, 1, 8, BI_RLE8, 100, 0, 0, 1, 0};
    std::memcpy(rle, &r, sizeof r);
    const BYTE* end = static_cast<const BYTE*>(rle) + 44;
    EXPECT_EQ(global_bytes_after(end), 0u);
    HBITMAP empty = CreateDIBitmap(c.dc, &r, CBM_INIT, end, static_cast<BITMAPINFO*>(rle), DIB_RGB_COLORS);
    if (empty) DeleteObject(empty);
    GlobalFree(rle);
}

TEST(DibDrawing, StretchingFollowsTheStretchMode) {
    // One row: white, black, white, red; shrunk to two pixels and grown to eight.
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{40, 4, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const uint32_t row[4] = {kWhite, 0x000000, kWhite, kRed};
    struct Case {
        int mode;
        COLORREF first, second;
    };
    const Case cases[] = {
        {BLACKONWHITE, RGB(0, 0, 0), RGB(255, 0, 0)},           // AND keeps black
        {WHITEONBLACK, RGB(255, 255, 255), RGB(255, 255, 255)}, // OR keeps white
        {COLORONCOLOR, RGB(255, 255, 255), RGB(255, 255, 255)}, // the first of each pair
        {HALFTONE, RGB(127, 127, 127), RGB(255, 127, 127)},     // the average
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Canvas c;
        SetStretchBltMode(c.dc, k.mode);
        EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 1, 0, 0, 4, 1, row, &bi, DIB_RGB_COLORS, SRCCOPY), 1);
        EXPECT_EQ(GetPixel(c.dc, 0, 0), k.first);
        EXPECT_EQ(GetPixel(c.dc, 1, 0), k.second);
        // The same through a bitmap and StretchBlt.
        Canvas src(4, 1);
        SetDIBitsToDevice(src.dc, 0, 0, 4, 1, 0, 0, 0, 1, row, &bi, DIB_RGB_COLORS);
        Canvas d;
        SetStretchBltMode(d.dc, k.mode);
        StretchBlt(d.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
        EXPECT_EQ(GetPixel(d.dc, 0, 0), k.first);
        EXPECT_EQ(GetPixel(d.dc, 1, 0), k.second);
    }
    // Growing repeats pixels; a negative destination width mirrors.
    Canvas c;
    StretchDIBits(c.dc, 0, 0, 8, 2, 0, 0, 4, 1, row, &bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 3, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 7, 0), RGB(255, 0, 0));
    StretchDIBits(c.dc, 4, 4, -4, 1, 0, 0, 4, 1, row, &bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(c.dc, 0, 4), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 2, 4), RGB(0, 0, 0));
}

TEST(DibSections, BitsAndDrawingStayInStep) {
    // An 8-bit section with a four-colour table.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[4];
    } bi{{40, 4, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0},
         {{255, 255, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}}};
    void* bits = nullptr;
    HBITMAP bm =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bm, nullptr);
    ASSERT_NE(bits, nullptr);
    BYTE* b = static_cast<BYTE*>(bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    // Zeroed bits are colour 0 (white here); bits the program writes show at once (row 1 of the bits is the
    // top).
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    b[4 + 2] = 1;
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
    // Drawing lands in the bits as the nearest colour of the table.
    SetPixel(dc, 3, 1, RGB(10, 250, 5));
    EXPECT_EQ(b[3], 2);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT r{0, 0, 2, 2};
    FillRect(dc, &r, blue);
    DeleteObject(blue);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[4 + 1], 3);
    EXPECT_EQ(b[4 + 2], 1);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bm, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biBitCount, 8);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    // Sections of run-length formats and file mappings are not made.
    bi.h.biCompression = BI_RLE8;
    EXPECT_EQ(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0),
        nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST(DibBitmaps, CreateDIBitmapAndGetDIBitsRoundTrip) {
    GlobalDib dib("sixteen_core_8.bmp");
    DibImage ref;
    ASSERT_EQ(decode_file("sixteen_core_8.bmp", &ref), DibStatus::Ok);
    Canvas c;
    // A core header works as the size header too.
    HBITMAP bm = CreateDIBitmap(c.dc, &dib.info->bmiHeader, CBM_INIT, dib.bits, dib.info, DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(pixels_of(bm, &w, &h), rgb(ref));
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 7);
    // Asking for the bitmap's own format, then reading it back as 24 bits, bottom-up, two lines from line 1.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(GetDIBits(c.dc, bm, 0, 0, nullptr, &bi, DIB_RGB_COLORS), 7);
    EXPECT_EQ(bi.bmiHeader.biWidth, 13);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
    bi.bmiHeader.biBitCount = 24;
    std::vector<BYTE> rows(2 * 40);
    EXPECT_EQ(GetDIBits(c.dc, bm, 1, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
    for (int line = 0; line < 2; ++line)
        for (int x = 0; x < 13; ++x) {
            const BYTE* p = rows.data() + line * 40 + 3 * x;
            uint32_t got = (p[2] << 16) | (p[1] << 8) | p[0];
            EXPECT_EQ(got, ref.pixels[static_cast<size_t>(7 - 2 - line) * 13 + x] & 0xFFFFFF)
                << line << "," << x;
        }
    DeleteObject(bm);
    // Without CBM_INIT only the size is taken; a damaged header gives no bitmap.
    HBITMAP blank = CreateDIBitmap(c.dc, &dib.info->bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(pixels_of(blank)[0], 0u);
    DeleteObject(blank);
    BITMAPINFOHEADER bad{40, 5, 5, 1, 7, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(CreateDIBitmap(c.dc, &bad, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
}

TEST(Palettes, CreateSelectAndRealize) {
    struct {
        WORD version, count;
        PALETTEENTRY entries[3];
    } lp{0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}};
    struct Case {
        const char* what;
        WORD version, count;
        bool made;
    };
    const Case cases[] = {{"good", 0x300, 3, true},
                          {"old version", 0x200, 3, false},
                          {"no entries", 0x300, 0, false},
                          {"too many", 0x300, 1025, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        lp.version = k.version;
        lp.count = k.count;
        HPALETTE p = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
        EXPECT_EQ(p != nullptr, k.made);
        if (p) DeleteObject(p);
    }
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    // A palette in a global block must fit in it.
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 4 + 4 * 2);
    LOGPALETTE* in_block = static_cast<LOGPALETTE*>(mem);
    in_block->palVersion = 0x300;
    in_block->palNumEntries = 3;
    EXPECT_EQ(CreatePalette(in_block), nullptr);
    in_block->palNumEntries = 2;
    HPALETTE two = CreatePalette(in_block);
    EXPECT_NE(two, nullptr);
    GlobalFree(mem);

    lp.version = 0x300;
    lp.count = 3;
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    ASSERT_NE(pal, nullptr);
    WORD count = 0;
    EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(GetObjectType(pal), OBJ_PAL);
    Canvas c;
    EXPECT_EQ(RealizePalette(c.dc), 0u);
    HPALETTE old = SelectPalette(c.dc, pal, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(c.dc), 3u);
    EXPECT_EQ(SelectPalette(c.dc, two, FALSE), pal);
    EXPECT_EQ(SelectPalette(c.dc, pal, TRUE), two);
    EXPECT_EQ(SelectPalette(nullptr, pal, FALSE), nullptr);
    EXPECT_EQ(SelectPalette(c.dc, nullptr, FALSE), nullptr);
    EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
    PALETTEENTRY e[3];
    EXPECT_EQ(GetPaletteEntries(pal, 1, 5, e), 2u);
    EXPECT_EQ(e[0].peGreen, 255);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 10, 200)), 2u);
    // A colour table of palette indexes takes the selected palette's colours.
    struct {
        BITMAPINFOHEADER h;
        WORD indexes[2];
    } bi{{40, 2, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {2, 0}};
    BYTE bits[4] = {0x40, 0, 0, 0}; // pixel 0 index 0 (blue), pixel 1 index 1 (red)
    SetDIBitsToDevice(c.dc, 0, 0, 2, 1, 0, 0, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_PAL_COLORS);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(255, 0, 0));
    // A selected palette is freed only when the context lets it go.
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_EQ(GetObjectType(pal), OBJ_PAL);
    SelectPalette(c.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_EQ(GetObjectType(pal), 0u);
    DeleteObject(two);
}
