// Inside the window layer: the window and class records, the desktop's state, and the helpers the window
// files share. Code here never keeps a Window pointer across a message it sends: the handler may destroy the
// window, so handles are looked up again afterwards.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/window/mouse_button.h"
#include "platform/window/window.h"

class DisplayPort;

namespace win {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cls_extra = 0, wnd_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr, icon_small = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menu_name;
    LPCSTR menu_id = nullptr; // a numbered menu resource
    std::vector<BYTE> extra;
    int windows = 0;
    bool system = false;
};

struct ScrollBar {
    int min = 0, max = 100, page = 0, pos = 0, track = 0;
};

struct Window {
    HWND hwnd = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0, ex_style = 0;
    HWND parent = nullptr; // the desktop window for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // in z-order, topmost first
    RECT wnd{};                 // window rectangle in the parent's client coordinates
    RECT client{};              // client rectangle in the parent's client coordinates
    std::string text;
    LONG_PTR id = 0; // child id, or the menu of a top-level window
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    cairo_region_t* update = nullptr; // client coordinates
    bool erase = false;
    bool nc_dirty = false;
    bool internal_paint = false;
    bool painting = false;
    bool destroying = false;
    bool created = false;
    bool active_caption = false;
    ScrollBar sb[2]; // SB_HORZ, SB_VERT
    RECT normal{};   // the restored rectangle of a maximised or minimised window
    bool has_normal = false;
    HWND last_active_popup = nullptr;
    HMENU sys_menu = nullptr; // the window's own system menu, made when first asked for
    ~Window();
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    uint64_t due;
    TIMERPROC proc;
};

enum class RawKind { MouseMove, MouseButton, Wheel, Key, Char };

struct RawInput {
    RawKind kind;
    int x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    bool down = false;
    int delta = 0;
    UINT vk = 0, scan = 0;
    bool extended = false;
    bool text_follows = false;
    BYTE ch = 0;
    bool reset_click = false; // not an event: the next press starts a new click sequence
    DWORD time = 0;
};

struct ClickRecord {
    HWND hwnd = nullptr;
    UINT msg = 0;
    DWORD time = 0;
    POINT pt{};
    bool valid = false;
};

struct CaretState {
    HWND hwnd = nullptr;
    int width = 0, height = 0;
    bool gray = false;
    POINT pos{0, 0};
    int hide_count = 1; // a new caret starts hidden
    UINT blink = 530;
    DWORD shown_at = 0;
};

struct ClipboardState {
    HWND open_by = nullptr;
    bool is_open = false;
    HWND owner = nullptr;
    std::vector<std::pair<UINT, HANDLE>> data; // as put there
    std::vector<std::pair<UINT, HANDLE>>
        made; // formats made from those when asked for, until the next change
    bool changed = false;
    std::string exported; // the system text that came from us (or was last imported)
};

struct MenuTracker;

struct State {
    HandleTable<Window, HWND> windows{HandleKind::Window};
    bool open = false;
    int width = 0, height = 0;
    DisplayPort* port = nullptr;
    HWND desktop = nullptr;
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::vector<void (*)()> class_registrars; // of the layers above: the dialog class, the controls
    ATOM next_atom = 0xC000;
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
    std::deque<RawInput> raw;
    std::deque<MSG> cooked; // input messages ready to be retrieved
    std::vector<Timer> timers;
    UINT_PTR next_timer_id = 1;
    HWND focus = nullptr, active = nullptr, capture = nullptr;
    HWND focus_told = nullptr; // the window that got WM_SETFOCUS and has not yet had WM_KILLFOCUS
    BYTE keys[256] = {};       // 0x80 down, 0x01 toggled; as of the last key message retrieved
    BYTE async_keys[256] = {}; // as the input arrived
    POINT cursor{0, 0};
    HCURSOR cursor_shape = nullptr;
    int cursor_count = 0;
    ClickRecord last_click;
    CaretState caret;
    ClipboardState clipboard;
    MenuTracker* menuTracker = nullptr; // the menu loop that runs (menu_loop.cpp), nullptr none
    std::function<bool()> idle_hook;
    std::function<void(HWND, bool, HWND)> focus_observer;
    void (*create_hook)(HWND) = nullptr; // desktop_set_create_hook
    int beeps = 0;
    BOOL (*beep_sound)(UINT type) = nullptr; // desktop_set_beep_sound
    DWORD msg_time = 0;
    POINT msg_pos{0, 0};
    int alt_numpad = -1;             // the Alt+keypad code being typed, -1 none
    std::deque<LPARAM> text_follows; // key downs (by lParam) whose character comes as typed text
    LPARAM last_key_lparam = 0;      // of the last key down retrieved, for characters typed as text
    uint64_t tick_high = 0;
    DWORD last_tick = 0;
    int cascade = 0;
    bool menu_key_alone = false; // Alt or F10 is down with no other key or button pressed since
};

State& st();
// Posts the quit when SIGTERM or SIGINT came since the last look (quit_on_signals in desktop.h).
bool take_quit_signal();
Window* wnd(HWND h);
HWND add_window(std::unique_ptr<Window> w);
void free_window(HWND h);
std::vector<HWND> all_windows();
inline Window* desktop_window() {
    return wnd(st().desktop);
}
bool is_top_level(const Window* w);
// The 64-bit tick count of the current clock.
uint64_t now_ticks();

// Classes.
std::shared_ptr<WindowClass> find_class(LPCSTR name);
void register_system_classes();
void forget_program_classes();

// Geometry (screen coordinates).
POINT client_origin(HWND h);
RECT window_rect_screen(HWND h);
RECT client_rect_screen(HWND h);
// Visible, with every ancestor visible.
bool shown(HWND h);
// Enabled, with every ancestor enabled.
bool usable(HWND h);
// The part of the window (or its client area) nothing covers, in screen coordinates; caller destroys.
cairo_region_t* visible_region(HWND h, bool client_only, bool clip_children);

// Z-order among siblings.
void link_child(HWND parent, HWND child, HWND insert_after);
void unlink_child(HWND parent, HWND child);
HWND top_level_of(HWND h);

// Non-client area.
RECT default_client_rect(HWND h, const RECT& window_rect);
LRESULT default_hit_test(HWND h, POINT screen_pt);
void paint_non_client(HWND h);
void frame_insets(DWORD style, DWORD ex_style, bool menu, RECT* out);
bool has_menu_bar(const Window* w);
// The rectangle (screen coordinates) of a window scroll bar, and whether it is shown.
bool scroll_bar_rect(HWND h, int bar, RECT* out);
void track_scroll_bar(HWND h, int bar, POINT screen_pt);
void move_size_loop(HWND h, WPARAM cmd, POINT screen_pt);
void track_caption_button(HWND h, LRESULT hit);
RECT caption_button_rect(HWND h, LRESULT hit);
// The menu bar's rectangle in window coordinates (empty without a bar), and the system menu's button in the
// caption (screen coordinates; a point at the caption's left end for windows that show no button).
RECT menu_bar_rect(HWND h);
RECT system_menu_button_rect(HWND h);
// The little window drawn for the system menu's button and a maximised MDI child's bar item.
void draw_window_glyph(HDC dc, const RECT& r);
void paint_caption_button(HWND h, LRESULT hit, bool pushed);

// Positioning.
BOOL set_window_pos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
void recalc_client(HWND h);

// Painting.
void invalidate_client(HWND h, const cairo_region_t* client_region, bool erase, bool children);
void invalidate_screen_area(const cairo_region_t* screen_region);
void invalidate_window_whole(HWND h); // frame, client and children
bool needs_paint(HWND h);
HWND find_window_to_paint(HWND filter);
void update_now(HWND h, bool children);

// Messages.
LRESULT send(HWND h, UINT msg, WPARAM wp, LPARAM lp);
void remove_messages_for(HWND h);
bool generate_timer(HWND filter, MSG* out, bool remove);
uint64_t next_timer_due(bool* any);
void kill_timers_of(HWND h);

// Activation and focus.
void activate(HWND h, WORD how);
void window_hidden_or_destroyed(HWND h);
// The window that should become active when `leaving` goes away.
HWND next_active_candidate(HWND leaving);

// Input.
bool cook_input(HWND filter, UINT first, UINT last, MSG* out, bool remove);
void reset_input();
bool key_down(UINT vk);
WPARAM mouse_key_state();
HWND hit_window(POINT screen_pt, LRESULT* hit);

// Caret, cursor, clipboard hooks for destruction.
void caret_window_destroyed(HWND h);
void clipboard_window_destroyed(HWND h);
void clipboard_reset();
void apply_cursor(HCURSOR c);

// Stock cursors.
HCURSOR stock_cursor(LPCSTR id);

} // namespace win
