// Raw input: queued as it arrives, turned into window messages in order when the message loop reaches it.
#include "platform/window/input.h"
#include "platform/base/clock.h"
#include "platform/window/input_impl.h"

namespace win {

namespace {

// Stamps the time of arrival, not the time at which the message loop gets to it. Input is dropped
// while the desktop is closed.
void push(RawInput r) {
    State& s = st();
    if (!s.open) return;
    r.time = GetTickCount();
    // Consecutive pointer moves collapse into the last one.
    if (r.kind == RawKind::MouseMove && !s.raw.empty() && s.raw.back().kind == RawKind::MouseMove &&
        !s.raw.back().reset_click) {
        // The new move replaces the waiting one. A waiting double-click reset is a MouseMove as
        // well, but it must not be overwritten, or the reset would be lost.
        s.raw.back() = r;
        return;
    }
    s.raw.push_back(r);
}

// A window filter also lets its children's messages through. The range 0 to 0 means no limit on
// the message number, and the handle -1 matches no input at all.
bool matches(HWND filter, UINT first, UINT last, const MSG& m) {
    if (filter == reinterpret_cast<HWND>(-1)) return false;
    if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

bool take_cooked(HWND filter, UINT first, UINT last, MSG* out, bool remove, size_t from) {
    State& s = st();
    for (size_t i = from; i < s.cooked.size(); ++i) {
        if (!matches(filter, first, last, s.cooked[i])) continue;
        *out = s.cooked[i];
        if (remove) {
            s.cooked.erase(s.cooked.begin() + static_cast<long>(i));
            // Recorded only when the key message really leaves the queue, not when it is merely
            // peeked at.
            if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN) s.last_key_lparam = out->lParam;
        }
        return true;
    }
    return false;
}

} // namespace

// Serves messages cooked earlier first, then cooks raw input one item at a time until something
// matches. Messages that do not fit the filter stay in s.cooked, in order, for a later call.
bool cook_input(HWND filter, UINT first, UINT last, MSG* out, bool remove) {
    State& s = st();
    if (take_cooked(filter, first, last, out, remove, 0)) return true;
    while (!s.raw.empty()) {
        RawInput r = s.raw.front();
        s.raw.pop_front();
        size_t before = s.cooked.size();
        if (r.kind == RawKind::Key || r.kind == RawKind::Char)
            cook_key(r);
        else
            cook_mouse(r);
        // One raw item may yield no message or several. The search starts at the new ones, since
        // those before them have already failed the filter.
        if (s.cooked.size() > before && take_cooked(filter, first, last, out, remove, before)) return true;
    }
    return false;
}

void reset_input() {
    State& s = st();
    s.raw.clear();
    s.cooked.clear();
    for (BYTE& k : s.keys)
        k = 0;
    for (BYTE& k : s.async_keys)
        k = 0;
    s.last_click = ClickRecord{};
    s.alt_numpad = -1;
    s.text_follows.clear();
    s.last_key_lparam = 0;
    s.cursor = POINT{0, 0};
}

} // namespace win

using namespace win;

void input_mouse_move(int x, int y) {
    RawInput r{RawKind::MouseMove};
    r.x = x;
    r.y = y;
    push(r);
}

void input_mouse_button(MouseButton button, bool down, int x, int y) {
    RawInput r{RawKind::MouseButton};
    r.x = x;
    r.y = y;
    r.button = button;
    r.down = down;
    push(r);
}

void input_mouse_wheel(int delta, int x, int y) {
    RawInput r{RawKind::Wheel};
    r.x = x;
    r.y = y;
    r.delta = delta;
    push(r);
}

void input_key(UINT vk, UINT scan, bool extended, bool down) {
    RawInput r{RawKind::Key};
    // Only the low byte of each code is kept: 0x1A5 becomes 0xA5.
    r.vk = vk & 0xFF;
    r.scan = scan & 0xFF;
    r.extended = extended;
    r.down = down;
    push(r);
}

void input_vk(UINT vk, bool down) {
    bool ext = false;
    UINT scan = vk_scan_code(vk, &ext);
    input_key(vk, scan, ext, down);
}

// There is no such form for a release; the key goes up through input_key.
void input_key_text_follows(UINT vk, UINT scan, bool extended) {
    RawInput r{RawKind::Key};
    r.vk = vk & 0xFF;
    r.scan = scan & 0xFF;
    r.extended = extended;
    r.down = true;
    r.text_follows = true;
    push(r);
}

void input_char(BYTE ansi) {
    RawInput r{RawKind::Char};
    r.ch = ansi;
    push(r);
}

// Cooked messages count too, as a filtered call may have left some behind.
bool input_pending() {
    return !st().raw.empty() || !st().cooked.empty();
}

void input_reset_double_click() {
    // Raw input still waiting is cooked first, so that the reset falls between it and what follows.
    RawInput r{RawKind::MouseMove};
    r.reset_click = true;
    State& s = st();
    if (!s.open) return;
    // Queued directly and not through push, which would let this marker replace a waiting pointer
    // move and lose its position.
    s.raw.push_back(r);
}
