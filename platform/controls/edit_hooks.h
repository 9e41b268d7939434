// Between the edit control and a control built on its window procedure (the rich edit): before the edit sends
// a notification, and before it paints, it asks its own window, so that a procedure in front of the edit's
// can switch notifications off and choose the colours. The edit's own procedure answers with the usual
// behaviour.
#pragma once

#include "platform/window/window.h"

// wParam: the EN_ code about to be sent; TRUE to send it.
constexpr UINT EM_PRIVATE_NOTIFYGATE = WM_USER + 0x310;
// wParam: the HDC about to be painted; lParam: the WM_CTLCOLOR* message the edit would send its parent. The
// brush for the background, with the context's colours set, or 0 for the usual colours from the parent.
constexpr UINT EM_PRIVATE_COLORS = WM_USER + 0x311;
