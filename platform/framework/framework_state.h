// The process-wide state of the framework classes, in one place: the application object, the object whose
// window is being created, the handle maps, the lock that keeps temporary objects alive while messages are
// handled, the message being handled, and the docking bars' activation echo. One thread (the user-interface
// thread) uses it; it is reached only through afx_state().
#pragma once

#include "platform/framework/handle_map.h"
#include "platform/window/window.h"

class CWinApp;
class CWnd;
class CDC;
class CGdiObject;
class CMenu;

struct AfxState {
    AfxState();
    ~AfxState();
    AfxState(const AfxState&) = delete;
    AfxState& operator=(const AfxState&) = delete;

    CWinApp* app = nullptr;
    // The object given the next window created through it (CreateEx, the dialog classes): the framework's
    // window procedure attaches it to the first window that has no object yet.
    CWnd* window_init = nullptr;

    CHandleMap<CWnd, HWND> windows;
    CHandleMap<CDC, HDC> dcs;
    CHandleMap<CGdiObject, HGDIOBJ> gdi_objects;
    CHandleMap<CMenu, HMENU> menus;
    // Temporary objects are deleted at idle time only while this is 0: every message being handled through
    // the framework holds it, so a pump that runs nested inside a handler frees nothing the handler holds.
    int temp_lock = 0;

    // The message being handled, for Default().
    MSG current{};
    // The dialogs' background and text colour set by CWinApp::SetDialogBkColor (no brush: the system's).
    HBRUSH dialog_brush = nullptr;
    COLORREF dialog_background = 0;
    COLORREF dialog_text = 0;
    // UpdateData's window while it exchanges data: notifications of its controls are not routed meanwhile.
    HWND lockout_notify = nullptr;
    // Set while a frame tells its small frames how to look, so that they do not tell it back.
    bool syncingActivation = false;
};

AfxState& afx_state();

// The object of a window: the attached one, else the object being created (window_init), which is attached
// now (and `subclass`ed when the window has a procedure of its own); null when there is neither.
CWnd* afx_claim_window(HWND hwnd, bool subclass);

// The message being handled and the temporary-object lock, for the time of one message.
class AfxMessageScope {
public:
    AfxMessageScope(HWND h, UINT m, WPARAM w, LPARAM l);
    ~AfxMessageScope();
    AfxMessageScope(const AfxMessageScope&) = delete;
    AfxMessageScope& operator=(const AfxMessageScope&) = delete;

private:
    MSG saved_;
};

// A framework exception that left a handler: reported (a refused data exchange has been reported already) and
// deleted; the answer of the message as a failure.
class CException;
LRESULT afx_report_handler_exception(CException* e, HWND h, UINT message);

// Deletes the temporary objects of every map when nothing holds them; TRUE when they were deleted.
BOOL AfxDeleteTempObjects();
