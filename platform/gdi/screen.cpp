// The desktop image and the contexts that draw on it.
#include "platform/gdi/screen.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdi_impl.h"

namespace {

gdi::GdiState g_gdi;

// The desktop image's pixels start on a huge-page boundary, so that the kernel may back them with huge pages:
// the first drawing over a desktop of some megabytes then takes a few page faults instead of one for every
// 4 KB page. They are allocated cleared, one huge page larger than the image, and start at the first boundary
// inside. A block that large comes as fresh memory of its own, which is cleared already and whose pages
// before the boundary are never touched, so the slack costs address space only.
constexpr size_t kHugePage = size_t{2} << 20;

const cairo_user_data_key_t kScreenMemoryKey{};

// Null for an image smaller than a huge page or when the memory cannot be had; the image then comes from the
// drawing library's allocator.
cairo_surface_t* new_screen_image(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    if (stride <= 0) return nullptr;
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (size < kHugePage) return nullptr;
    void* block = std::calloc(size + kHugePage, 1);
    if (!block) return nullptr;
    auto* pixels = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(block) + kHugePage - 1) &
                                                    ~(uintptr_t{kHugePage} - 1));
    // Only whole huge pages are asked for; the rest of the image takes ordinary pages.
    madvise(pixels, size / kHugePage * kHugePage, MADV_HUGEPAGE);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kScreenMemoryKey, block, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        std::free(block);
        return nullptr;
    }
    return s;
}

} // namespace

gdi::GdiState& gdi::gdi_state() {
    return g_gdi;
}

namespace gdi {

void screen_report_dirty(const RECT& r) {
    if (g_gdi.dirty && r.right > r.left && r.bottom > r.top) g_gdi.dirty(r);
}

} // namespace gdi

void screen_set_size(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // A new image comes with every byte of its pixels cleared (they are allocated cleared), so it is not
    // cleared a second time here.
    cairo_surface_t* s = new_screen_image(width, height);
    if (!s) s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (g_gdi.screen) {
        cairo_t* cr = cairo_create(s);
        cairo_set_source_surface(cr, g_gdi.screen, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(g_gdi.screen);
    }
    g_gdi.screen = s;
}

cairo_surface_t* screen_surface() {
    return g_gdi.screen;
}
int screen_width() {
    return g_gdi.screen ? cairo_image_surface_get_width(g_gdi.screen) : 0;
}
int screen_height() {
    return g_gdi.screen ? cairo_image_surface_get_height(g_gdi.screen) : 0;
}

void screen_release() {
    if (g_gdi.screen) cairo_surface_destroy(g_gdi.screen);
    g_gdi.screen = nullptr;
}

void screen_set_dirty_handler(std::function<void(const RECT&)> handler) {
    g_gdi.dirty = std::move(handler);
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
