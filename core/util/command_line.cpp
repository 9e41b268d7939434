/*
 * Splits the whole line into tokens afresh on each call and picks one by its number; nothing is
 * kept between calls.
 */
#include "core/util/command_line.h"
#include "platform/base/trim.h"

#include <vector>

namespace {

std::vector<std::string> tokens_of(const std::string& line) {
    std::vector<std::string> tokens;
    std::string rest = trimmed(line);
    while (!rest.empty()) {
        if (rest[0] == '"') {
            size_t close = rest.find('"', 1);
            if (close == std::string::npos) {
                tokens.push_back(rest.substr(1));
                break;
            }
            tokens.push_back(rest.substr(1, close - 1));
            size_t next = close + 1;
            // Takes one blank only: after a closing quote, a second blank still yields an empty
            // token.
            if (next < rest.size() && rest[next] == ' ') ++next; // the blank after the closing quote
            rest = rest.substr(next);
            continue;
        }
        size_t blank = rest.find(' ');
        if (blank == std::string::npos) {
            tokens.push_back(rest);
            break;
        }
        tokens.push_back(rest.substr(0, blank));
        // Drops a single blank, so "a  b" leaves " b", which gives an empty token and then "b".
        rest = rest.substr(blank + 1);
    }
    return tokens;
}

} // namespace

std::string command_line_token(const std::string& command_line, int n) {
    std::vector<std::string> tokens = tokens_of(command_line);
    // The test n < 1 comes first, since a negative n cast to size_t would become huge.
    if (n < 1 || static_cast<size_t>(n) > tokens.size()) return "";
    return tokens[static_cast<size_t>(n) - 1];
}
