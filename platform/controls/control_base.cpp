/*
 * Holds the routines that control window procedures share. Notifications go synchronously to the
 * parent or another window, whose handler may destroy the control before the call returns. Text,
 * font and drawing helpers borrow a device context and put its selected objects, colours and modes
 * back. Class registration reserves the extra bytes where control_state_for keeps each window's
 * state.
 */
#include <algorithm>
#include <cstring>

#include "platform/controls/control_base.h"

bool notify_parent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent) {
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                    reinterpret_cast<LPARAM>(control));
    }
    // The handler may have destroyed the control, and its state with it, so a caller that gets
    // false must not touch that state.
    return IsWindow(control) != FALSE;
}

LRESULT notify_parent_nm(HWND control, UINT code, NMHDR* hdr) {
    return notify_window_nm(control, GetParent(control), code, hdr);
}

LRESULT notify_window_nm(HWND control, HWND to, UINT code, NMHDR* hdr) {
    NMHDR own{};
    if (!hdr) hdr = &own;
    int id = GetDlgCtrlID(control);
    hdr->hwndFrom = control;
    // Going through UINT keeps a negative id from being sign-extended: -1 becomes 0xFFFFFFFF in a
    // 64-bit field.
    hdr->idFrom = static_cast<UINT_PTR>(static_cast<UINT>(id));
    hdr->code = code;
    if (!to) return 0;
    return SendMessage(to, WM_NOTIFY, static_cast<WPARAM>(static_cast<UINT>(id)),
                       reinterpret_cast<LPARAM>(hdr));
}

WNDPROC edit_control_proc() {
    // The same procedure on every desktop: looked up once.
    static WNDPROC proc = nullptr;
    WNDCLASS wc{};
    // A failed lookup leaves proc null, so the next call tries again.
    if (!proc && GetClassInfo(nullptr, WC_EDIT, &wc)) proc = wc.lpfnWndProc;
    return proc;
}

TEXTMETRIC font_metrics(HWND control, HFONT font) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, control_font(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    if (tm.tmHeight <= 0) tm.tmHeight = 13;
    if (tm.tmAveCharWidth <= 0) tm.tmAveCharWidth = 6;
    return tm;
}

int text_width(HDC dc, const std::string& text) {
    SIZE sz{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &sz);
    return sz.cx;
}

int wheel_lines(WPARAM wp, int* rest) {
    // The wheel turned away from the user (a positive delta) scrolls up.
    *rest += static_cast<SHORT>(HIWORD(wp));
    // Division truncates toward zero, so both directions keep their remainder: -180 from a zero
    // rest gives -1 notch, leaves -60 and returns 3 lines down.
    int notches = *rest / WHEEL_DELTA;
    *rest -= notches * WHEEL_DELTA;
    return -3 * notches;
}

HFONT control_font(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::string window_text(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(hwnd, s.data(), n + 1);
    // Drops the terminating zero and any length the window reported but did not deliver.
    s.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return s;
}

std::string dialog_item_text(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? window_text(item) : std::string();
}

LRESULT answer_get_text(const std::string& text, WPARAM room, LPARAM buffer) {
    char* buf = reinterpret_cast<char*>(buffer);
    if (!buf || room == 0) return 0;
    // One byte of room is kept for the zero: "Button" with room 5 copies "Butt" and returns 4.
    size_t n = std::min(text.size(), static_cast<size_t>(room) - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return static_cast<LRESULT>(n);
}

DWORD window_style(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

void register_control_class(const char* name, WNDPROC proc, UINT class_style, LPCSTR cursor, int slots) {
    WNDCLASS wc{};
    wc.style = class_style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = CONTROL_EXTRA * slots;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

void fill_solid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void draw_disabled_text(HDC dc, const std::string& text, RECT r, UINT format) {
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    // Drawn second so that the shadow text lies over the highlight copy.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
}
