/*
 * Turns a scroll code into a target position without limiting it to a range: from position 2 with
 * a page of 10, SB_PAGEUP gives -8.
 */
#include "platform/window/scroll_steps.h"

#include "platform/window/window.h"

bool scroll_target(WPARAM wp, const ScrollSteps& steps, int* target) {
    switch (LOWORD(wp)) {
    case SB_LINEUP:
        *target = steps.current - steps.line;
        return true;
    case SB_LINEDOWN:
        *target = steps.current + steps.line;
        return true;
    case SB_PAGEUP:
        *target = steps.current - steps.page;
        return true;
    case SB_PAGEDOWN:
        *target = steps.current + steps.page;
        return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        *target = static_cast<SHORT>(HIWORD(wp)) * steps.thumb_unit;
        return true;
    case SB_TOP:
        *target = 0;
        return true;
    case SB_BOTTOM:
        *target = steps.bottom;
        return true;
    // The target is left unwritten here, so a caller must test the result before using it.
    default:
        return false;
    }
}
