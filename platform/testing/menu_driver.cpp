// The driver's menu steps: choosing items by path or by command with the mouse, the system menu, and menu
// trees as text.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/testing/driver_impl.h"
#include "platform/window/menu.h"

namespace {

std::vector<std::string> split_path(const char* path) {
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = path ? path : ""; *p; ++p) {
        if (*p == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    parts.push_back(cur);
    return parts;
}

std::string item_text(HMENU menu, int index) {
    char buf[512];
    GetMenuString(menu, static_cast<UINT>(index), buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

// The position of the item with `text` (all of it, or the part before its tab; the "&" of a mnemonic may be
// left out), or -1.
int find_text(HMENU menu, const std::string& text) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        std::string t = item_text(menu, i);
        std::string label = t.substr(0, t.find('\t'));
        if (t == text || label == text || ui_without_mnemonics(label) == text) return i;
    }
    return -1;
}

// How the item at each level is found once its popup is open.
struct Step {
    std::string text; // by text, or
    int index = -1;   // by position
};

void click_at(POINT p) {
    input_mouse_move(p.x, p.y);
    input_mouse_button(MouseButton::Left, true, p.x, p.y);
    input_mouse_button(MouseButton::Left, false, p.x, p.y);
}

POINT centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The popup menu window opened last.
HWND newest_menu_window() {
    std::vector<HWND> all = ui_find_windows("#32768", nullptr);
    for (HWND h : all)
        if (IsWindowVisible(h)) return h; // top-level windows come in z-order, the newest popup on top
    return nullptr;
}

// One choice in progress: its steps click the item at each level in the popup open at that moment; a last
// step, which runs only if the menu still waits after them (an item that could not be chosen), closes it.
struct Run {
    bool ok = true;
};

void queue_popup_steps(const std::vector<Step>& steps, std::shared_ptr<Run> run) {
    for (const Step& step : steps) {
        driver_when_idle([step, run] {
            if (!run->ok) return;
            HWND popup = newest_menu_window();
            HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessage(popup, MN_GETHMENU, 0, 0)) : nullptr;
            int index = !menu ? -1 : step.index >= 0 ? step.index : find_text(menu, step.text);
            RECT r;
            if (index < 0 || !GetMenuItemRect(nullptr, menu, static_cast<UINT>(index), &r)) {
                run->ok = false;
                EndMenu();
                return;
            }
            click_at(centre(r));
        });
    }
    driver_when_idle([run] {
        if (EndMenu()) run->ok = false;
    });
}

// Runs the loop until the choice is made and delivered; leftover steps mean a popup never opened.
bool finish(std::shared_ptr<Run> run) {
    ui_pump();
    if (driver_steps_left() > 1) run->ok = false;
    driver_clear_steps();
    return run->ok;
}

// The positions leading to the item with command `id`, searched depth first.
bool path_to(HMENU menu, UINT id, std::vector<int>* path) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        path->push_back(i);
        HMENU sub = GetSubMenu(menu, i);
        if ((!sub && GetMenuItemID(menu, i) == id) || (sub && path_to(sub, id, path))) return true;
        path->pop_back();
    }
    return false;
}

// Queues the clicks in the popups and clicks the bar item; null when the bar has no such item.
std::shared_ptr<Run> start(HWND hwnd, HMENU bar, int first, const std::vector<Step>& rest) {
    RECT r;
    if (first < 0 || !GetMenuItemRect(hwnd, bar, static_cast<UINT>(first), &r)) return nullptr;
    auto run = std::make_shared<Run>();
    queue_popup_steps(rest, run);
    input_reset_double_click();
    click_at(centre(r));
    return run;
}

bool choose(HWND hwnd, HMENU bar, int first, const std::vector<Step>& rest) {
    std::shared_ptr<Run> run = start(hwnd, bar, first, rest);
    return run && finish(run);
}

// The steps by text below the bar item of `path`, and the position of that item (-1: none).
int path_steps(HMENU bar, const char* path, std::vector<Step>* rest) {
    std::vector<std::string> parts = split_path(path);
    if (!bar || parts.empty()) return -1;
    for (size_t i = 1; i < parts.size(); ++i)
        rest->push_back(Step{parts[i], -1});
    return find_text(bar, parts[0]);
}

// The steps by position below the bar item of command `id`, and the position of that item (-1: none).
int command_steps(HMENU bar, UINT id, std::vector<Step>* rest) {
    std::vector<int> path;
    if (!bar || !path_to(bar, id, &path)) return -1;
    for (size_t i = 1; i < path.size(); ++i)
        rest->push_back(Step{"", path[i]});
    return path[0];
}

bool start_later(HWND hwnd, HMENU bar, int first, const std::vector<Step>& rest,
                 std::function<void(bool)> done) {
    std::shared_ptr<Run> run = start(hwnd, bar, first, rest);
    if (!run) return false;
    driver_when_idle([run, done = std::move(done)] { done(run->ok); });
    return true;
}

void tree_lines(HMENU menu, int depth, std::string* out) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, i);
        if (sub) state &= 0xFF; // the high byte holds the popup's item count
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        if (state & MF_SEPARATOR) {
            line += "-----";
        } else if (state & MF_BITMAP) {
            line += "[bitmap]";
        } else {
            std::string t = item_text(menu, i);
            std::string shown;
            for (char c : t)
                shown += c == '\t' ? std::string("\\t") : std::string(1, c);
            line += "\"" + shown + "\"";
        }
        if (!sub && !(state & MF_SEPARATOR)) line += " " + std::to_string(GetMenuItemID(menu, i));
        const std::pair<UINT, const char*> flags[] = {
            {MF_GRAYED, "grayed"},     {MF_DISABLED, "disabled"}, {MF_CHECKED, "checked"},
            {MF_DEFAULT, "default"},   {MF_MENUBREAK, "break"},   {MF_MENUBARBREAK, "barbreak"},
            {MF_RIGHTJUSTIFY, "right"}};
        for (const auto& f : flags)
            if (state & f.first) line += std::string(" ") + f.second;
        *out += line + "\n";
        if (sub) tree_lines(sub, depth + 1, out);
    }
}

} // namespace

bool ui_choose_menu(HWND hwnd, const char* path) {
    std::vector<Step> rest;
    int first = path_steps(GetMenu(hwnd), path, &rest);
    return choose(hwnd, GetMenu(hwnd), first, rest);
}

bool ui_choose_menu_command(HWND hwnd, UINT id) {
    std::vector<Step> rest;
    int first = command_steps(GetMenu(hwnd), id, &rest);
    return choose(hwnd, GetMenu(hwnd), first, rest);
}

bool ui_choose_menu_later(HWND hwnd, const char* path, std::function<void(bool)> done) {
    std::vector<Step> rest;
    int first = path_steps(GetMenu(hwnd), path, &rest);
    return start_later(hwnd, GetMenu(hwnd), first, rest, std::move(done));
}

bool ui_choose_menu_command_later(HWND hwnd, UINT id, std::function<void(bool)> done) {
    std::vector<Step> rest;
    int first = command_steps(GetMenu(hwnd), id, &rest);
    return start_later(hwnd, GetMenu(hwnd), first, rest, std::move(done));
}

bool ui_choose_system_menu(HWND hwnd, const char* path) {
    if (!GetSystemMenu(hwnd, FALSE)) return false;
    auto run = std::make_shared<Run>();
    std::vector<Step> steps;
    for (const std::string& part : split_path(path))
        steps.push_back(Step{part, -1});
    queue_popup_steps(steps, run);
    // The system menu's button at the caption's left, where the window shows one.
    RECT wr;
    GetWindowRect(hwnd, &wr);
    for (int dy = 2; dy < 30; dy += 2)
        for (int dx = 2; dx < 30; dx += 2) {
            POINT p{wr.left + dx, wr.top + dy};
            if (SendMessage(hwnd, WM_NCHITTEST, 0,
                            MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y))) == HTSYSMENU) {
                input_reset_double_click();
                click_at(p);
                return finish(run);
            }
        }
    // Windows that show no button (dialogs) open it from the keyboard.
    SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    return finish(run);
}

std::string ui_without_mnemonics(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

std::string ui_menu_tree(HMENU menu) {
    std::string out;
    if (IsMenu(menu)) tree_lines(menu, 0, &out);
    return out;
}
