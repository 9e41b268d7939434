#include "platform/controls/control_colors.h"

HBRUSH default_control_color(HDC dc, UINT msg) {
    switch (msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    case WM_CTLCOLORSCROLLBAR:
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
        return GetSysColorBrush(COLOR_SCROLLBAR);
    case WM_CTLCOLORBTN:
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_3DFACE));
        return GetSysColorBrush(COLOR_3DFACE);
    default:
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_3DFACE));
        return GetSysColorBrush(COLOR_3DFACE);
    }
}

HBRUSH control_color(HWND control, HDC dc, UINT msg) {
    HWND parent = GetParent(control);
    HBRUSH b = nullptr;
    // The default colours are in place before the parent sees the context, so that a parent that only changes
    // the text colour keeps the system background.
    HBRUSH def = default_control_color(dc, msg);
    if (parent)
        b = reinterpret_cast<HBRUSH>(
            SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    return b ? b : def;
}
