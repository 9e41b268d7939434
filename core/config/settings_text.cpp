/*
 * Reads and edits KEY = VALUE texts in place of a parsed table, rescanning the string on each
 * request. Lookup and update share one line walker and one key test, so they agree on what an
 * entry is.
 */
#include "core/config/settings_text.h"

namespace {

// Calls fn(line_start, line_end_without_eol, next_line_start) for every line of the text.
template <typename Fn> void for_each_line(const std::string& text, Fn fn) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t next = nl == std::string::npos ? text.size() : nl + 1;
        size_t end = nl == std::string::npos ? text.size() : nl;
        // The test on end keeps an empty line from reading the byte before it. "A\r\n" at 0 gives
        // end 1 and next 3.
        if (end > pos && text[end - 1] == '\r') --end;
        if (!fn(pos, end, next)) return;
        pos = next;
    }
}

bool line_has_key(const std::string& text, size_t start, size_t end, const std::string& prefix) {
    // With " = " in the prefix, key "A" does not match the line "AB = 1".
    return end - start >= prefix.size() && text.compare(start, prefix.size(), prefix) == 0;
}

} // namespace

bool settings_text_find(const std::string& text, const std::string& key, std::string* value) {
    const std::string prefix = key + " = ";
    bool found = false;
    for_each_line(text, [&](size_t start, size_t end, size_t) {
        if (!line_has_key(text, start, end, prefix)) return true;
        *value = text.substr(start + prefix.size(), end - start - prefix.size());
        found = true;
        return false;
    });
    return found;
}

bool settings_text_set(std::string* text, const std::string& key, const std::string& value,
                       const std::string& def) {
    std::string old;
    if (settings_text_find(*text, key, &old) && old == value) return false;
    const std::string prefix = key + " = ";
    std::string rest;
    rest.reserve(text->size());
    for_each_line(*text, [&](size_t start, size_t end, size_t next) {
        if (!line_has_key(*text, start, end, prefix)) rest.append(*text, start, next - start);
        return true;
    });
    // Goes in front, so a last line without a line end is not joined to it.
    if (value != def) rest.insert(0, prefix + value + "\r\n");
    // Equal when a key that has no line is set to its default.
    if (rest == *text) return false;
    *text = std::move(rest);
    return true;
}

bool settings_text_storable(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}
