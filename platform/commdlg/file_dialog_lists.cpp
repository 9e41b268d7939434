/*
 * Rebuilds the file dialog's list controls from the folder and pattern in the shared state, and
 * reads the filter text and the selected files back. A full refresh sets the folder line, then the
 * folder, file and drive lists; the file list can also be refilled alone when only the pattern has
 * changed. The folder list and `folder_items` are written in step, so a line's index finds its
 * full path. The code takes the open folder to start with an upper-case drive letter, a colon and
 * a backslash, and cuts it at fixed positions on that basis.
 */
#include <cctype>
#include <cstring>

#include "platform/base/paths.h"
#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/commdlg/file_dialog_impl.h"
#include "platform/controls/controls.h"

namespace {

constexpr int kIndent = 2; // blanks per level in the folder list

// The entries of `folder` that are folders (`folders`) or files matching one of `patterns`; hidden entries
// (names starting with '.') are left out, as are "." and "..".
std::vector<std::string> entries(const std::string& folder, bool folders,
                                 const std::vector<std::string>& patterns) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    // Asks for everything and filters in the loop, so several patterns need one scan and a file
    // matching two of them is listed once.
    HANDLE find = FindFirstFileA(folder_join(folder, "*").c_str(), &fd);
    // A folder that cannot be searched gives an empty list, not an error.
    if (find == INVALID_HANDLE_VALUE) return out;
    do {
        const char* name = fd.cFileName;
        if (name[0] == '.' || (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
        bool is_dir = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (is_dir != folders) continue;
        if (!folders) {
            bool match = false;
            for (const std::string& p : patterns)
                match = match || wildcard_match(p, name);
            if (!match) continue;
        }
        out.emplace_back(name);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return out;
}

void fill_folder_list(HWND dlg, FileDialogState* s) {
    HWND list = GetDlgItem(dlg, lst2);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    s->folder_items.clear();
    // The root, then each folder down to the open one, each a level further in.
    std::string path = s->folder.substr(0, 3);
    std::vector<std::pair<std::string, std::string>> lines = {{path, path}};
    // Starts behind the root's three characters. "C:\DATA\IN" gives the lines "C:\", "DATA" and
    // "IN" with the paths "C:\", "C:\DATA" and "C:\DATA\IN"; for a bare root the loop does not
    // run.
    size_t i = 3;
    while (i < s->folder.size()) {
        size_t end = s->folder.find('\\', i);
        if (end == std::string::npos) end = s->folder.size();
        std::string name = s->folder.substr(i, end - i);
        path = folder_join(path, name);
        lines.emplace_back(name, path);
        i = end + 1;
    }
    const size_t open_line = lines.size() - 1;
    for (const std::string& sub : entries(s->folder, true, {}))
        lines.emplace_back(sub, folder_join(s->folder, sub));
    for (size_t k = 0; k < lines.size(); ++k) {
        // Lines down to the open folder go in by their own index; its subfolders all share the
        // next level. With "C:\DATA\IN" open, `open_line` is 2 and each subfolder gets 3 levels, 6
        // blanks.
        size_t depth = k <= open_line ? k : open_line + 1;
        std::string text(depth * kIndent, ' ');
        text += lines[k].first;
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        s->folder_items.push_back(lines[k].second); // line k of the list, which keeps this order
    }
    SendMessage(list, LB_SETCURSEL, open_line, 0);
}

// The drives offered: C:, every drive the drive table names and the open folder's drive.
void fill_drive_list(HWND dlg, const FileDialogState& s) {
    HWND combo = GetDlgItem(dlg, cmb2);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    const char open_drive = s.folder[0];
    for (char d = 'A'; d <= 'Z'; ++d) {
        std::string root = drive_root(d);
        // A root of "/" counts as a drive without a place of its own, which is left out unless it
        // is C or the open drive.
        if (d != 'C' && d != open_drive && root == "/") continue;
        std::string text = std::string(1, static_cast<char>(std::tolower(d))) + ": [" + root + "]";
        LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The letter is kept as item data under the index the combo returned, so it need not be
        // read out of the text.
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), d);
        if (d == open_drive) SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

} // namespace

std::vector<FileFilter> parse_filters(LPCSTR filter) {
    std::vector<FileFilter> out;
    if (!filter) return out;
    const char* p = filter;
    while (*p) {
        FileFilter f;
        f.description = p;
        p += std::strlen(p) + 1;
        f.patterns = p;
        // Steps over the NUL only after a non-empty pattern text. "Text\0*.txt\0\0" leaves `p` on
        // the closing NUL, which ends the loop.
        p += std::strlen(p) + (*p ? 1 : 0);
        out.push_back(std::move(f));
        // An empty pattern text is already the closing NUL, so reading on would run past the
        // caller's text. The description before it is still kept as a filter.
        if (out.back().patterns.empty()) break;
    }
    return out;
}

void fill_file_list(HWND dlg, const FileDialogState& s) {
    HWND list = GetDlgItem(dlg, lst1);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : entries(s.folder, false, split_patterns(s.pattern)))
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void fill_file_dialog_lists(HWND dlg, FileDialogState* s) {
    SetDlgItemText(dlg, stc1, s->folder.c_str());
    fill_folder_list(dlg, s);
    fill_file_list(dlg, *s);
    fill_drive_list(dlg, *s);
}

std::vector<std::string> selected_files(HWND dlg) {
    HWND list = GetDlgItem(dlg, lst1);
    std::vector<std::string> out;
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
        // One character more than the text length, for the NUL that LB_GETTEXT writes; the resize
        // below takes it off again.
        std::string name(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1,
                         '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name.data()));
        name.resize(std::strlen(name.c_str()));
        out.push_back(name);
    }
    return out;
}
