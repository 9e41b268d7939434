// The screen as the window layer and the display see it: the desktop image that window and screen contexts
// draw on, and contexts made for a window.
#pragma once

#include <cairo.h>

#include <functional>

#include "platform/gdi/gdi.h"

// Creates (or, with a new size, replaces) the desktop image; the old picture is kept where it still fits.
void screen_set_size(int width, int height);
// The desktop image, or null before the desktop opens.
cairo_surface_t* screen_surface();
int screen_width();
int screen_height();
// Releases the desktop image.
void screen_release();

// Called with each rectangle of the desktop image that drawing changed (surface coordinates).
void screen_set_dirty_handler(std::function<void(const RECT&)> handler);

// A context drawing on the desktop image: device (0, 0) at `origin`, drawing limited to `visible` (surface
// coordinates; the context takes ownership; null means the whole screen). `hwnd` is reported by
// WindowFromDC.
HDC screen_create_dc(HWND hwnd, POINT origin, cairo_region_t* visible, bool window_dc);
// Narrows a context's drawing to `region` (surface coordinates, intersected with what it had; ownership stays
// with the caller).
void screen_limit_dc(HDC hdc, const cairo_region_t* region);
// Frees a context made by screen_create_dc.
void screen_free_dc(HDC hdc);
HWND WindowFromDC(HDC hdc);
// A copy of a region's area (caller destroys), or null when `rgn` is not a region.
cairo_region_t* region_of(HRGN rgn);
// Makes `rgn` cover `area`; returns its type (NULLREGION, SIMPLEREGION, COMPLEXREGION), ERROR for a bad
// handle.
int region_set(HRGN rgn, const cairo_region_t* area);
