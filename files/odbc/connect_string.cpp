/*
 * Turns the text of a DSN file into an ODBC connect string and reworks finished strings.
 * dsn_connect_string looks for the [ODBC] section, collects its lines through dsn_section_entries
 * and writes each one with connect_part, which decides about braces. mask_passwords reads the same
 * brace rules backwards, so the two must change together. The functions share no state and work
 * only on the strings passed in.
 */
#include "files/odbc/connect_string.h"
#include "platform/base/trim.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

bool same_key(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The keys that lead the connect string, in their order.
constexpr std::array<const char*, 5> kLeadingKeys = {"DBQ", "DefaultDir", "DriverId", "FIL", "DRIVER"};

bool needs_braces(const std::string& value) {
    // Needed before front and back, which are undefined on an empty string.
    if (value.empty()) return false;
    if (value.front() == ' ' || value.back() == ' ') return true;
    return value.find_first_of(";{}") != std::string::npos;
}

// Doubling keeps a closing brace inside the value: a}b becomes {a}}b}.
std::string braced(const std::string& value) {
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

} // namespace

ConnectEntries dsn_section_entries(const std::string& text, const std::string& section) {
    ConnectEntries entries;
    bool inSection = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = trimmed(line, " \t");
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header without its closing bracket counts as no section, so the lines after it are
            // skipped until the next header. If the section occurs twice, the entries of both are
            // collected.
            inSection = close != std::string::npos &&
                        strcasecmp(trimmed(line.substr(1, close - 1), " \t").c_str(), section.c_str()) == 0;
            continue;
        }
        if (!inSection) continue;
        // The first equals sign splits the line, so a value may hold more of them: A=b=c gives key
        // A and value b=c.
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = trimmed(line.substr(0, equals), " \t");
        // A key holding the signs of the connect string cannot stand in it.
        if (key.empty() || key.find_first_of(";{}") != std::string::npos) continue;
        entries.emplace_back(key, trimmed(line.substr(equals + 1), " \t"));
    }
    return entries;
}

std::string connect_part(const std::string& key, const std::string& value) {
    if (same_key(key, "DRIVER")) return "Driver=" + braced(value) + ";";
    return key + "=" + (needs_braces(value) ? braced(value) : value) + ";";
}

std::string dsn_connect_string(const std::string& text) {
    // A section header alone marks a DSN file; its entries may be none.
    bool hasSection = false;
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        // Only a bracket at the very start or right after a line feed can open a section; one
        // inside a value does not count.
        if (at != 0 && text[at - 1] != '\n') continue;
        size_t close = text.find(']', at);
        if (close != std::string::npos &&
            strcasecmp(text.substr(at + 1, close - at - 1).c_str(), "ODBC") == 0)
            hasSection = true;
    }
    if (!hasSection) return std::string();
    const ConnectEntries entries = dsn_section_entries(text, "ODBC");
    // A section without entries thus gives "ODBC;", which a caller can tell from the empty result
    // for no section.
    std::string connect = "ODBC;";
    // Walking the keys outside and the entries inside gives the fixed order whatever the file's
    // order. The break takes only the first entry of a key: driver=X followed by dbq=a gives
    // DBQ=a;Driver={X};.
    for (const char* key : kLeadingKeys)
        for (const auto& [name, value] : entries)
            if (same_key(name, key)) {
                connect += connect_part(key, value);
                break;
            }
    std::vector<std::string> done;
    for (const auto& entry : entries) {
        // The lambdas take the entry's name by its own reference (a structured binding cannot be captured
        // by every compiler the tree builds with).
        const std::string& name = entry.first;
        const std::string& value = entry.second;
        const bool leading = std::any_of(kLeadingKeys.begin(), kLeadingKeys.end(),
                                         [&](const char* key) { return same_key(name, key); });
        const bool repeated = std::any_of(done.begin(), done.end(), [&](const std::string& seen) {
            return strcasecmp(seen.c_str(), name.c_str()) == 0;
        });
        // Leading keys are already written, and of a repeated key the first entry wins, whatever
        // its case: Server=a and then SERVER=b leaves Server=a;.
        if (leading || repeated) continue;
        done.push_back(name);
        connect += connect_part(name, value);
    }
    return connect;
}

std::string mask_passwords(const std::string& connect) {
    std::string out;
    size_t at = 0;
    while (at < connect.size()) {
        // One part: up to the ";" that ends it, a braced value read whole.
        size_t equals = connect.find('=', at);
        size_t semicolon = connect.find(';', at);
        // A part without an equals sign of its own, such as the leading "ODBC;", is copied
        // unchanged.
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            size_t end = semicolon == std::string::npos ? connect.size() : semicolon + 1;
            out += connect.substr(at, end - at);
            at = end;
            continue;
        }
        std::string key = trimmed(connect.substr(at, equals - at), " \t");
        size_t valueEnd = equals + 1;
        if (valueEnd < connect.size() && connect[valueEnd] == '{') {
            ++valueEnd;
            while (valueEnd < connect.size()) {
                if (connect[valueEnd] == '}') {
                    // A doubled brace belongs to the value and does not end it. In
                    // UID=me;PWD={a}};b}; the value runs to the last brace, so the result is
                    // UID=me;PWD=*****;. Stopping at the first semicolon would leave b}; readable.
                    if (valueEnd + 1 < connect.size() && connect[valueEnd + 1] == '}') {
                        valueEnd += 2;
                        continue;
                    }
                    ++valueEnd;
                    break;
                }
                ++valueEnd;
            }
        }
        // For a braced value the search starts after its closing brace, so semicolons inside it
        // are passed over.
        valueEnd = connect.find(';', valueEnd);
        if (valueEnd == std::string::npos) valueEnd = connect.size();
        out += connect.substr(at, equals + 1 - at);
        if (same_key(key, "PWD") || same_key(key, "Password"))
            out += "*****";
        else
            out += connect.substr(equals + 1, valueEnd - equals - 1);
        if (valueEnd < connect.size()) out += ';';
        at = valueEnd + 1;
    }
    return out;
}

std::string without_odbc_prefix(std::string connect) {
    // The prefix is matched in capitals only; a string without it, or shorter than it, comes back
    // unchanged.
    if (connect.compare(0, 5, "ODBC;") == 0) connect.erase(0, 5);
    return connect;
}
