// A parent window for control tests: it records every notification its controls send (WM_COMMAND code and id,
// WM_NOTIFY code and id, and WM_HSCROLL / WM_VSCROLL codes) and lets a test act from inside a notification.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/dialog_harness.h"

struct Note {
    int id;
    int code;
    bool operator==(const Note& o) const { return id == o.id && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.id << ", " << n.code << "}";
}

class ControlHost {
public:
    ControlHost() {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "ControlTestHost";
        wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        RegisterClass(&wc);
        hwnd_ = CreateWindowEx(0, "ControlTestHost", "Host", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 600,
                               400, nullptr, nullptr, nullptr, nullptr);
        current() = this;
        SetActiveWindow(hwnd_);
    }
    ~ControlHost() {
        current() = nullptr;
        DestroyWindow(hwnd_);
    }

    HWND hwnd() const { return hwnd_; }
    // A child control with the given class, style and client-relative rectangle.
    HWND add(const char* cls, int id, const char* text, DWORD style, int x, int y, int w, int h,
             DWORD ex = 0) {
        return CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd_,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    std::vector<Note> notes;
    // Called for each WM_COMMAND notification after it was recorded.
    std::function<void(int id, int code, HWND control)> on_command;
    // Called for each WM_NOTIFY notification after it was recorded; its result is the parent's answer.
    std::function<LRESULT(NMHDR* hdr)> on_notify;

private:
    static ControlHost*& current() {
        static ControlHost* h = nullptr;
        return h;
    }
    static LRESULT proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        ControlHost* self = current();
        if (self && msg == WM_COMMAND && lp) {
            self->notes.push_back({LOWORD(wp), HIWORD(wp)});
            if (self->on_command) self->on_command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
            return 0;
        }
        if (self && msg == WM_NOTIFY && lp) {
            NMHDR* hdr = reinterpret_cast<NMHDR*>(lp);
            self->notes.push_back({static_cast<int>(hdr->idFrom), static_cast<int>(hdr->code)});
            return self->on_notify ? self->on_notify(hdr) : 0;
        }
        if (self && (msg == WM_VSCROLL || msg == WM_HSCROLL) && lp) {
            self->notes.push_back({msg == WM_VSCROLL ? 1 : 0, LOWORD(wp)});
            return 0;
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    HWND hwnd_ = nullptr;
};

inline std::string text_of(HWND h) {
    char buf[1024];
    GetWindowText(h, buf, sizeof buf);
    return buf;
}
