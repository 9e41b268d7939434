// CGridCtrl: the grid control as a framework window. A class derived from it overrides the grid's
// notifications (GridEvents) as virtual members and drives the grid through Grid().
#pragma once

#include "platform/framework/cwnd.h"
#include "platform/grid/grid.h"

class CGridCtrl : public CWnd, public GridEvents {
public:
    // Makes the grid window as a child of `parent` and takes it over; OnSetup runs before this returns.
    BOOL CreateGrid(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The grid of the window, null before it is made and after it is gone.
    GridControl* Grid() const { return grid_control(m_hWnd); }
};
