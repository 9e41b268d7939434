/*
 * Trims by finding the outermost characters that are not padding and returning a copy of what lies
 * between.
 */
#include "platform/base/trim.h"

std::string trim_left(const std::string& text, const char* padding) {
    const size_t first = text.find_first_not_of(padding);
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string trim_right(const std::string& text, const char* padding) {
    const size_t last = text.find_last_not_of(padding);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string trimmed(const std::string& text, const char* padding) {
    const size_t first = text.find_first_not_of(padding);
    if (first == std::string::npos) return std::string();
    // The second search cannot fail once the first succeeded. "  abc " gives 2 and 4, so 4 - 2 + 1
    // = 3 characters.
    return text.substr(first, text.find_last_not_of(padding) - first + 1);
}
