// The picture machinery on its own: BMP fixtures of every depth and header form, and damaged ones, through
// the DIB reader and painter, the bitmap functions, CPicture and the picture window.
#include <gtest/gtest.h>

#include <fstream>

#include "core/values/value_cell.h"
#include "forms/pictures/bitmap_wnd.h"
#include "forms/pictures/picture.h"
#include "platform/base/global_memory.h"
#include "platform/framework/cfile.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/gdi/dib.h"
#include "runtime/pictures/bitmap_values.h"
#include "runtime/pictures/dib_helpers.h"
#include "tests/core/values/value_test_util.h"
#include "tests/forms/pictures/picture_fixtures.h"
#include "tests/platform/canvas.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

std::string bmp_fixture(const std::string& name) {
    return test_source_dir() + "/tests/platform/fixtures/bmp/" + name;
}
std::string picture_fixture(const std::string& name) {
    return test_source_dir() + "/tests/platform/fixtures/pictures/" + name;
}

// Binary mode and the stream buffer iterator keep each byte as it is, line ends and blanks
// included. A file that cannot be opened gives an empty string.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Null means either that the file did not open or that ReadDibFile refused it. A block that is
// returned belongs to the caller, who releases it with GlobalFree.
HGLOBAL read_dib(const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) return nullptr;
    return ReadDibFile(file);
}

// The DIB painted unscaled with its palette, as a painted picture of style 1 paints it.
std::vector<COLORREF> painted(HGLOBAL dib, int width, int height) {
    Canvas canvas(width, height);
    CPalette palette;
    const bool coloured = MakeDibPalette(dib, palette);
    const RECT all{0, 0, width, height};
    // Source and target are the same rectangle, so nothing is scaled and pixels can be compared
    // exactly.
    DrawDib(canvas.dc, all, dib, all, coloured ? &palette : nullptr);
    std::vector<COLORREF> out;
    // Row by row from the top: pixel (x, y) lands at y * width + x, so (2, 1) of a 13 wide bitmap
    // is entry 15.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(canvas.at(x, y));
    return out;
}

// Message boxes are recorded instead of shown, and a test reads them through Texts, which also
// empties the record. Each call therefore gives just the messages since the one before.
class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override { services_.MessageBoxes(&boxes_); }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& b : boxes_.boxes)
            texts.push_back(b.text);
        boxes_.boxes.clear();
        return texts;
    }
    DialogDesktop desk_;
    RecordedBoxes boxes_;
    TempDir dir_;
    // Declared last and so destroyed first, while the recorder it was given the address of still
    // exists.
    ScopedServices services_;
};

} // namespace

TEST_F(PicturesTest, EveryDepthAndHeaderFormReadsMeasuresAndPaintsTheSamePixels) {
    struct Case {
        const char* file;
        const char* reference;
        WORD colours;
        WORD paletteBytes;
    };
    // The palette bytes are the colour count times the entry size: 4 bytes after an info, V4 or V5
    // header and 3 after a core header, so 16 colours take 64 or 48. The file with 16 used colours
    // has 8-bit pixels but a table of 16 entries, not 256. At 16 bits and more there is no colour
    // table, hence the zeros.
    const Case cases[] = {
        {"two_info_1.bmp", "two_info_1.bmp", 2, 8},
        {"two_core_1.bmp", "two_info_1.bmp", 2, 6},
        {"two_v4_1.bmp", "two_info_1.bmp", 2, 8},
        {"two_v5_1.bmp", "two_info_1.bmp", 2, 8},
        {"sixteen_info_4.bmp", "sixteen_info_24.bmp", 16, 64},
        {"sixteen_core_4.bmp", "sixteen_info_24.bmp", 16, 48},
        {"sixteen_info_8.bmp", "sixteen_info_24.bmp", 256, 1024},
        {"sixteen_info_8_used16.bmp", "sixteen_info_24.bmp", 16, 64},
        {"sixteen_core_8.bmp", "sixteen_info_24.bmp", 256, 768},
        {"sixteen_info_rle4.bmp", "sixteen_info_24.bmp", 16, 64},
        {"sixteen_info_rle8.bmp", "sixteen_info_24.bmp", 256, 1024},
        {"sixteen_info_16.bmp", "sixteen_info_24.bmp", 0, 0},
        {"sixteen_info_16_565.bmp", "sixteen_info_24.bmp", 0, 0},
        {"sixteen_info_24_topdown.bmp", "sixteen_info_24.bmp", 0, 0},
        {"sixteen_core_24.bmp", "sixteen_info_24.bmp", 0, 0},
        {"sixteen_info_32.bmp", "sixteen_info_24.bmp", 0, 0},
        {"sixteen_v4_24.bmp", "sixteen_info_24.bmp", 0, 0},
        {"sixteen_v5_32_alpha.bmp", "sixteen_info_24.bmp", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HGLOBAL dib = read_dib(bmp_fixture(c.file));
        HGLOBAL reference = read_dib(bmp_fixture(c.reference));
        ASSERT_NE(dib, nullptr);
        ASSERT_NE(reference, nullptr);
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
        // Width 13 makes rows that need padding to 4 bytes: 39 bytes become 40 at 24 bits, 7
        // become 8 at 4 bits, and 2 become 4 at 1 bit.
        EXPECT_EQ(DibWidth(bytes), 13);
        // A top-down bitmap stores its height as a negative number, so the height has to come back
        // without the sign.
        EXPECT_EQ(DibHeight(bytes), 7);
        EXPECT_EQ(DibColorCount(bytes), c.colours);
        EXPECT_EQ(DibPaletteBytes(bytes), c.paletteBytes);
        EXPECT_GT(DibBitsPointer(bytes), bytes);
        GlobalUnlock(dib);
        // Painting brings each depth to plain colours, which is what lets a 1-bit or run-length
        // file be compared with its reference pixel by pixel.
        EXPECT_EQ(painted(dib, 13, 7), painted(reference, 13, 7));
        GlobalFree(dib);
        GlobalFree(reference);
    }
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(PicturesTest, DamagedFilesGiveNoDibButOneClearMessage) {
    const std::string header = "The BMP file does not have a valid header.  Cannot continue.";
    const char* damaged[] = {"bad_bitfields_8bit.bmp",
                             "bad_colour_count.bmp",
                             "bad_colour_table_short.bmp",
                             "bad_depth.bmp",
                             "bad_header_size.bmp",
                             "bad_huge_size.bmp",
                             "bad_large_but_short.bmp",
                             "bad_not_bm.bmp",
                             "bad_planes.bmp",
                             "bad_short_bits.bmp",
                             "bad_short_file_header.bmp",
                             "bad_short_header.bmp",
                             "bad_zero_width.bmp",
                             "bad_jpeg_compression.bmp"};
    for (const char* name : damaged) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_dib(bmp_fixture(name)), nullptr);
        // Texts empties the record, so this counts for one file. It would also count a message
        // left by DibFromBmpImage in the round before, which shows that the memory reader refuses
        // in silence while the file reader reports.
        EXPECT_EQ(Texts().size(), 1u);
        const std::string bytes = file_bytes(bmp_fixture(name));
        EXPECT_EQ(DibFromBmpImage(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()), nullptr);
    }
    // Too short to hold a file header, or another signature: the header message.
    dir_.write("short.bmp", "BM12");
    // short.bmp carries the right signature but has 4 bytes, where a BMP file header takes 14.
    EXPECT_EQ(read_dib(dir_ / "short.bmp"), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{header});
}

TEST_F(PicturesTest, RunLengthBitsThatLeaveTheBitmapPaintNothingOutside) {
    for (const char* name :
         {"bad_rle4_run_past_row.bmp", "bad_rle8_jump_out.bmp", "bad_rle8_literal_past_data.bmp",
          "bad_rle8_rows_past_end.bmp", "bad_rle8_run_past_row.bmp"}) {
        SCOPED_TRACE(name);
        HGLOBAL dib = read_dib(bmp_fixture(name));
        if (!dib) continue; // refused whole: also sound
        // The pixels are not compared; the check is that painting runs to its end on a canvas of
        // exactly the bitmap's size.
        painted(dib, 13, 7);
        GlobalFree(dib);
    }
}

TEST_F(PicturesTest, BitmapsComeFromFilesValuesAndButtonPictureNumbers) {
    HBITMAP fromFile = LoadBitmapFromFile(bmp_fixture("sixteen_info_8.bmp").c_str());
    ASSERT_NE(fromFile, nullptr);
    BITMAP bm{};
    GetObject(fromFile, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 13);
    DeleteObject(fromFile);
    EXPECT_EQ(LoadBitmapFromFile((dir_ / "missing.bmp").c_str()), nullptr);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // The wording is left open, but the message has to name the file that was not found.
    EXPECT_NE(boxes_.boxes[0].text.find(dir_ / "missing.bmp"), std::string::npos);
    boxes_.boxes.clear();

    HDC screen = GetDC(nullptr);
    struct Case {
        const char* name;
        std::string bytes;
        BYTE type;
        bool bitmap;
        size_t messages;
    };
    const std::string bmp = file_bytes(bmp_fixture("sixteen_core_4.bmp"));
    // The type of the value decides first: text gives no bitmap and no message, even when its
    // bytes are a whole BMP image. A binary value is read as an image, and one that cannot be read
    // gives a message. A row of 13 pixels at 4 bits takes 8 bytes, so cutting 9 bytes off the end
    // removes more than a whole row.
    const Case cases[] = {
        {"text", "picture.bmp", VALUE_TEXT, false, 0},
        {"a BMP image as text", bmp, VALUE_TEXT, false, 0},
        {"binary BMP image", bmp, VALUE_BINARY, true, 0},
        {"binary 24-bit image", file_bytes(bmp_fixture("sixteen_info_24.bmp")), VALUE_BINARY, true, 0},
        {"binary without BM", "XY" + bmp.substr(2), VALUE_BINARY, false, 1},
        {"binary BM alone", "BM", VALUE_BINARY, false, 1},
        {"binary, damaged", file_bytes(bmp_fixture("bad_colour_table_short.bmp")), VALUE_BINARY, false, 1},
        {"binary, bits cut", bmp.substr(0, bmp.size() - 9), VALUE_BINARY, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cell value;
        value.set_bytes(c.bytes.data(), c.bytes.size(), c.type);
        HBITMAP made = CreateBitmapFromValue(screen, *value.cell);
        EXPECT_EQ(made != nullptr, c.bitmap);
        if (made) {
            // bm is filled afresh for each bitmap made, so the size checked is that of this case
            // and not of the file loaded above.
            GetObject(made, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, 13);
            EXPECT_EQ(bm.bmHeight, 7);
            // The bitmap belongs to the caller, as does the one from LoadBitmapFromFile.
            DeleteObject(made);
        }
        EXPECT_EQ(Texts().size(), c.messages);
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(PicturesTest, ButtonPictureNumbersNameTheirResourcesAndAllOthersTheStopPicture) {
    struct Case {
        int n, resource;
    };
    // Numbers 1 and 8 lie 208 below their resources, but the distance does not hold: 25 gives 241
    // and 35 gives 268. Number 3 has 211 as its own picture, and 0, -1 and 36, outside the range,
    // fall back to that one.
    const Case cases[] = {{0, 211}, {3, 211}, {36, 211}, {-1, 211}, {1, 209}, {8, 216}, {25, 241}, {35, 268}};
    for (const Case& c : cases)
        EXPECT_EQ(StockBitmapId(c.n), c.resource) << c.n;

    // Every picture is there in the size and depth of the table.
    desk_.ProgramResources("stock_pictures.rct");
    // Entry n - 1 belongs to picture number n. The table has 35 entries, so raising
    // STOCK_PICTURE_LAST needs a new entry here.
    const SIZE sizes[] = {{26, 26}, {26, 26}, {32, 32}, {32, 32}, {15, 15}, {15, 15}, {15, 15},
                          {15, 15}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {13, 13}, {16, 15},
                          {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {39, 22},
                          {39, 22}, {16, 16}, {16, 16}, {34, 34}, {16, 16}, {21, 20}, {21, 19},
                          {31, 31}, {26, 26}, {26, 26}, {32, 32}, {31, 31}, {32, 32}, {16, 16}};
    for (int n = STOCK_PICTURE_FIRST; n <= STOCK_PICTURE_LAST; ++n) {
        SCOPED_TRACE(n);
        HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(StockBitmapId(n)), RT_BITMAP);
        ASSERT_NE(found, nullptr);
        const auto* dib = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
        DibFormat format;
        // A bitmap resource holds the DIB without the file header, so the bytes go straight to the
        // format reader. The resource memory is not freed, as it belongs to the loaded module.
        ASSERT_EQ(dib_read_format(dib, SizeofResource(nullptr, found), &format), DibStatus::Ok);
        EXPECT_EQ(format.width, sizes[n - 1].cx);
        EXPECT_EQ(format.height, sizes[n - 1].cy);
        EXPECT_EQ(format.header_size, 40u);
        // Number 25, the one of 34 x 34, has 256 colours; the others have 16.
        EXPECT_EQ(format.bits, n == 25 ? 8 : 4);
        HBITMAP bitmap = LoadStockBitmap(n);
        EXPECT_NE(bitmap, nullptr);
        DeleteObject(bitmap);
    }
}

TEST_F(PicturesTest, CPictureLoadsAnyFormatAndSaysWhyNot) {
    for (const char* name : {"picture.bmp", "picture.gif", "picture.jpg", "picture.png"}) {
        SCOPED_TRACE(name);
        CPicture picture;
        EXPECT_TRUE(picture.LoadFromFile(picture_fixture(name).c_str()));
        EXPECT_EQ(picture.m_width, 20);
        EXPECT_EQ(picture.m_height, 10);
        EXPECT_GT(picture.m_dataLength, 0);
        Canvas canvas(40, 20);
        CDC* dc = CDC::FromHandle(canvas.dc);
        EXPECT_TRUE(picture.MeasureOnDC(dc));
        // Stretched to twice its size: the left half red, the right half blue.
        EXPECT_TRUE(picture.Render(dc, 0, 0, 40, 20, 0, 0));
        // The picture of 20 x 10 is stretched to 40 x 20, so the colours meet at column 20.
        // Columns 5 and 35 lie far from that edge, where stretching and JPEG compression blend
        // them, and the limits of 240 and 16 leave room for JPEG's loss.
        const COLORREF left = GetPixel(canvas.dc, 5, 10), right = GetPixel(canvas.dc, 35, 10);
        EXPECT_TRUE(GetRValue(left) > 240 && GetBValue(left) < 16) << std::hex << left;
        EXPECT_TRUE(GetBValue(right) > 240 && GetRValue(right) < 16) << std::hex << right;
        picture.ReleasePicture();
        EXPECT_EQ(picture.m_picture, nullptr);
        // The sum saves three checks: releasing has to clear both sizes and the data length, so
        // that the object reads as empty again.
        EXPECT_EQ(picture.m_width + picture.m_height + picture.m_dataLength, 0);
    }
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    CPicture picture;
    EXPECT_FALSE(picture.LoadFromFile(picture_fixture("bad_cut.jpg").c_str()));
    EXPECT_EQ(picture.m_width, 0);
    EXPECT_FALSE(picture.LoadFromFile((dir_ / "missing.png").c_str()));
    // The loop above ended with no messages, so the two failed loads have given one box between
    // them.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, "CPicture Error");
    // Nothing is loaded after the failures, and Render answers false instead of drawing.
    EXPECT_FALSE(picture.Render(nullptr, 0, 0, 1, 1, 0, 0));
}

TEST_F(PicturesTest, APictureWindowStretchesOrScrollsToItsLastPixel) {
    // Red is the column and green the row, each modulo 256, so a colour read from the window tells
    // which picture pixel is shown there.
    dir_.write("wide.bmp", gradient_bmp(400, 300));
    {
        PictureWindow stretched(200, 100, 0, dir_ / "wide.bmp");
        int low = 0, high = 0;
        GetScrollRange(stretched.window.m_hWnd, SB_HORZ, &low, &high);
        EXPECT_EQ(high, 0);
        EXPECT_EQ(GetWindowLong(stretched.window.m_hWnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0)
            << "bars hidden";
        EXPECT_EQ(stretched.window.m_fileName, nullptr) << "read once";
        // Without bars the whole client area shows the whole picture.
        RECT client{};
        GetClientRect(stretched.window.m_hWnd, &client);
        // The hidden bars leave the client area wider than the 200 asked for. With a bar of 16
        // pixels it would be 216 wide, and column 50 would show picture column 50 * 400 / 216 =
        // 92.
        EXPECT_NEAR(GetRValue(stretched.At(50, 10)), 50 * 400 / client.right, 1);
        // The last picture row is 299, which reads as 43 in green. One window row covers almost
        // three picture rows, hence the tolerance of 3.
        EXPECT_NEAR(GetGValue(stretched.At(10, client.bottom - 1)), 299 & 0xFF, 3);
    }
    PictureWindow scrolled(200, 100, 1, dir_ / "wide.bmp");
    RECT client{};
    GetClientRect(scrolled.window.m_hWnd, &client);
    // PictureWindow adds room for both bars to the size asked for, so with the bars showing the
    // client area is exactly that size. The ranges and steps below rest on it.
    ASSERT_EQ(client.right, 200);
    ASSERT_EQ(client.bottom, 100);
    int low = 0, high = 0;
    GetScrollRange(scrolled.window.m_hWnd, SB_HORZ, &low, &high);
    // The range is what does not fit: 400 - 200 across and, below, 300 - 100 down, both 200.
    EXPECT_EQ(high, 200);
    GetScrollRange(scrolled.window.m_hWnd, SB_VERT, &low, &high);
    EXPECT_EQ(high, 200);
    EXPECT_EQ(scrolled.At(0, 0), RGB(0, 0, 0x80));
    struct Step {
        UINT message;
        WORD code;
        int position;
    };
    // Each step starts where the last one ended. A line moves 12 and a page 50: 0, 12, 62, 50, 0.
    // A further page left stays at 0 and a line right at the end stays at 200, so positions are
    // held within the range. The last step moves the other bar, which starts at 0.
    const Step steps[] = {{WM_HSCROLL, SB_LINERIGHT, 12},  {WM_HSCROLL, SB_PAGERIGHT, 62},
                          {WM_HSCROLL, SB_LINELEFT, 50},   {WM_HSCROLL, SB_PAGELEFT, 0},
                          {WM_HSCROLL, SB_PAGELEFT, 0},    {WM_HSCROLL, SB_RIGHT, 200},
                          {WM_HSCROLL, SB_LINERIGHT, 200}, {WM_VSCROLL, SB_BOTTOM, 200}};
    for (const Step& s : steps) {
        scrolled.Scroll(s.message, s.code);
        EXPECT_EQ(GetScrollPos(scrolled.window.m_hWnd, s.message == WM_HSCROLL ? SB_HORZ : SB_VERT),
                  s.position)
            << s.code;
    }
    // At both ends the picture's last column and row fill the window's last pixel.
    EXPECT_EQ(scrolled.At(199, 99), RGB(399 & 0xFF, 299 & 0xFF, 0x80));
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}
