/*
 * Edits number texts, quoted texts and paths: the methods take their text by constant reference
 * and return the result, so the caller's text is unchanged. The two thousands methods share a mode
 * that swaps the roles of ',' and '.'; removal undoes insertion only with the same mode.
 * FileExists is the one method here that asks the file system.
 */
#include "core/util/helper.h"

#include <sys/stat.h>

#include "core/config/app_settings.h"
#include "platform/base/paths.h"

CHelper::CHelper() : lowerToUpper(g_app_settings.lowerToUpper ? 1 : 0) {}

std::string CHelper::CommaToPoint(const std::string& text) {
    std::string s = text;
    size_t at = s.find(',');
    if (at != std::string::npos) s[at] = '.';
    return s;
}

std::string CHelper::PointToComma(const std::string& text) {
    std::string s = text;
    size_t at = s.find('.');
    if (at != std::string::npos) s[at] = ',';
    return s;
}

std::string CHelper::RemoveThousandsSeparators(const std::string& text, int mode) {
    // The decimal mark is the other character and stays: in mode 1 "1,234.50" gives "1234.50".
    char sep = mode == 1 ? ',' : '.';
    std::string s;
    for (char c : text)
        if (c != sep) s.push_back(c);
    return s;
}

std::string CHelper::InsertThousandsSeparators(const std::string& text, int mode) {
    char sep = mode == 1 ? ',' : '.';
    char decimal = mode == 1 ? '.' : ',';
    // The digits begin at the first digit 1-9, or at a '0' that a decimal or thousands mark follows;
    // what comes before (blanks, sign, leading zeros) stays unchanged.
    size_t start = text.empty() ? 0 : text.size() - 1;
    // Stops before the last character because it looks one ahead; that last character is the start
    // when nothing earlier fits, as in "-5".
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        char c = text[i];
        if ((c >= '1' && c <= '9') || (c == '0' && (text[i + 1] == '.' || text[i + 1] == ','))) {
            start = i;
            break;
        }
    }
    std::string prefix = text.substr(0, start);
    std::string rest = text.substr(start);
    size_t pos = rest.find(decimal);
    if (pos == std::string::npos) pos = rest.size();
    // Works from the decimal mark leftwards, so an insertion does not shift the places still to
    // come. Needing 4 keeps a digit before each separator. In mode 1, "1234567.89" starts at 7,
    // inserts at 4 and then at 1: "1,234,567.89"; "123" stays as it is.
    while (pos >= 4) {
        pos -= 3;
        rest.insert(pos, 1, sep);
    }
    return prefix + rest;
}

std::string CHelper::CloseQuote(const std::string& text) {
    if (!text.empty() && text[0] == '"') return text + '"';
    return text;
}

std::string CHelper::StripQuotes(const std::string& text) {
    if (text.empty() || text[0] != '"') return text;
    if (text.size() < 2) return "";
    return text.substr(1, text.size() - 2);
}

// Example: a quoted word followed by more text gives just the word; a text of nothing but quotes
// gives "".
std::string CHelper::CutAtQuote(const std::string& text) {
    size_t start = text.find_first_not_of('"');
    if (start == std::string::npos) return "";
    size_t end = text.find('"', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool CHelper::FileExists(const std::string& path) {
    struct stat st;
    std::string p = map_path(path);
    // stat succeeds for folders too, so an existing folder also counts. A path that maps to an
    // empty text counts as missing.
    return !p.empty() && stat(p.c_str(), &st) == 0;
}

// A folder of this system's own (a POSIX path, from the current directory or a host's argument) ends in
// '/', as it is shown; a path in the program's Windows form ends in '\\'.
std::string CHelper::AddTrailingBackslash(const std::string& path) {
    // An empty path stays empty; a separator added to it would name the root folder.
    if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
    return path + (path.front() == '/' ? '/' : '\\');
}

std::string CHelper::StripExtension(const std::string& name) {
    // Without a '.' find gives npos and the whole name is returned. "a.b.c" gives "a", and a '.'
    // in a folder's name would cut a path there.
    return name.substr(0, name.find('.'));
}

std::string CHelper::FileNamePart(const std::string& path) {
    // Only the backslash separates here; a path written with '/' comes back whole.
    size_t at = path.rfind('\\');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string CHelper::EnsureSuffix(const std::string& text, char suffix) {
    // An empty text gets no suffix, and back() is not called on it.
    if (!text.empty() && text.back() != suffix) return text + suffix;
    return text;
}

std::string CHelper::ReplaceChar(const std::string& text, char from, char to) {
    std::string s = text;
    for (char& c : s)
        if (c == from) c = to;
    return s;
}
