/*
 * Parses the two tab-separated text sources into entries plus a list of faults. Content is split
 * into lines and these into fields, then a line passes a chain of checks; the first that fails
 * records one numbered error and skips the line, and parsing goes on. Results may therefore be
 * partial, and callers have to look at the errors before using them.
 */
#include "devtools/datafiles/data_files.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/file_rewrite.h"

namespace datafiles {
namespace {

// Empty lines are kept, so index + 1 remains the line number. A newline at the very end adds no
// extra line, and a carriage return stays on its line.
std::vector<std::string> split_lines(const std::string& content) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(content);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // Empty fields count: 7, tab, tab, x gives three fields, so a doubled tab shows up in the
        // callers' field count.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool is_comment_or_empty(const std::string& line) {
    return line.empty() || line[0] == '#';
}

// A decimal number without sign or leading zeros, at most `digits` long.
bool parse_number(const std::string& text, size_t digits, int* value) {
    // The length limit also keeps v from overflowing: the callers allow at most 5 digits, so
    // 99999.
    if (text.empty() || text.size() > digits) return false;
    // A lone 0 passes, 07 does not.
    if (text.size() > 1 && text[0] == '0') return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

bool all_printable_ascii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::string at(size_t line_index, const std::string& what) {
    return "line " + std::to_string(line_index + 1) + ": " + what;
}

} // namespace

std::string read_file(const std::string& path, bool* ok) {
    std::string out;
    *ok = read_whole_file(path, &out) == 0;
    return out;
}

bool decode_escapes(const std::string& text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            *out += text[i];
            continue;
        }
        // The escaped character is consumed here, so two backslashes followed by n decode to one
        // backslash and the letter n, not to a line break.
        if (++i == text.size()) return false;
        switch (text[i]) {
        case 'r':
            *out += '\r';
            break;
        case 'n':
            *out += '\n';
            break;
        case 't':
            *out += '\t';
            break;
        case '\\':
            *out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

MessageCatalogue parse_messages(const std::string& content) {
    MessageCatalogue cat;
    std::vector<std::string> lines = split_lines(content);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (is_comment_or_empty(line)) continue;
        if (!line.empty() && line.back() == '\r') {
            cat.errors.push_back(at(i, "carriage return at the line end"));
            continue;
        }
        std::vector<std::string> fields = split_tabs(line);
        if (fields.size() != 2) {
            cat.errors.push_back(at(i, "expected a number, one tab and a text"));
            continue;
        }
        int number = 0;
        // Five digits allow 1 to 99999, which keeps the keys of language variants, 100000 and up,
        // out of this text source.
        if (!parse_number(fields[0], 5, &number) || number == 0) {
            cat.errors.push_back(at(i, "bad message number '" + fields[0] + "'"));
            continue;
        }
        // Tested before decoding, since line breaks and tabs may enter a text only as escapes.
        if (!all_printable_ascii(fields[1])) {
            cat.errors.push_back(at(i, "text holds a character outside printable ASCII"));
            continue;
        }
        std::string text;
        if (!decode_escapes(fields[1], &text)) {
            cat.errors.push_back(at(i, "bad escape in the text"));
            continue;
        }
        if (text.empty()) {
            cat.errors.push_back(at(i, "empty text"));
            continue;
        }
        // Measured after decoding: an escape takes two characters in the source but one byte of
        // the record.
        if (text.size() > kMaxMessageText) {
            cat.errors.push_back(at(i, "text longer than a message record holds"));
            continue;
        }
        // When a number comes again, emplace leaves the first text in place.
        if (!cat.texts.emplace(number, text).second)
            cat.errors.push_back(at(i, "message " + fields[0] + " given twice"));
    }
    return cat;
}

StandardsList parse_standards(const std::string& content) {
    StandardsList list;
    std::vector<std::string> lines = split_lines(content);
    std::set<int> numbers;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (is_comment_or_empty(line)) continue;
        std::vector<std::string> fields = split_tabs(line);
        if (fields.size() != 5) {
            list.errors.push_back(at(i, "expected five tab-separated fields"));
            continue;
        }
        Standard s;
        // Unlike a message number, 0 is accepted here; the highest number is STANDARD_COUNT - 1.
        if (!parse_number(fields[0], 3, &s.number) || s.number >= STANDARD_COUNT) {
            list.errors.push_back(at(i, "bad standard number '" + fields[0] + "'"));
            continue;
        }
        if (!parse_number(fields[1], 2, &s.kind) || !parse_number(fields[2], 3, &s.row)) {
            list.errors.push_back(at(i, "bad kind or row"));
            continue;
        }
        s.shortForm = fields[3];
        s.name = fields[4];
        // Entered only after number, kind and row have passed, so a rejected line does not turn a
        // later correct one into a duplicate.
        if (!numbers.insert(s.number).second) {
            list.errors.push_back(at(i, "standard " + fields[0] + " given twice"));
            continue;
        }
        // Text lengths are not checked here; build_standards_file_from_text measures the finished
        // record.
        list.standards.push_back(s);
    }
    return list;
}

} // namespace datafiles
