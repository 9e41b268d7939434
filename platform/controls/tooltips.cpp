// The tooltip control: tools, the relayed mouse messages that find the tool under the mouse, and the tip that
// follows on the clock: shown after the initial delay, popped after the pop-up delay or at a click, and moved
// to another tool after the reshow delay while one is up.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/controls/control_base.h"
#include "platform/controls/tooltips.h"
#include "platform/resources/resources.h"

namespace {

// Keeps a list of tools and, through one current index into it, the state of a single tip window.
// Relayed mouse messages choose the current tool and start a show timer; when that fires, the text
// is resolved, measured and stored as the window's text, which painting reads back. Popping hides
// the window, stops both tip timers and notes the time, so that a tip wanted soon afterwards comes
// faster. A third timer polls the cursor, since nothing is relayed once the mouse is outside the
// owner's windows. Notifications run foreign code in the middle of these steps, so showing a tip
// fetches the state again after sending them.
constexpr UINT_PTR k_show_timer = 1;
constexpr UINT_PTR k_pop_timer = 2;
constexpr UINT_PTR k_leave_timer = 3; // looks whether the mouse has left the current tool unrelayed
// Milliseconds between two looks at the cursor, so a tip can outlast the mouse's leaving by about
// this long.
constexpr UINT k_leave_check = 100;
constexpr int k_cursor_height = 20; // the tip sits this far below the mouse
constexpr int k_default_room = 80;  // TTM_GETTEXT without a size

// The control's own copy of a registered tool. The pair of hwnd and id identifies it, and its text
// comes from one of three sources: text, string_id, or a request to hwnd when on_demand is set.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE inst = nullptr;
    std::string text;
    bool on_demand = false; // LPSTR_TEXTCALLBACK
    UINT string_id = 0;     // a string resource of inst
    LPARAM param = 0;
};

// The delays are in milliseconds. Since current is an index into tools, with -1 for none, whatever
// removes a tool must adjust it.
struct TipState {
    std::vector<Tool> tools;
    bool active = true;
    UINT initial = 0, autopop = 0, reshow = 0;
    int current = -1;     // the tool under the mouse
    bool shown = false;   // the tip is up for the current tool
    bool clicked = false; // a click put the tip away; it stays away until the mouse leaves the tool
    DWORD popped_at = 0;  // when a tip last went, for the reshow delay
    // Tells a real popped_at from its initial 0, which would look like a recent pop shortly after
    // the system started.
    bool ever_popped = false;
    POINT mouse{0, 0}; // the last relayed mouse position (screen)
    COLORREF back = 0, fore = 0;
    // While false, the system's tip colours are looked up at each use and back and fore are
    // ignored.
    bool colours_set = false;
    // Negative means one line of any length; from 0 up, it is the width at which the text is
    // wrapped.
    int max_width = -1;
    RECT margin{0, 0, 0, 0};
    HFONT font = nullptr;
};

TipState* state(HWND h) {
    return control_state<TipState>(h);
}

// Derives the other two delays from the initial one: 500 ms gives 5000 ms before the tip pops and
// 100 ms for a reshow.
void default_delays(TipState* s, UINT initial) {
    s->initial = initial;
    s->autopop = initial * 10;
    s->reshow = initial / 5;
}

// A resource number travels in the pointer itself, with nothing above the low 16 bits: 5 or 65535
// passes, 65536 does not. Null counts as no text, not as number 0.
bool is_resource_number(LPCSTR p) {
    return p && (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0;
}

// Clears the old source before taking the new one, so at most one of the three is set. A plain
// text is copied, and a null one leaves the tool with an empty text, for which no tip is shown.
void set_text(Tool* t, const TOOLINFOA* ti) {
    t->on_demand = ti->lpszText == LPSTR_TEXTCALLBACKA;
    t->string_id = 0;
    t->text.clear();
    // The callback marker is the pointer value -1, so it must be dealt with before the pointer is
    // read as a string.
    if (t->on_demand) return;
    // A number in place of a text is a string resource (of the program's own module without an instance).
    if (is_resource_number(ti->lpszText))
        t->string_id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(ti->lpszText));
    else if (ti->lpszText)
        t->text = ti->lpszText;
}

Tool tool_from(const TOOLINFOA* ti) {
    Tool t;
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    t.inst = ti->hinst;
    // A caller using the first version of the structure has no lParam to read, so param stays 0.
    if (ti->cbSize >= sizeof(TOOLINFOA)) t.param = ti->lParam;
    set_text(&t, ti);
    return t;
}

// Leaves lpszText and cbSize as the caller set them; the text is fetched with TTM_GETTEXT instead.
void fill_info(const Tool& t, TOOLINFOA* ti) {
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.inst;
    if (ti->cbSize >= sizeof(TOOLINFOA)) ti->lParam = t.param;
}

bool valid_info(const TOOLINFOA* ti) {
    return ti && ti->cbSize >= TTTOOLINFOA_V1_SIZE;
}

// Adding does not check for duplicates, so of two tools with the same window and id the one added
// first is found.
int find_tool(TipState* s, HWND hwnd, UINT_PTR id) {
    for (int i = 0; i < static_cast<int>(s->tools.size()); ++i)
        if (s->tools[static_cast<size_t>(i)].hwnd == hwnd && s->tools[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

// The tool at a point of a window's client area.
int tool_at(TipState* s, HWND window, POINT pt) {
    for (int i = 0; i < static_cast<int>(s->tools.size()); ++i) {
        const Tool& t = s->tools[static_cast<size_t>(i)];
        // A tool that is a whole window matches wherever the point lies; its rect is not looked
        // at. Where tools overlap, the first in the list wins.
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == window) return i;
        } else if (t.hwnd == window && PtInRect(&t.rect, pt)) {
            return i;
        }
    }
    return -1;
}

// Whether the mouse, at screen point `p`, is still over tool i: over the tool's own window (not a window
// above it) and, for a rectangle, inside it.
bool over_tool(TipState* s, int i, POINT p) {
    // Expects a valid index. The final lookup goes through the whole list again, so a tool added
    // earlier that covers the same point makes this one count as left.
    const Tool& t = s->tools[static_cast<size_t>(i)];
    HWND window = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
    if (!IsWindow(window) || WindowFromPoint(p) != window) return false;
    ScreenToClient(window, &p);
    return tool_at(s, window, p) == i;
}

// The text of tool i now: asked of the tool's window when it gives it on demand. The control may be gone.
std::string resolve_text(HWND h, int i) {
    TipState* s = state(h);
    // A copy, because the window asked for the text may add or delete tools while it handles the
    // message, which would leave a reference into the list dangling.
    Tool t = s->tools[static_cast<size_t>(i)];
    if (!t.on_demand && !t.string_id) return t.text;
    HINSTANCE inst = t.inst;
    UINT id = t.string_id;
    std::string text;
    if (t.on_demand) {
        NMTTDISPINFOA nm{};
        nm.hdr.hwndFrom = h;
        nm.hdr.idFrom = t.id;
        nm.hdr.code = TTN_NEEDTEXTA;
        nm.uFlags = t.flags;
        nm.lParam = t.param;
        SendMessage(t.hwnd, WM_NOTIFY, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(&nm));
        // The answer may be a string resource, which is loaded below from the instance the window
        // named. Without that instance the answer is taken as a text.
        if (nm.hinst && is_resource_number(nm.lpszText)) {
            inst = nm.hinst;
            id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(nm.lpszText));
        } else {
            // Guards against a szText filled to its last byte: at most 79 characters count. As
            // lpszText starts out null, a window that fills in just szText is understood too.
            nm.szText[sizeof nm.szText - 1] = 0;
            text = nm.lpszText && nm.lpszText != LPSTR_TEXTCALLBACKA ? nm.lpszText : nm.szText;
            return text;
        }
    }
    char buf[1024];
    // A text longer than 1023 characters is cut to fit the buffer; a missing resource gives an
    // empty text.
    int n = LoadString(inst, id, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Used both to measure and to draw. The two must agree, or the text would not fit the window sized
// for it.
UINT text_format(HWND h, TipState* s) {
    return ((window_style(h) & TTS_NOPREFIX) ? DT_NOPREFIX : 0) |
           (s->max_width >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

void pop(HWND h, TipState* s) {
    // The timers go even when no tip is up, which is how a click or a change of tool cancels a tip
    // still waiting to show.
    KillTimer(h, k_show_timer);
    KillTimer(h, k_pop_timer);
    if (!s->shown) return;
    s->shown = false;
    s->popped_at = GetTickCount();
    s->ever_popped = true;
    ShowWindow(h, SW_HIDE);
    // The current tool is still the one the tip belonged to, so callers change current or erase
    // the tool after this call, not before.
    if (s->current >= 0) {
        const Tool& t = s->tools[static_cast<size_t>(s->current)];
        NMHDR hdr{h, t.id, TTN_POP};
        SendMessage(t.hwnd, WM_NOTIFY, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(&hdr));
    }
}

// A tip is written in the small font of the bars unless it was given another.
HFONT tip_font(TipState* s) {
    return s->font ? s->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Whether tips show now: the control is active and, unless it always tips, its owner's window is active.
bool may_show(HWND h, TipState* s) {
    if (!s->active) return false;
    if (window_style(h) & TTS_ALWAYSTIP) return true;
    HWND owner = GetWindow(h, GW_OWNER);
    return !owner || GetAncestor(owner, GA_ROOT) == GetActiveWindow();
}

void show(HWND h, TipState* s) {
    if (s->current < 0 || s->shown || !may_show(h, s)) return;
    std::string text = resolve_text(h, s->current);
    // The request for the text may have destroyed the control or deleted the tool, so both are
    // checked again. An empty text shows nothing.
    if (!(s = state(h)) || s->current < 0 || text.empty()) return;
    // Goes straight to the default procedure, which stores the text as the window's own for paint
    // to read.
    DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, tip_font(s));
    RECT r{0, 0, s->max_width >= 0 ? s->max_width : 0, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, text_format(h, s) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // The 6 and 4 are the insets paint leaves, 3 at each side and 2 above and below: a text of 50
    // by 13 without margins needs a window of 56 by 17.
    int w = r.right + 6 + s->margin.left + s->margin.right,
        ht = r.bottom + 4 + s->margin.top + s->margin.bottom;
    // Moves the tip left when it would cross the right edge: on a screen 1024 wide, a tip 200 wide
    // with the mouse at 900 starts at 824. The inner maximum keeps the range valid for a tip wider
    // than the screen.
    int x = std::clamp(static_cast<int>(s->mouse.x), 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    int y = s->mouse.y + k_cursor_height;
    // With no room below, the tip goes above the mouse: at height 768, a mouse at 750 and a tip 20
    // high give 770 + 20, so y becomes 730.
    if (y + ht > GetSystemMetrics(SM_CYSCREEN)) y = s->mouse.y - ht;
    s->shown = true;
    const Tool& t = s->tools[static_cast<size_t>(s->current)];
    NMHDR hdr{h, t.id, TTN_SHOW};
    SendMessage(t.hwnd, WM_NOTIFY, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(&hdr));
    if (!(s = state(h))) return;
    SetWindowPos(h, HWND_TOPMOST, x, y, w, ht, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetTimer(h, k_pop_timer, s->autopop, nullptr);
}

void relay(HWND h, TipState* s, const MSG* m) {
    if (!m) return;
    switch (m->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // Set for the release as well as the press. Further moves over the same tool then start no
        // timer.
        s->clicked = true;
        pop(h, s);
        return;
    case WM_MOUSEMOVE:
        break;
    default:
        return;
    }
    POINT pt{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
    // Stored for moves within the same tool too, so the tip appears where the mouse came to rest.
    s->mouse = pt;
    ClientToScreen(m->hwnd, &s->mouse);
    int tool = tool_at(s, m->hwnd, pt);
    if (tool == s->current) {
        // Resting is what counts: a move restarts the wait; a tip that is up stays.
        if (!s->shown && tool >= 0 && !s->clicked) SetTimer(h, k_show_timer, s->initial, nullptr);
        return;
    }
    // Must be worked out before pop clears shown. A tip that went less than the initial delay ago
    // counts as still up, so crossing a small gap between tools keeps the short delay. The
    // unsigned subtraction stays right when the tick count wraps.
    bool was_up = s->shown || (s->ever_popped && GetTickCount() - s->popped_at < s->initial);
    pop(h, s);
    s->current = tool;
    s->clicked = false;
    // An inactive control still tracks the current tool but starts no wait.
    if (tool >= 0 && s->active) SetTimer(h, k_show_timer, was_up ? s->reshow : s->initial, nullptr);
    // The owner relays only what its own windows see: a mouse that left them is noticed on the clock.
    if (tool >= 0)
        SetTimer(h, k_leave_timer, k_leave_check, nullptr);
    else
        KillTimer(h, k_leave_timer);
}

void check_left(HWND h, TipState* s) {
    POINT p;
    GetCursorPos(&p);
    // With no current tool, as after its deletion, this test fails and the code below stops the
    // polling.
    if (s->current >= 0 && s->current < static_cast<int>(s->tools.size()) && over_tool(s, s->current, p))
        return;
    KillTimer(h, k_leave_timer);
    pop(h, s);
    s->current = -1;
    s->clicked = false;
}

void paint(HWND h, TipState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    COLORREF back = s->colours_set ? s->back : GetSysColor(COLOR_INFOBK);
    COLORREF fore = s->colours_set ? s->fore : GetSysColor(COLOR_INFOTEXT);
    fill_solid(dc, rc, back);
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    std::string text = window_text(h);
    HGDIOBJ old = SelectObject(dc, tip_font(s));
    SetTextColor(dc, fore);
    int mode = SetBkMode(dc, TRANSPARENT);
    // The same insets and margins that show added to the measured text.
    RECT t{rc.left + 3 + s->margin.left, rc.top + 2 + s->margin.top, rc.right - 3 - s->margin.right,
           rc.bottom - 2 - s->margin.bottom};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, text_format(h, s));
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

LRESULT on_tool_message(HWND h, TipState* s, UINT msg, WPARAM wp, LPARAM lp) {
    TOOLINFOA* ti = reinterpret_cast<TOOLINFOA*>(lp);
    // For messages that name a tool, -1 covers both a missing or too short structure and a tool
    // that is not in the list.
    int i = valid_info(ti) ? find_tool(s, ti->hwnd, ti->uId) : -1;
    switch (msg) {
    case TTM_ADDTOOLA:
        if (!valid_info(ti)) return FALSE;
        s->tools.push_back(tool_from(ti));
        return TRUE;
    case TTM_DELTOOLA:
        if (i < 0) return 0;
        // Popping comes first because it notifies the tool about to be erased. Deleting an earlier
        // tool shifts the current one down: with current 3, deleting tool 1 makes it 2.
        if (i == s->current) {
            pop(h, s);
            s->current = -1;
        } else if (i < s->current) {
            --s->current;
        }
        s->tools.erase(s->tools.begin() + i);
        return 0;
    case TTM_NEWTOOLRECTA:
        if (i >= 0) s->tools[static_cast<size_t>(i)].rect = ti->rect;
        return 0;
    case TTM_GETTOOLINFOA:
        if (i < 0) return FALSE;
        fill_info(s->tools[static_cast<size_t>(i)], ti);
        return TRUE;
    case TTM_SETTOOLINFOA:
        // Replaces the whole tool, text included, but keeps its place in the list, so current
        // stays valid.
        if (i >= 0) s->tools[static_cast<size_t>(i)] = tool_from(ti);
        return 0;
    case TTM_UPDATETIPTEXTA:
        if (i < 0) return 0;
        set_text(&s->tools[static_cast<size_t>(i)], ti);
        // Popping and showing again measures the new text, resizes the window and restarts the
        // pop-up delay; the tool's window hears both notifications.
        if (i == s->current && s->shown) {
            pop(h, s);
            show(h, s);
        }
        return 0;
    case TTM_GETTEXTA: {
        if (i < 0 || !ti->lpszText) return 0;
        std::string text = resolve_text(h, i);
        size_t room = wp ? static_cast<size_t>(wp) : k_default_room;
        // One byte is kept for the terminator, so the default room of 80 takes 79 characters.
        size_t n = std::min(text.size(), room - 1);
        std::memcpy(ti->lpszText, text.data(), n);
        ti->lpszText[n] = 0;
        return 0;
    }
    case TTM_ENUMTOOLSA: {
        size_t k = static_cast<size_t>(wp);
        if (!valid_info(ti) || k >= s->tools.size()) return FALSE;
        fill_info(s->tools[k], ti);
        return TRUE;
    }
    case TTM_GETCURRENTTOOLA:
        // A tool under the mouse whose tip is not up does not count as current here. The structure
        // may be null when the caller wants just the yes or no.
        if (!s->shown || s->current < 0) return FALSE;
        if (valid_info(ti)) fill_info(s->tools[static_cast<size_t>(s->current)], ti);
        return TRUE;
    case TTM_HITTESTA: {
        TTHITTESTINFOA* hi = reinterpret_cast<TTHITTESTINFOA*>(lp);
        if (!hi) return FALSE;
        int t = tool_at(s, hi->hwnd, hi->pt);
        if (t < 0) return FALSE;
        if (hi->ti.cbSize >= TTTOOLINFOA_V1_SIZE) fill_info(s->tools[static_cast<size_t>(t)], &hi->ti);
        return TRUE;
    }
    default:
        return 0;
    }
}

LRESULT on_tip_message(HWND h, TipState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case TTM_ACTIVATE:
        s->active = wp != 0;
        if (!s->active) pop(h, s);
        return 0;
    case TTM_SETDELAYTIME: {
        // The time is a signed 16-bit value: at most 32767 ms, and a negative one restores the
        // default for the chosen delay, based on the double-click time.
        int v = static_cast<SHORT>(LOWORD(lp));
        UINT ms = v < 0 ? GetDoubleClickTime() : static_cast<UINT>(v);
        if (wp == TTDT_AUTOMATIC)
            default_delays(s, ms);
        else if (wp == TTDT_INITIAL)
            s->initial = v < 0 ? GetDoubleClickTime() : ms;
        else if (wp == TTDT_AUTOPOP)
            s->autopop = v < 0 ? GetDoubleClickTime() * 10 : ms;
        else if (wp == TTDT_RESHOW)
            s->reshow = v < 0 ? GetDoubleClickTime() / 5 : ms;
        return 0;
    }
    case TTM_GETDELAYTIME:
        return wp == TTDT_AUTOPOP ? s->autopop : wp == TTDT_RESHOW ? s->reshow : s->initial;
    case TTM_RELAYEVENT:
        relay(h, s, reinterpret_cast<const MSG*>(lp));
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s->tools.size());
    case TTM_SETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
        // Setting one colour fixes the other at its present system value, as a single flag covers
        // both.
        if (!s->colours_set) {
            s->back = GetSysColor(COLOR_INFOBK);
            s->fore = GetSysColor(COLOR_INFOTEXT);
            s->colours_set = true;
        }
        (msg == TTM_SETTIPBKCOLOR ? s->back : s->fore) = static_cast<COLORREF>(wp);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return static_cast<LRESULT>(s->colours_set ? s->back : GetSysColor(COLOR_INFOBK));
    case TTM_GETTIPTEXTCOLOR:
        return static_cast<LRESULT>(s->colours_set ? s->fore : GetSysColor(COLOR_INFOTEXT));
    case TTM_SETMAXTIPWIDTH: {
        int old = s->max_width;
        s->max_width = static_cast<int>(lp);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return s->max_width;
    case TTM_SETMARGIN:
        if (lp) s->margin = *reinterpret_cast<const RECT*>(lp);
        return 0;
    case TTM_GETMARGIN:
        if (lp) *reinterpret_cast<RECT*>(lp) = s->margin;
        return 0;
    case TTM_POP:
        pop(h, s);
        return 0;
    case TTM_UPDATE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    default:
        return on_tool_message(h, s, msg, wp, lp);
    }
}

LRESULT tooltip_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TipState* s = control_state_for<TipState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    if (msg >= TTM_ACTIVATE && msg <= TTM_UPDATE) return on_tip_message(h, s, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        // Runs while the window is being created, so the delays are set before the owner can send
        // its first message.
        default_delays(s, GetDoubleClickTime());
        SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TOOLWINDOW));
        break;
    case WM_NCHITTEST:
        return HTTRANSPARENT; // the tip never takes the mouse from the tool under it
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (wp == k_show_timer) {
            // Timers repeat until killed, and this one is meant to fire once per wait.
            KillTimer(h, k_show_timer);
            show(h, s);
        } else if (wp == k_pop_timer) {
            pop(h, s);
        } else if (wp == k_leave_timer) {
            check_left(h, s);
        }
        return 0;
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(msg, wp, lp, s, [](bool) {});
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

} // namespace

// Takes no account of delays, activity or whether a tip is up. A tool with an empty text still
// gives true, and text may be null when just the hit matters.
bool tooltip_text_at(HWND tooltip, HWND window, POINT pt, std::string* text) {
    TipState* s = state(tooltip);
    char cls[64] = {};
    GetClassName(tooltip, cls, sizeof cls);
    // The class is compared before the state is used, since a window of another class would hold a
    // different state.
    if (!s || std::strcmp(cls, TOOLTIPS_CLASS) != 0) return false;
    int i = tool_at(s, window, pt);
    if (i < 0) return false;
    if (text) *text = resolve_text(tooltip, i);
    return true;
}

void register_tooltips_class() {
    // CS_SAVEBITS lets the system keep the pixels under the tip and put them back when it hides,
    // sparing the windows below a repaint.
    register_control_class(TOOLTIPS_CLASS, tooltip_proc, CS_SAVEBITS, IDC_ARROW);
}
