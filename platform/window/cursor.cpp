// Mouse pointer shapes: the stock cursors, the current one and the show count.
#include "platform/window/desktop.h"
#include "platform/window/window_impl.h"

using namespace win;

namespace {

// Turns stock cursor numbers into tagged handles and back, and keeps the current shape and show
// count in the shared state, from which the display port is told what to draw.
constexpr WORD kStock[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                           32644, 32645, 32646, 32648, 32649, 32650, 32651};

// Stock cursor handles carry their resource number.
constexpr uintptr_t kTag = 0x7C000000;

} // namespace

namespace win {

HCURSOR stock_cursor(LPCSTR id) {
    WORD n = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(id));
    for (WORD s : kStock)
        if (s == n) return reinterpret_cast<HCURSOR>(kTag | n);
    return nullptr;
}

void apply_cursor(HCURSOR c) {
    // A negative count hides the pointer by passing null; the shape stays stored, so ShowCursor
    // brings it back once the count reaches 0.
    if (DisplayPort* p = st().port) p->set_cursor(st().cursor_count >= 0 ? c : nullptr);
}

} // namespace win

int cursor_id(HCURSOR c) {
    uintptr_t v = reinterpret_cast<uintptr_t>(c);
    // The tag must match in all the high bits: 0x7C007F00 gives 32512, while a null handle gives
    // 0.
    return (v & ~uintptr_t(0xFFFF)) == kTag ? static_cast<int>(v & 0xFFFF) : 0;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!instance && IS_INTRESOURCE(name)) return stock_cursor(name);
    SetLastError(1814); // no such resource
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = st().cursor_shape;
    st().cursor_shape = cursor;
    if (old != cursor) apply_cursor(cursor);
    return old;
}

HCURSOR GetCursor() {
    return st().cursor_shape;
}

int ShowCursor(BOOL show) {
    int& n = st().cursor_count;
    n += show ? 1 : -1;
    apply_cursor(st().cursor_shape);
    return n;
}
