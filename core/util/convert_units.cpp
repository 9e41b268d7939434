// CConvert's dialog units: a window's own dialog font decides how many pixels a unit is.
#include "core/util/convert.h"
#include "platform/framework/framework.h"

namespace {

// The pixels of `units` dialog units across (or down) the window.
int mapped(CWnd* window, int units, bool across) {
    RECT r{0, 0, across ? units : 0, across ? 0 : units};
    if (window) ::MapDialogRect(window->m_hWnd, &r);
    return across ? r.right : r.bottom;
}

int to_units(CWnd* window, int pixels, bool across) {
    int per_thousand = mapped(window, 1000, across);
    if (per_thousand == 0) return 0;
    return static_cast<int>(static_cast<double>(pixels) * 1000.0 / per_thousand);
}

} // namespace

int CConvert::PixelsToDialogUnitsX(CWnd* window, int pixels) {
    return to_units(window, pixels, true);
}
int CConvert::PixelsToDialogUnitsY(CWnd* window, int pixels) {
    return to_units(window, pixels, false);
}
int CConvert::DialogUnitsToPixelsX(CWnd* window, int units) {
    return mapped(window, units, true);
}
int CConvert::DialogUnitsToPixelsY(CWnd* window, int units) {
    return mapped(window, units, false);
}
