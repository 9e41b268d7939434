/*
 * Draws through the GDI functions into bitmaps held in memory and reads single pixels back,
 * comparing them with colours written out by hand or worked out by a plain per-pixel rule. Most
 * tests use a small canvas that pairs a device context with a 32-bit bitmap; the block copy,
 * monochrome and new-bitmap tests set up contexts of their own. What is drawn depends on state
 * held in the context, such as the selected pen and brush, the clip, the colours and the origin,
 * so the order of calls within a test matters. Objects are deselected before they are deleted,
 * except where deletion while selected is what is being tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);

// Each canvas owns its context and bitmap and frees both when its scope ends, so tests build it in
// place and pass only its dc on. Every pixel starts as the fill colour, which makes untouched
// pixels recognisable.
struct Canvas {
    HDC dc;
    HBITMAP bm, old;
    explicit Canvas(int w = 20, int h = 20, COLORREF fill = kWhite) {
        dc = CreateCompatibleDC(nullptr);
        bm = CreateBitmap(w, h, 1, 32, nullptr);
        // The bitmap that was selected before is kept because the destructor has to put it back
        // before it can free this one.
        old = SelectObject(dc, bm);
        HBRUSH b = CreateSolidBrush(fill);
        // The right and bottom edges of a fill are exclusive, so w and h cover the last column and
        // row.
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~Canvas() {
        // The bitmap is released by the context first, then deleted, and the context goes last
        // because the deselection still needs it.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
};

} // namespace

TEST(GdiShapes, ShapesCoverTheirLeftAndTopEdgesButNotTheirRightAndBottomOnes) {
    Canvas c;
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old_brush = SelectObject(c.dc, red);
    // With the default black pen this covers columns 2 to 7 and rows 2 to 5: a one pixel black
    // outline around red at columns 3 to 6 and rows 3 to 4.
    Rectangle(c.dc, 2, 2, 8, 6);
    struct Case {
        int x, y;
        COLORREF want;
    };
    // (7, 5) is the last corner of the outline and (6, 4) the last pixel inside it, while column 8
    // and row 6 lie just outside.
    const Case rect_cases[] = {{2, 2, kBlack}, {7, 5, kBlack}, {7, 2, kBlack}, {3, 3, kRed},
                               {6, 4, kRed},   {8, 6, kWhite}, {8, 3, kWhite}, {3, 6, kWhite}};
    for (const Case& k : rect_cases)
        EXPECT_EQ(GetPixel(c.dc, k.x, k.y), k.want) << k.x << "," << k.y;
    // Without a pen the filled area is one pixel smaller on the right and at the bottom.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    // Columns 10 to 14 and rows 2 to 4 are filled; with a pen the shape would have reached column
    // 15 and row 5.
    Rectangle(c.dc, 10, 2, 16, 6);
    EXPECT_EQ(GetPixel(c.dc, 10, 2), kRed);
    EXPECT_EQ(GetPixel(c.dc, 14, 4), kRed);
    EXPECT_EQ(GetPixel(c.dc, 15, 4), kWhite);
    EXPECT_EQ(GetPixel(c.dc, 14, 5), kWhite);
    // The line below needs a pen that draws, so the null pen is replaced first.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    // A line leaves out its last point.
    MoveToEx(c.dc, 0, 10, nullptr);
    LineTo(c.dc, 5, 10);
    EXPECT_EQ(GetPixel(c.dc, 0, 10), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 4, 10), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 5, 10), kWhite);
    POINT p;
    // The current position moves to the end point although that pixel is not painted, so a
    // following line would start there.
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 5);
    // FillRect likewise.
    RECT r{10, 10, 12, 13};
    // Fills columns 10 and 11 and rows 10 to 12, with the brush passed in and not the selected
    // one.
    FillRect(c.dc, &r, red);
    EXPECT_EQ(GetPixel(c.dc, 11, 12), kRed);
    EXPECT_EQ(GetPixel(c.dc, 12, 12), kWhite);
    EXPECT_EQ(GetPixel(c.dc, 11, 13), kWhite);
    // An ellipse is filled in the middle and leaves its bounding box's corners alone.
    Ellipse(c.dc, 0, 12, 8, 20);
    // The bounding box spans columns 0 to 7 and rows 12 to 19, so (4, 16) is at its middle and (0,
    // 12) is a corner.
    EXPECT_EQ(GetPixel(c.dc, 4, 16), kRed);
    EXPECT_EQ(GetPixel(c.dc, 0, 12), kWhite);
    // The return value is the colour actually stored, which at 32 bits is the one asked for.
    EXPECT_EQ(SetPixel(c.dc, 19, 19, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(c.dc, 19, 19), RGB(1, 2, 3));
    SelectObject(c.dc, old_brush);
    DeleteObject(red);
}

TEST(GdiShapes, RasterOperationsCombinePatternSourceAndDestination) {
    // The red and green bytes together contain all eight combinations of a source, pattern and
    // destination bit: source bits are all set in red and all clear in green, and the other two
    // vary against each other. An operation that mixes up its operands therefore shows. Keep this
    // property when changing the values.
    const COLORREF d = RGB(0x0F, 0xF0, 0x33), s = RGB(0xFF, 0x00, 0x55), p = RGB(0x3C, 0x3C, 0xC3);
    auto px = [](COLORREF c) { return static_cast<uint32_t>(c); };
    struct Case {
        const char* name;
        DWORD rop;
        uint32_t want;
    };
    // A colour uses the low 24 bits, so each complement is masked to keep the top byte zero.
    // SRCERASE, for example, gives 0xFF & 0xF0 in red, 0 in green and 0x55 & 0xCC in blue, which
    // is RGB(0xF0, 0x00, 0x44).
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, px(s)},
        {"SRCPAINT", SRCPAINT, px(s) | px(d)},
        {"SRCAND", SRCAND, px(s) & px(d)},
        {"SRCINVERT", SRCINVERT, px(s) ^ px(d)},
        {"SRCERASE", SRCERASE, px(s) & (~px(d) & 0xFFFFFF)},
        {"NOTSRCCOPY", NOTSRCCOPY, ~px(s) & 0xFFFFFF},
        {"NOTSRCERASE", NOTSRCERASE, ~(px(s) | px(d)) & 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, px(p) & px(s)},
        {"MERGEPAINT", MERGEPAINT, (~px(s) & 0xFFFFFF) | px(d)},
        {"PATCOPY", PATCOPY, px(p)},
        {"PATINVERT", PATINVERT, px(p) ^ px(d)},
        {"DSTINVERT", DSTINVERT, ~px(d) & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    // One source serves all cases because it is only read; the destination is made anew each time,
    // since its old pixels are an operand.
    Canvas src(4, 4, s);
    for (const Case& k : cases) {
        Canvas dst(4, 4, d);
        HBRUSH b = CreateSolidBrush(p);
        // The selected brush supplies the pattern operand.
        HGDIOBJ old = SelectObject(dst.dc, b);
        BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, k.rop);
        EXPECT_EQ(GetPixel(dst.dc, 2, 2), k.want) << k.name;
        SelectObject(dst.dc, old);
        DeleteObject(b);
    }
}

TEST(GdiShapes, MonochromeAndColourBitmapsConvertThroughTheContextColours) {
    // Monochrome to colour: white takes the destination's background colour, black its text colour.
    const BYTE bits[2] = {0x80, 0x00}; // one row: first pixel white, second black
    // Rows are padded to 16 bits, hence two bytes for two pixels. The highest bit is the leftmost
    // pixel.
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, mono);
    Canvas c(4, 4);
    SetTextColor(c.dc, kRed);
    SetBkColor(c.dc, RGB(0, 0, 255));
    BitBlt(c.dc, 0, 0, 2, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kRed);
    // Colour to monochrome: the source's background colour becomes white, every other colour black.
    SetPixel(c.dc, 2, 2, RGB(9, 9, 9));
    // A light grey, yet it must turn black below: the conversion compares for equality with the
    // background colour and does not go by brightness.
    SetPixel(c.dc, 3, 2, RGB(200, 200, 200));
    // The canvas is now the source of the copy, so it is its background colour that counts.
    SetBkColor(c.dc, RGB(9, 9, 9));
    BitBlt(mdc, 0, 0, 2, 1, c.dc, 2, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
    BITMAP bm;
    // The return value is the number of bytes written, so a full structure is required before its
    // fields are read.
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 2);
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST(GdiShapes, BlockCopiesOverEveryEdgeTakeEachPixelFromItsPlaceAndBlackBeyondTheSource) {
    // A 12 x 10 source with a colour of its own at each pixel, some of them the source context's background.
    constexpr int kSourceWidth = 12, kSourceHeight = 10;
    constexpr COLORREF kSourceBackground = RGB(40, 40, 40);
    // Off the background diagonals each pixel has its own colour, because red encodes the column
    // and green the row; (1, 2) gives RGB(15, 43, 77). The largest values, 115 and 183, fit a
    // byte, and the fixed blue keeps these colours apart from the background, black and white. A
    // copy shifted by a pixel is thus noticed.
    auto source_colour = [&](int x, int y) {
        return (x + y) % 5 == 0 ? kSourceBackground : RGB(10 * x + 5, 20 * y + 3, 77);
    };
    struct Case {
        const char* what;
        int x, y, width, height, source_x, source_y;
        RECT clip; // empty: no clip region
        bool mono_target;
    };
    // In the case starting before the source, target column 5 maps to source column -3, so columns
    // 5 to 7 are black and column 8 shows source column 0. In the one running past it, source
    // columns 6 to 14 are asked for and those from 12 on are black.
    const Case cases[] = {
        {"inside", 3, 4, 8, 6, 2, 1, {}, false},
        {"the whole source", 0, 0, kSourceWidth, kSourceHeight, 0, 0, {}, false},
        {"from before the source's left and top edges", 5, 5, 8, 7, -3, -2, {}, false},
        {"from past the source's right and bottom edges", 1, 1, 9, 9, 6, 4, {}, false},
        {"from wholly right of the source", 2, 2, 4, 4, 20, 0, {}, false},
        {"onto the target's left and top edges", -4, -3, 10, 8, 0, 0, {}, false},
        {"onto the target's right and bottom edges", 15, 14, 12, 10, 0, 0, {}, false},
        {"clipped", 0, 0, 12, 10, 0, 0, {3, 2, 7, 30}, false},
        {"clipped from the left", 0, 0, 12, 10, 0, 0, {-5, 0, 4, 20}, false},
        {"to a monochrome target", 1, 2, 11, 7, 1, 0, {}, true},
        {"to a monochrome target, past the source's edges", 0, 0, 16, 14, -2, -2, {}, true},
    };
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateBitmap(kSourceWidth, kSourceHeight, 1, 32, nullptr);
    HGDIOBJ old_picture = SelectObject(source, picture);
    for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x)
            SetPixel(source, x, y, source_colour(x, y));
    // Only the copies to a monochrome target use this colour, to decide which pixels become white.
    SetBkColor(source, kSourceBackground);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        HDC target = CreateCompatibleDC(nullptr);
        HBITMAP image =
            k.mono_target ? CreateBitmap(20, 20, 1, 1, nullptr) : CreateBitmap(20, 20, 1, 32, nullptr);
        HGDIOBJ old_image = SelectObject(target, image);
        RECT all{0, 0, 20, 20};
        FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // An empty rectangle means no clipping here; intersecting with it would instead clip
        // everything away.
        const bool clipped = k.clip.right > k.clip.left;
        if (clipped) IntersectClipRect(target, k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
        BitBlt(target, k.x, k.y, k.width, k.height, source, k.source_x, k.source_y, SRCCOPY);
        // The clip has to go before the check, since pixels outside it could not be read.
        SelectClipRgn(target, nullptr);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                COLORREF want = kWhite;
                const bool in_block = x >= k.x && x < k.x + k.width && y >= k.y && y < k.y + k.height;
                const bool in_clip = !clipped || (x >= k.clip.left && x < k.clip.right && y >= k.clip.top &&
                                                  y < k.clip.bottom);
                // Pixels outside the block or the clip must still have the white they were filled
                // with.
                if (in_block && in_clip) {
                    // The offset within the block is the same on both sides: with the block at x
                    // -4 and source column 0, target column 0 takes source column 4.
                    const int sx = k.source_x + x - k.x, sy = k.source_y + y - k.y;
                    const bool on_source = sx >= 0 && sx < kSourceWidth && sy >= 0 && sy < kSourceHeight;
                    want = on_source ? source_colour(sx, sy) : kBlack;
                    // A monochrome target is white where the source has its background colour.
                    if (k.mono_target) want = on_source && want == kSourceBackground ? kWhite : kBlack;
                }
                ASSERT_EQ(GetPixel(target, x, y), want) << x << "," << y;
            }
        SelectObject(target, old_image);
        DeleteObject(image);
        DeleteDC(target);
    }
    SelectObject(source, old_picture);
    DeleteObject(picture);
    DeleteDC(source);
}

TEST(GdiObjects, NewBitmapsAreBlackAlsoWhereAPaintedBitmapWasFreedBefore) {
    struct Case {
        int width, height;
        bool mono;
    };
    // Small ones come from the heap, the large ones from memory of their own.
    const Case cases[] = {
        {1, 1, false}, {20, 20, false}, {300, 196, false}, {1024, 300, false}, {64, 64, true}};
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + (k.mono ? " mono" : ""));
        const int bits = k.mono ? 1 : 32;
        // The second round asks for the same size right after the first painted and freed its
        // bitmap, which gives the allocator the chance to hand back the white memory.
        for (int round = 0; round < 2; ++round) {
            HBITMAP bm = CreateBitmap(k.width, k.height, 1, bits, nullptr);
            HGDIOBJ old = SelectObject(dc, bm);
            // Samples a coarse grid to keep large bitmaps quick. The step is at least 1, as a
            // height below 7 would otherwise give 0 and never end the loop.
            for (int y = 0; y < k.height; y += std::max(1, k.height / 7))
                for (int x = 0; x < k.width; x += std::max(1, k.width / 9))
                    ASSERT_EQ(GetPixel(dc, x, y), kBlack) << "round " << round << " at " << x << "," << y;
            // The grid can miss the far corner: at width 300 the step is 33 and the last sampled
            // column 297.
            ASSERT_EQ(GetPixel(dc, k.width - 1, k.height - 1), kBlack) << "round " << round;
            // Painted before it goes, so that memory used again would show.
            RECT all{0, 0, k.width, k.height};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SelectObject(dc, old);
            DeleteObject(bm);
        }
    }
    DeleteDC(dc);
}

TEST(GdiShapes, ClippingAndSavedStatesLimitAndRestoreDrawing) {
    Canvas c;
    // The returned level is what the restore below goes back to; the clip and text colour set
    // after this are undone by it.
    int saved = SaveDC(c.dc);
    IntersectClipRect(c.dc, 5, 5, 10, 10);
    SetTextColor(c.dc, kRed);
    RECT all{0, 0, 20, 20};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(c.dc, 7, 7), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 12, 7), CLR_INVALID); // outside the clip nothing is read either
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    // With the clip gone (12, 7) can be read again, and its white shows that the fill stayed
    // inside the clip.
    RestoreDC(c.dc, saved);
    EXPECT_EQ(GetTextColor(c.dc), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 12, 7), kWhite);
    // Moving the viewport origin moves the drawing.
    SetViewportOrgEx(c.dc, 10, 0, nullptr);
    // Logical (0, 0) now lies at device (10, 0). The origin is reset before reading, because
    // reading uses logical coordinates too.
    SetPixel(c.dc, 0, 0, kRed);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(c.dc, 10, 0), kRed);
}

TEST(GdiShapes, SolidFillsReachingPastTheImageOrItsClipFillExactlyTheirPixelsInside) {
    struct Case {
        const char* what;
        RECT fill;
        RECT clip;     // empty: no clip region
        RECT excluded; // empty: nothing cut out of the clip
    };
    // The two band case leaves columns 2, 3 and 6 to 8 of rows 2 to 17, so each row is filled in
    // two separate runs.
    const Case cases[] = {
        {"inside", {3, 4, 17, 9}, {}, {}},
        {"past the left and top edges", {-5, -3, 6, 4}, {}, {}},
        {"past the right and bottom edges", {15, 12, 40, 30}, {}, {}},
        {"over the whole image and beyond", {-10, -10, 50, 50}, {}, {}},
        {"wholly to the right", {25, 2, 30, 8}, {}, {}},
        {"one column wide at the right edge", {19, 0, 20, 20}, {}, {}},
        {"clipped to a region past the right edge", {0, 0, 40, 20}, {18, 5, 30, 9}, {}},
        {"clipped to a region wholly to the right", {0, 0, 40, 20}, {22, 5, 30, 9}, {}},
        {"clipped to two bands", {0, 0, 20, 20}, {2, 2, 9, 18}, {4, 0, 6, 20}},
    };
    auto inside = [](const RECT& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c;
        const bool clipped = k.clip.right > k.clip.left;
        if (clipped) IntersectClipRect(c.dc, k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
        // Needs no condition, unlike the intersection above: cutting out an empty rectangle
        // removes nothing.
        ExcludeClipRect(c.dc, k.excluded.left, k.excluded.top, k.excluded.right, k.excluded.bottom);
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(c.dc, &k.fill, red);
        DeleteObject(red);
        SelectClipRgn(c.dc, nullptr);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // The expected result is worked out for each pixel from the rectangles alone,
                // independently of how the fill trims its runs.
                const bool drawn =
                    inside(k.fill, x, y) && (!clipped || inside(k.clip, x, y)) && !inside(k.excluded, x, y);
                ASSERT_EQ(GetPixel(c.dc, x, y), drawn ? kRed : kWhite) << x << "," << y;
            }
    }
}

TEST(GdiObjects, HandlesOfDeletedObjectsAreRefusedAndSelectedObjectsOutliveDeletion) {
    Canvas c;
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    DeleteObject(pen);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SelectObject(c.dc, pen), nullptr);
    HPEN again = CreatePen(PS_SOLID, 1, kRed);
    // The new pen must not get the old handle value, or a stale handle would name a live object.
    EXPECT_NE(again, pen);
    // Deleted while selected: still drawn with until it is deselected.
    SelectObject(c.dc, again);
    // Deletion succeeds at once, but the pen lives on in the context; only selecting another pen
    // below ends it, after which its handle has no type.
    EXPECT_TRUE(DeleteObject(again));
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 3, 0);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kRed);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(again), 0u);
    // Stock objects cannot be deleted; system colour brushes follow the colour table.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    // Deleting a stock object reports success and has no effect, so the handle stays a brush.
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
    LOGBRUSH lb;
    GetObject(GetSysColorBrush(COLOR_3DFACE), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_3DSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_3DHILIGHT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
    // A window class brush given as a colour index plus one paints that colour.
    RECT r{0, 5, 2, 7};
    // The small integer stands in for a brush handle; the added one keeps colour index 0 distinct
    // from a null handle.
    FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(COLOR_3DSHADOW + 1));
    EXPECT_EQ(GetPixel(c.dc, 1, 6), RGB(128, 128, 128));
}

TEST(GdiShapes, BinaryRasterOperationsApplyToPensAndTheFocusRectangleUndoesItself) {
    Canvas c(20, 20, RGB(0x10, 0x20, 0x30));
    // This mode inverts what is there and ignores the pen's colour: 0x10, 0x20, 0x30 become 0xEF,
    // 0xDF, 0xCF.
    SetROP2(c.dc, R2_NOT);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 10, 0);
    EXPECT_EQ(GetPixel(c.dc, 3, 0), RGB(0xEF, 0xDF, 0xCF));
    SetROP2(c.dc, R2_COPYPEN);
    RECT r{2, 2, 12, 12};
    DrawFocusRect(c.dc, &r);
    // The focus rectangle is dotted, so of the ten pixels in its top edge, columns 2 to 11, every
    // second one changes.
    int changed = 0;
    for (int x = 2; x < 12; ++x)
        changed += GetPixel(c.dc, x, 2) != RGB(0x10, 0x20, 0x30);
    EXPECT_EQ(changed, 5);
    // The dots are drawn by inverting, so the same rectangle drawn again brings back the original
    // pixels; it must have the same coordinates.
    DrawFocusRect(c.dc, &r);
    for (int x = 2; x < 12; ++x)
        EXPECT_EQ(GetPixel(c.dc, x, 2), RGB(0x10, 0x20, 0x30));
}
