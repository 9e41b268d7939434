// What the control window procedures share: their state object kept in the window's extra bytes,
// notifications to the parent, fonts, and the registration of their classes.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "platform/base/types.h"
#include "platform/controls/controls.h"
#include "platform/window/scroll_steps.h"
#include "platform/window/window.h"

// Extra window bytes every control class reserves for its state pointer.
constexpr int CONTROL_EXTRA = static_cast<int>(sizeof(void*));

// The state object of a control window (null before WM_NCCREATE and after WM_NCDESTROY). A control built on
// another one (the rich edit on the edit) keeps its own state in the next slot of extra bytes.
template <class T> T* control_state(HWND hwnd, int slot = 0) {
    return reinterpret_cast<T*>(GetWindowLongPtr(hwnd, slot * CONTROL_EXTRA));
}

// Creates the state object at WM_NCCREATE and deletes it at WM_NCDESTROY; returns the state for any message.
template <class T> T* control_state_for(HWND hwnd, UINT msg, int slot = 0) {
    if (msg == WM_NCCREATE) {
        T* s = new T();
        SetWindowLongPtr(hwnd, slot * CONTROL_EXTRA, reinterpret_cast<LONG_PTR>(s));
        return s;
    }
    T* s = control_state<T>(hwnd, slot);
    if (msg == WM_NCDESTROY && s) {
        SetWindowLongPtr(hwnd, slot * CONTROL_EXTRA, 0);
        delete s;
        return nullptr;
    }
    return s;
}

// Answers WM_PAINT: `paint(hwnd, state, dc)` draws between BeginPaint and EndPaint.
template <class T, class Paint> LRESULT paint_control(HWND hwnd, T* state, Paint paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    paint(hwnd, state, dc);
    EndPaint(hwnd, &ps);
    return 0;
}

// Answers the messages that controls drawing themselves all answer alike: WM_ERASEBKGND (their painting
// covers the background), WM_PAINT through `paint` as paint_control does, WM_ENABLE by drawing the control
// again, and, for a state with a `focus` flag, WM_SETFOCUS and WM_KILLFOCUS by setting the flag and drawing
// again. Nothing for other messages; a procedure that does more for one of these answers it itself before
// asking here.
template <class T, class Paint>
std::optional<LRESULT> answer_drawing_message(HWND hwnd, UINT msg, T* state, Paint paint) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_control(hwnd, state, paint);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if constexpr (requires { requires std::is_same_v<decltype(T::focus), bool>; }) {
            state->focus = msg == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Answers WM_SETFONT and WM_GETFONT (the one of the two `msg` is) for a state with a `font`: WM_SETFONT keeps
// the font and calls `changed(redraw)` with the message's redraw flag, for the control to measure and lay
// itself out again and draw when asked; WM_GETFONT answers the font kept.
template <class T, class Changed>
LRESULT answer_font_message(UINT msg, WPARAM wp, LPARAM lp, T* state, Changed changed) {
    if (msg != WM_SETFONT) return reinterpret_cast<LRESULT>(state->font);
    state->font = reinterpret_cast<HFONT>(wp);
    changed(LOWORD(lp) != 0);
    return 0;
}
// The same for a control that only draws itself again, when the message asks.
template <class T> LRESULT answer_font_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, T* state) {
    return answer_font_message(msg, wp, lp, state, [hwnd](bool redraw) {
        if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    });
}

// The end of a control's window procedure: the drawing messages as answer_drawing_message answers them, any
// other message as DefWindowProc does.
template <class T, class Paint>
LRESULT answer_other_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, T* state, Paint paint) {
    if (auto answer = answer_drawing_message(hwnd, msg, state, paint)) return *answer;
    return DefWindowProc(hwnd, msg, wp, lp);
}

// Sends WM_COMMAND with the control's id and `code` to its parent. False when the control is gone afterwards.
bool notify_parent(HWND control, WORD code);

// Sends WM_NOTIFY to the control's parent (the owner of a popup control): `hdr` is the notification's first
// part, filled in here with the control, its id and `code`; a null `hdr` sends the header alone. Returns the
// parent's answer (0 without a parent). The control may be gone afterwards.
LRESULT notify_parent_nm(HWND control, UINT code, NMHDR* hdr = nullptr);
// The same, to the window `to` in place of the parent (a popup part of a control tells the control itself).
LRESULT notify_window_nm(HWND control, HWND to, UINT code, NMHDR* hdr = nullptr);

// The edit control's window procedure, for the controls built on it (the combo box's edit, the rich edit).
WNDPROC edit_control_proc();

// The metrics of `font` (the system font when null) as a control measures it.
TEXTMETRIC font_metrics(HWND control, HFONT font);
// The width of `text` in the font selected into `dc`.
int text_width(HDC dc, const std::string& text);

// The lines a turn of the mouse wheel scrolls (positive: down), three for each whole notch; `rest` keeps what
// was turned short of a notch for the next turn.
int wheel_lines(WPARAM wp, int* rest);

// The font a control draws with: the one set with WM_SETFONT, else the system font.
HFONT control_font(HFONT font);

// The window's text as a string.
std::string window_text(HWND hwnd);
// The text of the dialog's item `id`; empty when the dialog has no such item.
std::string dialog_item_text(HWND dialog, int id);

// Answers WM_GETTEXT for a control that keeps its text itself: as much of `text` as `room` bytes hold with
// the terminating zero, copied to `buffer`; the count of bytes copied.
LRESULT answer_get_text(const std::string& text, WPARAM room, LPARAM buffer);

DWORD window_style(HWND hwnd);

// Registers a control class with the extra bytes for its state (`slots` state pointers).
void register_control_class(const char* name, WNDPROC proc, UINT class_style, LPCSTR cursor, int slots = 1);

// Fills a rectangle with a solid colour.
void fill_solid(HDC dc, const RECT& r, COLORREF colour);
// Draws `text` with the "disabled" look: a white copy one pixel down and right, then the text in the shadow
// colour.
void draw_disabled_text(HDC dc, const std::string& text, RECT r, UINT format);
