/*
 * Checks how GDI realises named fonts and how it measures, aligns, clips and colours text. A test
 * builds a Canvas, picks a face through use, calls the GDI function in question and then compares
 * either the returned metrics or the pixels left in the bitmap. Pixel checks treat whatever is not
 * pure white as ink, so they depend on the white fill done when the Canvas is built. Expected
 * widths mostly come from measuring a string in the same font, which keeps the cases free of
 * hard-coded glyph widths.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

// A memory context over a white colour bitmap, with a font selected.
struct Canvas {
    HDC dc;
    // A bitmap cannot be deleted while it is selected, so the previous one is kept to be put back
    // first.
    HBITMAP bm, old_bm;
    HFONT font = nullptr;
    HGDIOBJ old_font = nullptr;
    Canvas(int w, int h) {
        HDC probe = CreateCompatibleDC(nullptr);
        dc = CreateCompatibleDC(nullptr);
        bm = CreateBitmap(w, h, 1, 32, nullptr);
        old_bm = SelectObject(dc, bm);
        // A bitmap made without initial bits has undefined contents; the fill gives the ink checks
        // a known white ground.
        RECT r{0, 0, w, h};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteDC(probe);
    }
    // The new font is selected before the previous one is deleted, because a font must not be
    // deleted while a context holds it. Only the first call records old_font, so it stays the
    // context's original font however often the face changes.
    void use(const char* face, int height, int width = 0, int weight = FW_NORMAL) {
        HFONT f = CreateFont(height, width, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        HGDIOBJ prev = SelectObject(dc, f);
        if (!old_font) old_font = prev;
        if (font) DeleteObject(font);
        font = f;
    }
    ~Canvas() {
        // Original objects go back first, so that the font and bitmap are free to be deleted, and
        // the context goes last.
        if (old_font) SelectObject(dc, old_font);
        if (font) DeleteObject(font);
        SelectObject(dc, old_bm);
        DeleteObject(bm);
        DeleteDC(dc);
    }
};

int width_of(HDC dc, const char* s) {
    SIZE sz;
    GetTextExtentPoint32(dc, s, static_cast<int>(std::strlen(s)), &sz);
    return sz.cx;
}

} // namespace

TEST(GdiFonts, FacesMapToFixedMetrics) {
    struct Case {
        const char* face;
        // A negative height asks for a character height, a positive one for a cell height: Arial
        // at -13 gives a cell of 15, System at 16 a cell of 16. A width of 0 leaves the choice to
        // GDI and is not checked below.
        int height, width, weight;
        // A base_x of -1 skips the dialog base unit check for that face.
        LONG tm_height, ascent, base_x;
        BYTE charset;
        bool fixed;
        // The name GetTextFace gives back, which can differ from the one asked for: MS Shell Dlg
        // reports MS Sans Serif.
        const char* reported;
    };
    const Case cases[] = {
        // The 8-point dialog font: dialog base units 6 x 13.
        {"MS Sans Serif", -11, 0, FW_NORMAL, 13, 11, 6, ANSI_CHARSET, false, "MS Sans Serif"},
        {"MS Shell Dlg", -11, 0, FW_NORMAL, 13, 11, 6, ANSI_CHARSET, false, "MS Sans Serif"},
        // The system font: 8 x 16.
        {"System", 16, 0, FW_BOLD, 16, 13, 8, ANSI_CHARSET, false, "System"},
        // The terminal's default font: a cell of 12 rows by 10 columns with the OEM characters.
        {"Terminal", 12, 10, 0, 12, 10, -1, OEM_CHARSET, true, "Terminal"},
        {"Arial", -13, 0, FW_NORMAL, 15, 12, -1, ANSI_CHARSET, false, "Arial"},
        {"Courier New", -13, 0, FW_NORMAL, 15, 11, -1, ANSI_CHARSET, true, "Courier New"},
    };
    Canvas c(10, 10);
    for (const Case& k : cases) {
        c.use(k.face, k.height, k.width, k.weight);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm)) << k.face;
        EXPECT_EQ(tm.tmHeight, k.tm_height) << k.face;
        EXPECT_EQ(tm.tmAscent, k.ascent) << k.face;
        EXPECT_EQ(tm.tmCharSet, k.charset) << k.face;
        if (k.base_x > 0) {
            LONG h = 0;
            EXPECT_EQ(GdiGetCharDimensions(c.dc, nullptr, &h), k.base_x) << k.face;
            EXPECT_EQ(h, k.tm_height) << k.face;
        }
        // A narrow and a wide letter advance equally only in a fixed-pitch font.
        INT wi, ww;
        GetCharWidth32(c.dc, 'i', 'i', &wi);
        GetCharWidth32(c.dc, 'W', 'W', &ww);
        EXPECT_EQ(wi == ww, k.fixed) << k.face;
        if (k.width) {
            EXPECT_EQ(tm.tmAveCharWidth, k.width) << k.face;
        }
        char face[LF_FACESIZE];
        GetTextFace(c.dc, sizeof face, face);
        EXPECT_STREQ(face, k.reported);
    }
}

TEST(GdiFonts, TextExtentIsTheSumOfTheCharacterWidths) {
    Canvas c(10, 10);
    c.use("Arial", -12);
    const char* text = "Wolf, fjord; 12.50 \xE9t\xE9";
    int sum = 0;
    for (const char* p = text; *p; ++p) {
        INT w;
        // The cast to BYTE keeps 0xE9 at 233; where char is signed it would otherwise widen to a
        // huge character code.
        GetCharWidth32(c.dc, static_cast<BYTE>(*p), static_cast<BYTE>(*p), &w);
        sum += w;
    }
    EXPECT_EQ(width_of(c.dc, text), sum);
    INT fit = 0;
    SIZE sz;
    // Four characters are offered with room for exactly "Wo", so a character that ends right on
    // the limit must still count as fitting.
    GetTextExtentExPoint(c.dc, text, 4, width_of(c.dc, "Wo"), &fit, nullptr, &sz);
    EXPECT_EQ(fit, 2);
}

TEST(GdiText, DrawTextMeasuresLinesBreaksPrefixesAndTabs) {
    Canvas c(10, 10);
    c.use("MS Sans Serif", -11);
    const int h = 13;
    const int avg = [&] {
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        return static_cast<int>(tm.tmAveCharWidth);
    }();
    struct Case {
        const char* what;
        const char* text;
        int box_width;
        UINT format;
        int want_width, want_height;
    };
    const int two_words = width_of(c.dc, "aaa bbb");
    // Widths are those of the widest line and heights are whole lines of 13. In the word break
    // case the box holds "aaa bbb" with 2 pixels to spare, so "ccc" wraps and the height is 26. A
    // tab stop is 8 average widths, so "b" starts there whatever the width of "a".
    const Case cases[] = {
        {"one line", "Hello", 500, DT_SINGLELINE, width_of(c.dc, "Hello"), h},
        {"word break", "aaa bbb ccc", two_words + 2, DT_WORDBREAK, two_words, 2 * h},
        {"long word stays whole", "aaaaaaaaaaaa b", 10, DT_WORDBREAK, width_of(c.dc, "aaaaaaaaaaaa"), 2 * h},
        {"edit control breaks long words", "aaaaaa", width_of(c.dc, "aaa"), DT_WORDBREAK | DT_EDITCONTROL,
         width_of(c.dc, "aaa"), 2 * h},
        {"line breaks", "a\nbb\r\nc", 500, 0, width_of(c.dc, "bb"), 3 * h},
        {"prefix", "&File", 500, DT_SINGLELINE, width_of(c.dc, "File"), h},
        {"double ampersand", "A&&B", 500, DT_SINGLELINE, width_of(c.dc, "A&B"), h},
        {"no prefix", "&File", 500, DT_SINGLELINE | DT_NOPREFIX, width_of(c.dc, "&File"), h},
        {"tabs", "a\tb", 500, DT_SINGLELINE | DT_EXPANDTABS, 8 * avg + width_of(c.dc, "b"), h},
    };
    for (const Case& k : cases) {
        // The rectangle starts with no height and away from the origin, so the height must come
        // from DT_CALCRECT and the left edge must stay at 10.
        RECT r{10, 20, 10 + k.box_width, 20};
        int got = DrawText(c.dc, k.text, -1, &r, k.format | DT_CALCRECT);
        EXPECT_EQ(got, k.want_height) << k.what;
        EXPECT_EQ(r.right - r.left, k.want_width) << k.what;
        EXPECT_EQ(r.bottom - r.top, k.want_height) << k.what;
        EXPECT_EQ(r.left, 10) << k.what;
    }
}

namespace {

// The leftmost and rightmost columns holding a dark pixel.
std::pair<int, int> ink_columns(HDC dc, int w, int h) {
    // Columns are scanned left to right, so the first hit fixes lo and the last one hi. Greyed
    // edge pixels count too, and a blank bitmap gives -1 for both.
    int lo = -1, hi = -1;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                if (lo < 0) lo = x;
                hi = x;
            }
    return {lo, hi};
}

} // namespace

TEST(GdiText, DrawTextAlignsAndClipsToItsRectangle) {
    const int w = 120, h = 20;
    struct Case {
        UINT format;
        int lo_min, lo_max, hi_min, hi_max;
    };
    // "II" is narrow; the ink sits at the left edge, in the middle or at the right edge.
    const Case cases[] = {
        {DT_LEFT, 0, 3, 0, 15},
        {DT_CENTER, 52, 60, 55, 68},
        {DT_RIGHT, 100, 119, 110, 119},
    };
    for (const Case& k : cases) {
        // A fresh canvas for each alignment keeps earlier ink out of the scan. If nothing were
        // drawn, lo would be -1 and fail each lower bound.
        Canvas c(w, h);
        c.use("Arial", -14);
        RECT r{0, 0, w, h};
        DrawText(c.dc, "II", -1, &r, k.format | DT_SINGLELINE | DT_VCENTER);
        auto [lo, hi] = ink_columns(c.dc, w, h);
        EXPECT_GE(lo, k.lo_min) << k.format;
        EXPECT_LE(lo, k.lo_max) << k.format;
        EXPECT_GE(hi, k.hi_min) << k.format;
        EXPECT_LE(hi, k.hi_max) << k.format;
    }
    // Clipped to the rectangle unless told not to.
    Canvas c(w, h);
    c.use("Arial", -14);
    // The rectangle covers columns 0 to 19. The clipped call has to come first, since the
    // unclipped ink stays on the same canvas.
    RECT r{0, 0, 20, h};
    DrawText(c.dc, "WWWWWWWW", -1, &r, DT_SINGLELINE);
    EXPECT_LE(ink_columns(c.dc, w, h).second, 19);
    DrawText(c.dc, "WWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(ink_columns(c.dc, w, h).second, 19);
}

TEST(GdiText, OemFontsShowTheirBytesAsCodePage437AndAnsiFontsAs1252) {
    Canvas c(40, 20);
    SetTextColor(c.dc, RGB(0, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    // The terminal font's full block (0xDB) fills the middle of its cell; in an ANSI font 0xDB is a letter
    // (U with circumflex) that leaves its middle open.
    c.use("Terminal", 12, 10);
    TextOut(c.dc, 0, 0, "\xDB", 1);
    EXPECT_EQ(GetPixel(c.dc, 5, 6), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 1, 4), RGB(0, 0, 0));
    c.use("Arial", -12);
    TextOut(c.dc, 20, 0, "\xDB", 1);
    // The area is 10 by 14, or 140 pixels. A solid block of 10 by 12 would ink 120 of them, so the
    // limit of 60 tells a letter from a block, and the lower limit rules out a blank.
    int dark = 0;
    for (int x = 20; x < 30; ++x)
        for (int y = 0; y < 14; ++y)
            dark += GetPixel(c.dc, x, y) != RGB(255, 255, 255);
    EXPECT_GT(dark, 5);
    EXPECT_LT(dark, 60);
}

TEST(GdiText, OpaqueTextFillsItsCellAndTransparentTextDoesNot) {
    Canvas c(60, 20);
    c.use("Arial", -12);
    SetBkColor(c.dc, RGB(0, 0, 255));
    SetBkMode(c.dc, OPAQUE);
    // Spaces have no ink of their own, so a blue pixel can only come from the background fill.
    TextOut(c.dc, 0, 0, "  ", 2);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 0, 255));
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 30, 0, "  ", 2);
    EXPECT_EQ(GetPixel(c.dc, 31, 1), RGB(255, 255, 255));
    // Aligned at its right edge and baseline from the reference point.
    SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE | TA_UPDATECP);
    // With TA_UPDATECP, TextOut ignores its own coordinates and starts from the current position,
    // here 50, 15. Right-aligned text then moves that position left by its width.
    MoveToEx(c.dc, 50, 15, nullptr);
    TextOut(c.dc, 0, 0, "ab", 2);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 50 - width_of(c.dc, "ab"));
}
