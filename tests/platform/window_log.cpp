/*
 * Records the messages that reach windows of its two classes and lets a test take over single
 * ones. The window procedure is static, so it finds its log through MessageLog::current, which the
 * constructor sets and the destructor clears; only one log can be in use at a time. The name given
 * to create waits in pending_name_ until WM_NCCREATE ties it to the new handle, and later messages
 * are looked up by that handle.
 */
#include "tests/platform/window_log.h"

MessageLog* MessageLog::current = nullptr;

// Gives "?" for a number not in the table, so a test that watches another message needs an entry
// here to tell it apart. The results are string literals and stay valid.
const char* message_name(UINT msg) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_TIMER, "WM_TIMER"},
        {WM_HSCROLL, "WM_HSCROLL"},
        {WM_VSCROLL, "WM_VSCROLL"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_DESTROYCLIPBOARD, "WM_DESTROYCLIPBOARD"},
        {WM_USER, "WM_USER"},
        {WM_USER + 1, "WM_USER+1"},
        {WM_USER + 2, "WM_USER+2"},
        {WM_USER + 3, "WM_USER+3"},
    };
    auto it = names.find(msg);
    return it == names.end() ? "?" : it->second;
}

MessageLog::MessageLog(std::set<UINT> watch) : watch_(std::move(watch)) {
    current = this;
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "Logged";
    RegisterClass(&wc);
    // The second class differs in name and style only; without CS_DBLCLKS a window gets no
    // WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "LoggedDbl";
    RegisterClass(&wc);
}

// Windows can outlive their log, as when a test declares it after the desktop. With current null,
// their remaining messages go straight to DefWindowProc.
MessageLog::~MessageLog() {
    current = nullptr;
}

HWND MessageLog::create(const char* name, DWORD style, int x, int y, int w, int h, HWND parent, int id,
                        DWORD ex_style, const char* cls) {
    // The name is known before the first message arrives: creation messages are recorded under it.
    pending_name_ = name;
    // For a child window the menu argument carries its control id.
    HWND hwnd = CreateWindowEx(ex_style, cls, name, style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    pending_name_.clear();
    return hwnd;
}

// The swap leaves entries_ empty, so the next call returns only what came after this one.
std::vector<std::string> MessageLog::take() {
    std::vector<std::string> out;
    out.swap(entries_);
    return out;
}

std::string MessageLog::name_of(HWND h) const {
    auto it = names_.find(h);
    return it == names_.end() ? "?" : it->second;
}

LRESULT MessageLog::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    MessageLog* self = current;
    if (!self) return DefWindowProc(h, msg, wp, lp);
    // Has to come before the recording, so that WM_NCCREATE itself is logged under the window's
    // name; messages before it would show "?".
    if (msg == WM_NCCREATE) self->names_[h] = self->pending_name_;
    if (self->watch_.count(msg)) self->entries_.push_back(self->name_of(h) + ":" + message_name(msg));
    auto it = self->handlers_.find({h, msg});
    // A handler replaces the default handling completely, and its result is what the sender gets.
    // Handlers are keyed by handle, which a test normally learns from create, so they do not see
    // that window's creation messages.
    if (it != self->handlers_.end()) return it->second(h, wp, lp);
    return DefWindowProc(h, msg, wp, lp);
}
