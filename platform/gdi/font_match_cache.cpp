#include "platform/gdi/font_match_cache.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/base/file_rewrite.h"

namespace {

constexpr const char* kFirstLine = "font matches 1";
// Far more than the matches of every face a program asks for; a larger file is no cache of ours.
constexpr size_t kLargestCache = size_t{1} << 20;

// The variables fontconfig reads: where its configuration is, where a user's own configuration and
// fonts are, and the languages it prefers in a match.
constexpr const char* kSteeringVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
    "FC_LANG",         "LC_ALL",          "LC_CTYPE",           "LANG"};

std::string version_fact() {
    return "version\t" + std::to_string(FcGetVersion());
}

} // namespace

std::string font_variable_fact(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return "variable\t" + name + (value ? "\t=" + std::string(value) : "\tunset");
}

std::string font_path_fact(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "path\t" + path + "\tabsent";
    std::ostringstream out;
    out << "path\t" << path << '\t' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
        << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec;
    return out.str();
}

namespace {

// The fact as it is now about what `kept` speaks of; empty for a fact of no known kind.
std::string fact_now(const std::string& kept) {
    const size_t tab = kept.find('\t');
    const std::string kind = kept.substr(0, tab);
    if (kind == "version") return version_fact();
    if (tab == std::string::npos) return {};
    const size_t end = kept.find('\t', tab + 1);
    const std::string subject = kept.substr(tab + 1, end == std::string::npos ? end : end - tab - 1);
    if (kind == "variable") return font_variable_fact(subject);
    if (kind == "path") return font_path_fact(subject);
    return {};
}

void add_paths(FcStrList* list, std::vector<std::string>* facts) {
    if (!list) return;
    while (FcChar8* path = FcStrListNext(list))
        facts->push_back(font_path_fact(reinterpret_cast<const char*>(path)));
    FcStrListDone(list);
}

std::string home_place(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + underHome : std::string();
}

bool has_line_break_or_tab(const std::string& text) {
    return text.find_first_of("\t\n\r") != std::string::npos;
}

} // namespace

std::vector<std::string> font_configuration_facts() {
    std::vector<std::string> facts{version_fact()};
    for (const char* name : kSteeringVariables)
        facts.push_back(font_variable_fact(name));
    add_paths(FcConfigGetConfigFiles(nullptr), &facts);
    add_paths(FcConfigGetConfigDirs(nullptr), &facts);
    add_paths(FcConfigGetFontDirs(nullptr), &facts);
    // A user's own configuration is read only where it is found, so fontconfig names none of it until it is
    // there: its places are looked at too.
    const std::string config = home_place("XDG_CONFIG_HOME", "/.config");
    const std::string home = home_place("HOME", "");
    std::vector<std::string> places;
    if (!config.empty())
        places = {config + "/fontconfig", config + "/fontconfig/conf.d", config + "/fontconfig/fonts.conf"};
    if (!home.empty()) places.insert(places.end(), {home + "/.fonts.conf", home + "/.fonts.conf.d"});
    for (const std::string& place : places)
        facts.push_back(font_path_fact(place));
    return facts;
}

std::string default_font_match_cache_path() {
    const std::string cache = home_place("XDG_CACHE_HOME", "/.cache");
    return cache.empty() ? std::string() : cache + "/ostrel/font-matches";
}

bool FontMatchCache::Find(const std::string& request, FontFileMatch* match) {
    if (!loaded_) Load();
    const auto it = matches_.find(request);
    if (it == matches_.end() || access(it->second.file.c_str(), R_OK) != 0) return false;
    *match = it->second;
    return true;
}

void FontMatchCache::Store(const std::string& request, const FontFileMatch& match) {
    if (!loaded_) Load();
    if (path_.empty() || has_line_break_or_tab(request) || has_line_break_or_tab(match.file)) return;
    // Matches kept from earlier runs were made under facts that still hold; a cache that held nothing
    // starts anew under the facts of now.
    if (facts_.empty()) facts_ = factsSource_();
    matches_[request] = match;
    Write();
}

void FontMatchCache::Load() {
    loaded_ = true;
    std::string text;
    if (path_.empty() || read_whole_file(path_, &text, kLargestCache) != 0) return;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine) return;
    std::vector<std::string> facts;
    std::map<std::string, FontFileMatch> matches;
    while (std::getline(in, line)) {
        if (line.rfind("fact\t", 0) == 0) {
            const std::string fact = line.substr(5);
            if (fact_now(fact) != fact) return;
            facts.push_back(fact);
            continue;
        }
        // match <request> <index> <file>
        const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
        if (line.compare(0, a, "match") != 0 || b == std::string::npos || c == std::string::npos) return;
        const std::string index = line.substr(b + 1, c - b - 1);
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(index.c_str(), &end, 10);
        if (index.empty() || *end || errno || value < 0 || value > 0xFFFF || c + 1 >= line.size()) return;
        matches[line.substr(a + 1, b - a - 1)] = {line.substr(c + 1), int(value)};
    }
    if (facts.empty()) return;
    facts_ = std::move(facts);
    matches_ = std::move(matches);
}

bool FontMatchCache::Write() const {
    const size_t slash = path_.rfind('/');
    if (slash == std::string::npos || slash == 0 || make_directories(path_.substr(0, slash)) != 0)
        return false;
    std::string text = std::string(kFirstLine) + '\n';
    for (const std::string& fact : facts_)
        text += "fact\t" + fact + '\n';
    for (const auto& [request, match] : matches_)
        text += "match\t" + request + '\t' + std::to_string(match.index) + '\t' + match.file + '\n';
    return rewrite_file(path_, true, 0600, [&](std::string* contents, bool) {
               *contents = std::move(text);
               return RewriteChoice::write;
           }) == 0;
}
