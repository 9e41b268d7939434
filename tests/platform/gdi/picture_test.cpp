#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/base/global_memory.h"
#include "platform/gdi/ole_picture.h"
#include "tests/platform/canvas.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

std::string fixture(const std::string& name) {
    return test_source_dir() + "/tests/platform/fixtures/" + name;
}

// Loads bytes the way the program loads a file: into a global block, a stream over it, the loader.
HRESULT load_bytes(const std::string& bytes, IPicture** picture, REFIID iid = IID_IPicture) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
    GlobalUnlock(mem);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(mem, TRUE, &stream), S_OK);
    void* out = nullptr;
    HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, iid, &out);
    stream->Release();
    *picture = static_cast<IPicture*>(out);
    return hr;
}

HRESULT load(const std::string& path, IPicture** picture, REFIID iid = IID_IPicture) {
    return load_bytes(read_file(path), picture, iid);
}

std::string words(std::initializer_list<unsigned> list) {
    std::string out;
    for (unsigned w : list) {
        out += static_cast<char>(w & 0xFF);
        out += static_cast<char>(w >> 8 & 0xFF);
    }
    return out;
}

// A placeable metafile of a 20 x 10 frame at 96 units an inch around the given records, its header giving
// their size and largest record.
std::string placeable_metafile(const std::string& records) {
    std::string frame = words({0xCDD7, 0x9AC6, 0, 0, 0, 20, 10, 96, 0, 0});
    unsigned sum = 0;
    for (size_t i = 0; i < frame.size(); i += 2)
        sum ^= static_cast<unsigned char>(frame[i]) | static_cast<unsigned char>(frame[i + 1]) << 8;
    frame += words({sum});
    const size_t size = (18 + records.size()) / 2;
    return frame +
           words({1, 9, 0x300, static_cast<unsigned>(size & 0xFFFF), static_cast<unsigned>(size >> 16), 3, 8,
                  0, 0}) +
           records;
}

bool near(COLORREF c, COLORREF want) {
    return std::abs(GetRValue(c) - GetRValue(want)) < 40 && std::abs(GetGValue(c) - GetGValue(want)) < 40 &&
           std::abs(GetBValue(c) - GetBValue(want)) < 40;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

} // namespace

TEST(Pictures, EveryFormatLoadsWithItsSizeInHimetricAndDrawsStretched) {
    struct Case {
        const char* file;
        int width, height; // pixels
        bool clear_corner; // the top-left 5 x 5 pixels are transparent
    };
    const Case cases[] = {{"pictures/picture.bmp", 20, 10, false}, {"pictures/picture.jpg", 20, 10, false},
                          {"pictures/picture.gif", 20, 10, true},  {"pictures/picture.png", 20, 10, true},
                          {"pictures/picture.ico", 16, 16, false}, {"pictures/picture.wmf", 20, 10, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        IPicture* pic = nullptr;
        ASSERT_EQ(load(fixture(k.file), &pic), S_OK);
        ASSERT_NE(pic, nullptr);
        OLE_XSIZE_HIMETRIC hw = 0;
        OLE_YSIZE_HIMETRIC hh = 0;
        ASSERT_EQ(pic->get_Width(&hw), S_OK);
        ASSERT_EQ(pic->get_Height(&hh), S_OK);
        EXPECT_EQ(hw, MulDiv(k.width, 2540, 96));
        EXPECT_EQ(hh, MulDiv(k.height, 2540, 96));
        // Back to pixels as the program measures it.
        EXPECT_EQ(MulDiv(hw, 96, 2540), k.width);
        // Twice its size, upright, on white.
        Canvas c(2 * k.width + 4, 2 * k.height + 4);
        ASSERT_EQ(pic->Render(c.dc, 2, 2, 2 * k.width, 2 * k.height, 0, hh, hw, -hh, nullptr), S_OK);
        int mid_y = 2 + k.height + k.height / 2;
        EXPECT_TRUE(near(c.at(2 + k.width / 2, mid_y), kRed));
        EXPECT_TRUE(near(c.at(2 + 3 * k.width / 2, mid_y), kBlue));
        EXPECT_EQ(c.at(0, 0), kWhite);
        EXPECT_EQ(c.at(2 * k.width + 3, 2 * k.height + 3), kWhite);
        EXPECT_EQ(c.at(4, 4) == kWhite, k.clear_corner);
        // Mirrored by a source of negative width: red on the right.
        Canvas m(k.width, k.height);
        ASSERT_EQ(pic->Render(m.dc, 0, 0, k.width, k.height, hw, hh, -hw, -hh, nullptr), S_OK);
        EXPECT_TRUE(near(m.at(k.width - 3, k.height - 3), kRed));
        EXPECT_EQ(pic->Release(), 0u);
    }
}

TEST(Pictures, AnIconKeepsItsTransparentPixelsAndAGifShowsOnlyItsFirstFrame) {
    IPicture* icon = nullptr;
    ASSERT_EQ(load(fixture("pictures/picture.ico"), &icon), S_OK);
    OLE_XSIZE_HIMETRIC hw;
    OLE_YSIZE_HIMETRIC hh;
    icon->get_Width(&hw);
    icon->get_Height(&hh);
    Canvas c(16, 16);
    icon->Render(c.dc, 0, 0, 16, 16, 0, hh, hw, -hh, nullptr);
    EXPECT_EQ(c.at(0, 8), kWhite);
    EXPECT_EQ(c.at(4, 8), kRed);
    icon->Release();
    // The second frame of the animation is all green.
    IPicture* gif = nullptr;
    ASSERT_EQ(load(fixture("pictures/picture.gif"), &gif), S_OK);
    gif->get_Width(&hw);
    gif->get_Height(&hh);
    Canvas g(20, 10);
    gif->Render(g.dc, 0, 0, 20, 10, 0, hh, hw, -hh, nullptr);
    int green = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            green += g.at(x, y) == RGB(0, 255, 0);
    EXPECT_EQ(green, 0);
    gif->Release();
}

TEST(Pictures, DamagedOrUnknownBytesGiveNoPicture) {
    const char* files[] = {"pictures/bad_cut.jpg",   "pictures/bad_huge.png",     "pictures/bad_text.txt",
                           "pictures/bad_empty.gif", "pictures/bad_metafile.wmf", "bmp/bad_short_bits.bmp",
                           "bmp/bad_huge_size.bmp"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        IPicture* pic = reinterpret_cast<IPicture*>(1);
        EXPECT_EQ(load(fixture(f), &pic), CTL_E_INVALIDPICTURE);
        EXPECT_EQ(pic, nullptr);
    }
    // Asking for another interface is refused before anything is read.
    IPicture* pic = nullptr;
    const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(load(fixture("pictures/picture.bmp"), &pic, other), E_NOINTERFACE);
    EXPECT_EQ(pic, nullptr);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
}

TEST(Pictures, AMetafileWithARecordPastItsEndOrSelectingAnObjectItNeverMadeIsDamaged) {
    // The window, a null pen and a red and a blue brush; each record is its size in words, its function and
    // its words.
    const std::string window = words({5, 0, 0x20B, 0, 0}) + words({5, 0, 0x20C, 10, 20});
    const std::string objects = words({8, 0, 0x2FA, 5, 0, 0, 0, 0}) + words({7, 0, 0x2FC, 0, 0xFF, 0, 0}) +
                                words({7, 0, 0x2FC, 0, 0, 0xFF, 0});
    const std::string select_pen = words({4, 0, 0x12D, 0}), select_red = words({4, 0, 0x12D, 1}),
                      select_blue = words({4, 0, 0x12D, 2});
    const std::string left = words({7, 0, 0x41B, 11, 11, 0, 0}), right = words({7, 0, 0x41B, 11, 21, 0, 10});
    const std::string end = words({3, 0, 0});
    const std::string drawing = select_pen + select_red + left + select_blue + right + end;
    // Made once and deleted, a brush's place is the next brush's.
    const std::string delete_blue = words({4, 0, 0x1F0, 2});
    const std::string blue_again = words({7, 0, 0x2FC, 0, 0, 0xFF, 0});
    {
        SCOPED_TRACE("sound");
        for (const std::string& records :
             {window + objects + drawing, window + objects + select_blue + delete_blue + blue_again +
                                              select_pen + select_red + left + select_blue + right + end}) {
            IPicture* pic = nullptr;
            ASSERT_EQ(load_bytes(placeable_metafile(records), &pic), S_OK);
            Canvas c(20, 10);
            ASSERT_EQ(pic->Render(c.dc, 0, 0, 20, 10, 0, 265, 529, -265, nullptr), S_OK);
            EXPECT_TRUE(near(c.at(5, 5), kRed));
            EXPECT_TRUE(near(c.at(15, 5), kBlue));
            EXPECT_EQ(pic->Release(), 0u);
        }
    }
    struct Case {
        const char* what;
        std::string records;
    };
    const Case damaged[] = {
        {"no object made", window + drawing},
        {"a pen and one brush made, a second brush selected", window + objects.substr(0, 30) + drawing},
        {"a record past the end", window + objects + select_pen + words({40, 0, 0x41B, 11, 11, 0, 0})},
        {"a record of no size", window + objects + words({0, 0, 0x41B, 11, 11, 0, 0}) + drawing},
    };
    for (const Case& k : damaged) {
        SCOPED_TRACE(k.what);
        IPicture* pic = reinterpret_cast<IPicture*>(1);
        EXPECT_EQ(load_bytes(placeable_metafile(k.records), &pic), CTL_E_INVALIDPICTURE);
        EXPECT_EQ(pic, nullptr);
    }
}

TEST(Pictures, StretchingReplicatesPixelsUnlessTheContextAsksForHalftone) {
    // The bitmap is red on its left half and blue on its right; four times its size, the row across the seam
    // holds only those two colours, each source pixel a run of four, unless the context smooths.
    IPicture* pic = nullptr;
    ASSERT_EQ(load(fixture("pictures/picture.bmp"), &pic), S_OK);
    OLE_XSIZE_HIMETRIC hw = 0;
    OLE_YSIZE_HIMETRIC hh = 0;
    pic->get_Width(&hw);
    pic->get_Height(&hh);
    for (int mode : {BLACKONWHITE, COLORONCOLOR, HALFTONE}) {
        SCOPED_TRACE(mode);
        Canvas c(80, 40);
        SetStretchBltMode(c.dc, mode);
        ASSERT_EQ(pic->Render(c.dc, 0, 0, 80, 40, 0, hh, hw, -hh, nullptr), S_OK);
        // Away from the picture's edges, which smoothing fades.
        COLORREF left = c.at(8, 20), right = c.at(71, 20);
        EXPECT_TRUE(near(left, kRed));
        EXPECT_TRUE(near(right, kBlue));
        int between = 0;
        for (int x = 8; x < 72; ++x)
            between += c.at(x, 20) != left && c.at(x, 20) != right;
        if (mode == HALFTONE)
            EXPECT_GT(between, 0);
        else
            EXPECT_EQ(between, 0);
    }
    pic->Release();
}
