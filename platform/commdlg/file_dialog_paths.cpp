/*
 * Brings typed paths into the one form the dialogs hold, and answers small questions about paths,
 * names and patterns. Resolving first chooses what the text is relative to (a drive's root, the
 * open folder or the file system's root) and then folds the components as plain text, so the
 * result need not exist. Whether it names a folder is asked separately.
 */
#include <filesystem>
#include <string_view>

#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/commdlg/file_dialog_impl.h"

namespace {

bool is_sep(char c) {
    return c == '\\' || c == '/';
}

bool is_drive_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "X:" followed by the components of `rest`, with "." and ".." folded.
std::string fold_under_root(char drive, std::string_view rest) {
    // Used as a stack: "DATA\.\IN\..\OUT" pushes DATA and IN, drops IN at "..", and ends as DATA,
    // OUT. A ".." on an empty stack is ignored, which keeps the path at the root.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && is_sep(rest[i]))
            ++i;
        size_t start = i;
        while (i < rest.size() && !is_sep(rest[i]))
            ++i;
        std::string_view part = rest.substr(start, i - start);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
    std::string out(1, static_cast<char>(drive >= 'a' ? drive - 'a' + 'A' : drive));
    out += ":\\";
    // Separators go only between parts, so no parts leave "C:\" and others get no trailing one.
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '\\';
        out += parts[k];
    }
    return out;
}

} // namespace

std::string resolve_dialog_path(std::string_view text, const std::string& folder) {
    if (text.size() >= 2 && text[1] == ':' && is_drive_letter(text[0])) {
        std::string_view rest = text.substr(2);
        // Clearing bit 0x20 makes ASCII letters upper case, so "c:" and "C:" compare equal.
        bool same_drive = !folder.empty() && (folder[0] & ~0x20) == (text[0] & ~0x20);
        if (!rest.empty() && is_sep(rest[0])) return fold_under_root(text[0], rest);
        // Without a separator after the colon the rest is relative: "D:IN" with "D:\DATA" open is
        // "D:\DATA\IN". With another drive open it counts from the root, "D:\IN".
        if (same_drive)
            return fold_under_root(text[0], std::string(folder.substr(3)) + "\\" + std::string(rest));
        return fold_under_root(text[0], rest);
    }
    if (!text.empty() && is_sep(text[0])) {
        // A path of the file system itself: its Windows form, with the parts folded first.
        std::string posix = fold_under_root('C', text).substr(2);
        // Drive C only served the folding and is cut off again: "/home/./a/../b" became "\home\b"
        // and is now "/home/b".
        for (char& c : posix)
            if (c == '\\') c = '/';
        return windows_path(ansi_to_utf8(posix));
    }
    // Needs a folder of at least three characters, since `substr(3)` throws on a shorter one.
    return fold_under_root(folder[0], folder.substr(3) + "\\" + std::string(text));
}

std::string current_folder() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return windows_path(ec ? std::string("/") : cwd.string());
}

bool is_folder(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // The failure value has all its bits set, the directory bit too, so it must be ruled out
    // first.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string folder_join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && is_sep(folder.back())) return folder + name;
    return folder + "\\" + name;
}

bool valid_file_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // Without the cast, accented ANSI letters could be negative and be refused as control
        // characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == ':' ||
            is_sep(c))
            return false;
    }
    return true;
}

bool has_wildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> split_patterns(std::string_view patterns) {
    std::vector<std::string> out;
    size_t i = 0;
    // The bound includes the end, where `substr` gives an empty piece that is dropped: "*.txt;
    // *.c;" yields "*.txt" and "*.c".
    while (i <= patterns.size()) {
        size_t end = patterns.find(';', i);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view p = patterns.substr(i, end - i);
        while (!p.empty() && p.front() == ' ')
            p.remove_prefix(1);
        while (!p.empty() && p.back() == ' ')
            p.remove_suffix(1);
        if (!p.empty()) out.emplace_back(p);
        i = end + 1;
    }
    if (out.empty()) out.emplace_back("*.*");
    return out;
}
