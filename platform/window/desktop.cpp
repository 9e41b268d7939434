// The desktop: the window handle table, opening and closing the desktop, its size, and the system metrics.
#include <cstdio>
#include <cstdlib>

#include "platform/base/clock.h"
#include "platform/gdi/screen.h"
#include "platform/window/desktop.h"
#include "platform/window/menu_impl.h"

namespace win {

// The window owns its update region. cairo objects have no C++ destructor, so the region has to be
// released by hand here, and a window with no region skips the call.
Window::~Window() {
    if (update) cairo_region_destroy(update);
}

// Built on the first call, so static initialisers elsewhere may use it whatever order they run in.
// The one State outlives a closed desktop, which is why desktop_close and desktop_open reset its
// fields one by one.
State& st() {
    static State s;
    return s;
}

Window* wnd(HWND h) {
    return st().windows.get(h);
}

// The raw pointer is taken before the move because w is empty afterwards. Ownership has passed to
// the table by then, so the window is touched again only if the table returned a handle.
HWND add_window(std::unique_ptr<Window> w) {
    Window* p = w.get();
    HWND h = st().windows.add(std::move(w));
    if (h) p->hwnd = h;
    return h;
}

// Takes the window out of the table and then destroys it. No message is sent and no link from a
// parent is removed here; DestroyWindow is the way to close a window that should hear about it.
void free_window(HWND h) {
    st().windows.take(h).reset();
}

std::vector<HWND> all_windows() {
    return st().windows.handles();
}

bool is_top_level(const Window* w) {
    return w && w->parent == st().desktop;
}

// Widens the 32-bit tick count to 64 bits by counting its wraps. If last_tick is 0xFFFFFFF0 and t
// is 0x10, the drop of 0xFFFFFFE0 exceeds half the range and adds 2^32. A small step back, say
// from 1000 to 990, is not taken for a wrap. The counter wraps about every 49.7 days, so calls
// must come more often than that for no wrap to be missed.
uint64_t now_ticks() {
    State& s = st();
    DWORD t = GetTickCount();
    if (t < s.last_tick && s.last_tick - t > 0x80000000u) s.tick_high += 0x100000000ull;
    s.last_tick = t;
    return s.tick_high | t;
}

namespace {

LRESULT desktop_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(h, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_DESKTOP));
        // A nonzero answer to WM_ERASEBKGND says that the background is done.
        return 1;
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

void register_system_classes() {
    WNDCLASS wc{};
    wc.lpfnWndProc = desktop_proc;
    wc.lpszClassName = "#32769";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
    register_menu_class();
    register_mdi_client_class();
    // The layers above register theirs (the dialog class, the controls) through desktop_open.
    for (void (*registrar)() : st().class_registrars)
        registrar();
    // Marks whatever the class table holds at this moment, so it must come after the last
    // registrar and before the program registers a class of its own.
    for (auto& c : st().classes)
        c->system = true;
}

} // namespace win

using namespace win;

// Sets up the state first, then the screen, then the classes, and last the desktop window, since
// each step uses the one before. The size is clamped, so a width of 0 or -5 becomes 1.
void desktop_open(int width, int height, DisplayPort* port, std::vector<void (*)()> system_classes) {
    if (st().open) desktop_close();
    State& s = st();
    s.open = true;
    s.width = width < 1 ? 1 : width;
    s.height = height < 1 ? 1 : height;
    s.port = port;
    s.class_registrars = std::move(system_classes);
    // Seeds now_ticks with the present count, so that its first reading after opening is not
    // compared with a tick from an earlier desktop.
    s.last_tick = GetTickCount();
    s.tick_high = 0;
    screen_set_size(s.width, s.height);
    register_system_classes();
    // The desktop window is put together by hand instead of through window creation, so it gets no
    // creation messages. The class must be registered by now, because its procedure is copied from
    // it, and the class's window count is raised by hand too.
    auto d = std::make_unique<Window>();
    d->cls = find_class("#32769");
    d->proc = d->cls->proc;
    d->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_POPUP;
    d->wnd = d->client = RECT{0, 0, s.width, s.height};
    d->created = true;
    ++d->cls->windows;
    s.desktop = add_window(std::move(d));
    // The low bit of a key state is its toggle, so Num Lock starts switched on. It is set at each
    // opening because reset_input clears both key tables on closing.
    s.keys[VK_NUMLOCK] = s.async_keys[VK_NUMLOCK] = 0x01;
    s.cursor_shape = LoadCursor(nullptr, IDC_ARROW);
    invalidate_window_whole(s.desktop);
}

// Windows are destroyed while the desktop, the classes and the port still exist, because their
// handlers run during DestroyWindow and may use them. The plain state is cleared afterwards. A
// second call returns at once.
void desktop_close() {
    State& s = st();
    if (!s.open) return;
    // Top-level windows go first, each taking its children and owned windows with it.
    for (int guard = 0; guard < 100000; ++guard) {
        // The desktop and its child list are looked up afresh in each round, since handlers may
        // destroy or create windows. The guard ends the loop after 100000 rounds if new windows
        // keep appearing.
        Window* d = desktop_window();
        if (!d || d->children.empty()) break;
        HWND first = d->children.back();
        if (!DestroyWindow(first)) {
            // A window that could not be destroyed is taken off the list, so that the next round
            // gets a different one. The loop over all_windows below frees what is left of it.
            unlink_child(s.desktop, first);
        }
    }
    clipboard_reset();
    free_window(s.desktop);
    // all_windows returns its own list of handles, so freeing entries does not disturb the loop.
    for (HWND h : all_windows())
        free_window(h);
    forget_program_classes();
    s.classes.clear();
    s.posted.clear();
    s.quit = false;
    s.timers.clear();
    reset_input();
    s.focus = s.active = s.capture = s.focus_told = nullptr;
    s.caret = CaretState{};
    s.desktop = nullptr;
    s.port = nullptr;
    s.open = false;
    s.cascade = 0;
    screen_release();
}

bool desktop_is_open() {
    return st().open;
}

DisplayPort* desktop_port() {
    return st().port;
}

// A closed desktop, a side below 1 or an unchanged size is ignored, so a display may report the
// same size repeatedly without causing repaints or messages.
void desktop_resize(int width, int height) {
    State& s = st();
    if (!s.open || width < 1 || height < 1 || (width == s.width && height == s.height)) return;
    s.width = width;
    s.height = height;
    screen_set_size(width, height);
    Window* d = desktop_window();
    d->wnd = d->client = RECT{0, 0, width, height};
    invalidate_window_whole(s.desktop);
    // Works on a copy, because a WM_DISPLAYCHANGE handler may create, destroy or reorder top-level
    // windows. A handle that has gone by its turn is skipped.
    std::vector<HWND> tops = d->children;
    for (HWND h : tops) {
        Window* w = wnd(h);
        if (!w) continue;
        if (w->style & WS_MAXIMIZE) {
            RECT in;
            frame_insets(w->style, w->ex_style, has_menu_bar(w), &in);
            // A maximised window hangs its frame over the screen edges. With a left inset of 4 on
            // a 1024 x 768 desktop it goes to (-4, -4) with size 1032 x 776.
            set_window_pos(h, nullptr, -in.left, -in.left, width + 2 * in.left, height + 2 * in.left,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // wParam is the colour depth in bits per pixel; lParam packs the width in the low word and
        // the height in the high word.
        send(h, WM_DISPLAYCHANGE, 32, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    }
}

void desktop_default_size(int* width, int* height) {
    *width = 1024;
    *height = 768;
    if (const char* v = std::getenv("OSTREL_DESKTOP_SIZE")) {
        int w = 0, h = 0;
        // Both numbers must be read and lie within 320 x 200 and 16384 x 16384, limits included.
        // "800x600" is taken; "300x200" is reported on stderr and the default set above stays.
        if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 && w <= 16384 && h <= 16384) {
            *width = w;
            *height = h;
        } else {
            std::fprintf(stderr, "OSTREL_DESKTOP_SIZE \"%s\" is not WIDTHxHEIGHT; using 1024x768\n", v);
        }
    }
}

void desktop_set_idle_hook(std::function<bool()> hook) {
    st().idle_hook = std::move(hook);
}

bool desktop_idle_turn() {
    State& s = st();
    // The hook is tested first because calling an empty std::function throws.
    return s.idle_hook && s.idle_hook();
}

bool desktop_idle_hooked() {
    return static_cast<bool>(st().idle_hook);
}

// The old hook is returned so that the caller can put it back when it is done; null means there
// was none.
WindowCreateHook desktop_set_create_hook(WindowCreateHook hook) {
    WindowCreateHook old = st().create_hook;
    st().create_hook = hook;
    return old;
}

void desktop_set_focus_observer(std::function<void(HWND, bool, HWND)> observer) {
    st().focus_observer = std::move(observer);
}

int desktop_beep_count() {
    return st().beeps;
}

void count_desktop_beep() {
    ++st().beeps;
}

BeepSound desktop_set_beep_sound(BeepSound sound) {
    BeepSound old = st().beep_sound;
    st().beep_sound = sound;
    return old;
}

void desktop_beep(UINT type) {
    // The sound does its own counting, so counting here as well would make two of one beep.
    if (st().beep_sound)
        st().beep_sound(type);
    else
        count_desktop_beep();
}

HWND GetDesktopWindow() {
    return st().desktop;
}

// Most values are fixed pixel sizes; those that depend on the screen are worked out from the
// current desktop size, so they change after desktop_resize. An index not listed gives 0.
int GetSystemMetrics(int index) {
    State& s = st();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED:
        return s.width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXIMIZED:
        return s.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 19;
    case SM_CXFULLSCREEN:
        return s.width;
    case SM_CYFULLSCREEN:
        // The screen less one 19-pixel caption: 768 gives 749.
        return s.height - 19;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    case SM_SWAPBUTTON:
        return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return 16;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 15;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXMAXTRACK:
        // The screen plus the 4-pixel sizing frame on both sides: 1024 gives 1032.
        return s.width + 8;
    case SM_CYMAXTRACK:
        return s.height + 8;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    default:
        return 0;
    }
}
