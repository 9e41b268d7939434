// Test helper: window classes whose procedure records the messages its windows receive, by window name.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/window/window.h"

class MessageLog {
public:
    // Registers the class "Logged" (and "LoggedDbl" with CS_DBLCLKS); records only the messages in `watch`.
    explicit MessageLog(std::set<UINT> watch);
    ~MessageLog();

    HWND create(const char* name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr, int id = 0,
                DWORD ex_style = 0, const char* cls = "Logged");
    // The entries "name:WM_X" recorded since the last clear.
    const std::vector<std::string>& entries() const { return entries_; }
    std::vector<std::string> take();
    void clear() { entries_.clear(); }
    // Replaces the handling of one message for one window (the default procedure runs otherwise).
    void on(HWND h, UINT msg, std::function<LRESULT(HWND, WPARAM, LPARAM)> fn) {
        handlers_[{h, msg}] = std::move(fn);
    }
    std::string name_of(HWND h) const;
    static MessageLog* current;

private:
    static LRESULT proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    std::set<UINT> watch_;
    std::string pending_name_;
    std::vector<std::string> entries_;
    std::map<HWND, std::string> names_;
    std::map<std::pair<HWND, UINT>, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers_;
};

const char* message_name(UINT msg);
