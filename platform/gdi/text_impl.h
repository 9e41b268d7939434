// Text helpers shared by the text output and formatted text files.
#pragma once

#include "platform/gdi/gdi_impl.h"

namespace gdi {

// Width of `n` bytes in pixels.
int text_width(RealFont* rf, const char* s, int n);
// The first tab stop right of `x`: every `default_tab` pixels from `origin` when there are no stops, every
// tabs[0] pixels for one stop, else the listed positions (relative to `origin`).
int tab_stop_after(int x, int origin, int count, const INT* tabs, int default_tab);
// Draws glyphs with their top-left at surface position (sx, sy), each followed by its advance, through the
// context's clip and, when given, `clip` (surface coordinates).
void draw_glyphs(Dc* d, RealFont* rf, int sx, int sy, const char* s, int n, const int* advances,
                 const RECT* clip);
// Fills a surface rectangle with the context's background colour.
void fill_background(Dc* d, const RECT& surface_rect, const RECT* clip);

// For the length of a text call on a context whose logical units are scaled, the call works in device units:
// the mapping becomes the identity (positions given are then device positions), the font is realised at its
// device size and held, and the current position is carried over; all is put back at the end.
class DeviceUnits {
public:
    explicit DeviceUnits(Dc* d);
    ~DeviceUnits();
    DeviceUnits(const DeviceUnits&) = delete;
    DeviceUnits& operator=(const DeviceUnits&) = delete;

private:
    Dc* d_;
    int mode_;
    POINT vp_org_, win_org_;
    SIZE vp_ext_, win_ext_;
};
// A logical rectangle in device units, normalised (left <= right, top <= bottom).
RECT device_rect(const DcState& s, const RECT& logical);
// Text metrics in logical units.
TEXTMETRIC metrics_to_logical(const DcState& s, const TEXTMETRIC& tm);

} // namespace gdi
