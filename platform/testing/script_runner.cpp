#include "platform/testing/script_runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <strings.h>

#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/controls/control_base.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "platform/window/menu.h"

namespace {

// Expectations and targets are looked for again every this many virtual milliseconds.
constexpr DWORD kRetryMs = 10;

struct Runner {
    Script script;
    size_t next = 0;
    DWORD timeout_ms = 2000;
    DWORD waited_ms = 0;    // how long the current step has waited
    DWORD advance_left = 0; // what an `advance` still has to do
    bool advancing = false;
    std::unique_ptr<VirtualClock> clock;
    std::vector<int> answers; // buttons for the next message boxes
    HWND box_up = nullptr;    // a message box nobody has answered yet
    bool delivered = false;   // the current step has delivered its input and waits for it to be taken
    bool ended = false;       // the program has ended and the script has been judged
};

// A dialog that reports a runtime error, from the moment it is up until its user answers it.
struct ErrorDialog {
    HWND dialog;
    std::string caption;
    bool expected = false; // a step of the script found it
};

// The script that runs (nullptr none), the program's terminal screen as the script sees it, and the
// runtime-error dialogs that are up.
struct ScriptRunnerState {
    Runner* runner = nullptr;
    ScriptTerminal terminal;
    std::vector<ErrorDialog> errorDialogs;
};
ScriptRunnerState g_script;

// Ends the program with `status`: every window goes first (with what it holds), then the process.
[[noreturn]] void end_program(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    display_close();
    std::exit(status);
}

[[noreturn]] void fail(const ScriptStep& step, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s: %s\n", g_script.runner->script.file.c_str(), step.line,
                 step.name.c_str(), what.c_str());
    end_program(1);
}

std::string ansi(const std::string& utf8) {
    return utf8_to_ansi(utf8);
}

HWND top_level(HWND h) {
    HWND top = h;
    for (HWND p = GetAncestor(h, GA_PARENT); p && p != GetDesktopWindow(); p = GetAncestor(p, GA_PARENT))
        top = p;
    return top;
}

bool shown(HWND h) {
    for (; h && h != GetDesktopWindow(); h = GetAncestor(h, GA_PARENT))
        if (!(GetWindowLong(h, GWL_STYLE) & WS_VISIBLE)) return false;
    return true;
}

bool text_matches(const std::string& have, const std::string& want) {
    return have == want || ui_without_mnemonics(have) == want;
}

std::string class_name(HWND h) {
    char cls[256] = {};
    GetClassName(h, cls, sizeof cls);
    return cls;
}

// Whether a visible window is what the step's target names.
bool matches_target(const ScriptStep& s, HWND h) {
    auto get = [&](const char* key) -> const std::string* {
        auto it = s.named.find(key);
        return it == s.named.end() ? nullptr : &it->second;
    };
    const std::string* cls = get("class");
    const std::string* text = get("text");
    const std::string* id = get("id");
    const std::string* in = get("in");
    if (!shown(h)) return false;
    if (cls && strcasecmp(class_name(h).c_str(), cls->c_str()) != 0) return false;
    if (text && !text_matches(window_text(h), ansi(*text))) return false;
    if (id && GetDlgCtrlID(h) != std::atoi(id->c_str())) return false;
    if (in && !text_matches(window_text(top_level(h)), ansi(*in))) return false;
    return true;
}

// The first visible window matching the step's target, or null.
HWND find_target(const ScriptStep& s) {
    const auto cls = s.named.find("class");
    for (HWND h : ui_find_windows(cls == s.named.end() ? nullptr : cls->second.c_str(), nullptr)) {
        if (!matches_target(s, h)) continue;
        for (ErrorDialog& d : g_script.errorDialogs)
            if (d.dialog == h || d.dialog == top_level(h)) d.expected = true;
        return h;
    }
    return nullptr;
}

POINT point_of(const std::string& xy) {
    size_t comma = xy.find(',');
    return POINT{std::atoi(xy.substr(0, comma).c_str()), std::atoi(xy.substr(comma + 1).c_str())};
}

bool write_text(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

int button_id(const std::string& name) {
    static const std::pair<const char*, int> buttons[] = {
        {"OK", IDOK},         {"Cancel", IDCANCEL}, {"Abort", IDABORT}, {"Retry", IDRETRY},
        {"Ignore", IDIGNORE}, {"Yes", IDYES},       {"No", IDNO},       {"Close", IDCLOSE}};
    for (const auto& [n, id] : buttons)
        if (strcasecmp(n, name.c_str()) == 0) return id;
    return std::atoi(name.c_str());
}

int answer_box(const MessageBoxInfo& box) {
    if (!g_script.runner) return 0;
    if (!g_script.runner->answers.empty()) {
        int id = g_script.runner->answers.front();
        g_script.runner->answers.erase(g_script.runner->answers.begin());
        return id;
    }
    g_script.runner->box_up = box.box;
    return 0;
}

void schedule();

// Lets the step wait one round more (moving the clock on); fails when it has waited its time.
void wait_or_fail(const ScriptStep& s, const std::string& what) {
    if (g_script.runner->waited_ms >= g_script.runner->timeout_ms)
        fail(s, what + " (waited " + std::to_string(g_script.runner->waited_ms) + " ms)");
    g_script.runner->waited_ms += kRetryMs;
    g_script.runner->clock->advance(kRetryMs);
    schedule(); // the same step again
}

void done() {
    g_script.runner->waited_ms = 0;
    g_script.runner->delivered = false;
    ++g_script.runner->next;
    schedule();
}

// Chooses the item with the mouse as a user would; the next step runs once its command has been delivered.
void choose_menu(const ScriptStep& s) {
    HWND target = GetActiveWindow();
    if (!target || !GetMenu(target)) return wait_or_fail(s, "no active window with a menu bar");
    auto chosen = [](bool ok) {
        if (!ok)
            fail(g_script.runner->script.steps[g_script.runner->next],
                 "the item could not be chosen (missing or greyed)");
        done();
    };
    g_script.runner->delivered = true;
    bool started = s.words.empty()
                       ? ui_choose_menu_command_later(
                             target, static_cast<UINT>(std::atoi(s.named.at("id").c_str())), chosen)
                       : ui_choose_menu_later(target, ansi(s.words[0]).c_str(), chosen);
    if (!started) {
        g_script.runner->delivered = false;
        return wait_or_fail(s, "the menu bar has no such item");
    }
}

// One round of `advance`: up to the next timer, then the program runs what came due.
void advance_round(const ScriptStep& s) {
    (void)s;
    if (!g_script.runner->advancing) {
        g_script.runner->advancing = true;
        g_script.runner->delivered = true;
        g_script.runner->advance_left = static_cast<DWORD>(std::atoi(s.words[0].c_str()));
    }
    if (g_script.runner->advance_left == 0) {
        g_script.runner->advancing = false;
        return done();
    }
    DWORD until = desktop_next_timer();
    DWORD step = until == INFINITE_WAIT ? g_script.runner->advance_left
                                        : std::min(g_script.runner->advance_left, std::max<DWORD>(until, 1));
    g_script.runner->clock->advance(step);
    g_script.runner->advance_left -= step;
    schedule();
}

void run_step(const ScriptStep& s) {
    const std::string& n = s.name;
    if (n == "click" || n == "double-click" || n == "hover" || n == "drag" || n == "expect-window" ||
        n == "expect-text") {
        HWND h = find_target(s);
        if (!h) return wait_or_fail(s, "no window matches the target");
        if (n == "hover") {
            POINT at{-1, -1};
            if (s.named.count("at")) at = point_of(s.named.at("at"));
            RECT r{};
            GetClientRect(h, &r);
            POINT p{at.x < 0 ? r.right / 2 : at.x, at.y < 0 ? r.bottom / 2 : at.y};
            ClientToScreen(h, &p);
            ui_move_mouse_to(p);
        } else if (n == "click" || n == "double-click") {
            POINT at{-1, -1};
            if (s.named.count("at")) at = point_of(s.named.at("at"));
            if (n == "double-click") {
                ui_double_click(h, at.x, at.y);
            } else {
                std::string b = s.named.count("button") ? s.named.at("button") : "left";
                ui_click(h, at.x, at.y,
                         b == "right"    ? MouseButton::Right
                         : b == "middle" ? MouseButton::Middle
                                         : MouseButton::Left);
            }
        } else if (n == "drag") {
            ui_drag(h, point_of(s.named.at("from")), point_of(s.named.at("to")));
        } else if (n == "expect-text") {
            std::string want = ansi(s.words[0]);
            if (window_text(h) != want)
                return wait_or_fail(s, "the text is \"" + ansi_to_utf8(window_text(h)) + "\", not \"" +
                                           s.words[0] + "\"");
        }
        return done();
    }
    if (n == "expect-focus") {
        // The focus is on the target or on a window inside it (the edit of a combo box, say).
        HWND focus = GetFocus();
        for (HWND h = focus; h && h != GetDesktopWindow(); h = GetAncestor(h, GA_PARENT))
            if (matches_target(s, h)) return done();
        return wait_or_fail(s, focus ? "the focus is on " + class_name(focus) +
                                           " id=" + std::to_string(GetDlgCtrlID(focus)) + " \"" +
                                           ansi_to_utf8(window_text(focus)) + "\""
                                     : std::string("no window has the focus"));
    }
    if (n == "expect-gone") {
        if (find_target(s)) return wait_or_fail(s, "a window matching the target is still there");
        return done();
    }
    if (n == "key") {
        for (const std::string& k : s.words) {
            UINT vk = 0, mods = 0;
            script_key(k, &vk, &mods);
            ui_press_key(vk, mods);
        }
        return done();
    }
    if (n == "type") {
        ui_type(ansi(s.words[0]).c_str());
        return done();
    }
    if (n == "alt-code") {
        ui_alt_code(s.words[0].c_str());
        return done();
    }
    if (n == "expect-exit") return wait_or_fail(s, "the program has not ended");
    if (n == "menu") return choose_menu(s);
    if (n == "answer") {
        int id = button_id(s.words[0]);
        HWND box = g_script.runner->box_up;
        g_script.runner->box_up = nullptr;
        if (box && IsWindow(box))
            PostMessage(box, WM_COMMAND, static_cast<WPARAM>(id), 0);
        else
            g_script.runner->answers.push_back(id);
        return done();
    }
    if (n == "advance") return advance_round(s);
    if (n == "timeout") {
        g_script.runner->timeout_ms = static_cast<DWORD>(std::atoi(s.words[0].c_str()));
        return done();
    }
    if (n == "dump") {
        if (!write_text(s.words[0], ui_window_tree())) fail(s, "cannot write " + s.words[0]);
        return done();
    }
    if (n == "terminal-text") {
        if (!g_script.terminal.screen_text) return wait_or_fail(s, "the program has no terminal screen");
        if (!write_text(s.words[0], g_script.terminal.screen_text())) fail(s, "cannot write " + s.words[0]);
        return done();
    }
    if (n == "wait-input") {
        if (!g_script.terminal.asks_for_input || !g_script.terminal.asks_for_input())
            return wait_or_fail(s, "the terminal does not ask for input");
        return done();
    }
    if (n == "screenshot") {
        HWND h = nullptr;
        if (!s.named.empty() && !(h = find_target(s))) return wait_or_fail(s, "no window matches the target");
        if (!ui_screenshot(s.words[0].c_str(), h)) fail(s, "cannot write " + s.words[0]);
        return done();
    }
    if (n == "quit") {
        PostQuitMessage(s.words.empty() ? 0 : std::atoi(s.words[0].c_str()));
        return done();
    }
    done(); // idle
}

// Queues the next step (or the end) to run when the loop waits again.
void schedule() {
    if (g_script.runner->next >= g_script.runner->script.steps.size()) {
        // The script is over: the program goes on with the real clock.
        set_message_box_responder(nullptr);
        set_clock(nullptr);
        return;
    }
    ui_when_idle([] {
        if (!g_script.runner || g_script.runner->next >= g_script.runner->script.steps.size()) return;
        run_step(g_script.runner->script.steps[g_script.runner->next]);
    });
}

} // namespace

void script_runner_start(Script script) {
    static Runner runner;
    runner = Runner{};
    runner.script = std::move(script);
    // The virtual clock starts where the real one is.
    runner.clock = std::make_unique<VirtualClock>(current_clock().now(), GetTickCount());
    set_clock(runner.clock.get());
    g_script.runner = &runner;
    set_message_box_responder(answer_box);
    ui_install_idle_steps();
    schedule();
}

bool script_runner_start_from_environment() {
    const char* path = std::getenv("OSTREL_SCRIPT");
    if (!path || !*path) return false;
    std::string text;
    if (read_whole_file(path, &text) != 0) {
        std::fprintf(stderr, "%s: cannot read the script\n", path);
        end_program(2);
    }
    Script script;
    std::string error;
    if (!script_parse(text, path, &script, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        end_program(2);
    }
    script_runner_start(std::move(script));
    return true;
}

void script_runner_set_terminal(const ScriptTerminal& terminal) {
    g_script.terminal = terminal;
}

bool script_runner_active() {
    return g_script.runner && !g_script.runner->ended &&
           g_script.runner->next < g_script.runner->script.steps.size();
}

void script_runner_error_dialog(HWND dialog, bool up) {
    if (!up) {
        std::erase_if(g_script.errorDialogs, [&](const ErrorDialog& d) { return d.dialog == dialog; });
        return;
    }
    g_script.errorDialogs.push_back(ErrorDialog{dialog, window_text(dialog)});
}

int script_runner_end(int code, int status) {
    if (!g_script.runner || g_script.runner->ended) return status;
    Runner& r = *g_script.runner;
    r.ended = true;
    const std::string& file = r.script.file;
    // The step that was under way when the program ended counts as run when its input had been delivered
    // (the menu command or the timer that ended the program).
    size_t first_left = r.next + (r.delivered ? 1 : 0);
    int failed = 0;
    if (first_left < r.script.steps.size()) {
        const ScriptStep& s = r.script.steps[first_left];
        if (s.name == "expect-exit") {
            int want = std::atoi(s.words[0].c_str());
            if (code != want) {
                std::fprintf(stderr, "%s:%d: expect-exit: the program ended with exit code %d, not %d\n",
                             file.c_str(), s.line, code, want);
                failed = 1;
            }
        } else {
            std::fprintf(stderr, "%s:%d: %s: the program ended (exit code %d) %s\n", file.c_str(), s.line,
                         s.name.c_str(), code,
                         first_left == r.next && r.waited_ms > 0 ? "while this step waited"
                                                                 : "before this step ran");
            failed = 1;
        }
    }
    for (const ErrorDialog& d : g_script.errorDialogs)
        if (!d.expected) {
            std::fprintf(
                stderr,
                "%s: the program ended with the runtime error's dialog \"%s\" still up, which no step "
                "of the script expected\n",
                file.c_str(), ansi_to_utf8(d.caption).c_str());
            failed = 1;
        }
    g_script.errorDialogs.clear();
    std::fflush(stderr);
    return failed ? 1 : status;
}
