// The font files fontconfig matched to faces, kept between runs, so that a start need not read the
// system's font configuration (several milliseconds, most of what text costs a start) to find files
// it has found before.
//
// Kept matches hold only while everything fontconfig read to make them is as it was then: the
// library's version, the variables that steer it, every configuration file and folder and every font
// folder it named (their change times and sizes, or their absence), and the places a user's own
// configuration would go. When any of these differs, or the cache file does not read as it is written,
// the cache holds nothing, and the next match found by fontconfig starts it anew. So a match taken
// from the cache is the one fontconfig would give.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct FontFileMatch {
    std::string file;
    int index = 0;
};

// What the matches of this process are made under, one line a fact: fontconfig's version, the variables
// that steer it, and the files and folders it read or would read. Fontconfig must have read its
// configuration.
std::vector<std::string> font_configuration_facts();
// One fact of those: a variable's value (or that it is unset), a file or folder as it stands (which file,
// its size and times, or that it is absent). A fact kept holds while it reads the same made anew.
std::string font_variable_fact(const std::string& name);
std::string font_path_fact(const std::string& path);

// One cache file. Read and checked on the first Find; written whole (to a new file renamed over the
// old one) on every Store. A cache that cannot be read or written costs only fontconfig's time.
class FontMatchCache {
public:
    using FactsSource = std::function<std::vector<std::string>()>;
    // `facts`: what a cache started anew is made under (tests give their own).
    explicit FontMatchCache(std::string path, FactsSource facts = font_configuration_facts)
        : path_(std::move(path)), factsSource_(std::move(facts)) {}

    // The match kept for `request`, when the cache holds one and its font file is still there.
    bool Find(const std::string& request, FontFileMatch* match);
    // Keeps what fontconfig matched to `request`. Fontconfig must have read its configuration.
    void Store(const std::string& request, const FontFileMatch& match);

private:
    void Load();
    bool Write() const;

    std::string path_;
    FactsSource factsSource_;
    bool loaded_ = false;
    // What the matches were made under: one line per fact, compared whole.
    std::vector<std::string> facts_;
    std::map<std::string, FontFileMatch> matches_;
};

// Where the cache of this user lives: under $XDG_CACHE_HOME, else under ~/.cache; empty when neither
// is known.
std::string default_font_match_cache_path();
