// CRectTracker over the layer's rectangle tracker.
#include "platform/framework/rect_tracker.h"

#include "platform/framework/cwnd.h"
#include "platform/framework/gdi_wrappers.h"

void CRectTracker::Draw(CDC* dc) const {
    if (dc) tracker_draw(shape(), dc->m_hDC);
}

void CRectTracker::GetTrueRect(LPRECT rect) const {
    if (rect) tracker_true_rect(shape(), rect);
}

BOOL CRectTracker::SetCursor(CWnd* wnd, UINT hit_test) const {
    return wnd ? tracker_set_cursor(shape(), wnd->m_hWnd, hit_test) : FALSE;
}

BOOL CRectTracker::Track(CWnd* wnd, CPoint point, BOOL allow_invert, CWnd* clip_to) {
    if (!wnd) return FALSE;
    // The drag runs on a copy of the rectangle, style and handle size, so a cancelled or missed
    // one leaves m_rect as it was.
    TrackerShape t = shape();
    if (!tracker_track(&t, wnd->m_hWnd, point, allow_invert, clip_to ? clip_to->m_hWnd : nullptr))
        return FALSE;
    // Only the rectangle is taken back from the copy. It may be inverted when allow_invert is set,
    // the case NormalizeHit deals with.
    m_rect = t.rect;
    return TRUE;
}

int CRectTracker::HitTest(CPoint point) const {
    return tracker_hit_test(shape(), point);
}

int CRectTracker::NormalizeHit(int handle) const {
    return tracker_normalize_hit(shape(), handle);
}
