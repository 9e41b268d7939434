// The open and save file dialogs: the name typed or picked, checked by the flags, becomes the full path in
// the caller's buffer. Typing a folder (or a pattern) and pressing Enter opens that folder (or shows those
// files).
#include <strings.h>

#include <cstring>

#include "platform/base/paths.h"
#include "platform/base/trim.h"
#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/commdlg/file_dialog_impl.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"

namespace {

// Runs one dialog for both opening and saving, over a FileDialogState that run_file_dialog fills
// from the caller's OPENFILENAMEA and keeps on its stack. The lists, the filter and the drive box
// change the state's folder and pattern and refill the lists, while the name box edt1 holds what
// OK will act on. on_ok either moves to another folder or pattern, or passes the names through
// accept_file to finish, which alone writes the result back to the caller and ends the dialog with
// success. A refusal leaves the dialog open with the text as typed.
void open_folder(HWND dlg, FileDialogState* s, const std::string& folder) {
    s->folder = folder;
    fill_file_dialog_lists(dlg, s);
}

// The caption and text of the dialog's message boxes.
int ask(HWND dlg, const FileDialogState& s, const std::string& text, UINT type) {
    return MessageBox(dlg, text.c_str(), s.title.c_str(), type);
}

// The names in the file name box: several in double quotes, or one as typed.
std::vector<std::string> typed_names(const std::string& text) {
    std::vector<std::string> names;
    // Without a leading quote the whole text is one name, so "my file.txt" needs no quotes. Empty
    // text gives one empty name, which on_ok tests for.
    if (text.empty() || text[0] != '"') {
        names.push_back(text);
        return names;
    }
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('"', i);
        if (open == std::string::npos) break;
        size_t close = text.find('"', open + 1);
        // A missing last quote runs to the end of the text. For "a.txt" "b.txt without its final
        // quote (14 characters), the second pass has open 8 and close 14 and takes the 5
        // characters of b.txt.
        if (close == std::string::npos) close = text.size();
        if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    return names;
}

// The name with the default extension added when it has none.
std::string with_default_extension(const std::string& name, LPCSTR def_ext) {
    // A dot anywhere in the name counts as an extension: with "txt", "report" becomes
    // "report.txt", while "report.v2" and "report." stay.
    if (!def_ext || !*def_ext || name.find('.') != std::string::npos) return name;
    return name + "." + def_ext;
}

// Checks one chosen file against the flags, asking where the flags say; true when it may be returned.
bool accept_file(HWND dlg, const FileDialogState& s, const std::string& folder, const std::string& name) {
    // The checks run from plain refusals to questions, so the user is not asked about a file that
    // would be turned down anyway.
    const DWORD flags = s.ofn->Flags;
    const std::string path = folder_join(folder, name);
    if (!valid_file_name(name)) {
        ask(dlg, s, path + "\nThe file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A file that must exist needs its folder too, so either flag brings this check and its more
    // exact message.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !is_folder(folder)) {
        ask(dlg, s, path + "\nThe path does not exist.\nCheck the path and try again.",
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // One lookup serves the existence and the read-only checks below.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if ((flags & OFN_FILEMUSTEXIST) && !exists) {
        ask(dlg, s, path + "\nFile not found.\nCheck the file name and try again.",
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (exists && (flags & OFN_NOREADONLYRETURN) && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ask(dlg, s, path + "\nThe file is read-only.\nUse another name.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Asked when saving alone; an answer other than Yes returns to the dialog for another name.
    if (s.save && exists && (flags & OFN_OVERWRITEPROMPT) &&
        ask(dlg, s, path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) !=
            IDYES)
        return false;
    if (!exists && (flags & OFN_CREATEPROMPT) &&
        ask(dlg, s, path + "\nThis file does not exist.\nDo you want to create it?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    return true;
}

// Puts the choice into the caller's structure and ends the dialog: IDOK, or IDABORT when the buffer is too
// small (its first two bytes then hold the size needed).
void finish(HWND dlg, FileDialogState* s, const std::string& folder, const std::vector<std::string>& names) {
    OPENFILENAMEA* ofn = s->ofn;
    std::string result;
    // One name gives a full path such as C:\docs\a.txt. Several give the folder followed by the
    // bare names, parted by NULs in the Explorer style and by spaces otherwise.
    if (names.size() == 1) {
        result = folder_join(folder, names[0]);
    } else {
        const char sep = (ofn->Flags & OFN_EXPLORER) ? '\0' : ' ';
        result = folder;
        for (const std::string& n : names)
            result += sep + n;
        // Together with the terminator stored below, this makes the double NUL that ends an
        // Explorer list.
        if (sep == '\0') result += '\0';
    }
    // The + 1 is for the terminator. This test comes before the caller's other fields are touched,
    // so on failure they keep their values.
    if (!ofn->lpstrFile || ofn->nMaxFile < result.size() + 1) {
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            // The size is reported in a WORD, so it is capped at 65535, and the buffer must have
            // two bytes to hold it.
            WORD need = static_cast<WORD>(result.size() + 1 > 0xFFFF ? 0xFFFF : result.size() + 1);
            std::memcpy(ofn->lpstrFile, &need, sizeof need);
        }
        set_commdlg_error(FNERR_BUFFERTOOSMALL);
        EndDialog(dlg, IDABORT);
        return;
    }
    std::memcpy(ofn->lpstrFile, result.data(), result.size());
    ofn->lpstrFile[result.size()] = '\0';
    const std::string& first = names[0];
    // Offset of the first file name: C:\docs\a.txt has 13 characters and the name 5, giving 8. For
    // several names in C:\docs it is 7 + 1, also 8, just past the separator.
    ofn->nFileOffset =
        static_cast<WORD>(names.size() == 1 ? result.size() - first.size() : folder.size() + 1);
    size_t dot = first.rfind('.');
    // Offset of the text after the last dot: for C:\docs\a.txt it is 8 + 1 + 1 = 10. Without a dot
    // it points at the terminator; a name ending in a dot, or several names, give 0.
    if (names.size() > 1)
        ofn->nFileExtension = 0;
    else if (dot == std::string::npos)
        ofn->nFileExtension = static_cast<WORD>(result.size());
    else if (dot + 1 == first.size())
        ofn->nFileExtension = 0;
    else
        ofn->nFileExtension = static_cast<WORD>(ofn->nFileOffset + dot + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        // Cut to fit with room for the terminator. The test for a size above 0 matters because the
        // subtraction is unsigned and would wrap.
        size_t n = first.size() < ofn->nMaxFileTitle - 1 ? first.size() : ofn->nMaxFileTitle - 1;
        std::memcpy(ofn->lpstrFileTitle, first.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    // Both flags are results as well, so what the caller passed in is cleared before they are
    // worked out.
    ofn->Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    // A hidden box may still be checked from init, so it has to be visible to count.
    if (IsWindowVisible(GetDlgItem(dlg, chx1)) && IsDlgButtonChecked(dlg, chx1)) ofn->Flags |= OFN_READONLY;
    if (ofn->lpstrDefExt && names.size() == 1) {
        // Compared without the dot and without regard to case: "a.TXT" matches a default of "txt",
        // "a.doc" does not.
        std::string ext = dot == std::string::npos ? std::string() : first.substr(dot + 1);
        if (strcasecmp(ext.c_str(), ofn->lpstrDefExt) != 0) ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
    // The combo box counts from 0 and nFilterIndex from 1.
    if (!s->filters.empty())
        ofn->nFilterIndex = static_cast<DWORD>(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0) + 1);
    if (!(ofn->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectoryA(folder.c_str());
    EndDialog(dlg, IDOK);
}

// OK, Enter or a double click: acts on what the file name box holds (or on the folder list when it has the
// focus).
void on_ok(HWND dlg, FileDialogState* s) {
    HWND folders = GetDlgItem(dlg, lst2);
    if (GetFocus() == folders) {
        LRESULT line = SendMessage(folders, LB_GETCURSEL, 0, 0);
        // The line of the folder already shown is passed over, so OK then acts on the file name
        // box.
        if (line >= 0 && static_cast<size_t>(line) < s->folder_items.size() &&
            s->folder_items[line] != s->folder) {
            open_folder(dlg, s, s->folder_items[line]);
            return;
        }
    }
    std::vector<std::string> names = typed_names(trimmed(dialog_item_text(dlg, edt1)));
    // An empty box does nothing and keeps the dialog open.
    if (names.size() == 1 && names[0].empty()) return;
    if (names.size() == 1) {
        const std::string& text = names[0];
        std::string dir, name;
        path_split(text, &dir, &name);
        const std::string full = resolve_dialog_path(text, s->folder);
        // Patterns come first, since a name with wildcards cannot be a file to return.
        if (has_wildcard(name)) {
            // A pattern, perhaps in another folder: show those files there.
            std::string there = dir.empty() ? s->folder : resolve_dialog_path(dir, s->folder);
            if (!is_folder(there)) {
                ask(dlg, *s, text + "\nThe path does not exist.\nCheck the path and try again.",
                    MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            // The pattern is stored after the folder has passed its check, so a wrong path leaves
            // the current listing as it was.
            s->pattern = name;
            SetDlgItemText(dlg, edt1, name.c_str());
            open_folder(dlg, s, there);
            return;
        }
        // Tested before the default extension is added; otherwise typing the folder "docs" would
        // look for a file such as "docs.txt". The box goes back to the pattern.
        if (is_folder(full)) {
            SetDlgItemText(dlg, edt1, s->pattern.c_str());
            open_folder(dlg, s, full);
            return;
        }
        std::string folder, file;
        path_split(full, &folder, &file);
        // "C:\docs\" loses its last character, while "C:\" with its 3 characters stays whole.
        if (folder.size() > 3) folder.pop_back(); // the separator, except after a drive
        file = with_default_extension(file, s->ofn->lpstrDefExt);
        if (!accept_file(dlg, *s, folder, file)) return;
        finish(dlg, s, folder, {file});
        return;
    }
    // Several names are taken in the folder shown. The first one refused stops the whole choice,
    // and the extension is added in place so that finish gets the same names that were checked.
    for (std::string& n : names) {
        n = with_default_extension(n, s->ofn->lpstrDefExt);
        if (!accept_file(dlg, *s, s->folder, n)) return;
    }
    finish(dlg, s, s->folder, names);
}

// The file list's selection into the file name box: one name as it is, several in double quotes.
void on_file_selected(HWND dlg) {
    std::vector<std::string> names = selected_files(dlg);
    std::string text;
    if (names.size() == 1) {
        text = names[0];
    } else {
        // Writes "a.txt" "b.txt", the form typed_names reads back when OK is pressed.
        for (const std::string& n : names)
            text += (text.empty() ? "\"" : " \"") + n + "\"";
    }
    // With nothing selected the box keeps what the user typed.
    if (!names.empty()) SetDlgItemText(dlg, edt1, text.c_str());
}

void on_filter_chosen(HWND dlg, FileDialogState* s) {
    LRESULT i = SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0);
    if (i < 0 || static_cast<size_t>(i) >= s->filters.size()) return;
    s->pattern = s->filters[i].patterns;
    std::string typed = trimmed(dialog_item_text(dlg, edt1));
    // A real file name survives a change of filter; an empty box or an old pattern gives way to
    // the new one.
    if (typed.empty() || has_wildcard(typed)) SetDlgItemText(dlg, edt1, s->pattern.c_str());
    // The folder is unchanged, so refilling the file list is enough.
    fill_file_list(dlg, *s);
}

void on_drive_chosen(HWND dlg, FileDialogState* s) {
    LRESULT i = SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0);
    if (i < 0) return;
    // The drive letter is read from the item's data, not from its text.
    char drive = static_cast<char>(SendDlgItemMessage(dlg, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    std::string root = std::string(1, drive) + ":\\";
    if (!is_folder(root)) {
        ask(dlg, *s, std::string("Drive ") + drive + ": is not available.", MB_OK | MB_ICONEXCLAMATION);
        // s->folder still names the old folder, so the lists are filled from it again.
        fill_file_dialog_lists(dlg, s);
        return;
    }
    if (root != s->folder) open_folder(dlg, s, root);
}

void init(HWND dlg, FileDialogState* s) {
    const OPENFILENAMEA* ofn = s->ofn;
    SetWindowText(dlg, s->title.c_str());
    if (s->save) SetDlgItemText(dlg, stc2, "Save file as &type:");
    // A flag test serves as the bool: help shows when its flag is set, while the read-only box
    // hides when its flag is set.
    show_dialog_item(dlg, pshHelp, ofn->Flags & OFN_SHOWHELP);
    show_dialog_item(dlg, chx1, !(ofn->Flags & OFN_HIDEREADONLY));
    CheckDlgButton(dlg, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    for (const FileFilter& f : s->filters)
        SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    if (!s->filters.empty()) {
        // A filter index of 0 or past the end falls back to the first filter. run_file_dialog
        // picks the starting pattern by the same rule, and the two must agree or the combo box
        // would name another filter than the one listed.
        DWORD index =
            ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s->filters.size() ? ofn->nFilterIndex : 1;
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, index - 1, 0);
    }
    SendDlgItemMessage(dlg, edt1, EM_LIMITTEXT, MAX_PATH, 0);
}

INT_PTR file_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        // The state must be stored before other messages can be handled; until then commdlg_state
        // gives null and the procedure returns FALSE.
        FileDialogState* s = commdlg_keep_state<FileDialogState>(dlg, lp);
        init(dlg, s);
        std::string start = s->ofn->lpstrFile ? s->ofn->lpstrFile : "";
        std::string name;
        path_split(start, nullptr, &name);
        // The box starts with the caller's file name without its folder, or with the pattern if
        // there is none.
        SetDlgItemText(dlg, edt1, name.empty() ? s->pattern.c_str() : name.c_str());
        fill_file_dialog_lists(dlg, s);
        SetFocus(GetDlgItem(dlg, edt1));
        SendDlgItemMessage(dlg, edt1, EM_SETSEL, 0, -1);
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move
        // to the default control.
        return FALSE;
    }
    FileDialogState* s = commdlg_state<FileDialogState>(dlg);
    if (!s || msg != WM_COMMAND) return FALSE;
    const int id = LOWORD(wp);
    const WORD code = HIWORD(wp);
    switch (id) {
    case IDOK:
        on_ok(dlg, s);
        return TRUE;
    case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    case lst1:
        if (code == LBN_SELCHANGE) on_file_selected(dlg);
        // The click before it has already put the name into edt1 through LBN_SELCHANGE, and on_ok
        // reads it there.
        if (code == LBN_DBLCLK) on_ok(dlg, s);
        return TRUE;
    case lst2:
        // The folder list has the focus at this point, which is how on_ok knows to open the
        // selected folder.
        if (code == LBN_DBLCLK) on_ok(dlg, s);
        return TRUE;
    case cmb1:
        if (code == CBN_SELCHANGE) on_filter_chosen(dlg, s);
        return TRUE;
    case cmb2:
        if (code == CBN_SELCHANGE) on_drive_chosen(dlg, s);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL run_file_dialog(LPOPENFILENAMEA ofn, bool save) {
    // The size is read from a structure that is there; a null one passes 0 and is left to the
    // check.
    if (!commdlg_struct_ok(ofn, ofn ? ofn->lStructSize : 0, sizeof(OPENFILENAMEA))) return FALSE;
    FileDialogState s;
    s.ofn = ofn;
    s.save = save;
    s.title = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open";
    s.filters = parse_filters(ofn->lpstrFilter);
    // The initial folder: the one in the initial file name, else the one given, else the current one.
    std::string start =
        ofn->lpstrFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "";
    std::string dir, name;
    path_split(start, &dir, &name);
    // A pattern is let through, since its wildcards are wanted. A bad plain name fails here,
    // before a dialog is shown.
    if (!name.empty() && !has_wildcard(name) && !valid_file_name(name)) {
        set_commdlg_error(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    s.folder = current_folder();
    for (const std::string& candidate :
         {dir, std::string(ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "")}) {
        if (candidate.empty()) continue;
        // Relative candidates are resolved against the current folder, which also remains the
        // choice when neither candidate is a folder.
        std::string full = resolve_dialog_path(candidate, s.folder);
        if (is_folder(full)) {
            s.folder = full;
            break;
        }
    }
    // A pattern in the initial name wins over the filters. Otherwise nFilterIndex 2 takes
    // s.filters[1], an index out of range takes the first, and without filters everything is
    // listed.
    if (has_wildcard(name))
        s.pattern = name;
    else if (!s.filters.empty())
        s.pattern =
            s.filters[ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s.filters.size() ? ofn->nFilterIndex - 1
                                                                                      : 0]
                .patterns;
    else
        s.pattern = "*.*";

    // Multiple selection is set in the template because a list box takes that style when it is
    // created.
    DialogTemplate tmpl;
    if (!load_commdlg_template(FILEOPENORD, &tmpl)) return FALSE;
    if (ofn->Flags & OFN_ALLOWMULTISELECT)
        for (DialogItemTemplate& item : tmpl.items)
            if (item.id == lst1) item.style |= LBS_EXTENDEDSEL;
    // Cancel, a buffer that is too small (IDABORT) and a dialog that cannot be made all return
    // FALSE; for the buffer, finish has already set the error.
    return run_commdlg(tmpl, ofn->hwndOwner, file_dialog_proc, &s) == IDOK;
}

} // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    return run_file_dialog(ofn, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) {
    return run_file_dialog(ofn, true);
}

// Returns 0 when the name was copied, -1 for a null or invalid name, and otherwise the size needed
// with its terminator: "C:\docs\a.txt" with a size of 5 gives 6.
short GetFileTitleA(LPCSTR file, LPSTR title, WORD size) {
    if (!file) return -1;
    std::string name;
    path_split(file, nullptr, &name);
    if (!valid_file_name(name)) return -1;
    // A null title is a way to ask for the size; nothing is written in either case.
    if (!title || size < name.size() + 1) return static_cast<short>(name.size() + 1);
    std::memcpy(title, name.c_str(), name.size() + 1);
    return 0;
}
