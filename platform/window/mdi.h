// The multiple-document interface: a frame window holds an MDI client window (class "MDICLIENT") in its
// client area, and the client holds the document windows (MDI children). The frame's procedure passes what it
// does not handle to DefFrameProc, each child's to DefMDIChildProc.
//
// One child at a time is the active one: its caption shows active while the frame is, it has the focus, and
// it is checked in the window menu, which lists every child ("&1 title", "&2 title", ... with the commands
// idFirstChild, idFirstChild + 1, ...). A maximised child fills the client with its caption out of view: its
// system menu and its caption buttons join the frame's menu bar (the menu's first item and three items at the
// right end) and its title joins the frame's ("Frame - [Child]"); activating another child maximises that one
// instead.
#pragma once

#include "platform/base/types.h"
#include "platform/window/window.h"

constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_MDIREFRESHMENU = 0x0234;

// WM_MDITILE and WM_MDICASCADE.
constexpr WPARAM MDITILE_VERTICAL = 0x0000;
constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;

// The MDI client's style: children keep exactly the styles they are created with.
constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

// The creation parameter of the MDI client window.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu; // the popup that lists the children (may be null)
    UINT idFirstChild; // the command of the first child's entry
};

// WM_MDICREATE's parameter.
struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam; // handed on as the CREATESTRUCT's lpCreateParams points to this structure
};
typedef MDICREATESTRUCT* LPMDICREATESTRUCT;

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp);
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wp, LPARAM lp);
// Ctrl+F4 closes the active child, Ctrl+F6 and Ctrl+Tab move to the next one (with Shift to the previous
// one); TRUE when the key was one of these and has been acted on.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
// Creates a child through the client (WM_MDICREATE).
HWND CreateMDIWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND client, HINSTANCE instance, LPARAM param);
