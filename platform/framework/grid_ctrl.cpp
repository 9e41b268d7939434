/*
 * Makes a grid window that reports its events to the CGridCtrl, which subclasses it from the
 * creation callback.
 */
#include "platform/framework/grid_ctrl.h"

BOOL CGridCtrl::CreateGrid(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    HWND made = GridControl::Create(style, rect, parent ? parent->GetSafeHwnd() : nullptr, int(id), this,
                                    [this](HWND hwnd) { SubclassWindow(hwnd); });
    return made != nullptr;
}
