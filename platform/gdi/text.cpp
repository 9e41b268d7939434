// Text output and measuring. Characters are placed by their whole-pixel advance widths, so the extent of a
// text is always the sum of the widths of its characters.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"
#include "platform/gdi/gdi_impl.h"
#include "platform/gdi/text_impl.h"

namespace gdi {

// The width is in device pixels. The cast to BYTE keeps characters above 127 from becoming
// negative where char is signed.
int text_width(RealFont* rf, const char* s, int n) {
    int w = 0;
    for (int i = 0; i < n; ++i)
        w += rf->advance(static_cast<BYTE>(s[i]));
    return w;
}

// The stop returned lies beyond x: with origin 0 and a step of 64, x = 63 gives 64 but x = 64
// gives 128. One tab value is a repeating step, while several are positions measured from the
// origin.
int tab_stop_after(int x, int origin, int count, const INT* tabs, int default_tab) {
    int rel = x - origin;
    if (count <= 0 || !tabs) {
        int step = default_tab > 0 ? default_tab : 8;
        return origin + (rel / step + 1) * step;
    }
    if (count == 1) {
        int step = tabs[0] > 0 ? tabs[0] : default_tab;
        if (step <= 0) step = 8;
        return origin + (rel / step + 1) * step;
    }
    for (int i = 0; i < count; ++i)
        if (tabs[i] > rel) return origin + tabs[i];
    // Past the last listed stop, multiples of the default step are counted from the origin, not
    // from that stop. With stops at 50 and 120, a default of 64 and x = 130, the next one is 192.
    int step = default_tab > 0 ? default_tab : 8;
    return origin + (rel / step + 1) * step;
}

void draw_glyphs(Dc* d, RealFont* rf, int sx, int sy, const char* s, int n, const int* advances,
                 const RECT* clip) {
    cairo_surface_t* surf = dc_surface(d);
    if (!surf || n <= 0) return;
    // The region belongs to this function, so each way out from here on must destroy it.
    cairo_region_t* region = dc_effective_clip(d);
    if (clip) {
        cairo_rectangle_int_t c{clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top};
        // An inside-out clip rectangle becomes an empty one, so that nothing is drawn.
        if (c.width <= 0 || c.height <= 0) c.width = c.height = 0;
        cairo_region_intersect_rectangle(region, &c);
    }
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += advances[i];
    // Glyphs may reach beyond their advance widths, so the box is a maximum character width larger
    // on both sides. It limits both the drawing and the area reported as changed.
    cairo_rectangle_int_t box{sx - rf->tm.tmMaxCharWidth, sy, total + 2 * rf->tm.tmMaxCharWidth,
                              rf->tm.tmHeight};
    cairo_region_intersect_rectangle(region, &box);
    int nrect = cairo_region_num_rectangles(region);
    if (nrect == 0) {
        cairo_region_destroy(region);
        return;
    }
    cairo_t* cr = cairo_create(surf);
    // The region's rectangles are gathered into one path and clipped to together; clipping to them
    // one by one would keep only their intersection.
    for (int i = 0; i < nrect; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    uint32_t px = to_pixel(d->s.text);
    if (dc_mono(d)) px = mono_pixel(px);
    cairo_set_source_rgb(cr, ((px >> 16) & 0xFF) / 255.0, ((px >> 8) & 0xFF) / 255.0, (px & 0xFF) / 255.0);
    cairo_set_scaled_font(cr, rf->scaled);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(n);
    // On paper the characters go with their glyphs, so that the text can be found and copied in the document.
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    // Cairo places glyphs on the baseline, while sy is the top of the character cell: a top of 100
    // and an ascent of 12 give a baseline of 112.
    double x = sx, base = sy + rf->tm.tmAscent;
    for (int i = 0; i < n; ++i) {
        BYTE c = static_cast<BYTE>(s[i]);
        // Spaces and the blank of the OEM page draw nothing.
        bool drawn = c != ' ' && !(rf->oem && (c == 0 || c == 0xFF));
        if (drawn) glyphs.push_back(cairo_glyph_t{rf->glyph[c], x, base});
        if (dc_vector(d)) {
            std::string ch = rf->oem ? oem_to_utf8(std::string(1, static_cast<char>(c)))
                                     : ansi_to_utf8(std::string(1, static_cast<char>(c)));
            // Cairo rejects a cluster with neither bytes nor glyphs, which an undrawn character
            // without a conversion would produce.
            if (ch.empty()) ch = "?";
            utf8 += ch;
            // One cluster for each character ties its bytes to one glyph or none. The text "a b"
            // gives three clusters but two glyphs.
            clusters.push_back(cairo_text_cluster_t{static_cast<int>(ch.size()), drawn ? 1 : 0});
        }
        // Undrawn characters still move the pen position, so later glyphs stay in step with the
        // advances.
        x += advances[i];
    }
    if (dc_vector(d))
        cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), clusters.data(),
                               static_cast<int>(clusters.size()), static_cast<cairo_text_cluster_flags_t>(0));
    else
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    // The line spans the sum of the advances, so it runs on under spaces as well.
    if (rf->tm.tmUnderlined) {
        cairo_rectangle(cr, sx, base + rf->underline_pos, total, rf->underline_thickness);
        cairo_fill(cr);
    }
    if (rf->tm.tmStruckOut) {
        cairo_rectangle(cr, sx, base - rf->strike_pos, total, rf->underline_thickness);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // The change is reported as one rectangle around the clipped region, which may be larger than
    // the ink itself.
    cairo_rectangle_int_t ext;
    cairo_region_get_extents(region, &ext);
    mark_dirty(d, RECT{ext.x, ext.y, ext.x + ext.width, ext.y + ext.height});
    cairo_region_destroy(region);
}

// For as long as this object lives, the context works in device pixels one to one. The
// initialisers save the caller's mapping before the body replaces it, and the destructor puts it
// back.
DeviceUnits::DeviceUnits(Dc* d)
    : d_(d), mode_(d->s.map_mode), vp_org_(d->s.vp_org), win_org_(d->s.win_org), vp_ext_(d->s.vp_ext),
      win_ext_(d->s.win_ext) {
    // The font is resolved while the caller's mapping is still in force, and is then held until
    // the destructor.
    d->held_font = dc_font(d);
    // to_device reads the mapping, so the position has to be converted before the mapping is
    // reset.
    d->s.pos = to_device(d->s, d->s.pos.x, d->s.pos.y);
    d->s.map_mode = MM_TEXT;
    d->s.vp_org = d->s.win_org = POINT{0, 0};
    d->s.vp_ext = d->s.win_ext = SIZE{1, 1};
}

DeviceUnits::~DeviceUnits() {
    DcState& s = d_->s;
    s.map_mode = mode_;
    s.vp_org = vp_org_;
    s.win_org = win_org_;
    s.vp_ext = vp_ext_;
    s.win_ext = win_ext_;
    // Converted only after the mapping is back. Going through pos, rather than a saved copy, keeps
    // any movement made by text drawn in the meantime.
    s.pos = to_logical(s, s.pos.x, s.pos.y);
    // The held font is cleared rather than put back to an earlier one, so two of these objects
    // must not overlap on one context.
    d_->held_font = nullptr;
}

// Orders the edges after mapping, because an axis that runs the other way swaps a rectangle's
// sides.
RECT device_rect(const DcState& s, const RECT& r) {
    POINT a = to_device(s, r.left, r.top), b = to_device(s, r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Heights follow the vertical scale and widths the horizontal one; the remaining fields are copied
// unchanged.
TEXTMETRIC metrics_to_logical(const DcState& s, const TEXTMETRIC& tm) {
    TEXTMETRIC out = tm;
    for (LONG* v :
         {&out.tmHeight, &out.tmAscent, &out.tmDescent, &out.tmInternalLeading, &out.tmExternalLeading})
        *v = length_to_logical(s, *v, true);
    for (LONG* v : {&out.tmAveCharWidth, &out.tmMaxCharWidth, &out.tmOverhang})
        *v = length_to_logical(s, *v, false);
    return out;
}

// Copies the background colour with 0xF0, whatever raster operation is selected. Where the clip
// and the rectangle do not meet, nothing is painted.
void fill_background(Dc* d, const RECT& surface_rect, const RECT* clip) {
    RECT r = surface_rect;
    if (clip && !IntersectRect(&r, &r, clip)) return;
    BrushSampler s;
    s.solid = to_pixel(d->s.bk);
    fill_rect(d, r, s, 0xF0);
}

} // namespace gdi

using namespace gdi;

namespace {

// Where a text of width `w` starts (logical x of its left edge, logical y of its top), from the alignment.
POINT aligned_origin(Dc* d, RealFont* rf, int x, int y, int w) {
    UINT a = d->s.text_align;
    // With TA_UPDATECP the current position replaces the caller's x and y entirely.
    if (a & TA_UPDATECP) {
        x = d->s.pos.x;
        y = d->s.pos.y;
    }
    // TA_CENTER is 6 and includes the bit of TA_RIGHT, 2, so it must be compared as a whole and
    // tested first; otherwise centred text would be taken for right-aligned.
    if ((a & TA_CENTER) == TA_CENTER)
        x -= w / 2;
    else if (a & TA_RIGHT)
        x -= w;
    // The same holds here: TA_BASELINE, 24, includes the bit of TA_BOTTOM, 8.
    if ((a & TA_BASELINE) == TA_BASELINE)
        y -= rf->tm.tmAscent;
    else if (a & TA_BOTTOM)
        y -= rf->tm.tmHeight;
    return POINT{x, y};
}

// Left-aligned text leaves the position at its right end and right-aligned text at its left. With
// the position at 100 and a width of 30 that gives 130 or 70. Centred text does not move it, and y
// never changes.
void update_cp(Dc* d, int x_left, int w) {
    if (!(d->s.text_align & TA_UPDATECP)) return;
    if ((d->s.text_align & TA_CENTER) == TA_CENTER) return;
    d->s.pos.x = (d->s.text_align & TA_RIGHT) ? x_left : x_left + w;
}

} // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const INT* dx) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    // Under a scaled mapping everything is converted to device units first; the function then
    // calls itself with the mapping switched off.
    if (!unscaled(d->s)) {
        POINT p = to_device(d->s, x, y);
        RECT r = rect ? device_rect(d->s, *rect) : RECT{};
        // Character spacings: each character's logical start mapped, so that rounding does not add up.
        std::vector<INT> spacing;
        if (dx && text) {
            // `at` is the logical distance from the start and `prev` its last device value. At 1.4
            // pixels a unit, rounded to nearest, spacings of 1, 1, 1 reach 1, 3 and 4, giving 1,
            // 2, 1; mapped singly they would add up to 3 instead of 4.
            LONG at = 0, prev = 0;
            for (UINT i = 0; i < count; ++i) {
                at += dx[i];
                LONG dev = length_to_device(d->s, at, false);
                spacing.push_back(dev - prev);
                prev = dev;
            }
        }
        // Must follow the conversions above, which need the caller's mapping. It lives until the
        // nested call has returned, and then restores that mapping.
        DeviceUnits units(d);
        return ExtTextOut(hdc, p.x, p.y, options, rect ? &r : nullptr, text, count,
                          spacing.empty() ? nullptr : spacing.data());
    }
    RealFont* rf = dc_font(d);
    if (!rf) return FALSE;
    // Without text the call can still fill the rectangle, which is why the check for an empty text
    // comes after the fill.
    if (!text) count = 0;
    int n = static_cast<int>(count);
    std::vector<int> adv(n);
    for (int i = 0; i < n; ++i)
        adv[i] = dx ? dx[i] : rf->advance(static_cast<BYTE>(text[i]));
    int w = 0;
    for (int a : adv)
        w += a;
    RECT clip{}, *pclip = nullptr;
    if (rect) {
        POINT a = to_surface(d, rect->left, rect->top), b = to_surface(d, rect->right, rect->bottom);
        clip = RECT{a.x, a.y, b.x, b.y};
        if (options & ETO_OPAQUE) fill_background(d, clip, nullptr);
        if (options & ETO_CLIPPED) pclip = &clip;
    }
    if (n == 0) return TRUE;
    POINT o = aligned_origin(d, rf, x, y, w);
    POINT s = to_surface(d, o.x, o.y);
    // Skipped when the rectangle has already been filled as opaque. Otherwise the text's own cell
    // is painted first, within the clip if one applies.
    if (d->s.bk_mode == OPAQUE && !(rect && (options & ETO_OPAQUE)))
        fill_background(d, RECT{s.x, s.y, s.x + w, s.y + rf->tm.tmHeight}, pclip);
    draw_glyphs(d, rf, s.x, s.y, text, n, adv.data(), pclip);
    // The current position is logical, so this takes o.x and not the surface coordinate s.x.
    update_cp(d, o.x, w);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // A negative count would turn into a huge one in the cast to UINT.
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tab_count, const INT* tabs,
                   int tab_origin) {
    Dc* d = gdi::dc(hdc);
    if (!d || !text || count < 0) return 0;
    if (!unscaled(d->s)) {
        POINT p = to_device(d->s, x, y);
        // The origin is a position and is mapped with the viewport and window origins; the tab
        // stops are distances and are only scaled.
        int origin = to_device(d->s, tab_origin, 0).x;
        std::vector<INT> stops;
        for (int i = 0; i < tab_count && tabs; ++i)
            stops.push_back(length_to_device(d->s, tabs[i], false));
        // Keeps the caller's mapping for converting the result, which happens while the context's
        // own is still switched off.
        DcState logical = d->s;
        DeviceUnits units(d);
        LONG r = TabbedTextOut(hdc, p.x, p.y, text, count, tab_count, stops.empty() ? nullptr : stops.data(),
                               origin);
        return MAKELONG(static_cast<WORD>(length_to_logical(logical, LOWORD(r), false)),
                        static_cast<WORD>(length_to_logical(logical, HIWORD(r), true)));
    }
    RealFont* rf = dc_font(d);
    if (!rf) return 0;
    int default_tab = 8 * rf->tm.tmAveCharWidth;
    std::vector<int> adv(count);
    int pos = x;
    for (int i = 0; i < count; ++i) {
        BYTE c = static_cast<BYTE>(text[i]);
        int next =
            c == '\t' ? tab_stop_after(pos, tab_origin, tab_count, tabs, default_tab) : pos + rf->advance(c);
        // A tab's advance is whatever distance reaches the next stop: from position 10 with stops
        // every 64 it is 54.
        adv[i] = next - pos;
        pos = next;
    }
    int w = pos - x;
    POINT s = to_surface(d, x, y);
    if (d->s.bk_mode == OPAQUE) fill_background(d, RECT{s.x, s.y, s.x + w, s.y + rf->tm.tmHeight}, nullptr);
    // Tabs draw nothing: blank them out of the glyph run.
    std::string copy(text, count);
    // draw_glyphs skips spaces, and replacing one byte with another keeps each character lined up
    // with its advance.
    for (char& ch : copy)
        if (ch == '\t') ch = ' ';
    draw_glyphs(d, rf, s.x, s.y, copy.data(), count, adv.data(), nullptr);
    // Width goes into the low word and height into the high one, in 16 bits each.
    return MAKELONG(static_cast<WORD>(w), static_cast<WORD>(rf->tm.tmHeight));
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tab_count, const INT* tabs) {
    Dc* d = gdi::dc(hdc);
    if (!d || !text || count < 0) return 0;
    if (!unscaled(d->s)) {
        std::vector<INT> stops;
        for (int i = 0; i < tab_count && tabs; ++i)
            stops.push_back(length_to_device(d->s, tabs[i], false));
        DcState logical = d->s;
        DeviceUnits units(d);
        DWORD r = GetTabbedTextExtent(hdc, text, count, tab_count, stops.empty() ? nullptr : stops.data());
        return static_cast<DWORD>(MAKELONG(static_cast<WORD>(length_to_logical(logical, LOWORD(r), false)),
                                           static_cast<WORD>(length_to_logical(logical, HIWORD(r), true))));
    }
    RealFont* rf = dc_font(d);
    if (!rf) return 0;
    // Tabs are measured from the start of the text, so the result can differ from TabbedTextOut's
    // when the text starts away from its tab origin. With default stops every 64 and an 8-pixel
    // letter before the tab, the tab is 56 wide here but 46 when drawn from x = 10.
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        BYTE c = static_cast<BYTE>(text[i]);
        pos = c == '\t' ? tab_stop_after(pos, 0, tab_count, tabs, 8 * rf->tm.tmAveCharWidth)
                        : pos + rf->advance(c);
    }
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(rf->tm.tmHeight)));
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    Dc* d = gdi::dc(hdc);
    if (!d || !size || count < 0 || (!text && count > 0)) return FALSE;
    RealFont* rf = dc_font(d);
    if (!rf) return FALSE;
    // Widths are added in device pixels and converted once, so that rounding does not build up
    // with each character.
    size->cx = length_to_logical(d->s, text_width(rf, text, count), false);
    size->cy = length_to_logical(d->s, rf->tm.tmHeight, true);
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int max_extent, LPINT fit, LPINT dx, LPSIZE size) {
    Dc* d = gdi::dc(hdc);
    if (!d || !size || count < 0 || (!text && count > 0)) return FALSE;
    RealFont* rf = dc_font(d);
    if (!rf) return FALSE;
    int w = 0, n = 0;
    // The limit is compared in device pixels, the unit of the advances.
    int max_device = length_to_device(d->s, max_extent, false);
    for (int i = 0; i < count; ++i) {
        w += rf->advance(static_cast<BYTE>(text[i]));
        if (dx) dx[i] = length_to_logical(d->s, w, false);
        // `fit` counts the characters within the limit, but `dx` and `size` cover the whole text.
        // Three advances of 8 against a limit of 20 give a fit of 2, running widths of 8, 16 and
        // 24, and a width of 24.
        if (w <= max_device) n = i + 1;
    }
    if (fit) *fit = n;
    size->cx = length_to_logical(d->s, w, false);
    size->cy = length_to_logical(d->s, rf->tm.tmHeight, true);
    return TRUE;
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths) {
    Dc* d = gdi::dc(hdc);
    // The range includes both ends, so `widths` needs last - first + 1 entries. Codes stop at 255,
    // the highest a single byte can hold.
    if (!d || !widths || first > last || last > 255) return FALSE;
    RealFont* rf = dc_font(d);
    if (!rf) return FALSE;
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = length_to_logical(d->s, rf->advance(c), false);
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
    Dc* d = gdi::dc(hdc);
    if (!d || !metrics) return FALSE;
    RealFont* rf = dc_font(d);
    if (!rf) return FALSE;
    *metrics = metrics_to_logical(d->s, rf->tm);
    return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
    Dc* d = gdi::dc(hdc);
    if (!d) return 0;
    RealFont* rf = dc_font(d);
    if (!rf) return 0;
    int len = static_cast<int>(rf->face.size());
    // Without a buffer the result is the size needed, including the terminating zero.
    if (!face) return len + 1;
    if (size <= 0) return 0;
    // One byte is kept for the terminator: a five-letter name and a size of 4 store three letters
    // and return 4.
    int n = std::min(len, size - 1);
    std::memcpy(face, rf->face.data(), n);
    face[n] = 0;
    return n + 1;
}

LONG GdiGetCharDimensions(HDC hdc, LPTEXTMETRIC metrics, LONG* height) {
    Dc* d = gdi::dc(hdc);
    if (!d) return 0;
    RealFont* rf = dc_font(d);
    if (!rf) return 0;
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TEXTMETRIC tm = metrics_to_logical(d->s, rf->tm);
    if (metrics) *metrics = tm;
    if (height) *height = tm.tmHeight;
    // The average of the 52 letters, rounded to nearest: dividing by 26 gives twice the average,
    // and adding 1 before halving rounds it. A width of 390 gives 15, then 8.
    return (length_to_logical(d->s, text_width(rf, alphabet, 52), false) / 26 + 1) / 2;
}
