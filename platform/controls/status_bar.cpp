// The status bar: parts with texts (a tab centres what follows it, a second tab puts the rest at the right
// edge), simple mode, the size grip, and its place along the bottom of its parent.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/control_base.h"
#include "platform/controls/status_bar.h"

namespace {

// Keeps the texts and right edges of the parts in a StatusState and computes rectangles from them
// whenever they are needed. status_proc sends the SB_ messages to on_bar_message, which changes
// the state and invalidates; painting, invalidation and SB_GETRECT all get their geometry from
// part_rect. The window text is not stored apart but read from and written to part 0, so one part
// must always exist. The bar finds its own place from the parent's client area, and a WM_SIZE is
// enough to make it do so again.
constexpr int k_vertical_border = 2;
constexpr int k_spacing = 2; // between parts
constexpr int k_text_margin = 3;

struct Part {
    std::string text;
    // Holds the SBT_ bits as they came in the high byte of SB_SETTEXT's wParam, and is handed back
    // in that form by SB_GETTEXT.
    WORD type = 0;
};

struct StatusState {
    // Runs parallel to parts: entry i is the right edge of part i, so both vectors must keep the
    // same length. A negative edge means up to the end of the bar.
    std::vector<int> rights{-1};
    std::vector<Part> parts{1};
    // Kept apart from parts, so that switching simple mode on and off leaves their texts
    // untouched.
    Part simple;
    bool is_simple = false;
    int min_height = 0;
    HFONT font = nullptr;
    COLORREF back = CLR_DEFAULT;
};

int grip_size(HWND h) {
    return (window_style(h) & SBARS_SIZEGRIP) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int bar_height(HWND h, StatusState* s) {
    // The 7 pixels are added to the height of the text: a font 13 high gives a bar of 20, unless
    // the minimum is larger.
    return std::max(s->min_height, static_cast<int>(font_metrics(h, s->font).tmHeight) + 7);
}

RECT part_rect(HWND h, StatusState* s, int i) {
    RECT rc;
    GetClientRect(h, &rc);
    if (s->is_simple) return RECT{rc.left, rc.top + k_vertical_border, rc.right - grip_size(h), rc.bottom};
    // With edges {100, -1} in a bar 300 wide and no grip, part 0 spans 0 to 100 and part 1 spans
    // 102 to 300.
    int left = i == 0 ? 0 : s->rights[static_cast<size_t>(i - 1)] + k_spacing;
    int right = s->rights[static_cast<size_t>(i)];
    // Also cuts edges that lie beyond a bar that has become narrow. If that puts the right edge
    // before the left one, the max below makes the part empty instead of inverted.
    if (right < 0 || right > rc.right - grip_size(h)) right = rc.right - grip_size(h);
    return RECT{left, rc.top + k_vertical_border, std::max(left, right), rc.bottom};
}

Part* part_for(StatusState* s, WPARAM wp) {
    // The low byte is the part number and the rest the drawing type, so 0x0201 means part 1 with
    // SBT_POPOUT. Part numbers end at 254, which keeps 255 free for the simple text.
    size_t i = wp & 0xFF;
    if (i == SB_SIMPLEID) return &s->simple;
    return i < s->parts.size() ? &s->parts[i] : nullptr;
}

// Along the bottom of the parent, as wide as it, unless the styles leave that to the parent.
void place(HWND h, StatusState* s) {
    DWORD style = window_style(h);
    HWND parent = GetParent(h);
    if (!parent || (style & CCS_NOPARENTALIGN)) return;
    RECT pc, wr;
    GetClientRect(parent, &pc);
    GetWindowRect(h, &wr);
    // Taken from the font and not from the present size, so the WM_SIZE this call may cause
    // computes the same height and the resizing comes to rest.
    int height = (style & CCS_NORESIZE) ? wr.bottom - wr.top : bar_height(h, s);
    // CCS_BOTTOM is 3 and contains the bit of CCS_TOP, 1, so the whole value has to be compared;
    // testing the one bit would send bottom bars to the top.
    bool top = (style & CCS_BOTTOM) == CCS_TOP;
    SetWindowPos(h, nullptr, 0, top ? 0 : pc.bottom - height, pc.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void draw_part(HWND h, HDC dc, const Part& p, RECT r) {
    if (!(p.type & SBT_NOBORDERS))
        DrawEdge(dc, &r, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    RECT t{r.left + k_text_margin, r.top + 1, r.right - k_text_margin, r.bottom - 1};
    // Up to three pieces: left, centred after a tab, at the right after a second tab.
    size_t a = p.text.find('\t'), b = a == std::string::npos ? a : p.text.find('\t', a + 1);
    // "Ready\tLn 4\tINS" has its tabs at 5 and 10 and gives "Ready", "Ln 4" and "INS". Without a
    // tab, a is npos and the whole text is the left piece.
    std::string left = p.text.substr(0, a);
    std::string centre =
        a == std::string::npos ? "" : p.text.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    std::string right = b == std::string::npos ? "" : p.text.substr(b + 1);
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // The three pieces share one rectangle and none makes room for another, so long ones can
    // overlap.
    DrawText(dc, left.c_str(), static_cast<int>(left.size()), &t, fmt | DT_LEFT);
    DrawText(dc, centre.c_str(), static_cast<int>(centre.size()), &t, fmt | DT_CENTER);
    DrawText(dc, right.c_str(), static_cast<int>(right.size()), &t, fmt | DT_RIGHT);
}

void draw_grip(HDC dc, RECT rc, int size) {
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    // Each step of 4 pixels is one ridge: a light diagonal, two shadow ones beside it and a gap. A
    // size of 17 gives four ridges, at 3, 7, 11 and 15.
    for (int k = 3; k < size; k += 4) {
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, rc.right - k - 1, rc.bottom - 1, nullptr);
        LineTo(dc, rc.right, rc.bottom - k - 2);
        SelectObject(dc, shadow);
        for (int d = 1; d <= 2; ++d) {
            MoveToEx(dc, rc.right - k + d - 1, rc.bottom - 1, nullptr);
            LineTo(dc, rc.right, rc.bottom - k + d - 2);
        }
        SelectObject(dc, old);
    }
    DeleteObject(light);
    DeleteObject(shadow);
}

void paint(HWND h, StatusState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    fill_solid(dc, rc, s->back == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : s->back);
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    int mode = SetBkMode(dc, TRANSPARENT);
    if (s->is_simple) {
        draw_part(h, dc, s->simple, part_rect(h, s, 0));
    } else {
        for (int i = 0; i < static_cast<int>(s->parts.size()); ++i)
            draw_part(h, dc, s->parts[static_cast<size_t>(i)], part_rect(h, s, i));
    }
    if (grip_size(h)) draw_grip(dc, rc, grip_size(h));
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void invalidate_part(HWND h, StatusState* s, WPARAM wp) {
    size_t i = wp & 0xFF;
    // In simple mode the parts are not on the screen, so their rectangles would mean nothing; the
    // whole bar is repainted.
    if (i == SB_SIMPLEID || s->is_simple || i >= s->parts.size()) {
        InvalidateRect(h, nullptr, TRUE);
        return;
    }
    RECT r = part_rect(h, s, static_cast<int>(i));
    InvalidateRect(h, &r, TRUE);
}

// Serves both the text and the length query, the latter with a null buffer. No size comes with the
// message, so the buffer must hold the text and its terminating zero.
LRESULT copy_text(const Part* p, LPSTR out) {
    if (!p) return 0;
    if (out) {
        std::memcpy(out, p->text.data(), p->text.size());
        out[p->text.size()] = 0;
    }
    return MAKELONG(static_cast<WORD>(p->text.size()), p->type);
}

LRESULT on_bar_message(HWND h, StatusState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case SB_SETTEXTA: {
        Part* p = part_for(s, wp);
        if (!p) return FALSE;
        p->text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        p->type = static_cast<WORD>(wp & 0xFF00);
        invalidate_part(h, s, wp);
        return TRUE;
    }
    case SB_GETTEXTA:
        return copy_text(part_for(s, wp), reinterpret_cast<LPSTR>(lp));
    case SB_GETTEXTLENGTHA:
        return copy_text(part_for(s, wp), nullptr);
    case SB_SETPARTS: {
        const int* rights = reinterpret_cast<const int*>(lp);
        // Refusing 0 keeps part 0 alive for WM_GETTEXT, and the limit of 255 keeps the indices
        // below SB_SIMPLEID.
        if (!rights || wp < 1 || wp > 255) return FALSE;
        s->rights.assign(rights, rights + wp);
        // Parts that remain keep their text and type, new ones start empty, and those past the
        // count are dropped.
        s->parts.resize(wp);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETPARTS: {
        int* out = reinterpret_cast<int*>(lp);
        // Copies at most wp edges, but the result is the full number of parts, so a null buffer
        // can be used just to ask for it.
        for (size_t i = 0; out && i < std::min(static_cast<size_t>(wp), s->rights.size()); ++i)
            out[i] = s->rights[i];
        return static_cast<LRESULT>(s->rights.size());
    }
    case SB_GETBORDERS: {
        int* out = reinterpret_cast<int*>(lp);
        if (!out) return FALSE;
        out[0] = 0;
        out[1] = k_vertical_border;
        out[2] = k_spacing;
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        // Nothing moves yet: the value counts at the next WM_SIZE or when status_bar_height is
        // asked.
        s->min_height = static_cast<int>(wp);
        return 0;
    case SB_SIMPLE:
        s->is_simple = wp != 0;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case SB_ISSIMPLE:
        return s->is_simple;
    case SB_GETRECT: {
        if (!lp || (!s->is_simple && wp >= s->parts.size())) return FALSE;
        *reinterpret_cast<RECT*>(lp) = part_rect(h, s, static_cast<int>(wp));
        return TRUE;
    }
    default:
        return 0;
    }
}

LRESULT status_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    StatusState* s = control_state_for<StatusState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    // Takes the range from WM_USER + 1 to WM_USER + 14; numbers in it without a case are answered
    // with 0. SB_SETBKCOLOR is a common control message and is handled below.
    if (msg >= SB_SETTEXTA && msg <= SB_ISSIMPLE) return on_bar_message(h, s, msg, wp, lp);
    switch (msg) {
    case WM_CREATE: {
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        if (cs->lpszName) s->parts[0].text = cs->lpszName;
        place(h, s);
        return 0;
    }
    case WM_SIZE:
        place(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
        // A wParam of 0 means part 0 with drawing type 0, so setting the window text also brings
        // back the plain sunken border.
        return on_bar_message(h, s, SB_SETTEXTA, 0, lp);
    case WM_GETTEXT:
        return answer_get_text(s->parts[0].text, wp, lp);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s->parts[0].text.size());
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(h, msg, wp, lp, s);
    case SB_SETBKCOLOR: {
        COLORREF old = s->back;
        s->back = static_cast<COLORREF>(lp);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case WM_LBUTTONDOWN: {
        // The grip sizes the window the bar belongs to.
        RECT rc;
        GetClientRect(h, &rc);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int g = grip_size(h);
        HWND top = GetAncestor(h, GA_ROOT);
        if (g && pt.x >= rc.right - g && pt.y >= rc.bottom - g && (window_style(top) & WS_THICKFRAME)) {
            ClientToScreen(h, &pt);
            // The direction goes into the low bits of SC_SIZE: 17 - 10 + 1 is 8, the bottom right
            // corner. The system then runs the sizing loop, which expects the point in screen
            // coordinates.
            SendMessage(top, WM_SYSCOMMAND, SC_SIZE + (HTBOTTOMRIGHT - HTLEFT + 1), MAKELPARAM(pt.x, pt.y));
        }
        return 0;
    }
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

} // namespace

// Lets a parent reserve space for the bar; gives 0 when the window has no status bar state.
int status_bar_height(HWND bar) {
    StatusState* s = control_state<StatusState>(bar);
    return s ? bar_height(bar, s) : 0;
}

void register_status_class() {
    register_control_class(STATUSCLASSNAME, status_proc, 0, IDC_ARROW);
}
