#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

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

// The header of a metafile of the given records, its largest record `largest` words long, after which they
// follow.
std::string metafile_header(const std::string& records, unsigned largest) {
    const size_t size = (18 + records.size()) / 2;
    return words({1, 9, 0x300, static_cast<unsigned>(size & 0xFFFF), static_cast<unsigned>(size >> 16), 3,
                  largest, 0, 0});
}

// A placeable metafile of the given frame (left, top, right, bottom, units an inch) around the records.
std::string placeable_metafile_in(std::initializer_list<unsigned> frame_sides, const std::string& records,
                                  unsigned largest = 8) {
    std::string frame = words({0xCDD7, 0x9AC6, 0});
    frame += words(frame_sides);
    frame += words({0, 0});
    unsigned sum = 0;
    for (size_t i = 0; i < frame.size(); i += 2)
        sum ^= static_cast<unsigned char>(frame[i]) | static_cast<unsigned char>(frame[i + 1]) << 8;
    return frame + words({sum}) + metafile_header(records, largest) + records;
}

// A placeable metafile of a 20 x 10 frame at 96 units an inch around the given records.
std::string placeable_metafile(const std::string& records) {
    return placeable_metafile_in({0, 0, 20, 10, 96}, records);
}

// Records: each is its size in words, its function and its words.
std::string pen(unsigned style, unsigned width) {
    return words({8, 0, 0x2FA, style, width, 0, 0, 0});
}
std::string brush(unsigned red, unsigned green, unsigned blue) {
    return words({7, 0, 0x2FC, 0, red | green << 8, blue, 0});
}
std::string select(unsigned object) {
    return words({4, 0, 0x12D, object});
}
std::string rectangle(unsigned left, unsigned top, unsigned right, unsigned bottom) {
    return words({7, 0, 0x41B, bottom, right, top, left});
}
const std::string kEnd = words({3, 0, 0});

bool near(COLORREF c, COLORREF want) {
    return std::abs(GetRValue(c) - GetRValue(want)) < 40 && std::abs(GetGValue(c) - GetGValue(want)) < 40 &&
           std::abs(GetBValue(c) - GetBValue(want)) < 40;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// The picture's pixel at x, y (from its top left), drawn alone into a canvas of one pixel.
COLORREF pixel_at(IPicture* pic, int x, int y) {
    OLE_XSIZE_HIMETRIC hw = 0;
    OLE_YSIZE_HIMETRIC hh = 0;
    pic->get_Width(&hw);
    pic->get_Height(&hh);
    const LONG one = MulDiv(1, 2540, 96);
    Canvas c(1, 1);
    EXPECT_EQ(
        pic->Render(c.dc, 0, 0, 1, 1, MulDiv(x, 2540, 96), hh - MulDiv(y, 2540, 96), one, -one, nullptr),
        S_OK);
    return c.at(0, 0);
}

// The picture's size in pixels, as the program measures it.
SIZE pixel_size(IPicture* pic) {
    OLE_XSIZE_HIMETRIC hw = 0;
    OLE_YSIZE_HIMETRIC hh = 0;
    pic->get_Width(&hw);
    pic->get_Height(&hh);
    return {MulDiv(hw, 96, 2540), MulDiv(hh, 96, 2540)};
}

// Sets the time a metafile's decoding may take for the life of this object.
class ScopedMetafileTimeLimit {
public:
    explicit ScopedMetafileTimeLimit(std::chrono::milliseconds limit)
        : saved_(set_metafile_time_limit(limit)) {}
    ~ScopedMetafileTimeLimit() { set_metafile_time_limit(saved_); }

private:
    std::chrono::milliseconds saved_;
};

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

TEST(Pictures, APlaceableMetafileIsDrawnIntoItsFrame) {
    // A null pen, a red and a blue brush (objects 0, 1 and 2).
    const std::string objects = pen(5, 0) + brush(0xFF, 0, 0) + brush(0, 0, 0xFF) + select(0);
    const std::string red = select(1), blue = select(2);
    struct Point {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const char* what;
        std::string metafile;
        int width, height;
        std::vector<Point> points;
    };
    const Case cases[] = {
        // The drawing covers a corner of each end of a large frame: drawn stretched over the whole picture,
        // its lines hundreds of pixels wide, it took seconds and filled the picture red.
        {"a small drawing in a large frame",
         placeable_metafile_in({0, 0, 3000, 3000, 96}, objects + red + rectangle(2, 2, 13, 13) + kEnd),
         3000,
         3000,
         {{7, 7, kRed}, {20, 20, kWhite}, {1500, 1500, kWhite}, {2990, 2990, kWhite}}},
        {"a drawing at both ends of a large frame",
         placeable_metafile_in({0, 0, 3000, 3000, 96}, objects + red + rectangle(2, 2, 13, 13) + blue +
                                                           rectangle(2980, 2980, 2995, 2995) + kEnd),
         3000,
         3000,
         {{7, 7, kRed}, {20, 20, kWhite}, {1500, 1500, kWhite}, {2987, 2987, kBlue}}},
        {"a frame away from the origin",
         placeable_metafile_in({1000, 2000, 1400, 2200, 96}, objects + red +
                                                                 rectangle(1000, 2000, 1200, 2100) + blue +
                                                                 rectangle(1300, 2150, 1400, 2200) + kEnd),
         400,
         200,
         {{100, 50, kRed}, {300, 50, kWhite}, {100, 150, kWhite}, {350, 175, kBlue}}},
        {"a frame of 1440 units an inch",
         placeable_metafile_in({0, 0, 2880, 1440, 1440}, objects + red + rectangle(0, 0, 1440, 720) + kEnd),
         192,
         96,
         {{48, 24, kRed}, {144, 24, kWhite}, {48, 72, kWhite}}},
        // The metafile's own window counts twice the frame's units across it.
        {"a window of the metafile's own",
         placeable_metafile_in({0, 0, 200, 100, 96}, words({4, 0, 0x103, 8}) + words({5, 0, 0x20B, 0, 0}) +
                                                         words({5, 0, 0x20C, 200, 400}) + objects + red +
                                                         rectangle(0, 0, 200, 100) + kEnd),
         200,
         100,
         {{50, 25, kRed}, {150, 25, kWhite}, {50, 75, kWhite}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        IPicture* pic = nullptr;
        ASSERT_EQ(load_bytes(k.metafile, &pic), S_OK);
        const SIZE size = pixel_size(pic);
        EXPECT_EQ(size.cx, k.width);
        EXPECT_EQ(size.cy, k.height);
        for (const Point& p : k.points) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
            EXPECT_TRUE(near(pixel_at(pic, p.x, p.y), p.colour));
        }
        EXPECT_EQ(pic->Release(), 0u);
    }
}

TEST(Pictures, APlainMetafileIsDrawnAtTheSizeItsDrawingCovers) {
    const std::string records = pen(5, 0) + brush(0xFF, 0, 0) + brush(0, 0, 0xFF) + select(0) + select(1) +
                                rectangle(0, 0, 40, 20) + select(2) + rectangle(40, 0, 80, 20) + kEnd;
    IPicture* pic = nullptr;
    ASSERT_EQ(load_bytes(metafile_header(records, 8) + records, &pic), S_OK);
    const SIZE size = pixel_size(pic);
    EXPECT_GE(size.cx, 80);
    EXPECT_LE(size.cx, 82);
    EXPECT_GE(size.cy, 20);
    EXPECT_LE(size.cy, 22);
    EXPECT_TRUE(near(pixel_at(pic, size.cx / 4, size.cy / 2), kRed));
    EXPECT_TRUE(near(pixel_at(pic, 3 * size.cx / 4, size.cy / 2), kBlue));
    EXPECT_EQ(pic->Release(), 0u);
}

TEST(Pictures, AMetafileWhoseDecodingRunsPastTheTimeLimitIsRefused) {
    // A sound metafile whose lines are drawn with a pen 3,000 units wide: the decoder takes minutes over it.
    std::string line = words({54, 0, 0x325, 25});
    for (unsigned i = 0; i < 25; ++i)
        line += words({i * 997 % 3000, i * 1499 % 3000});
    const std::string slow =
        placeable_metafile_in({0, 0, 3000, 3000, 96}, pen(0, 3000) + select(0) + line + kEnd, 54);
    {
        ScopedMetafileTimeLimit limit(std::chrono::milliseconds(50));
        IPicture* pic = reinterpret_cast<IPicture*>(1);
        EXPECT_EQ(load_bytes(slow, &pic), CTL_E_INVALIDPICTURE);
        EXPECT_EQ(pic, nullptr);
    }
    // The loader goes on reading metafiles.
    IPicture* pic = nullptr;
    ASSERT_EQ(load(fixture("pictures/picture.wmf"), &pic), S_OK);
    EXPECT_TRUE(near(pixel_at(pic, 5, 5), kRed));
    EXPECT_EQ(pic->Release(), 0u);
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
