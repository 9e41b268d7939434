#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_impl.h"
#include "tests/platform/canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);

HFONT arial(int height) {
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
}

} // namespace

TEST(GdiMapping, LometricCountsTenthsOfAMillimetreUpward) {
    Canvas c;
    EXPECT_EQ(SetMapMode(c.dc, MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(GetMapMode(c.dc), MM_LOMETRIC);
    SIZE we, ve;
    ASSERT_TRUE(GetWindowExtEx(c.dc, &we));
    ASSERT_TRUE(GetViewportExtEx(c.dc, &ve));
    EXPECT_EQ(we.cx, 254);
    EXPECT_EQ(ve.cx, 96);
    EXPECT_EQ(ve.cy, -96);
    struct Case {
        POINT viewport, window, logical, device;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {254, -254}, {96, 96}},    // an inch right and down
        {{0, 0}, {0, 0}, {100, -50}, {38, 19}},     // rounded to the nearest pixel
        {{10, 20}, {0, 0}, {0, 0}, {10, 20}},       // the viewport origin is in pixels
        {{0, 0}, {100, -100}, {100, -100}, {0, 0}}, // the window origin in tenths of a millimetre
        {{5, 5}, {100, -100}, {354, -354}, {101, 101}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.logical.x) + "," + std::to_string(k.logical.y));
        SetViewportOrgEx(c.dc, k.viewport.x, k.viewport.y, nullptr);
        SetWindowOrgEx(c.dc, k.window.x, k.window.y, nullptr);
        POINT p = k.logical;
        ASSERT_TRUE(LPtoDP(c.dc, &p, 1));
        EXPECT_EQ(p.x, k.device.x);
        EXPECT_EQ(p.y, k.device.y);
        ASSERT_TRUE(DPtoLP(c.dc, &p, 1));
        EXPECT_NEAR(p.x, k.logical.x, 2);
        EXPECT_NEAR(p.y, k.logical.y, 2);
    }
    // A saved state brings the mapping back; MM_TEXT makes units pixels again; other modes are refused.
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    SetWindowOrgEx(c.dc, 0, 0, nullptr);
    int saved = SaveDC(c.dc);
    EXPECT_EQ(SetMapMode(c.dc, MM_TEXT), MM_LOMETRIC);
    POINT p{254, -254};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 254);
    RestoreDC(c.dc, saved);
    EXPECT_EQ(GetMapMode(c.dc), MM_LOMETRIC);
    EXPECT_EQ(SetMapMode(c.dc, 8), 0);
    EXPECT_EQ(GetMapMode(c.dc), MM_LOMETRIC);
}

TEST(GdiMapping, ShapesPensAndClipsScaleWithTheMapping) {
    Canvas c(120, 160);
    SetMapMode(c.dc, MM_LOMETRIC);
    // 25.4 by 12.7 millimetres from the origin, downward: 96 by 48 pixels.
    RECT r{0, 0, 254, -127};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.at(95, 47), kBlack);
    EXPECT_EQ(c.at(96, 47), kWhite);
    EXPECT_EQ(c.at(95, 48), kWhite);
    // A pen one millimetre wide is four pixels wide.
    HPEN pen = CreatePen(PS_SOLID, 10, kBlack);
    HGDIOBJ old = SelectObject(c.dc, pen);
    MoveToEx(c.dc, 0, -300, nullptr);
    LineTo(c.dc, 254, -300);
    EXPECT_NEAR(c.inked(50, 100, 51, 130), 4, 1);
    SelectObject(c.dc, old);
    DeleteObject(pen);
    // Shapes given top above bottom, as a y-up mapping has them, are drawn where they are.
    struct Shape {
        const char* name;
        BOOL (*draw)(HDC, int, int, int, int);
    };
    const Shape shapes[] = {{"rectangle", Rectangle}, {"ellipse", Ellipse}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        RECT clear{0, -320, 300, -420};
        FillRect(c.dc, &clear, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(s.draw(c.dc, 0, -330, 254, -410)); // 8 millimetres high: 30 pixels
        EXPECT_EQ(c.at(48, 140), kBlack);
        EXPECT_EQ(c.at(48, 120), kWhite);
        EXPECT_EQ(c.at(48, 158), kWhite);
    }
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    // The clip box comes back in logical units.
    IntersectClipRect(c.dc, 0, 0, 127, -254);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_NEAR(box.right, 127, 2);
    EXPECT_NEAR(box.bottom, -254, 2);
}

TEST(GdiMapping, TextIsMeasuredAndPlacedInLogicalUnits) {
    // A 10 mm font in tenths of a millimetre against the same font in pixels (10 mm = 38 pixels at 96 dpi).
    Canvas px(300, 120), mm(300, 120);
    SetMapMode(mm.dc, MM_LOMETRIC);
    HFONT fp = arial(-38), fm = arial(-100);
    SelectObject(px.dc, fp);
    SelectObject(mm.dc, fm);
    TEXTMETRIC tp, tm;
    GetTextMetrics(px.dc, &tp);
    GetTextMetrics(mm.dc, &tm);
    EXPECT_NEAR(tm.tmHeight, MulDiv(tp.tmHeight, 254, 96), 2);
    EXPECT_NEAR(tm.tmAveCharWidth, MulDiv(tp.tmAveCharWidth, 254, 96), 2);
    SIZE sp, sm;
    GetTextExtentPoint32(px.dc, "Hello", 5, &sp);
    GetTextExtentPoint32(mm.dc, "Hello", 5, &sm);
    EXPECT_NEAR(sm.cx, MulDiv(sp.cx, 254, 96), 3);
    // A measured rectangle grows downward from its top, which in these units means toward smaller y.
    RECT r{0, 0, 2000, -2000};
    int h = DrawText(mm.dc, "Hello", 5, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(h, tm.tmHeight);
    EXPECT_EQ(r.bottom, -tm.tmHeight);
    EXPECT_EQ(r.right, sm.cx);
    // Drawn at 10 mm from the left and 5 mm from the top: the ink starts there.
    SetBkMode(mm.dc, TRANSPARENT);
    TextOut(mm.dc, 100, -50, "Hello", 5);
    RECT ink = mm.ink_box();
    EXPECT_GE(ink.left, 38);
    EXPECT_LE(ink.left, 43);
    EXPECT_GE(ink.top, 19);
    EXPECT_LE(ink.bottom, 19 + tp.tmHeight);
    SelectObject(px.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(mm.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(fp);
    DeleteObject(fm);
}

TEST(GdiFonts, TheBitmapFaceStandInsAreDrawnWithoutAntialiasing) {
    struct Case {
        const char* face;
        bool crisp;
    };
    const Case cases[] = {{"MS Sans Serif", true}, {"Terminal", true}, {"Arial", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.face);
        Canvas c(200, 30);
        HFONT f = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, k.face);
        SelectObject(c.dc, f);
        TextOut(c.dc, 2, 2, "Disabled text, small type", 25);
        int grey = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x) {
                COLORREF p = GetPixel(c.dc, x, y);
                grey += p != kWhite && p != kBlack;
            }
        EXPECT_EQ(grey == 0, k.crisp);
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST(GdiFonts, TheRealisedFontCacheIsBounded) {
    Canvas c;
    for (int size = 6; size < 6 + 2 * static_cast<int>(gdi::kMaxRealFonts); ++size) {
        HFONT f = arial(-size);
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_GE(tm.tmHeight, size);
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
    EXPECT_LE(gdi::real_font_count(), gdi::kMaxRealFonts);
}

TEST(GdiShapes, ArcsPiesAndChordsRunCounterclockwiseFromTheFirstRay) {
    // From the ray to the east to the ray to the north: the top-right quarter.
    HBRUSH red = CreateSolidBrush(kRed);
    struct Case {
        const char* what;
        BOOL (*draw)(HDC, int, int, int, int, int, int, int, int);
        COLORREF quarter_inside, near_centre;
    };
    const Case cases[] = {
        {"pie", Pie, kRed, kRed}, {"chord", Chord, kRed, kWhite}, {"arc", Arc, kWhite, kWhite}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c;
        SelectObject(c.dc, red);
        k.draw(c.dc, 0, 0, 40, 40, 40, 20, 20, 0);
        EXPECT_EQ(GetPixel(c.dc, 35, 9), k.quarter_inside);
        EXPECT_EQ(GetPixel(c.dc, 27, 13), k.near_centre);
        EXPECT_GT(c.inked(21, 0, 40, 19), 0);
        EXPECT_EQ(c.inked(0, 22, 19, 40), 0);
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    }
    // Equal rays give the whole ellipse.
    Canvas c;
    Arc(c.dc, 0, 0, 40, 40, 40, 20, 40, 20);
    EXPECT_GT(c.inked(0, 22, 19, 40), 0);
    DeleteObject(red);
}

TEST(GdiShapes, StyledPensHatchedAndHollowBrushesAndXor) {
    Canvas c(64, 40);
    struct Case {
        int style;
        int on, off;
    };
    const Case cases[] = {{PS_DASH, 18, 6}, {PS_DOT, 3, 3}};
    int y = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        HPEN pen = CreatePen(k.style, 1, kBlack);
        HGDIOBJ old = SelectObject(c.dc, pen);
        SetBkMode(c.dc, TRANSPARENT);
        MoveToEx(c.dc, 0, y, nullptr);
        LineTo(c.dc, 60, y);
        for (int x = 0; x < k.on; ++x)
            EXPECT_EQ(GetPixel(c.dc, x, y), kBlack) << x;
        for (int x = k.on; x < k.on + k.off; ++x)
            EXPECT_EQ(GetPixel(c.dc, x, y), kWhite) << x;
        // Opaque: the gaps take the background colour.
        SetBkMode(c.dc, OPAQUE);
        SetBkColor(c.dc, kRed);
        MoveToEx(c.dc, 0, y + 1, nullptr);
        LineTo(c.dc, 60, y + 1);
        EXPECT_EQ(GetPixel(c.dc, k.on, y + 1), kRed);
        SelectObject(c.dc, old);
        DeleteObject(pen);
        y += 3;
    }
    // A cross hatch: lines every 8 pixels, the background colour between them when opaque, nothing when not.
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlack);
    SetBkColor(c.dc, RGB(0, 0, 255));
    RECT r{0, 16, 16, 32};
    FillRect(c.dc, &r, hatch);
    EXPECT_EQ(GetPixel(c.dc, 4, 17), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 9, 20), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 1, 17), RGB(0, 0, 255));
    SetBkMode(c.dc, TRANSPARENT);
    HGDIOBJ old_brush = SelectObject(c.dc, hatch);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 20, 16, 37, 33);
    EXPECT_EQ(GetPixel(c.dc, 28, 17), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 21, 17), kWhite);
    // A hollow brush leaves the inside alone.
    SelectObject(c.dc, GetStockObject(HOLLOW_BRUSH));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    Rectangle(c.dc, 40, 16, 60, 36);
    EXPECT_EQ(GetPixel(c.dc, 40, 20), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 50, 26), kWhite);
    // Drawing twice with an exclusive-or pen leaves the picture as it was.
    SetROP2(c.dc, R2_XORPEN);
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    int before = c.inked(38, 14, 64, 40);
    for (int pass = 0; pass < 2; ++pass) {
        MoveToEx(c.dc, 38, 38, nullptr);
        LineTo(c.dc, 62, 38);
        EXPECT_EQ(GetPixel(c.dc, 45, 38), pass == 0 ? kBlack : kWhite);
        Ellipse(c.dc, 40, 16, 60, 36);
        if (pass == 0) {
            EXPECT_NE(c.inked(38, 14, 64, 40), before);
        }
    }
    EXPECT_EQ(c.inked(38, 14, 64, 40), before);
    SelectObject(c.dc, old_brush);
    DeleteObject(hatch);
}
