// The picture a display shows: the desktop image with the caret laid over it.
#pragma once

#include <cairo.h>

#include "platform/base/types.h"

// A new RGB24 image of `area` (screen coordinates, clipped to the desktop) as shown; caller destroys it.
cairo_surface_t* compose_desktop(const RECT& area);
// Inverts the caret's pixels inside an image whose top-left is the screen point (x0, y0).
void overlay_caret(cairo_surface_t* image, int x0, int y0);
