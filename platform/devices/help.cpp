#include "platform/devices/help.h"

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/base/process.h"
#include "platform/display/display.h"
#include "platform/window/desktop.h"

namespace {

constexpr size_t kMaxRequests = 256;
constexpr const char* kDefaultViewer = "xdg-open %f";

// What the help calls keep between calls.
struct HelpState {
    std::mutex lock;
    std::deque<HelpRequest> requests; // the latest kMaxRequests
    std::vector<pid_t> viewers;       // viewers started and not yet seen to end
};

HelpState& state() {
    static HelpState s;
    return s;
}

bool is_file(const std::string& posix) {
    struct stat sb;
    return !posix.empty() && stat(posix.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// The viewer setting split into words; double quotes group a word.
std::vector<std::string> viewer_words() {
    const char* v = std::getenv("OSTREL_HELP_VIEWER");
    std::string text = v && *v ? v : kDefaultViewer;
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, in_word = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// The argv for showing `shown` (POSIX, UTF-8) with `topic`, in ANSI as the process layer takes it.
std::vector<std::string> viewer_argv(const std::string& shown, const std::string& topic) {
    std::vector<std::string> argv;
    bool file_placed = false;
    const std::string file = utf8_to_ansi(shown);
    for (const std::string& w : viewer_words()) {
        std::string out;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] != '%' || i + 1 == w.size()) {
                out += w[i];
                continue;
            }
            char k = w[++i];
            if (k == 'f') {
                out += file;
                file_placed = true;
            } else if (k == 'c') {
                out += topic;
            } else {
                out += k;
            }
        }
        argv.push_back(out);
    }
    if (!file_placed) argv.push_back(file);
    return argv;
}

// An absolute form of a POSIX path, so that the viewer finds it wherever it runs.
std::string absolute(const std::string& posix) {
    if (posix.empty() || posix[0] == '/') return posix;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(posix, ec);
    return ec ? posix : p.lexically_normal().string();
}

// The file that shows a help file found where `help_file` names it (absolute): its HTML conversion beside
// it, or the file itself. Empty when neither is there.
std::string file_to_show_at(const std::string& help_file) {
    std::string dir, name;
    path_split(help_file, &dir, &name);
    size_t dot = name.rfind('.');
    std::string stem = dir + (dot == std::string::npos ? name : name.substr(0, dot));
    for (const char* conversion : {".html", ".htm", "\\index.html", "\\index.htm"}) {
        std::string p = map_path(stem + conversion);
        if (is_file(p)) return absolute(p);
    }
    std::string p = map_path(help_file);
    return is_file(p) ? absolute(p) : std::string();
}

// The folder of help files the setup installs beside the program: HELP in the program's own folder.
std::string program_help_folder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (exe.parent_path() / "HELP").string() + "/";
}

// The file that shows a help file: in the current folder (or where its path says), else, for a bare name,
// in the program folder's HELP. Empty when it is in neither.
std::string file_to_show(const std::string& help_file) {
    std::string shown = file_to_show_at(help_file);
    std::string dir, name;
    path_split(help_file, &dir, &name);
    if (shown.empty() && dir.empty() && !name.empty()) {
        const std::string folder = program_help_folder();
        if (!folder.empty()) shown = file_to_show_at(folder + name);
    }
    return shown;
}

// Forgets viewers that have ended.
void reap_viewers(HelpState& s) {
    std::vector<pid_t> running;
    for (pid_t pid : s.viewers) {
        int status;
        if (process_poll(pid, &status) == 0) running.push_back(pid);
    }
    s.viewers.swap(running);
}

void close_viewers(HelpState& s) {
    reap_viewers(s);
    for (pid_t pid : s.viewers)
        kill(pid, SIGTERM);
}

bool viewers_may_start() {
    return desktop_is_open() && display_kind() == DisplayKind::Sdl;
}

// Shows `r.file` (with the request's topic) and records the request.
bool show(HelpRequest r) {
    HelpState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    reap_viewers(s);
    std::string file = r.file;
    if (size_t sep = file.find("::"); sep != std::string::npos) {
        if (r.topic.empty()) r.topic = file.substr(sep + 2);
        file.resize(sep);
    }
    r.shown = file_to_show(file);
    if (!r.shown.empty()) {
        r.argv = viewer_argv(r.shown, r.topic);
        r.result = true;
        if (viewers_may_start()) {
            std::vector<const char*> args;
            for (const std::string& a : r.argv)
                args.push_back(a.c_str());
            args.push_back(nullptr);
            pid_t pid = process_start(args.data());
            r.started = pid > 0;
            r.result = r.started;
            if (r.started) s.viewers.push_back(pid);
        }
    }
    bool ok = r.result;
    const bool missing = r.shown.empty();
    if (s.requests.size() == kMaxRequests) s.requests.pop_front();
    s.requests.push_back(std::move(r));
    if (missing) SetLastError(ERROR_FILE_NOT_FOUND);
    return ok;
}

void record_close(HelpRequest r) {
    HelpState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    close_viewers(s);
    r.result = true;
    if (s.requests.size() == kMaxRequests) s.requests.pop_front();
    s.requests.push_back(std::move(r));
}

} // namespace

BOOL WinHelpA(HWND, LPCSTR file, UINT command, ULONG_PTR data) {
    HelpRequest r;
    r.file = file ? file : "";
    r.command = command;
    if (command == HELP_QUIT) {
        record_close(std::move(r));
        return TRUE;
    }
    if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP) {
        r.context = data;
        r.topic = std::to_string(data);
    } else if ((command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND) && data) {
        r.topic = reinterpret_cast<LPCSTR>(data);
    }
    return show(std::move(r)) ? TRUE : FALSE;
}

HWND HtmlHelpA(HWND, LPCSTR file, UINT command, DWORD_PTR data) {
    HelpRequest r;
    r.html = true;
    r.file = file ? file : "";
    r.command = command;
    if (command == HH_CLOSE_ALL) {
        record_close(std::move(r));
        return nullptr;
    }
    if (command == HH_HELP_CONTEXT) {
        r.context = data;
        r.topic = std::to_string(data);
    } else if (command == HH_DISPLAY_TOPIC && data) {
        r.topic = reinterpret_cast<LPCSTR>(data);
    } else if (command == HH_KEYWORD_LOOKUP && data) {
        const auto* link = reinterpret_cast<const HH_AKLINK*>(data);
        if (link->cbStruct >= static_cast<int>(sizeof(HH_AKLINK)) && link->pszKeywords)
            r.topic = link->pszKeywords;
    }
    return show(std::move(r)) ? GetDesktopWindow() : nullptr;
}

std::vector<HelpRequest> help_requests() {
    HelpState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    return {s.requests.begin(), s.requests.end()};
}

void help_requests_clear() {
    HelpState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.requests.clear();
}
