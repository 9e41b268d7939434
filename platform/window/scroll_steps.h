// Turning a scroll bar's code into the position it asks for, for every window that scrolls its own view
// (edits, list boxes, list views, the MDI client).
#pragma once

#include "platform/base/types.h"

// What a scroll bar's code (the low word of WM_VSCROLL's or WM_HSCROLL's `wp`) asks for: the new position,
// from the current one, the sizes of a line and a page, the last position and the unit of the thumb's
// position.
struct ScrollSteps {
    int current;
    int line;
    int page;
    int bottom;
    int thumb_unit = 1;
};
// False for a code that asks for no position (SB_ENDSCROLL and unknown codes).
bool scroll_target(WPARAM wp, const ScrollSteps& steps, int* target);
