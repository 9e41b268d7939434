// The open and save file dialogs inside: their state while they run, the Windows-form paths they work in and
// the lists they fill. A folder is always held as a full Windows path without a trailing separator, except a
// drive's root ("C:\DATA", "C:\"), in ANSI; the path layer maps it to the file system.
#pragma once

#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"

struct FileFilter {
    std::string description;
    std::string patterns; // separated by ';'
};

struct FileDialogState {
    OPENFILENAMEA* ofn = nullptr;
    bool save = false;
    std::string title;
    std::string folder; // the open folder
    std::vector<FileFilter> filters;
    std::string pattern;                   // the patterns the file list shows
    std::vector<std::string> folder_items; // the folder of each line of the folder list
};

// ---- Paths (file_dialog_paths.cpp).

// The full Windows form of `text` typed while `folder` is open: a drive path, a POSIX path (a leading
// separator, as the path layer takes it) or a path relative to the folder; "." and ".." folded away, never
// above a root.
std::string resolve_dialog_path(std::string_view text, const std::string& folder);
// The process's current directory in the Windows form.
std::string current_folder();
bool is_folder(const std::string& path);
// Joins a folder and a name with one separator.
std::string folder_join(const std::string& folder, const std::string& name);
// True when `name` can name a file: not empty, no characters a file name cannot hold.
bool valid_file_name(std::string_view name);
bool has_wildcard(std::string_view text);
// The patterns of a ';'-separated list, without blanks around them; "*.*" for an empty list.
std::vector<std::string> split_patterns(std::string_view patterns);

// ---- Lists (file_dialog_lists.cpp).

// The filters of a filter text (pairs of NUL-terminated texts ending in a second NUL); none for null.
std::vector<FileFilter> parse_filters(LPCSTR filter);
// Fills the folder list, the file list, the drive list and the folder line for the state's folder and
// pattern.
void fill_file_dialog_lists(HWND dlg, FileDialogState* s);
// Fills only the file list.
void fill_file_list(HWND dlg, const FileDialogState& s);
// The names of the files the file list holds that are selected.
std::vector<std::string> selected_files(HWND dlg);
