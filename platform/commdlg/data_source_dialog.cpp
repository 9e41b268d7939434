// The data-source dialog: two pages of one tab control over one template (the file page's controls and the
// machine page's, shown or hidden as the page changes), and the dialog that makes a DSN file.
//
// A file data source is a DSN file of the folder shown; OK takes the name typed or chosen, with ".dsn" added
// when it has no extension of its own, and it must exist. New... writes a new DSN file into the folder for
// the driver chosen and the keywords typed (never over an existing file). Browse... picks a DSN file
// anywhere: its folder becomes the one shown and the file the one chosen.
#include "platform/commdlg/data_source_dialog.h"
#include "platform/base/trim.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/controls/controls.h"
#include "platform/controls/tab_control.h"
#include "platform/dialog/message_box.h"

namespace {

// Runs two nested modal dialogs over templates from the shared module. ChooseDataSource puts a
// SelectState on its stack and hands it to commdlg_proc, which calls init_select, take_select and
// handle_select with it. New... starts a second dialog the same way over a NewState, and Browse...
// goes through GetOpenFileNameA; both report back by filling edt2, the box that OK reads on the
// file page. The folder in SelectState is what typed names are resolved against, so show_folder
// changes it together with the list.
constexpr const char* kTitle = "Select Data Source";
constexpr const char* kNewTitle = "Create New Data Source";
constexpr int kFilePage = 0;

// Lives on ChooseDataSource's stack for the modal run; input and choice belong to the caller and
// must outlive it.
struct SelectState {
    const DataSourceDialogInput* input;
    // Starts as a copy of the input's folder and follows Browse..., so the caller's input stays
    // unchanged.
    std::string folder;
    DataSourceChoice* choice;
};

struct NewState {
    const DataSourceDialogInput* input;
    std::string folder;
    std::string made; // the name of the DSN file written
};

bool has_dsn_extension(const std::string& name) {
    // The size must exceed 4, so a file called just ".dsn" does not count; "A.DSN" does.
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dsn") == 0;
}

// A name as a file of the folder: ".dsn" added when the name has no extension.
std::string dsn_file_name(std::string name) {
    // The dot is looked for after the last slash, so a dot in a folder name is no extension:
    // "/etc.d/sales" has its slash at 6, finds no dot from 7 on and becomes "/etc.d/sales.dsn".
    // "sales.v2" stays as it is.
    const size_t slash = name.rfind('/');
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".dsn";
    return name;
}

std::string in_folder(const std::string& folder, const std::string& name) {
    // An absolute name ignores the folder, so a full path can be typed in the file name box.
    if (!name.empty() && name[0] == '/') return name;
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool is_regular_file(const std::string& path) {
    struct stat facts {};
    // stat follows symbolic links, so a link to a regular file counts and a folder named "x.dsn"
    // does not.
    return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

void list_dsn_files(HWND dlg, const std::string& folder) {
    HWND list = GetDlgItem(dlg, lst1);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // A folder that cannot be opened gives a null pointer: the loop is skipped, closedir is not
    // called and the list stays empty.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    while (dir) {
        const dirent* entry = readdir(dir.get());
        if (!entry) break;
        const std::string name = entry->d_name;
        if (has_dsn_extension(name) && is_regular_file(in_folder(folder, name)))
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void show_folder(HWND dlg, SelectState* s, const std::string& folder) {
    // OK and New... work from s->folder, not from the text of edt1, which just displays it.
    s->folder = folder;
    SetDlgItemText(dlg, edt1, folder.c_str());
    list_dsn_files(dlg, folder);
}

void choose_file_name(HWND dlg, const std::string& name) {
    SetDlgItemText(dlg, edt2, name.c_str());
    // The search starts at the top of the list (-1). A name that is not listed leaves the
    // selection alone, but OK still takes it, since it reads edt2.
    SendDlgItemMessage(dlg, lst1, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(name.c_str()));
}

int current_page(HWND dlg) {
    return static_cast<int>(SendDlgItemMessage(dlg, DSN_TABS, TCM_GETCURSEL, 0, 0));
}

void show_page(HWND dlg, int page) {
    // A control added to the template belongs in one of these two lists, or it shows on both
    // pages.
    for (int id : {stc1, edt1, psh2, lst1, stc2, edt2, psh1})
        show_dialog_item(dlg, id, page == kFilePage);
    for (int id : {lst2, stc3})
        show_dialog_item(dlg, id, page != kFilePage);
}

void add_page(HWND dlg, int index, const char* text) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    // pszText is not const, so the title is copied into a string that lives until
    // SendDlgItemMessage returns.
    std::string title = text;
    item.pszText = title.data();
    SendDlgItemMessage(dlg, DSN_TABS, TCM_INSERTITEM, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

void init_select(HWND dlg, SelectState* s) {
    // The index of the file page must equal kFilePage, as current_page is compared with it.
    add_page(dlg, 0, "File Data Source");
    add_page(dlg, 1, "Machine Data Source");
    const int stops[] = {90, 130};
    SendDlgItemMessage(dlg, lst2, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
    for (const MachineDataSource& source : s->input->machineSources) {
        // The tabs line the columns up at the stops set above, and take_select relies on the name
        // standing before the first one.
        const std::string row = source.name + "\t" + source.type + "\t" + source.description;
        SendDlgItemMessage(dlg, lst2, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
    show_folder(dlg, s, s->folder);
    show_page(dlg, kFilePage);
}

std::string selected_text(HWND dlg, int id) {
    const LRESULT at = SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL answers LB_ERR (-1) when nothing is selected; callers see that as empty text.
    if (at < 0) return std::string();
    char text[1024] = {};
    SendDlgItemMessage(dlg, id, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
    return text;
}

// Writes to the caller's choice just before accepting, so a refused OK leaves it untouched.
bool take_select(HWND dlg, SelectState* s) {
    if (current_page(dlg) == kFilePage) {
        const std::string typed = dialog_item_text(dlg, edt2);
        if (typed.empty()) {
            refuse_field(dlg, edt2, "Choose a file data source or type its name.", kTitle);
            return false;
        }
        // With folder "/srv/dsn", typing "sales" gives "/srv/dsn/sales.dsn".
        const std::string path = in_folder(s->folder, dsn_file_name(typed));
        if (!is_regular_file(path)) {
            refuse_field(dlg, edt2, "The file data source " + path + " does not exist.", kTitle);
            return false;
        }
        s->choice->file = true;
        s->choice->name = path;
        return true;
    }
    const std::string row = selected_text(dlg, lst2);
    if (row.empty()) {
        MessageBox(dlg, "Choose a machine data source.", kTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    s->choice->file = false;
    // Cuts the row "Sales\tUser\tSome driver" back to "Sales".
    s->choice->name = row.substr(0, row.find('\t'));
    return true;
}

void init_new(HWND dlg, NewState* s) {
    for (const std::string& driver : s->input->drivers)
        SendDlgItemMessage(dlg, lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(driver.c_str()));
}

bool take_new(HWND dlg, NewState* s) {
    const std::string driver = selected_text(dlg, lst1);
    if (driver.empty()) {
        MessageBox(dlg, "Choose the driver of the new data source.", kNewTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string name = dialog_item_text(dlg, edt1);
    // A slash is refused so that the file lands in the folder shown and not elsewhere.
    if (name.empty() || name.find('/') != std::string::npos) {
        refuse_field(dlg, edt1, "Type the name of the DSN file to make in " + s->folder + ".", kNewTitle);
        return false;
    }
    std::string text, why;
    if (!dsn_file_text(driver, dialog_item_text(dlg, edt2), &text, &why)) {
        refuse_field(dlg, edt2, why, kNewTitle);
        return false;
    }
    const std::string file = dsn_file_name(name);
    const std::string path = in_folder(s->folder, file);
    bool existed = false;
    // A password stands in the file as the driver manager reads it, so only its owner may read the file.
    const mode_t mode = dsn_text_holds_password(text) ? 0600 : 0644;
    // The callback is told whether the file was there. It keeps an existing one and notes that in
    // existed, so the check and the write belong to one call.
    const int error = rewrite_file(path, true, mode, [&](std::string* contents, bool was) {
        existed = was;
        if (was) return RewriteChoice::keep;
        *contents = text;
        return RewriteChoice::write;
    });
    // Tested before error, so the user hears that the name is taken rather than a write failure.
    if (existed) {
        refuse_field(dlg, edt1, "The file data source " + path + " exists already.", kNewTitle);
        return false;
    }
    if (error != 0) {
        refuse_field(dlg, edt1, path + " cannot be written: " + std::strerror(error), kNewTitle);
        return false;
    }
    // The bare name, not the path, because the first dialog's list holds names.
    s->made = file;
    return true;
}

// The new-source dialog needs nothing beyond OK and Cancel, which commdlg_proc handles before it
// gets here.
BOOL handle_new(HWND, NewState*, UINT, WPARAM) {
    return FALSE;
}

void on_new(HWND dlg, SelectState* s) {
    DialogTemplate tmpl;
    if (!load_commdlg_template(NEWDSNDLG, &tmpl)) return;
    // A stack object is enough, since run_commdlg returns after the dialog has ended.
    NewState state{s->input, s->folder, {}};
    if (run_commdlg(tmpl, dlg, commdlg_proc<NewState, init_new, take_new, handle_new>, &state) != IDOK)
        return;
    // The list is read again first, so that the new file is there to be selected. A file made as
    // "sales.txt" is not listed, yet its name still goes into edt2.
    list_dsn_files(dlg, s->folder);
    choose_file_name(dlg, state.made);
}

void on_browse(HWND dlg, SelectState* s) {
    // A pattern as the initial name makes the file dialog start by listing the files that match
    // it.
    char file[MAX_PATH] = "*.dsn";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dlg;
    // Pairs of description and pattern; the written \0 and the literal's own terminator together
    // end the list.
    ofn.lpstrFilter = "File Data Sources (*.dsn)\0*.dsn\0All Files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // Keeps the text behind lpstrInitialDir alive for the whole call.
    const std::string initial = s->folder;
    ofn.lpstrInitialDir = initial.c_str();
    ofn.lpstrTitle = "Browse for a File Data Source";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&ofn)) return;
    const std::string path = map_path(file);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    // "/srv/dsn/a.dsn" splits into "/srv/dsn" and "a.dsn"; for "/a.dsn" the slash is at 0, and the
    // folder must be "/" rather than empty.
    show_folder(dlg, s, slash == 0 ? "/" : path.substr(0, slash));
    choose_file_name(dlg, path.substr(slash + 1));
}

BOOL handle_select(HWND dlg, SelectState* s, UINT msg, WPARAM wp) {
    // The notification code is not examined: showing the current page again is harmless, so
    // whatever the tab control reports leads here.
    if (msg == WM_NOTIFY && LOWORD(wp) == DSN_TABS) {
        show_page(dlg, current_page(dlg));
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case psh1:
        on_new(dlg, s);
        return TRUE;
    case psh2:
        on_browse(dlg, s);
        return TRUE;
    case lst1:
        if (HIWORD(wp) == LBN_SELCHANGE || HIWORD(wp) == LBN_DBLCLK) {
            // The name goes into edt2 before IDOK is posted, because take_select reads that box
            // and not the list.
            SetDlgItemText(dlg, edt2, selected_text(dlg, lst1).c_str());
            if (HIWORD(wp) == LBN_DBLCLK) PostMessage(dlg, WM_COMMAND, IDOK, 0);
        }
        return TRUE;
    case lst2:
        if (HIWORD(wp) == LBN_DBLCLK) PostMessage(dlg, WM_COMMAND, IDOK, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool dsn_file_text(const std::string& driver, const std::string& keywords, std::string* text,
                   std::string* why) {
    std::string lines = "[ODBC]\r\nDRIVER=" + driver + "\r\n";
    size_t at = 0;
    // The <= lets empty keywords make one pass with an empty line; end + 1 then passes the size
    // and ends the loop.
    while (at <= keywords.size()) {
        size_t end = keywords.find('\n', at);
        if (end == std::string::npos) end = keywords.size();
        // Trimming also drops the CR of lines that end in CR LF.
        const std::string line = trimmed(keywords.substr(at, end - at), " \t\r");
        at = end + 1;
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        const std::string key =
            equals == std::string::npos ? std::string() : trimmed(line.substr(0, equals), " \t\r");
        // A line without "=" or with nothing before it has an empty key, so one message serves
        // both.
        if (key.empty() || key.find_first_of(";{}[]") != std::string::npos) {
            *why = "\"" + line + "\" is not a keyword line: write KEY=value.";
            return false;
        }
        if (strcasecmp(key.c_str(), "DRIVER") == 0) {
            *why = "The driver is the one chosen above; leave the DRIVER keyword out.";
            return false;
        }
        // Split at the first "=", so a value may hold more of them: " Opt = a=b " becomes
        // "Opt=a=b".
        lines += key + "=" + trimmed(line.substr(equals + 1), " \t\r") + "\r\n";
    }
    *text = lines;
    // *text is set on success alone; a refusal fills *why instead.
    return true;
}

// Splits lines and keys as dsn_file_text does, so what that wrote is recognised here. Lines
// without "=", such as "[ODBC]", are passed over.
bool dsn_text_holds_password(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(at, end - at), " \t\r");
        at = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, equals), " \t\r");
        // The value is not looked at, so "pwd=" with nothing after it counts too.
        if (strcasecmp(key.c_str(), "PWD") == 0 || strcasecmp(key.c_str(), "PASSWORD") == 0) return true;
    }
    return false;
}

// False covers a null choice, a template that cannot be loaded and a dialog that could not be
// made, as well as Cancel.
bool ChooseDataSource(HWND owner, const DataSourceDialogInput& input, DataSourceChoice* choice) {
    DialogTemplate tmpl;
    if (!choice || !load_commdlg_template(SELECTDSNDLG, &tmpl)) return false;
    SelectState state{&input, input.folder, choice};
    return run_commdlg(tmpl, owner, commdlg_proc<SelectState, init_select, take_select, handle_select>,
                       &state) == IDOK;
}
