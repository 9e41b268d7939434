// The MDI frame classes: CMDIFrameWnd holds the MDI client (its pane) and the child frames in it;
// CMDIChildWnd is one child frame. The active child comes first for commands and keys; the frame's title
// names it while it is not maximised (the window layer shows a maximised one as "Frame - [Child]").
#pragma once

#include "platform/framework/frame.h"
#include "platform/window/mdi.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    HWND m_hWndMDIClient = nullptr;

    // Makes the MDI client, which lists the children in `window_menu` (null: nowhere).
    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* window_menu);
    // The popup of `bar` that holds the window commands (arrange, cascade, tile), or null.
    virtual HMENU GetWindowMenuPopup(HMENU bar);

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDINext();
    void MDICascade(int type = 0);
    void MDITile(int type = MDITILE_HORIZONTAL);
    void MDIIconArrange();

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateFrameTitle(BOOL add_to_title) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnUpdateMDIWindowCmd(CCmdUI* ui);
    BOOL OnMDIWindowCmd(UINT id);
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    // Made through the frame's MDI client (the main window when `frame` is null); hidden unless WS_VISIBLE.
    virtual BOOL Create(LPCSTR class_name, LPCSTR title,
                        DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* frame = nullptr);
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    BOOL DestroyWindow() override;
    void ActivateFrame(int cmd = -1) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateFrameTitle(BOOL add_to_title) override;

protected:
    // Activation, maximising, restoring and closing change the frame's title at the next idle time.
    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
