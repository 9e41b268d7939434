// The rectangle tracker: a rectangle on a window shown with an outline, optional hatching and eight resize
// handles, which the user moves or resizes with the mouse. The framework's CRectTracker keeps the rectangle,
// the style and the handle size and calls these functions with them.
//
// The rectangle is in the window's client coordinates and may be inverted (left right of right, or top below
// bottom) after a track that allowed it; the handles and the outline are always placed on the normalised
// rectangle, and a hit names the handle by the rectangle's own corners and sides (hitTopLeft is the corner at
// rect.left, rect.top wherever that lies). The outline lies one pixel outside the rectangle; handles lie
// inside it or outside it as the style says.
#pragma once

#include "platform/base/types.h"

// Style bits.
constexpr UINT TRACKER_SOLID_LINE = 1;
constexpr UINT TRACKER_DOTTED_LINE = 2;
constexpr UINT TRACKER_HATCHED_BORDER = 4;
constexpr UINT TRACKER_RESIZE_INSIDE = 8;
constexpr UINT TRACKER_RESIZE_OUTSIDE = 16;
constexpr UINT TRACKER_HATCH_INSIDE = 32;

// Hits: the eight handles, then the rectangle itself.
constexpr int TRACKER_HIT_NOTHING = -1;
constexpr int TRACKER_HIT_TOP_LEFT = 0;
constexpr int TRACKER_HIT_TOP_RIGHT = 1;
constexpr int TRACKER_HIT_BOTTOM_RIGHT = 2;
constexpr int TRACKER_HIT_BOTTOM_LEFT = 3;
constexpr int TRACKER_HIT_TOP = 4;
constexpr int TRACKER_HIT_RIGHT = 5;
constexpr int TRACKER_HIT_BOTTOM = 6;
constexpr int TRACKER_HIT_LEFT = 7;
constexpr int TRACKER_HIT_MIDDLE = 8;

struct TrackerShape {
    RECT rect;
    UINT style;
    int handle_size; // pixels
};

// The rectangle with everything drawn around it: the outline, an outer hatched border and outer handles.
void tracker_true_rect(const TrackerShape& t, RECT* out);
// Which handle, or the rectangle (anywhere else within the true rectangle), lies under a client point.
int tracker_hit_test(const TrackerShape& t, POINT p);
// The handle as it shows on screen: a hit on an inverted rectangle turned into the handle at that place.
int tracker_normalize_hit(const TrackerShape& t, int hit);
// The stock cursor of a hit as it shows on screen (IDC_SIZENWSE, ...), or null for no hit.
LPCSTR tracker_cursor(int hit);
// For WM_SETCURSOR: over the tracker in the client area, sets the cursor of the handle under the mouse and
// gives TRUE; FALSE anywhere else (the caller then lets the window set its own).
BOOL tracker_set_cursor(const TrackerShape& t, HWND hwnd, UINT hit_test);
// Draws the tracker on a context whose logical units are the window's client pixels.
void tracker_draw(const TrackerShape& t, HDC hdc);
// Moves or resizes the rectangle with the mouse from `start` (a client point, where the left button went
// down): the handle under it moves its sides, the rectangle itself moves whole. Runs its own message loop
// with the mouse captured, showing the rectangle as it would be, until the left button is released. Esc, the
// right button or losing the capture cancel. TRUE, with the new rectangle stored, when the button was
// released with the rectangle changed; without `allow_invert` that rectangle is normalised. FALSE, with the
// rectangle as it was, when nothing changed, the tracking was cancelled or `start` is not on the tracker. The
// feedback is clipped to the client area of `clip_to` when one is given.
BOOL tracker_track(TrackerShape* t, HWND hwnd, POINT start, BOOL allow_invert, HWND clip_to);
