#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/framework.h"
#include "platform/framework/rect_tracker.h"
#include "platform/testing/driver.h"
#include "tests/platform/framework/framework_harness.h"

namespace {

// A window with one element under a tracker, in the manner of the graphical form editor: a press on the
// tracker tracks it, and a completed track stores the true rectangle less the outline.
class EditorWnd : public CWnd {
public:
    CRectTracker m_tracker;
    CRect m_element{40, 30, 100, 80};
    std::vector<BOOL> m_tracks;
    void OnLButtonDown(UINT, CPoint p) {
        if (m_tracker.HitTest(p) == CRectTracker::hitNothing) return;
        BOOL changed = m_tracker.Track(this, p, FALSE, nullptr);
        m_tracks.push_back(changed);
        if (changed) {
            m_tracker.GetTrueRect(&m_element);
            m_element.DeflateRect(1, 1);
        }
    }
    BOOL OnSetCursor(CWnd* wnd, UINT hit_test, UINT message) {
        if (m_tracker.SetCursor(this, hit_test)) return TRUE;
        return CWnd::OnSetCursor(wnd, hit_test, message);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EditorWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

} // namespace

TEST(RectTrackerClass, TracksAWindowsElementAndReportsItsHandles) {
    DialogDesktop desk;
    EditorWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "editor", WS_POPUP | WS_VISIBLE, 10, 10, 200, 150, nullptr, nullptr));
    w.m_tracker.m_nStyle = CRectTracker::solidLine | CRectTracker::resizeInside;
    w.m_tracker.m_nHandleSize = 6;
    w.m_tracker.m_rect = w.m_element;
    EXPECT_EQ(w.m_tracker.HitTest(CPoint(99, 79)), CRectTracker::hitBottomRight);
    EXPECT_EQ(w.m_tracker.HitTest(CPoint(70, 55)), CRectTracker::hitMiddle);
    EXPECT_EQ(w.m_tracker.HitTest(CPoint(150, 120)), CRectTracker::hitNothing);
    CRect whole;
    w.m_tracker.GetTrueRect(&whole);
    EXPECT_EQ(whole, CRect(39, 29, 101, 81));

    // The bottom-right handle dragged out by (20, 10): the element grows.
    ui_drag(w.m_hWnd, POINT{99, 79}, POINT{119, 89});
    EXPECT_EQ(w.m_tracks, std::vector<BOOL>{TRUE});
    EXPECT_EQ(w.m_element, CRect(40, 30, 120, 90));
    // Over a handle the cursor shows which way it sizes.
    POINT p{41, 31};
    ClientToScreen(w.m_hWnd, &p);
    ui_move_mouse_to(p);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENWSE));
    // A press in place changes nothing.
    ui_click(w.m_hWnd, 70, 55);
    EXPECT_EQ(w.m_tracks, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_EQ(w.m_element, CRect(40, 30, 120, 90));
    w.DestroyWindow();
}
