// Inside the drawing layer: the object and context tables and the pixel helpers the drawing files share.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi.h"

namespace gdi {

struct RealFont;
struct Dc;
struct BrushSampler;
struct PrinterDc;

enum class Kind { Pen = 1, Brush, Font, Bitmap, Region, Palette };

struct Object {
    Kind kind;
    bool stock = false;
    int selected = 0;            // how many contexts have it selected
    bool delete_pending = false; // deleted while selected: freed when the last context lets go
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
};

struct Pen : Object {
    UINT style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
    bool dc_pen = false; // the stock DC pen: colour from the context
    Pen() : Object(Kind::Pen) {}
};

struct Brush : Object {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    int sys_color = -1; // a system colour brush follows the colour table
    bool dc_brush = false;
    // Pattern brushes keep their own copy of the bitmap's pixels.
    int pattern_w = 0, pattern_h = 0;
    bool pattern_mono = false;
    std::vector<uint32_t> pattern;
    Brush() : Object(Kind::Brush) {}
};

struct Font : Object {
    LOGFONT lf{};
    RealFont* real = nullptr; // realised on first use; shared, owned by the font cache
    Font() : Object(Kind::Font) {}
};

// The bits of a DIB section, which the program may change at any time: drawing reads them back before it uses
// the bitmap when they differ from what drawing last left there (`synced`), and writes the rows it changed.
struct DibSection {
    DibFormat format; // uncompressed
    std::vector<uint32_t> table;
    BYTE* bits = nullptr; // a global memory block, so that reads of it are bounded like any other
    std::vector<BYTE> synced;
    ~DibSection();
};

struct Bitmap : Object {
    int width = 0, height = 0;
    bool mono = false;
    cairo_surface_t* surface = nullptr; // RGB24 image; monochrome bitmaps hold only black and white
    HDC selected_in = nullptr;
    std::unique_ptr<DibSection> dib;
    Bitmap() : Object(Kind::Bitmap) {}
    ~Bitmap() override;
};
// The bitmap's image, brought up to date with a DIB section's bits.
cairo_surface_t* bitmap_surface(Bitmap* b);
// Writes rows top to bottom - 1 of the image back into a DIB section's bits.
void bitmap_rows_changed(Bitmap* b, int top, int bottom);
// GetObject of a bitmap: a BITMAP, or with room for it a DIBSECTION of a DIB section.
int bitmap_get_object(Bitmap* b, int size, void* out);
// A new colour or monochrome bitmap, black; null when the size is not allowed or memory runs out.
HBITMAP new_bitmap(int width, int height, bool mono);
// Pixels 0x00RRGGBB of a bitmap image (stride in pixels).
struct ImagePixels {
    uint32_t* data = nullptr;
    int stride = 0, width = 0, height = 0;
    explicit ImagePixels(cairo_surface_t* s);
    uint32_t* row(int y) const { return data + static_cast<size_t>(y) * stride; }
};

struct Region : Object {
    cairo_region_t* rgn;
    Region();
    ~Region() override;
};

// A logical palette. Drawing is in true colour, so a palette only lends its colours to DIBs whose colour
// tables index it and to programs that read it back.
struct Palette : Object {
    std::vector<PALETTEENTRY> entries;
    Palette() : Object(Kind::Palette) {}
};

Object* object(HGDIOBJ h);
template <class T> T* object_as(HGDIOBJ h, Kind k) {
    Object* o = object(h);
    return (o && o->kind == k) ? static_cast<T*>(o) : nullptr;
}
inline Pen* pen(HGDIOBJ h) {
    return object_as<Pen>(h, Kind::Pen);
}
Brush* brush(HGDIOBJ h); // also resolves (HBRUSH)(COLOR_xxx + 1)
inline Font* font(HGDIOBJ h) {
    return object_as<Font>(h, Kind::Font);
}
inline Bitmap* bitmap(HGDIOBJ h) {
    return object_as<Bitmap>(h, Kind::Bitmap);
}
inline Region* region(HGDIOBJ h) {
    return object_as<Region>(h, Kind::Region);
}
inline Palette* palette(HGDIOBJ h) {
    return object_as<Palette>(h, Kind::Palette);
}
// Entry `index` of the palette selected into `d` (the default palette without a context); black beyond its
// end.
COLORREF palette_colour(Dc* d, UINT index);
HGDIOBJ make_default_palette();
HGDIOBJ add_object(std::unique_ptr<Object> obj);
void release_selected(HGDIOBJ h); // a context lets go of a selected object
HFONT default_font();             // the font a new context starts with

enum class DcKind { Screen, Window, Memory, Printer };

struct DcState {
    HGDIOBJ pen, brush, font;
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    COLORREF dc_brush = RGB(255, 255, 255);
    COLORREF dc_pen = RGB(0, 0, 0);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT text_align = TA_LEFT | TA_TOP;
    int stretch_mode = BLACKONWHITE;
    int fill_mode = ALTERNATE;
    POINT pos{0, 0};
    int map_mode = MM_TEXT;
    POINT vp_org{0, 0};
    POINT win_org{0, 0};
    SIZE vp_ext{1, 1};  // device units of ...
    SIZE win_ext{1, 1}; // ... this many logical units (negative: the axis runs the other way)
    POINT brush_org{0, 0};
    HPALETTE palette = nullptr;
    cairo_region_t* clip = nullptr; // device coordinates; null: no clipping of the application's own
};

struct Dc {
    DcKind kind;
    HWND hwnd = nullptr;
    HBITMAP bitmap = nullptr;         // memory contexts
    HBITMAP default_bitmap = nullptr; // the 1 x 1 monochrome bitmap a memory context starts with
    POINT origin{0, 0};               // device (0, 0) on the surface
    cairo_region_t* vis = nullptr;    // surface coordinates; null: the whole surface
    DcState s;
    std::vector<DcState> saved;
    RealFont* held_font = nullptr;      // while a text call works in device units (DeviceUnits)
    std::shared_ptr<PrinterDc> printer; // printer contexts
    ~Dc();
};

Dc* dc(HDC h);

// The surface a context draws on and whether it is monochrome.
cairo_surface_t* dc_surface(Dc* d);
bool dc_mono(Dc* d);
// The region drawing may touch, in surface coordinates (visible region, application clip); caller destroys.
cairo_region_t* dc_effective_clip(Dc* d);
// Logical to device coordinates, and back.
inline LONG map_axis(LONG v, LONG from_org, LONG from_ext, LONG to_org, LONG to_ext) {
    return to_org + (from_ext == to_ext ? v - from_org : MulDiv(v - from_org, to_ext, from_ext));
}
inline POINT to_device(const DcState& s, LONG x, LONG y) {
    return POINT{map_axis(x, s.win_org.x, s.win_ext.cx, s.vp_org.x, s.vp_ext.cx),
                 map_axis(y, s.win_org.y, s.win_ext.cy, s.vp_org.y, s.vp_ext.cy)};
}
inline POINT to_logical(const DcState& s, LONG x, LONG y) {
    return POINT{map_axis(x, s.vp_org.x, s.vp_ext.cx, s.win_org.x, s.win_ext.cx),
                 map_axis(y, s.vp_org.y, s.vp_ext.cy, s.win_org.y, s.win_ext.cy)};
}
// Logical to surface coordinates.
inline POINT to_surface(Dc* d, int x, int y) {
    POINT p = to_device(d->s, x, y);
    return POINT{p.x + d->origin.x, p.y + d->origin.y};
}
// A logical rectangle's corners on the surface, in the order given (a y-up mapping gives top > bottom in
// logical units and top < bottom on the surface).
inline RECT to_surface_rect(Dc* d, int left, int top, int right, int bottom) {
    POINT a = to_surface(d, left, top), b = to_surface(d, right, bottom);
    return RECT{a.x, a.y, b.x, b.y};
}
// Logical lengths (pen widths, font heights) in device units, and back; signs are kept.
LONG length_to_device(const DcState& s, LONG v, bool vertical);
LONG length_to_logical(const DcState& s, LONG v, bool vertical);
// True when logical units are device pixels (MM_TEXT with no scaling).
inline bool unscaled(const DcState& s) {
    return s.vp_ext.cx == s.win_ext.cx && s.vp_ext.cy == s.win_ext.cy;
}
void mark_dirty(Dc* d, const RECT& surface_rect);
// Calls fn(x0, x1, y) for each run of the surface rectangle `rect` inside the context's clip and the surface
// (`width` by `height`), marking what it covers as changed.
template <class Fn> void for_each_clipped_span(Dc* d, const RECT& rect, int width, int height, Fn fn) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    cairo_region_t* clip = dc_effective_clip(d);
    cairo_rectangle_int_t want{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    cairo_region_intersect_rectangle(clip, &want);
    int n = cairo_region_num_rectangles(clip);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(clip, i, &r);
        int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.width, width);
        int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.height, height);
        for (int y = y0; y < y1; ++y)
            fn(x0, x1, y);
        if (x1 > x0 && y1 > y0) mark_dirty(d, RECT{x0, y0, x1, y1});
    }
    cairo_region_destroy(clip);
}
// Printer contexts draw vectors on a page instead of pixels on an image.
inline bool dc_vector(Dc* d) {
    return d->kind == DcKind::Printer;
}
void screen_report_dirty(const RECT& surface_rect);
HDC add_dc(std::unique_ptr<Dc> d);
void free_dc(HDC h);

// Pixels for a block transfer: 0xAARRGGBB, top row first; alpha 0 leaves the destination pixel alone.
struct PixelBlock {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
};
// A block of a context's surface converted for `dst` (monochrome and colour meet through the text and
// background colours).
PixelBlock read_block(Dc* src, Dc* dst, int x, int y, int w, int h);
// Copies the source rectangle (sx, sy, sw, sh) of `src` into the surface rectangle (x, y, w, h) of `d`,
// through its clip, stretched with its stretch mode and combined by the raster operation `rop`; extents of
// opposite signs mirror.
BOOL transfer(Dc* d, int x, int y, int w, int h, const PixelBlock& src, int sx, int sy, int sw, int sh,
              DWORD rop);
// Builds a shape's path in `cr` inside the box (left, top, right, bottom) in surface coordinates.
using ShapePath = std::function<void(cairo_t* cr, double left, double top, double right, double bottom)>;
// On a printer page: fills the shape with the context's brush (when `fill`) and outlines it with its pen.
void vector_shape(Dc* d, const RECT& box, const ShapePath& path, bool fill);
// On a printer page: a line with the context's pen from a to b (surface coordinates).
void vector_line(Dc* d, POINT a, POINT b);
// On a printer page: a rectangle filled by the raster operation `code` (only copying the brush, black and
// white are drawn), and the brush painted through a mask.
void vector_fill_rect(Dc* d, const RECT& r, const BrushSampler& sampler, BYTE code);
void vector_mask(Dc* d, cairo_surface_t* mask, int x, int y, const BrushSampler& sampler);
// A cairo context on the printer page, clipped as the context is; null outside a page. The caller destroys
// it.
cairo_t* vector_begin(Dc* d);
// Draws the source rectangle (sx, sy, sw, sh; image pixels) of an image of premultiplied 0xAARRGGBB pixels
// into the surface rectangle `dest` (extents of opposite signs mirror), stretched by the context's stretch
// mode and blended by its alpha.
bool draw_image(Dc* d, const RECT& dest, cairo_surface_t* image, double sx, double sy, double sw, double sh);
// The same on a printer page.
bool vector_draw_image(Dc* d, const RECT& dest, cairo_surface_t* image, double sx, double sy, double sw,
                       double sh);
// How a picture is resampled when stretched onto `d`: pixels replicated (the nearest one), smoothed only when
// the program asked for halftone.
inline cairo_filter_t stretch_filter(const Dc* d) {
    return d->s.stretch_mode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
}
// Draws `w` x `h` pixels (alpha 0 left out) into a surface rectangle of a printer context.
BOOL vector_image(Dc* d, const RECT& surface_rect, const std::vector<uint32_t>& pixels, int w, int h,
                  bool flip_x, bool flip_y, BYTE rop_code);

// Pixels: cairo's RGB24 images hold 0x00RRGGBB; colours are 0x00BBGGRR.
inline uint32_t to_pixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF to_colorref(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// Monochrome targets keep only black and white.
inline uint32_t mono_pixel(uint32_t p) {
    int sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? 0xFFFFFF : 0;
}
uint32_t rop3(uint32_t p, uint32_t s, uint32_t d, BYTE code);
uint32_t rop2(uint32_t p, uint32_t d, int code);

// Brush sampling for fills: colour at surface position (x, y); false where a hatch leaves the target alone.
struct BrushSampler {
    const Brush* b = nullptr;
    uint32_t solid = 0;
    uint32_t fg = 0, bk = 0;
    bool opaque = true;
    int org_x = 0, org_y = 0;
    bool sample(int x, int y, uint32_t* out) const;
};
bool make_sampler(Dc* d, HBRUSH h, BrushSampler* out); // false for a null brush

// Fills `rect` (surface coordinates) through the clip with `sampler`, combining by ROP3 `code` (PATCOPY =
// 0xF0).
void fill_rect(Dc* d, const RECT& rect, const BrushSampler& sampler, BYTE code);
// Applies colour `color` with binary raster operation `r2` to every pixel set in `mask` (an A8 surface whose
// top-left lies at surface position mask_x, mask_y).
void apply_mask(Dc* d, cairo_surface_t* mask, int mask_x, int mask_y, uint32_t color, int r2);
void apply_mask_brush(Dc* d, cairo_surface_t* mask, int mask_x, int mask_y, const BrushSampler& sampler,
                      int r2);

// Fonts.
struct RealFont {
    TEXTMETRIC tm{};
    std::string face; // the face name the program asked for, as GetTextFace reports it
    cairo_scaled_font_t* scaled = nullptr;
    bool oem = false;      // bytes are OEM (code page 437) rather than ANSI
    bool terminal = false; // every character is as wide as the cell
    unsigned long glyph[256] = {};
    // The whole-pixel advance width of byte `c`. Each is measured the first time it is asked for: a
    // measure loads the glyph, and most fonts draw only a few of their bytes.
    int advance(BYTE c);
    int advances[256]; // -1: not measured yet
    int underline_pos = 1, underline_thickness = 1, strike_pos = 0;
};
// A font realised for drawing. Realised fonts are shared and kept in a cache of at most kMaxRealFonts, the
// least recently used going first, so a pointer stays valid only until the next font is realised.
constexpr size_t kMaxRealFonts = 64;
RealFont* realize(const LOGFONT& lf);
RealFont* realize(HFONT h);
// The context's font at its size in device units.
RealFont* dc_font(Dc* d);
size_t real_font_count();
// The Unicode character a byte of a text stands for.
uint32_t char_code(bool oem, BYTE c);

void shutdown_fonts();

// The drawing layer's process-wide state besides its tables: the desktop image (nullptr before the desktop
// opens), the handler told of every changed rectangle of it, and the number the next print job gets.
struct GdiState {
    cairo_surface_t* screen = nullptr;
    std::function<void(const RECT&)> dirty;
    int nextPrintJob = 1;
};
GdiState& gdi_state();

} // namespace gdi
