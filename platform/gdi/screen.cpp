// The desktop image and the contexts that draw on it.
#include "platform/gdi/screen.h"

#include "platform/gdi/gdi_impl.h"

namespace {

cairo_surface_t* g_screen = nullptr;
std::function<void(const RECT&)> g_dirty;

} // namespace

namespace gdi {

void screen_report_dirty(const RECT& r) {
    if (g_dirty && r.right > r.left && r.bottom > r.top) g_dirty(r);
}

} // namespace gdi

void screen_set_size(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // A new image comes with every byte of its pixels cleared (they are allocated cleared), so it is not
    // cleared a second time here.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (g_screen) {
        cairo_t* cr = cairo_create(s);
        cairo_set_source_surface(cr, g_screen, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(g_screen);
    }
    g_screen = s;
}

cairo_surface_t* screen_surface() {
    return g_screen;
}
int screen_width() {
    return g_screen ? cairo_image_surface_get_width(g_screen) : 0;
}
int screen_height() {
    return g_screen ? cairo_image_surface_get_height(g_screen) : 0;
}

void screen_release() {
    if (g_screen) cairo_surface_destroy(g_screen);
    g_screen = nullptr;
}

void screen_set_dirty_handler(std::function<void(const RECT&)> handler) {
    g_dirty = std::move(handler);
}

HDC screen_create_dc(HWND hwnd, POINT origin, cairo_region_t* visible, bool window_dc) {
    auto d = std::make_unique<gdi::Dc>();
    d->kind = window_dc ? gdi::DcKind::Window : gdi::DcKind::Screen;
    d->hwnd = hwnd;
    d->origin = origin;
    d->vis = visible;
    return gdi::add_dc(std::move(d));
}

void screen_limit_dc(HDC hdc, const cairo_region_t* region) {
    gdi::Dc* d = gdi::dc(hdc);
    if (!d || !region) return;
    if (d->vis)
        cairo_region_intersect(d->vis, region);
    else
        d->vis = cairo_region_copy(region);
}

void screen_free_dc(HDC hdc) {
    gdi::Dc* d = gdi::dc(hdc);
    if (!d || d->kind == gdi::DcKind::Memory) return;
    gdi::free_dc(hdc);
}

HWND WindowFromDC(HDC hdc) {
    gdi::Dc* d = gdi::dc(hdc);
    return d ? d->hwnd : nullptr;
}

cairo_region_t* region_of(HRGN rgn) {
    gdi::Region* r = gdi::region(rgn);
    return r ? cairo_region_copy(r->rgn) : nullptr;
}

int region_set(HRGN rgn, const cairo_region_t* area) {
    gdi::Region* r = gdi::region(rgn);
    if (!r) return ERROR;
    cairo_region_destroy(r->rgn);
    r->rgn = cairo_region_copy(area);
    int n = cairo_region_num_rectangles(r->rgn);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}
