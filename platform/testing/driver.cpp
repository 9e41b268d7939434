/*
 * Plays a user at the desktop: it queues mouse and keyboard input and then runs the message loop
 * until nothing is left to dispatch. Steps wait in two process-wide queues, and run_idle_step,
 * installed as the desktop's idle hook, takes one from them per call. A shared flag marks a
 * running step and makes ui_pump return at once, so that a step's input stays for the loop that
 * was waiting. TestDesktop sets up the clock, the display and the hook in the order they need, and
 * takes the hook and display down again.
 */
#include "platform/testing/driver.h"
#include "platform/testing/driver_impl.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <strings.h>

#include "platform/controls/tooltips.h"
#include "platform/display/display.h"
#include "platform/startup/platform_services.h"
#include "platform/window/desktop.h"

namespace {

// The steps waiting for the program to be idle, and whether one runs.
struct DriverState {
    std::deque<std::function<void()>> idleSteps;
    // The driver's own steps (choosing menu items) run before the ones a test queued.
    std::deque<std::function<void()>> driverSteps;
    // While a step runs, the loop that waits is the one that takes what the step delivers: the driver's own
    // pumping stands aside.
    bool inStep = false;
};

DriverState& driver_state() {
    static DriverState state;
    return state;
}

std::deque<std::function<void()>>& idle_steps() {
    return driver_state().idleSteps;
}

std::deque<std::function<void()>>& driver_steps() {
    return driver_state().driverSteps;
}

// Runs at most one step and tells whether it did. A loop that goes idle inside a running step gets
// false, so steps never nest.
bool run_idle_step() {
    auto& q = driver_steps().empty() ? idle_steps() : driver_steps();
    if (q.empty() || driver_state().inStep) return false;
    // The step is moved out and removed before it runs, so it may queue further steps or clear the
    // queue without destroying itself.
    auto step = std::move(q.front());
    q.pop_front();
    driver_state().inStep = true;
    step();
    driver_state().inStep = false;
    return true;
}

// Adds matches in preorder, a window before its descendants, and searches below a window whether
// or not it matched. Class names are compared without regard to case, texts exactly.
void collect(HWND parent, LPCSTR class_name, LPCSTR text, std::vector<HWND>* out) {
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[256], t[1024];
        GetClassName(h, cls, sizeof cls);
        GetWindowText(h, t, sizeof t);
        bool match = (!class_name || strcasecmp(cls, class_name) == 0) && (!text || std::string(t) == text);
        if (match) out->push_back(h);
        collect(h, class_name, text, out);
    }
}

POINT client_point(HWND hwnd, int x, int y) {
    RECT r{};
    GetClientRect(hwnd, &r);
    // A negative coordinate means the middle on that axis alone: in a 200 by 100 client area, (-1,
    // 10) becomes (100, 10) before the change to screen coordinates.
    POINT p{x < 0 ? r.right / 2 : x, y < 0 ? r.bottom / 2 : y};
    ClientToScreen(hwnd, &p);
    return p;
}

void modifiers(UINT mods, bool down) {
    if (down) {
        if (mods & UI_SHIFT) input_vk(VK_SHIFT, true);
        if (mods & UI_CTRL) input_vk(VK_CONTROL, true);
        if (mods & UI_ALT) input_vk(VK_MENU, true);
    } else {
        // Keys are released in the reverse of the order they were pressed, as nested holds.
        if (mods & UI_ALT) input_vk(VK_MENU, false);
        if (mods & UI_CTRL) input_vk(VK_CONTROL, false);
        if (mods & UI_SHIFT) input_vk(VK_SHIFT, false);
    }
}

void tree_lines(HWND h, int depth, std::string* out) {
    char cls[256], text[1024];
    GetClassName(h, cls, sizeof cls);
    GetWindowText(h, text, sizeof text);
    RECT r;
    GetWindowRect(h, &r);
    HWND parent = GetAncestor(h, GA_PARENT);
    // Children are shown relative to their parent's client area; top-level windows keep screen
    // coordinates.
    if (parent && parent != GetDesktopWindow()) {
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(parent, &a);
        ScreenToClient(parent, &b);
        r = RECT{a.x, a.y, b.x, b.y};
    }
    char line[1400];
    std::snprintf(line, sizeof line, "%*s%s id=%d \"%s\" (%ld,%ld %ldx%ld) %s %s\n", depth * 2, "", cls,
                  GetDlgCtrlID(h), text, static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top),
                  (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) ? "visible" : "hidden",
                  IsWindowEnabled(h) ? "enabled" : "disabled");
    *out += line;
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        tree_lines(c, depth + 1, out);
}

} // namespace

HWND ui_find_window(LPCSTR class_name, LPCSTR text) {
    std::vector<HWND> all = ui_find_windows(class_name, text);
    return all.empty() ? nullptr : all.front();
}

std::vector<HWND> ui_find_windows(LPCSTR class_name, LPCSTR text) {
    std::vector<HWND> out;
    if (desktop_is_open()) collect(GetDesktopWindow(), class_name, text, &out);
    return out;
}

// Depth first: a match nested inside an earlier sibling is found before a later direct child with
// the same id.
HWND ui_find_child(HWND parent, int id) {
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(h) == id) return h;
        if (HWND d = ui_find_child(h, id)) return d;
    }
    return nullptr;
}

int ui_pump() {
    if (driver_state().inStep) return 0;
    int n = 0;
    MSG m;
    // The desktop is checked on each round because a dispatched message may close it.
    while (desktop_is_open() && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PeekMessage has removed the quit request, so it is posted again for the program's
            // own loop; leaving the loop here keeps this one from taking it once more.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
        // Guards against handlers that post a new message for each one they take, which would keep
        // this loop going forever.
        if (++n > 1000000) {
            std::fprintf(stderr, "ui_pump: messages keep coming; stopping\n");
            break;
        }
    }
    return n;
}

void ui_advance(DWORD ms) {
    auto* vc = dynamic_cast<VirtualClock*>(&current_clock());
    if (!vc) {
        std::fprintf(stderr, "ui_advance: the clock in force is not a virtual clock\n");
        return;
    }
    // Messages already waiting are handled first, since they may set timers that count in the
    // steps below.
    ui_pump();
    DWORD left = ms;
    while (left > 0) {
        DWORD until = desktop_next_timer();
        // With 100 ms left and a timer due in 30, the clock moves 30, the loop runs, and 70
        // remain. A timer already due gives 0, which is raised to 1 so that the loop comes to an
        // end; with no timer the whole rest is taken at once.
        DWORD step = until == INFINITE_WAIT ? left : std::min(left, std::max<DWORD>(until, 1));
        vc->advance(step);
        left -= step;
        ui_pump();
    }
}

void ui_move_mouse_to(POINT p) {
    input_mouse_move(p.x, p.y);
    ui_pump();
}

void ui_click_at(POINT p, MouseButton button) {
    // Forgets the previous click, so that two calls in quick succession stay two single clicks.
    input_reset_double_click();
    input_mouse_move(p.x, p.y);
    input_mouse_button(button, true, p.x, p.y);
    input_mouse_button(button, false, p.x, p.y);
    ui_pump();
}

void ui_click(HWND hwnd, int x, int y, MouseButton button) {
    ui_click_at(client_point(hwnd, x, y), button);
}

void ui_wheel(HWND hwnd, int notches, int x, int y) {
    POINT p = client_point(hwnd, x, y);
    input_mouse_move(p.x, p.y);
    // The sign is turned round because the input layer counts towards the user as negative: 2
    // notches are sent as -2 * WHEEL_DELTA.
    input_mouse_wheel(-notches * WHEEL_DELTA, p.x, p.y);
    ui_pump();
}

void ui_double_click_at(POINT p) {
    // The reset comes only before the first press; between the two it would keep them from pairing
    // into a double click.
    input_reset_double_click();
    input_mouse_move(p.x, p.y);
    for (int i = 0; i < 2; ++i) {
        input_mouse_button(MouseButton::Left, true, p.x, p.y);
        input_mouse_button(MouseButton::Left, false, p.x, p.y);
    }
    ui_pump();
}

void ui_double_click(HWND hwnd, int x, int y) {
    ui_double_click_at(client_point(hwnd, x, y));
}

void ui_drag_at(POINT from, POINT to) {
    input_reset_double_click();
    input_mouse_move(from.x, from.y);
    input_mouse_button(MouseButton::Left, true, from.x, from.y);
    // All of it is queued before the loop runs: a press may start a loop of its own (moving a window,
    // tracking a scroll bar) that waits for the rest.
    input_mouse_move(to.x, to.y);
    input_mouse_button(MouseButton::Left, false, to.x, to.y);
    ui_pump();
}

void ui_drag(HWND hwnd, POINT from, POINT to) {
    ClientToScreen(hwnd, &from);
    ClientToScreen(hwnd, &to);
    ui_drag_at(from, to);
}

// The key stays down until ui_key_up, so other input can be sent while it is held.
void ui_key_down(UINT vk) {
    input_vk(vk, true);
    ui_pump();
}

void ui_key_up(UINT vk) {
    input_vk(vk, false);
    ui_pump();
}

void ui_press_key(UINT vk, UINT mods) {
    modifiers(mods, true);
    input_vk(vk, true);
    input_vk(vk, false);
    modifiers(mods, false);
    ui_pump();
}

void ui_type(LPCSTR text) {
    for (const char* p = text; p && *p; ++p) {
        // Through BYTE, characters from 0x80 up keep their positive codes where char is signed.
        BYTE c = static_cast<BYTE>(*p);
        UINT vk;
        bool shift;
        if (vk_for_char(c, &vk, &shift)) {
            ui_press_key(vk, shift ? UI_SHIFT : 0);
            continue;
        }
        // The character has to be queued between the key's press and its release, and the press
        // announces that it follows.
        input_key_text_follows(VK_PACKET, 0, false);
        input_char(c);
        input_key(VK_PACKET, 0, false, false);
        ui_pump();
    }
}

// `digits` must hold only '0' to '9', as each is added to VK_NUMPAD0 unchecked. Alt is held across
// all of them and the loop runs only after its release.
void ui_alt_code(const char* digits) {
    input_vk(VK_MENU, true);
    for (const char* d = digits; d && *d; ++d) {
        input_vk(VK_NUMPAD0 + static_cast<UINT>(*d - '0'), true);
        input_vk(VK_NUMPAD0 + static_cast<UINT>(*d - '0'), false);
    }
    input_vk(VK_MENU, false);
    ui_pump();
}

std::string ui_tooltip_text(HWND hwnd, int x, int y) {
    RECT r{};
    GetClientRect(hwnd, &r);
    // The point stays in client coordinates here, unlike in client_point, and goes to the tooltip
    // control together with `hwnd`.
    POINT p{x < 0 ? r.right / 2 : x, y < 0 ? r.bottom / 2 : y};
    std::string text;
    for (HWND tip : ui_find_windows(TOOLTIPS_CLASS, nullptr))
        if (tooltip_text_at(tip, hwnd, p, &text)) return text;
    return "";
}

std::string ui_shown_tooltip() {
    for (HWND tip : ui_find_windows(TOOLTIPS_CLASS, nullptr))
        if (IsWindowVisible(tip)) {
            char text[1024];
            GetWindowText(tip, text, sizeof text);
            return text;
        }
    return "";
}

std::string ui_window_tree(HWND root) {
    std::string out;
    if (!desktop_is_open()) return out;
    if (root) {
        tree_lines(root, 0, &out);
    } else {
        // Without a root each top-level window starts a tree at depth 0; the desktop window itself
        // gets no line.
        for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            tree_lines(h, 0, &out);
    }
    return out;
}

bool ui_screenshot(const char* path, HWND hwnd) {
    return display_screenshot(path, hwnd);
}

void ui_when_idle(std::function<void()> step) {
    idle_steps().push_back(std::move(step));
}

// Counts the test's steps only; those of the driver are counted by driver_steps_left.
size_t ui_idle_steps_left() {
    return idle_steps().size();
}

void driver_when_idle(std::function<void()> step) {
    driver_steps().push_back(std::move(step));
}

size_t driver_steps_left() {
    return driver_steps().size();
}

void driver_clear_steps() {
    driver_steps().clear();
}

void ui_install_idle_steps() {
    desktop_set_idle_hook(run_idle_step);
}

// `use_clock_` is built from `clock_`, so `clock_` must stay declared before it: members are built
// in that order and destroyed in reverse.
TestDesktop::TestDesktop(int width, int height) : use_clock_(clock_) {
    // The queues outlive any one desktop, so steps left by an earlier one are dropped first.
    idle_steps().clear();
    driver_steps().clear();
    // This must precede display_open, which puts the system classes on the desktop it opens.
    install_platform_services();
    display_open(DisplayKind::Headless, width, height);
    ui_install_idle_steps();
    ui_pump(); // the empty desktop is painted
}

TestDesktop::~TestDesktop() {
    // The hook goes first, so that no queued step runs while the display closes.
    desktop_set_idle_hook(nullptr);
    display_close();
    idle_steps().clear();
}
