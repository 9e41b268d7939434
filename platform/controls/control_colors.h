// The colours of controls: each control asks its parent with a WM_CTLCOLOR* message for the brush of its
// background (and the parent may set the text and background colours of the context); a parent that does not
// answer leaves the system colours.
#pragma once

#include "platform/base/types.h"
#include "platform/window/window.h"

// Sets the system text and background colours for the kind of control `msg` stands for and returns its system
// brush: window colours for edits and list boxes, the scroll bar colour for scroll bars, 3-D face for the
// rest.
HBRUSH default_control_color(HDC dc, UINT msg);

// Asks the parent of `control` (WM_CTLCOLOR* `msg`) and falls back on the default.
HBRUSH control_color(HWND control, HDC dc, UINT msg);
