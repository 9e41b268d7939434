// Drawing on printer pages.
#include "platform/gdi/gdi_impl.h"

namespace gdi {

void vector_shape(Dc*, const RECT&, const ShapePath&, bool) {}
void vector_line(Dc*, POINT, POINT) {}
bool vector_draw_image(Dc*, const RECT&, cairo_surface_t*, double, double, double, double) { return false; }

BOOL vector_image(Dc*, const RECT&, const std::vector<uint32_t>&, int, int, bool, bool, BYTE) {
    return FALSE;
}

} // namespace gdi
