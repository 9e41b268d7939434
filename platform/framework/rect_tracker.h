// CRectTracker: a rectangle on a window that the user moves and resizes with the mouse. The object keeps the
// rectangle (client coordinates of the window it is tracked on), the style and the handle size as public
// members the program sets directly; the layer's rectangle tracker places, draws, hit-tests and tracks it.
#pragma once

#include "platform/base/types.h"
#include "platform/framework/geometry.h"
#include "platform/window/rect_tracker.h"

class CDC;
class CWnd;

class CRectTracker {
public:
    enum StyleFlags : UINT {
        solidLine = TRACKER_SOLID_LINE,
        dottedLine = TRACKER_DOTTED_LINE,
        hatchedBorder = TRACKER_HATCHED_BORDER,
        resizeInside = TRACKER_RESIZE_INSIDE,
        resizeOutside = TRACKER_RESIZE_OUTSIDE,
        hatchInside = TRACKER_HATCH_INSIDE,
    };
    enum TrackerHit {
        hitNothing = TRACKER_HIT_NOTHING,
        hitTopLeft = TRACKER_HIT_TOP_LEFT,
        hitTopRight = TRACKER_HIT_TOP_RIGHT,
        hitBottomRight = TRACKER_HIT_BOTTOM_RIGHT,
        hitBottomLeft = TRACKER_HIT_BOTTOM_LEFT,
        hitTop = TRACKER_HIT_TOP,
        hitRight = TRACKER_HIT_RIGHT,
        hitBottom = TRACKER_HIT_BOTTOM,
        hitLeft = TRACKER_HIT_LEFT,
        hitMiddle = TRACKER_HIT_MIDDLE,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_nStyle(style), m_rect(rect) {}

    UINT m_nStyle = 0;
    CRect m_rect;
    int m_nHandleSize = 5; // pixels

    void Draw(CDC* dc) const;
    // The rectangle with the outline, an outer hatched border and outer handles around it.
    void GetTrueRect(LPRECT rect) const;
    // For OnSetCursor: TRUE, with the cursor of the handle under the mouse set, over the tracker.
    BOOL SetCursor(CWnd* wnd, UINT hit_test) const;
    // Moves or resizes m_rect with the mouse from `point` (where the left button went down) until the button
    // comes up; TRUE when the rectangle changed, FALSE when Esc cancelled, nothing moved or `point` missed.
    BOOL Track(CWnd* wnd, CPoint point, BOOL allow_invert = FALSE, CWnd* clip_to = nullptr);
    int HitTest(CPoint point) const;
    // The handle a hit shows on screen when m_rect is inverted.
    int NormalizeHit(int handle) const;

private:
    TrackerShape shape() const { return TrackerShape{m_rect, m_nStyle, m_nHandleSize}; }
};
