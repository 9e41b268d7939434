// Device contexts: the context table, selection of objects, attributes, coordinates, saving and restoring.
#include <cstring>

#include "platform/gdi/gdi_impl.h"
#include "platform/gdi/printer_impl.h"
#include "platform/gdi/screen.h"

namespace gdi {

namespace {

// Built on first use, so the table does not depend on the order in which static objects of
// different files are initialised.
HandleTable<Dc, HDC>& table() {
    static HandleTable<Dc, HDC> t(HandleKind::DeviceContext);
    return t;
}

// Counts one more use of the object by a context state. A handle that object does not find, such
// as an unset palette, is passed over.
void select_into(HGDIOBJ h) {
    if (Object* o = object(h)) ++o->selected;
}

// Takes the counts that release_state later gives back. A DcState copied by plain assignment holds
// none of its own, so each copy that will be released separately must pass through here once.
void copy_state_refs(const DcState& s) {
    select_into(s.pen);
    select_into(s.brush);
    select_into(s.font);
    select_into(s.palette);
}

// Gives back the four counted objects and the clip region a state owns. The clip is set to null
// afterwards, so a second release does not destroy the same region twice.
void release_state(DcState& s) {
    release_selected(s.pen);
    release_selected(s.brush);
    release_selected(s.font);
    release_selected(s.palette);
    if (s.clip) cairo_region_destroy(s.clip);
    s.clip = nullptr;
}

} // namespace

// Saved levels that were never restored hold counts and clip regions of their own, so they are
// released along with the current state. The selected bitmap is not handled here: DeleteDC
// detaches it before the context is freed.
Dc::~Dc() {
    release_state(s);
    for (DcState& st : saved)
        release_state(st);
    if (vis) cairo_region_destroy(vis);
}

// Gives the new context its default pen, brush and font and counts them before the table takes
// ownership. The counts are needed because the destructor releases whatever the state holds.
// Callers must check the handle for null.
HDC add_dc(std::unique_ptr<Dc> d) {
    d->s.pen = GetStockObject(BLACK_PEN);
    d->s.brush = GetStockObject(WHITE_BRUSH);
    d->s.font = default_font();
    copy_state_refs(d->s);
    return table().add(std::move(d));
}

void free_dc(HDC h) {
    table().take(h).reset();
}

Dc* dc(HDC h) {
    return table().get(h);
}

// Where drawing on the context lands: the selected bitmap, the open printer page, or the screen.
// The result is null for a memory context without a valid bitmap and for a printer between pages,
// so callers must test it.
cairo_surface_t* dc_surface(Dc* d) {
    if (d->kind == DcKind::Memory) {
        Bitmap* b = bitmap(d->bitmap);
        return b ? bitmap_surface(b) : nullptr;
    }
    if (d->kind == DcKind::Printer) return d->printer->in_page ? d->printer->page : nullptr;
    return screen_surface();
}

// Only memory contexts can be monochrome. One whose bitmap cannot be found counts as monochrome
// too.
bool dc_mono(Dc* d) {
    if (d->kind != DcKind::Memory) return false;
    Bitmap* b = bitmap(d->bitmap);
    return !b || b->mono;
}

// Builds the area that may be drawn on, in surface coordinates: the whole surface, cut by vis,
// then by the program's own clip. The caller owns the returned region and must destroy it. Without
// a surface a memory or screen context gets an empty region.
cairo_region_t* dc_effective_clip(Dc* d) {
    cairo_surface_t* surf = dc_surface(d);
    cairo_rectangle_int_t whole{0, 0, 0, 0};
    // Taken from the printer's resolution fields rather than the surface, so the extent is known
    // even when no page is open.
    if (d->kind == DcKind::Printer) {
        whole.width = d->printer->res_x;
        whole.height = d->printer->res_y;
    } else if (surf) {
        whole.width = cairo_image_surface_get_width(surf);
        whole.height = cairo_image_surface_get_height(surf);
    }
    cairo_region_t* r = cairo_region_create_rectangle(&whole);
    if (d->vis) cairo_region_intersect(r, d->vis);
    if (d->s.clip) {
        // The stored clip is relative to the context's origin. A copy is shifted, because shifting
        // the stored region would move it further on every call.
        cairo_region_t* c = cairo_region_copy(d->s.clip);
        cairo_region_translate(c, d->origin.x, d->origin.y);
        cairo_region_intersect(r, c);
        cairo_region_destroy(c);
    }
    return r;
}

// Scales a length without applying origins. The signs of the extents are dropped, so an upward y
// axis does not turn a height negative. In MM_LOMETRIC at 96 dots per inch the vertical extents
// are 254 and -96, and a length of 100 becomes 100 * 96 / 254, rounded to 38.
LONG length_to_device(const DcState& s, LONG v, bool vertical) {
    LONG from = vertical ? s.win_ext.cy : s.win_ext.cx, to = vertical ? s.vp_ext.cy : s.vp_ext.cx;
    return from == to ? v : MulDiv(v, to < 0 ? -to : to, from < 0 ? -from : from);
}

// The same scaling with the extents exchanged: in MM_LOMETRIC at 96 dots per inch, 96 pixels
// become 254 units.
LONG length_to_logical(const DcState& s, LONG v, bool vertical) {
    LONG from = vertical ? s.vp_ext.cy : s.vp_ext.cx, to = vertical ? s.win_ext.cy : s.win_ext.cx;
    return from == to ? v : MulDiv(v, to < 0 ? -to : to, from < 0 ? -from : from);
}

void mark_dirty(Dc* d, const RECT& r) {
    if (d->kind == DcKind::Memory) {
        // For a bitmap only the row range matters; the left and right edges of the rectangle are
        // not used.
        if (Bitmap* b = bitmap(d->bitmap)) bitmap_rows_changed(b, r.top, r.bottom);
        return;
    }
    screen_report_dirty(r);
}

} // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc) {
    // A null handle is accepted. Any other must name a live context, but nothing is copied from
    // it.
    if (hdc && !gdi::dc(hdc)) return nullptr;
    auto d = std::make_unique<Dc>();
    d->kind = DcKind::Memory;
    HDC h = add_dc(std::move(d));
    if (!h) return nullptr;
    Dc* m = gdi::dc(h);
    // Until another bitmap is selected the context holds a single monochrome pixel, so dc_mono is
    // true for it, and CreateDIBitmap given this context makes a monochrome bitmap.
    m->default_bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    m->bitmap = m->default_bitmap;
    // Records the owner, which is why the handle has to exist before the bitmap is attached.
    if (Bitmap* b = gdi::bitmap(m->bitmap)) b->selected_in = h;
    return h;
}

BOOL DeleteDC(HDC hdc) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    if (d->kind == DcKind::Printer) {
        // A document still open is abandoned.
        free_dc(hdc);
        return TRUE;
    }
    if (d->kind != DcKind::Memory) {
        // Contexts that are neither memory nor printer are handed back to the screen code, which
        // does its own freeing.
        screen_free_dc(hdc);
        return TRUE;
    }
    if (Bitmap* b = gdi::bitmap(d->bitmap)) {
        // SelectObject refuses a bitmap whose selected_in names another context, so this must be
        // cleared for the bitmap to be usable elsewhere.
        b->selected_in = nullptr;
        release_selected(d->bitmap);
    }
    // Copied out first, because free_dc destroys the Dc that d points to.
    HBITMAP def = d->default_bitmap;
    free_dc(hdc);
    DeleteObject(def);
    return TRUE;
}

// Finds the object's kind and swaps it into the matching slot, returning the handle that was
// there. Pens, brushes and fonts share the code after the switch; regions, palettes and bitmaps
// return from inside it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    Dc* d = gdi::dc(hdc);
    if (!d) return nullptr;
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    // Small values are not handles but a system colour index plus one, so that index 0 differs
    // from null: 5 selects the brush of system colour 4.
    if (v >= 1 && v <= 31) h = GetSysColorBrush(static_cast<int>(v) - 1);
    Object* o = object(h);
    if (!o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case Kind::Pen:
        slot = &d->s.pen;
        break;
    case Kind::Brush:
        slot = &d->s.brush;
        break;
    case Kind::Font:
        slot = &d->s.font;
        break;
    case Kind::Region:
        // A region does not replace a slot. What comes back is the integer result of SelectClipRgn
        // in the form of a handle, so it must not be selected again or deleted.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, h)));
    case Kind::Palette:
        return nullptr; // palettes are selected with SelectPalette
    case Kind::Bitmap: {
        Bitmap* b = static_cast<Bitmap*>(o);
        if (d->kind != DcKind::Memory) return nullptr;
        // A bitmap can be in one context at a time; selecting it into a second fails and changes
        // nothing.
        if (b->selected_in && b->selected_in != hdc) return nullptr;
        HGDIOBJ old = d->bitmap;
        if (old == h) return old;
        if (Bitmap* ob = gdi::bitmap(old)) ob->selected_in = nullptr;
        b->selected_in = hdc;
        ++b->selected;
        d->bitmap = h;
        // A fresh bitmap starts with no clipping of its own.
        if (d->s.clip) {
            cairo_region_destroy(d->s.clip);
            d->s.clip = nullptr;
        }
        if (old != d->default_bitmap)
            release_selected(old);
        else if (Object* od = object(old))
            --od->selected;
        return old;
    }
    }
    HGDIOBJ old = *slot;
    // Selecting the current object again must leave its count alone, since it still fills just one
    // slot.
    if (old == h) return old;
    ++o->selected;
    *slot = h;
    release_selected(old);
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    Dc* d = gdi::dc(hdc);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return d->s.pen;
    case OBJ_BRUSH:
        return d->s.brush;
    case OBJ_FONT:
        return d->s.font;
    case OBJ_BITMAP:
        return d->bitmap;
    case OBJ_PAL:
        // A null palette in the state stands for the stock default, so callers are given a real
        // handle.
        return d->s.palette ? d->s.palette : GetStockObject(DEFAULT_PALETTE);
    default:
        return nullptr;
    }
}

int SaveDC(HDC hdc) {
    Dc* d = gdi::dc(hdc);
    if (!d) return 0;
    DcState copy = d->s;
    // The plain copy shares the clip pointer with the live state. Each state destroys its clip on
    // release, so the saved one needs its own region.
    if (copy.clip) copy.clip = cairo_region_copy(copy.clip);
    copy_state_refs(copy);
    d->saved.push_back(copy);
    // The new depth is also the level number to pass to RestoreDC; the first save returns 1.
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    int depth = static_cast<int>(d->saved.size());
    // A negative number counts back from the newest save. With three levels saved, -1 gives 3 - 1
    // + 1 = 3, the newest, and -3 gives 1, the oldest. Zero and levels outside 1 to the depth are
    // refused before anything changes.
    int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth) return FALSE;
    // Levels above the target are discarded. Restoring level 1 of 3 releases levels 3 and 2 here,
    // and the depth is 0 at the end.
    while (static_cast<int>(d->saved.size()) > target) {
        release_state(d->saved.back());
        d->saved.pop_back();
    }
    release_state(d->s);
    // Ownership of the counts and the clip moves with this assignment, so the saved entry is
    // popped without release_state.
    d->s = d->saved.back();
    d->saved.pop_back();
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    Dc* d = gdi::dc(hdc);
    if (!d) return 0;
    if (d->kind == DcKind::Printer) return printer_device_caps(d, index);
    cairo_surface_t* surf = dc_surface(d);
    int w = surf ? cairo_image_surface_get_width(surf) : 0;
    int h = surf ? cairo_image_surface_get_height(surf) : 0;
    // Screen contexts report the size of the screen; a memory context reports that of its bitmap.
    if (d->kind != DcKind::Memory) {
        w = screen_width();
        h = screen_height();
    }
    switch (index) {
    case DRIVERVERSION:
        return 0x400;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Millimetres at 96 dots per inch, as 254 / 960 equals 25.4 / 96: a width of 1920 pixels
        // gives 508.
        return MulDiv(w, 254, 960);
    case VERTSIZE:
        return MulDiv(h, 254, 960);
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    case BITSPIXEL:
        return dc_mono(d) ? 1 : 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case RASTERCAPS:
        // No palette flag is set, in keeping with the zero returned for SIZEPALETTE.
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of a 36 by 36 pixel, 50.9 rounded up.
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

// Defines a setter that returns the previous value and a getter, both giving 0 for an invalid
// context. The value is stored unchecked.
#define DC_ATTR(type, name, field, Set, Get)                                                                 \
    type Set(HDC hdc, type value) {                                                                          \
        Dc* d = gdi::dc(hdc);                                                                                \
        if (!d) return 0;                                                                                    \
        type old = d->s.field;                                                                               \
        d->s.field = value;                                                                                  \
        return old;                                                                                          \
    }                                                                                                        \
    type Get(HDC hdc) {                                                                                      \
        Dc* d = gdi::dc(hdc);                                                                                \
        return d ? d->s.field : 0;                                                                           \
    }

DC_ATTR(UINT, text_align, text_align, SetTextAlign, GetTextAlign)
DC_ATTR(int, rop2, rop2, SetROP2, GetROP2)

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    Dc* d = gdi::dc(hdc);
    // Black is 0, so failure needs a value that is no colour.
    if (!d) return CLR_INVALID;
    COLORREF old = d->s.text;
    // Only the three colour bytes are kept, so a flag in the top byte is lost: 0x02112233 is
    // stored as 0x112233.
    d->s.text = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    Dc* d = gdi::dc(hdc);
    return d ? d->s.text : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    Dc* d = gdi::dc(hdc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->s.bk;
    d->s.bk = color & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    Dc* d = gdi::dc(hdc);
    return d ? d->s.bk : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    Dc* d = gdi::dc(hdc);
    // An unknown mode leaves the old one in force. Both valid modes are nonzero, so 0 can only
    // mean failure.
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = d->s.bk_mode;
    d->s.bk_mode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    Dc* d = gdi::dc(hdc);
    return d ? d->s.bk_mode : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
    Dc* d = gdi::dc(hdc);
    if (!d) return 0;
    int old = d->s.stretch_mode;
    d->s.stretch_mode = mode;
    return old;
}

int SetPolyFillMode(HDC hdc, int mode) {
    Dc* d = gdi::dc(hdc);
    if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = d->s.fill_mode;
    d->s.fill_mode = mode;
    return old;
}

// Sets the extents that belong to the mode and leaves the origins alone. A mode other than the two
// handled here returns 0 with the state unchanged.
int SetMapMode(HDC hdc, int mode) {
    Dc* d = gdi::dc(hdc);
    if (!d) return 0;
    DcState& st = d->s;
    int old = st.map_mode;
    switch (mode) {
    case MM_TEXT:
        st.win_ext = SIZE{1, 1};
        st.vp_ext = SIZE{1, 1};
        break;
    case MM_LOMETRIC:
        // Tenths of a millimetre, y growing upward: 254 of them make an inch of device pixels.
        st.win_ext = SIZE{254, 254};
        // Asking GetDeviceCaps lets a printer context use its own resolution. The negative y
        // extent is what turns the axis upward.
        st.vp_ext = SIZE{GetDeviceCaps(hdc, LOGPIXELSX), -GetDeviceCaps(hdc, LOGPIXELSY)};
        break;
    default:
        return 0;
    }
    st.map_mode = mode;
    return old;
}

int GetMapMode(HDC hdc) {
    Dc* d = gdi::dc(hdc);
    return d ? d->s.map_mode : 0;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE size) {
    Dc* d = gdi::dc(hdc);
    if (!d || !size) return FALSE;
    *size = d->s.win_ext;
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE size) {
    Dc* d = gdi::dc(hdc);
    if (!d || !size) return FALSE;
    *size = d->s.vp_ext;
    return TRUE;
}

COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
    Dc* d = gdi::dc(hdc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->s.dc_brush;
    d->s.dc_brush = color & 0xFFFFFF;
    return old;
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
    Dc* d = gdi::dc(hdc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->s.dc_pen;
    d->s.dc_pen = color & 0xFFFFFF;
    return old;
}

namespace {

// Shared body of the origin functions; the member pointer picks which point of the state is
// changed, either replaced or moved by x and y.
BOOL set_point(HDC hdc, POINT DcState::*field, int x, int y, bool offset, LPPOINT old) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    POINT& p = d->s.*field;
    // Stored before the change, so the caller gets the earlier origin: offsetting (10, 5) by (3,
    // -2) reports (10, 5) and leaves (13, 3).
    if (old) *old = p;
    if (offset) {
        p.x += x;
        p.y += y;
    } else {
        p = POINT{x, y};
    }
    return TRUE;
}

BOOL get_point(HDC hdc, POINT DcState::*field, LPPOINT out) {
    Dc* d = gdi::dc(hdc);
    if (!d || !out) return FALSE;
    *out = d->s.*field;
    return TRUE;
}

} // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_point(hdc, &DcState::vp_org, x, y, false, old);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) {
    return get_point(hdc, &DcState::vp_org, org);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return set_point(hdc, &DcState::vp_org, dx, dy, true, old);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_point(hdc, &DcState::win_org, x, y, false, old);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) {
    return get_point(hdc, &DcState::win_org, org);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return set_point(hdc, &DcState::win_org, dx, dy, true, old);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_point(hdc, &DcState::brush_org, x, y, false, old);
}

// Converts the points in place with the context's current mapping. A count of zero or less
// succeeds without touching anything, even with a null array.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    Dc* d = gdi::dc(hdc);
    if (!d || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = to_device(d->s, points[i].x, points[i].y);
    return TRUE;
}

// The opposite direction of LPtoDP, with the same rules for the array and the count.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    Dc* d = gdi::dc(hdc);
    if (!d || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = to_logical(d->s, points[i].x, points[i].y);
    return TRUE;
}
