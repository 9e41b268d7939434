// A control bar for the framework's tests: the layer's toolbar control with two buttons (commands 100 and
// 101) and a separator between them, docking on every side.
#pragma once

#include "platform/controls/toolbar.h"
#include "platform/framework/framework.h"

class ButtonBar : public CControlBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(120, 24) : CSize(24, 120);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL Make(CWnd* frame, UINT id) {
        m_dwStyle = CBRS_TOP;
        if (!CreateEx(0, TOOLBARCLASSNAME, "Buttons", WS_CHILD | WS_VISIBLE, 0, 0, 120, 24, frame->m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
            return FALSE;
        SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        TBBUTTON buttons[3] = {};
        buttons[0].idCommand = 100;
        buttons[0].fsState = TBSTATE_ENABLED;
        buttons[1].fsStyle = TBSTYLE_SEP;
        buttons[2].idCommand = 101;
        buttons[2].fsState = TBSTATE_ENABLED;
        SendMessage(TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons));
        EnableDocking(CBRS_ALIGN_ANY);
        return TRUE;
    }
    CRect ItemRect(int index) {
        CRect r;
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
};
