// The object table: pens, brushes, fonts, bitmaps and regions behind checked handles, the stock objects and
// the system colours.
#include <cstring>

#include "platform/gdi/gdi_impl.h"

namespace gdi {

namespace {

// Keeps graphics objects in one shared table and hands out handles instead of pointers. The Create
// functions build an object, bring its fields into range and pass it to add_object, which gives
// ownership to the table; object and brush turn a handle back into a pointer. Stock objects and
// system-colour brushes are made on first request and cached by index, and the stock flag makes
// DeleteObject leave an object alone. An object that is still selected is only marked by
// DeleteObject, so whoever ends a selection has to call release_selected, which does the postponed
// freeing.
struct Table {
    HandleTable<Object, HGDIOBJ> objects{HandleKind::GdiObject};
    HGDIOBJ stock[20] = {};
    HGDIOBJ sys_brushes[31] = {};
};

// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialised.
Table& table() {
    static Table t;
    return t;
}

// Takes the object out of the table and then destroys it. Neither the stock flag nor the selected
// count is looked at here, so callers must have checked both.
void free_object(HGDIOBJ h) {
    table().objects.take(h).reset();
}

// Classic 3-D colours.
constexpr COLORREF kSysColors[31] = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(223, 223, 223), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(180, 180, 180), // (unused)
    RGB(0, 0, 255),     // hot-tracked item
    RGB(16, 132, 208),  // active caption gradient
    RGB(181, 181, 181), // inactive caption gradient
    RGB(0, 0, 128),     // menu highlight
    RGB(192, 192, 192), // menu bar
};

HGDIOBJ make_stock_font(LONG height, LONG width, LONG weight, BYTE charset, const char* face) {
    auto f = std::make_unique<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWidth = width;
    f->lf.lfWeight = weight;
    f->lf.lfCharSet = charset;
    std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    f->stock = true;
    return add_object(std::move(f));
}

// Builds a new object on every call; GetStockObject's cache is what keeps one handle per index.
HGDIOBJ make_stock(int index) {
    auto solid = [](COLORREF c) {
        auto b = std::make_unique<Brush>();
        b->color = c;
        b->stock = true;
        return add_object(std::move(b));
    };
    auto pen = [](UINT style, COLORREF c) {
        auto p = std::make_unique<Pen>();
        p->style = style;
        p->color = c;
        p->stock = true;
        return add_object(std::move(p));
    };
    switch (index) {
    case WHITE_BRUSH:
        return solid(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return solid(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return solid(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return solid(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return solid(RGB(0, 0, 0));
    case NULL_BRUSH: {
        auto b = std::make_unique<Brush>();
        b->style = BS_NULL;
        b->stock = true;
        return add_object(std::move(b));
    }
    case WHITE_PEN:
        return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return pen(PS_NULL, 0);
    case OEM_FIXED_FONT:
        return make_stock_font(12, 8, FW_NORMAL, OEM_CHARSET, "Terminal");
    case ANSI_FIXED_FONT:
        return make_stock_font(13, 0, FW_NORMAL, ANSI_CHARSET, "Courier");
    case ANSI_VAR_FONT:
        return make_stock_font(-11, 0, FW_NORMAL, ANSI_CHARSET, "MS Sans Serif");
    // Both indices describe the same font but are cached in separate slots, so they yield two
    // different handles.
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return make_stock_font(16, 0, FW_BOLD, ANSI_CHARSET, "System");
    case SYSTEM_FIXED_FONT:
        return make_stock_font(15, 8, FW_NORMAL, ANSI_CHARSET, "Fixedsys");
    case DEFAULT_GUI_FONT:
        return make_stock_font(-11, 0, FW_NORMAL, ANSI_CHARSET, "MS Shell Dlg");
    case DEFAULT_PALETTE:
        return make_default_palette();
    // No colour is set here; the dc_brush flag is what tells this brush apart from an ordinary
    // one. DC_PEN works the same way through dc_pen.
    case DC_BRUSH: {
        auto b = std::make_unique<Brush>();
        b->dc_brush = true;
        b->stock = true;
        return add_object(std::move(b));
    }
    case DC_PEN: {
        auto p = std::make_unique<Pen>();
        p->dc_pen = true;
        p->stock = true;
        return add_object(std::move(p));
    }
    // An index inside the stock range but without a case ends here, and GetStockObject passes the
    // null on to its caller.
    default:
        return nullptr;
    }
}

} // namespace

// Starts as an empty region. The object owns the cairo region and its destructor gives it up, so
// rgn must not be destroyed separately.
Region::Region() : Object(Kind::Region), rgn(cairo_region_create()) {}
Region::~Region() {
    cairo_region_destroy(rgn);
}

HGDIOBJ add_object(std::unique_ptr<Object> obj) {
    return table().objects.add(std::move(obj));
}

Object* object(HGDIOBJ h) {
    return table().objects.get(h);
}

// Also accepts a system colour index plus one in place of a handle, as Windows does for window
// class backgrounds. Handle value 6, for example, becomes index 5, the white window colour. These
// values are tested before the table is consulted, and the brush behind them is created if this is
// its first use.
Brush* brush(HGDIOBJ h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v >= 1 && v <= 31) return object_as<Brush>(GetSysColorBrush(static_cast<int>(v) - 1), Kind::Brush);
    return object_as<Brush>(h, Kind::Brush);
}

// Ends one selection and carries out a deletion that DeleteObject postponed. With an object
// selected twice and then deleted, the first call lowers the count from 2 to 1 and keeps it; the
// second reaches 0 and frees it. The handle may therefore be dead on return. The test before the
// decrement keeps the count from dropping below zero.
void release_selected(HGDIOBJ h) {
    Object* o = object(h);
    if (!o) return;
    if (o->selected > 0) --o->selected;
    if (o->selected == 0 && o->delete_pending) free_object(h);
}

HFONT default_font() {
    return GetStockObject(SYSTEM_FONT);
}

} // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= 20) return nullptr;
    Table& t = table();
    // An empty slot means not made yet. A null from make_stock leaves the slot empty, so such an
    // index is simply tried again on the next call.
    if (!t.stock[index]) t.stock[index] = make_stock(index);
    return t.stock[index];
}

// An index out of range gives 0, which is also black, so the result alone does not tell a bad
// index from a black entry such as window text.
DWORD GetSysColor(int index) {
    if (index < 0 || index >= 31) return 0;
    return kSysColors[index];
}

// Repeated calls return the same handle. The brush is flagged as stock, so a caller that passes it
// to DeleteObject gets TRUE and the cached handle stays valid.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= 31) return nullptr;
    Table& t = table();
    if (!t.sys_brushes[index]) {
        auto b = std::make_unique<Brush>();
        b->color = kSysColors[index];
        b->sys_color = index;
        b->stock = true;
        t.sys_brushes[index] = add_object(std::move(b));
    }
    return t.sys_brushes[index];
}

// Treats every 24-bit colour as available whatever the device, and clears the top byte: 0x02C0C0C0
// comes back as 0x00C0C0C0.
COLORREF GetNearestColor(HDC, COLORREF color) {
    return color & 0xFFFFFF;
}

BOOL DeleteObject(HGDIOBJ h) {
    Object* o = object(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reports success without freeing, because the caches keep handing out the same handle.
    if (o->stock) return TRUE;
    // The handle stays in the table and keeps working until release_selected brings the count to
    // zero.
    if (o->selected > 0) {
        o->delete_pending = true;
        return TRUE;
    }
    free_object(h);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) {
    // Device contexts are looked up first because they are not among the object kinds switched on
    // below. Any context that is not a memory one reports OBJ_DC.
    if (Dc* d = gdi::dc(reinterpret_cast<HDC>(h))) return d->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    Object* o = object(h);
    if (!o) {
        uintptr_t v = reinterpret_cast<uintptr_t>(h);
        // The small system-colour values that brush accepts count as brushes too; answering here
        // avoids creating the brush just to name its type.
        return (v >= 1 && v <= 31) ? OBJ_BRUSH : 0;
    }
    switch (o->kind) {
    case Kind::Pen:
        return OBJ_PEN;
    case Kind::Brush:
        return OBJ_BRUSH;
    case Kind::Font:
        return OBJ_FONT;
    case Kind::Bitmap:
        return OBJ_BITMAP;
    case Kind::Region:
        return OBJ_REGION;
    case Kind::Palette:
        return OBJ_PAL;
    }
    return 0;
}

int GetObject(HGDIOBJ h, int size, LPVOID out) {
    Object* o = object(h);
    if (!o) {
        // A value that is no table handle may still be a system colour index plus one, which brush
        // resolves.
        if (Brush* b = brush(h))
            o = b;
        else
            return 0;
    }
    switch (o->kind) {
    case Kind::Pen: {
        Pen* p = static_cast<Pen*>(o);
        // A null buffer asks for the size needed. For pens, a buffer that is too small receives
        // nothing and the result is 0.
        if (!out) return sizeof(LOGPEN);
        if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
        LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
        std::memcpy(out, &lp, sizeof lp);
        return sizeof lp;
    }
    case Kind::Brush: {
        Brush* b = static_cast<Brush*>(o);
        if (!out) return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        // For a hatched brush these are the fields CreateBrushIndirect reads, so the structure can
        // be used to make an equal brush.
        LOGBRUSH lb{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)};
        std::memcpy(out, &lb, sizeof lb);
        return sizeof lb;
    }
    case Kind::Font: {
        Font* f = static_cast<Font*>(o);
        if (!out) return sizeof(LOGFONT);
        int n = size < static_cast<int>(sizeof(LOGFONT)) ? size : static_cast<int>(sizeof(LOGFONT));
        std::memcpy(out, &f->lf, n);
        return n;
    }
    case Kind::Bitmap:
        return bitmap_get_object(static_cast<Bitmap*>(o), size, out);
    case Kind::Region:
        return 0;
    case Kind::Palette: {
        if (!out) return sizeof(WORD);
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        // A palette reports only its number of entries, not the colours: 256 entries store 256 and
        // return the size of a WORD.
        WORD n = static_cast<WORD>(static_cast<Palette*>(o)->entries.size());
        std::memcpy(out, &n, sizeof n);
        return sizeof n;
    }
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    auto p = std::make_unique<Pen>();
    p->style = static_cast<UINT>(style) & PS_STYLE_MASK;
    // The mask has already removed the bits outside the style field; a style number still beyond
    // the last known one falls back to solid instead of failing the call.
    if (p->style > PS_INSIDEFRAME) p->style = PS_SOLID;
    // Must come before the width test below. A negative width becomes 0, so a dashed pen asked for
    // with width -5 stays dashed, while PS_DOT with width 3 turns into a solid pen 3 wide.
    p->width = width < 0 ? 0 : width;
    // Styled lines are only drawn one pixel wide.
    if (p->width > 1 && p->style >= PS_DASH && p->style <= PS_DASHDOTDOT) p->style = PS_SOLID;
    p->color = color & 0xFFFFFF;
    return add_object(std::move(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return nullptr;
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->color = color & 0xFFFFFF;
    return add_object(std::move(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    // An unknown hatch is refused with null, unlike an unknown pen style, which CreatePen
    // replaces.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto b = std::make_unique<Brush>();
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color & 0xFFFFFF;
    return add_object(std::move(b));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
    Bitmap* bm = gdi::bitmap(hbm);
    if (!bm) return nullptr;
    auto b = std::make_unique<Brush>();
    b->style = BS_PATTERN;
    // Patterns repeat every 8 pixels; a larger bitmap contributes its top-left corner.
    b->pattern_w = bm->width < 8 ? bm->width : 8;
    b->pattern_h = bm->height < 8 ? bm->height : 8;
    b->pattern_mono = bm->mono;
    ImagePixels px(bitmap_surface(bm));
    // Copies the pixels row by row, so the colour at (x, y) lies at y * pattern_w + x. A 12 by 5
    // bitmap gives an 8 by 5 pattern of 40 entries. The brush holds its own colours and does not
    // refer back to the bitmap.
    for (int y = 0; y < b->pattern_h; ++y)
        for (int x = 0; x < b->pattern_w; ++x)
            b->pattern.push_back(px.row(y)[x] & 0xFFFFFF);
    return add_object(std::move(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        // Returns the shared stock brush rather than a new one; deleting it afterwards succeeds
        // and changes nothing.
        return GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle instead of a hatch number.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto f = std::make_unique<Font>();
    f->lf = *lf;
    // The caller's structure may fill the whole name array without a terminator, so one is forced,
    // cutting the name to LF_FACESIZE - 1 characters.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return add_object(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                 DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    // Zero-filling matters for the name: strncpy adds no terminator when the face is too long, and
    // a null face leaves the name empty.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out);
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
