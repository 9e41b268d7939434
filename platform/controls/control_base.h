// What the control window procedures share: their state object kept in the window's extra bytes,
// notifications to the parent, fonts, and the registration of their classes.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"

// Extra window bytes every control class reserves for its state pointer.
constexpr int CONTROL_EXTRA = static_cast<int>(sizeof(void*));

// The state object of a control window (null before WM_NCCREATE and after WM_NCDESTROY).
template <class T> T* control_state(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLongPtr(hwnd, 0));
}

// Creates the state object at WM_NCCREATE and deletes it at WM_NCDESTROY; returns the state for any message.
template <class T> T* control_state_for(HWND hwnd, UINT msg) {
    if (msg == WM_NCCREATE) {
        T* s = new T();
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
        return s;
    }
    T* s = control_state<T>(hwnd);
    if (msg == WM_NCDESTROY && s) {
        SetWindowLongPtr(hwnd, 0, 0);
        delete s;
        return nullptr;
    }
    return s;
}

// Sends WM_COMMAND with the control's id and `code` to its parent. False when the control is gone afterwards.
bool notify_parent(HWND control, WORD code);

// The font a control draws with: the one set with WM_SETFONT, else the system font.
HFONT control_font(HFONT font);

// The window's text as a string.
std::string window_text(HWND hwnd);

DWORD window_style(HWND hwnd);

// Registers a control class with the extra bytes for its state.
void register_control_class(const char* name, WNDPROC proc, UINT class_style, LPCSTR cursor);

// Fills a rectangle with a solid colour.
void fill_solid(HDC dc, const RECT& r, COLORREF colour);
// Draws `text` with the "disabled" look: a white copy one pixel down and right, then the text in the shadow
// colour.
void draw_disabled_text(HDC dc, const std::string& text, RECT r, UINT format);
