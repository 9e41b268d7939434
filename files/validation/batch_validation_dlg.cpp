/*
 * Validates a list of record files and turns the list box that names them into the report of the
 * run. Choosing a mode refills the list through SelectMode and FillList, which also set
 * m_nFileCount. OnOK then works through that many lines from the top, has ValidateOne produce a
 * result for each name, puts it in the name's place and adds the totals below. OnPrint prints
 * whatever the list holds. The fixed order of the list lines, names first, then a blank line and a
 * count line, ties FillList and OnOK together.
 */
#include "files/validation/batch_validation_dlg.h"

#include <algorithm>
#include <ctime>

#include "core/base/exit_program.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "files/validation/file_validator.h"
#include "files/validation/list_printing.h"
#include "files/validation/program_vocab.h"
#include "files/validation/validation_dlg.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/controls/progress_bar.h"
#include "platform/devices/help.h"
#include "platform/dialog/dialog.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "tools/host/tool_host.h"

namespace {

constexpr const char* kDirectoryValue = "Validation Directory";
constexpr const char* kScriptValue = "Validation Scriptfile";
constexpr const char* kFilesToValidate = "Files to validate ";
constexpr const char* kFilesValidated = "Number of files validated ";
constexpr LONG kVocabNotReopened = 56610;
constexpr DWORD kHelpContext = 1603;
constexpr size_t kShortestName = 3;
const char* const kSystemFiles[] = {"olvocab.vdf", "olstd.vdf", "olmsg.vdf"};

std::string now_text() {
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return log_time_text(local);
}

} // namespace

// The length is measured after the CR is dropped, and blanks are not trimmed.
// "A.VDF\r\nab\r\nB.VDF" gives "A.VDF" and "B.VDF": "ab" has two characters and is left out.
std::vector<std::string> batch_script_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Without a final LF the rest of the text is the last line; start then passes the size and
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= kShortestName) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

BEGIN_MESSAGE_MAP(CBatchValidationDlg, CDialog)
ON_BN_CLICKED(IDC_BATCH_SCRIPT, OnScriptMode)
ON_BN_CLICKED(IDC_BATCH_ALL, OnDirectoryMode)
ON_BN_CLICKED(IDC_BATCH_SYSTEM, OnSystemMode)
ON_BN_CLICKED(IDC_BATCH_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_BATCH_PRINT, OnPrint)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CBatchValidationDlg::CBatchValidationDlg(CWnd* parent) : CDialog(IDD_BATCH_VALIDATION, parent) {
    CUtilities utilities;
    m_strDirectory = utilities.GetRegistryString(UTILITIES_SECTION, kDirectoryValue, ".");
    // File names are appended to the directory as it stands, so it must end in a separator: "."
    // would turn the search pattern into ".*.VDF".
    if (m_strDirectory == ".") m_strDirectory = ".\\";
    m_strScriptPath = utilities.GetRegistryString(UTILITIES_SECTION, kScriptValue, ".\\BATCHVAL.TXT");
}

HWND CBatchValidationDlg::List() const {
    return ::GetDlgItem(m_hWnd, IDC_BATCH_LIST);
}

// Lines after the file names go to the end of the list, out of its sorting.
void CBatchValidationDlg::AddLine(const std::string& text) {
    ::SendMessage(List(), LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
}

BOOL CBatchValidationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("VDF Batch Validation");
    SetDlgItemText(IDOK, "Validate");
    m_pictures.Put(
        this, {{IDCANCEL, PICTURE_EXIT}, {IDC_BATCH_PRINT, PICTURE_PRINT}, {IDOK, PICTURE_VALIDATE_FILE}});
    SetDlgItemText(IDC_BATCH_BROWSE, "s...");
    SetDlgItemText(IDC_BATCH_GROUP, "Files to validate");
    SetDlgItemText(IDC_BATCH_SCRIPT, "Files in script file");
    SetDlgItemText(IDC_BATCH_ALL, "All files in the directory");
    SetDlgItemText(IDC_BATCH_SYSTEM, "All system files in directory");
    SetDlgItemText(IDC_BATCH_LOCKFLAG, "Remove only lockflag");
    // SelectMode enables Validate once the list has names; Print waits until OnOK has finished a
    // run.
    for (int id : {IDOK, IDC_BATCH_PRINT})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    for (int id : {IDC_BATCH_PLACE_LABEL, IDC_BATCH_PLACE, IDC_BATCH_BROWSE})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    // The result lines separate their columns with tabs, which the list box places at these stops,
    // given in dialog units.
    const INT stops[] = {80, 150, 180};
    ::SendMessage(List(), LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
    ::CheckDlgButton(m_hWnd, IDC_BATCH_LOCKFLAG, m_bLockFlagOnly ? BST_CHECKED : BST_UNCHECKED);
    // Taken before the first text of this dialog replaces it; OnCancel puts it back.
    m_strSavedStatus = tool_host().StatusText();
    tool_host().SetStatusText("Click on a radio button to select the validation type");
    ::CheckRadioButton(m_hWnd, IDC_BATCH_SCRIPT, IDC_BATCH_ALL, IDC_BATCH_SYSTEM);
    // Checking a radio button from code sends no click message, so the mode is selected here
    // directly.
    SelectMode(BATCH_MODE_SYSTEM);
    return TRUE;
}

void CBatchValidationDlg::OnScriptMode() {
    SelectMode(BATCH_MODE_SCRIPT);
}
void CBatchValidationDlg::OnDirectoryMode() {
    SelectMode(BATCH_MODE_DIRECTORY);
}
void CBatchValidationDlg::OnSystemMode() {
    SelectMode(BATCH_MODE_SYSTEM);
}

// Also called by OnBrowse with the unchanged mode to load the list again. Refilling drops the
// results of an earlier run.
void CBatchValidationDlg::SelectMode(int mode) {
    m_nMode = mode;
    for (int id : {IDC_BATCH_PLACE_LABEL, IDC_BATCH_PLACE, IDC_BATCH_BROWSE})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_SHOW);
    // Must come before the button is set, since it renews m_nFileCount. When it gives up early the
    // count is 0 and Validate stays disabled.
    FillList();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_nFileCount > 0 ? TRUE : FALSE);
    if (m_nFileCount > 0)
        tool_host().SetStatusText(
            "Click on validate button to start the validation or click on a radio button to "
            "select a different validation type");
}

void CBatchValidationDlg::FillList() {
    ::SendMessage(List(), LB_RESETCONTENT, 0, 0);
    // Reset before the names are gathered, so that the early returns below leave an empty list and
    // a count that agrees with it.
    m_nFileCount = 0;
    std::vector<std::string> names;
    if (m_nMode == BATCH_MODE_SCRIPT) {
        SetDlgItemText(IDC_BATCH_PLACE_LABEL, "Validation scriptfile");
        SetDlgItemText(IDC_BATCH_PLACE, shown_path(m_strScriptPath).c_str());
        const std::string text = CUtilities().ReadTextFile(m_strScriptPath);
        // An empty script file is treated like one that cannot be read.
        if (text.empty()) {
            owned_message_box(m_hWnd, "Script File not found or unable to open it", nullptr, MB_OK);
            return;
        }
        names = batch_script_lines(text);
    } else {
        SetDlgItemText(IDC_BATCH_PLACE_LABEL, "Directory to validate");
        SetDlgItemText(IDC_BATCH_PLACE, shown_path(m_strDirectory).c_str());
        if (m_nMode == BATCH_MODE_SYSTEM) {
            // The names are listed without looking for the files; a missing one is reported by
            // ValidateOne during the run.
            names.assign(std::begin(kSystemFiles), std::end(kSystemFiles));
        } else {
            WIN32_FIND_DATAA found{};
            const HANDLE search = ::FindFirstFileA((m_strDirectory + "*.VDF").c_str(), &found);
            if (search == INVALID_HANDLE_VALUE) {
                // A directory without VDF files is no error: the list shows a count of 0. Other
                // failures, such as a path that does not exist, get the box.
                if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
                    owned_message_box(m_hWnd, "Invalid file handle for the directory", nullptr, MB_OK);
                    return;
                }
            } else {
                do {
                    names.push_back(found.cFileName);
                } while (::FindNextFileA(search, &found));
                ::FindClose(search);
            }
        }
    }
    for (const std::string& name : names)
        ::SendMessage(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    m_nFileCount = int(::SendMessage(List(), LB_GETCOUNT, 0, 0));
    AddLine(" ");
    AddLine(kFilesToValidate + std::to_string(m_nFileCount));
    ::SendMessage(List(), LB_SETCURSEL, WPARAM(m_nFileCount + 1), 0);
}

// Does not call the base class, so the dialog stays open with the results in the list.
void CBatchValidationDlg::OnOK() {
    if (vocab_held_by_editor()) return;
    tool_host().SetStatusText("Validating...");
    for (int id : {IDOK, IDCANCEL})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    BeginWaitCursor();
    const HWND progress = ::GetDlgItem(m_hWnd, IDC_BATCH_PROGRESS);
    ::SendMessage(progress, PBM_SETRANGE32, 0, m_nFileCount);
    ::SendMessage(progress, PBM_SETSTEP, 1, 0);
    m_bLockFlagOnly = ::IsDlgButtonChecked(m_hWnd, IDC_BATCH_LOCKFLAG) == BST_CHECKED ? 1 : 0;

    CUtilities utilities;
    const std::string log = application_log_path();
    utilities.WriteLogEntry(log, "Batch validation");
    const std::string started = "Validation started " + now_text();
    // From here to reopen_program_vocab there must be no early return, or the program would go on
    // with its vocab closed.
    close_program_vocab();

    bool allValid = true, notFound = false, notOpened = false;
    // A copy of the lines, so the names to come are unaffected by the replacements in the list.
    // The loop stops at m_nFileCount, which keeps the blank and count lines from being taken for
    // files.
    const std::vector<std::string> lines = list_box_lines(List());
    for (int i = 0; i < m_nFileCount && size_t(i) < lines.size(); ++i) {
        ::SendMessage(progress, PBM_SETPOS, WPARAM(i), 0);
        const std::string& name = lines[size_t(i)];
        tool_host().SetStatusText("Validating the file " + name);
        list_box_replace(List(), i, name + "\tvalidating File");
        // ValidateOne only changes the flags when something is wrong and never sets them back, so
        // they gather over the whole run.
        const std::string result = ValidateOne(name, &allValid, &notFound, &notOpened);
        list_box_replace(List(), i, result);
        utilities.AppendToLog(log, result + "\r\n");
    }

    if (!reopen_program_vocab()) {
        CMessageFile().ShowWarning(kVocabNotReopened);
        ExitProgramWithCode(BATCH_REOPEN_EXIT_CODE);
    }
    const std::string validated = kFilesValidated + std::to_string(m_nFileCount);
    // Overwrites the "Files to validate" line, which FillList put one blank line after the names.
    list_box_replace(List(), m_nFileCount + 1, validated);
    AddLine(" ");
    utilities.AppendToLog(log, " \r\n" + validated + "\r\n");
    std::vector<std::string> totals = {allValid ? "Validation OK" : "Validation NOT OK"};
    if (notFound) totals.push_back("One or more files not found");
    if (notOpened) totals.push_back("One or more files unable to open");
    for (const std::string& total : totals) {
        AddLine(total);
        utilities.AppendToLog(log, total + "\r\n");
    }
    utilities.AppendTimestamped(log, "End of Validation");
    AddLine(started);
    AddLine("Validation ended " + now_text());
    const int count = int(::SendMessage(List(), LB_GETCOUNT, 0, 0));
    ::SendMessage(List(), LB_SETCURSEL, WPARAM(count - 3), 0);

    tool_host().SetStatusText("Done!");
    ::SendMessage(progress, PBM_SETPOS, 0, 0);
    EndWaitCursor();
    // Validate stays disabled, because the lines now hold results instead of names; SelectMode
    // enables it again after refilling the list.
    for (int id : {IDC_BATCH_PRINT, IDCANCEL})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
}

// A file not found or not opened makes the run's verdict NOT OK too, besides its own total line.
std::string CBatchValidationDlg::ValidateOne(const std::string& name, bool* allValid, bool* notFound,
                                             bool* notOpened) {
    // Names from a script file are also taken relative to m_strDirectory, not to the script's own
    // place.
    const std::string path = m_strDirectory + name;
    // Tested ahead of Open, which would report a missing file only as one it cannot open.
    if (!CFileValidator::FileExists(path)) {
        *notFound = true;
        *allValid = false;
        return name + "\tError file not found";
    }
    CFileValidator validator;
    const int status = validator.Open(path);
    if (status != 0) {
        *notOpened = true;
        *allValid = false;
        return name + "\tError opening file # " + std::to_string(status);
    }
    std::string result = name + "\tvalidating File";
    // Open has already tried to clear the owner byte, so a lock flag run needs no more, and the
    // line keeps its "validating File" text.
    if (!m_bLockFlagOnly) {
        validator.Validate();
        // Asked before the record count: a file with header errors and no records sets both marks
        // in Validate, and must be shown as NOT OK. An empty file without errors does not spoil
        // the verdict.
        if (!validator.IsValid()) {
            result = name + "\tValidation\tNOT OK";
            *allValid = false;
        } else if (validator.IsRecordCountZero()) {
            result = name + "\tRecord count zero";
        } else {
            result = name + "\t" + std::to_string(validator.GetRecordCount()) + " records\tOK";
        }
    }
    // Comes after the result is built, since GetRecordCount gives 0 once the file is closed.
    validator.Close();
    return result;
}

void CBatchValidationDlg::OnBrowse() {
    const bool script = m_nMode == BATCH_MODE_SCRIPT;
    tool_host().SetStatusText(script ? "Select the script file" : "Select one VDF file to validate");
    // OFN_NOCHANGEDIR keeps the current directory as it is; the default directory and script path
    // are relative to it.
    CFileDialog dialog(TRUE, nullptr, script ? "*.txt" : "*.vdf",
                       OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                       script ? "TXT Files (*.txt)|*.txt|All Files (*.*)|*.*||"
                              : "VDF Files (*.vdf)|*.vdf|All Files (*.*)|*.*||",
                       this);
    // The dialog structure holds only a pointer to this text, so the string has to live until
    // DoModal returns.
    const std::string initial = script ? m_strScriptPath : m_strDirectory;
    dialog.m_ofn.lpstrInitialDir = initial.c_str();
    dialog.m_ofn.lpstrTitle = script                            ? "VDF Script File Validation"
                              : m_nMode == BATCH_MODE_DIRECTORY ? "VDF Complete Directory Batch Validation"
                                                                : "Ostrel System Files Validation";
    if (dialog.DoModal() == IDOK) {
        const std::string path = static_cast<LPCSTR>(dialog.GetPathName());
        CUtilities utilities;
        if (script) {
            m_strScriptPath = path;
            utilities.SetRegistryString(UTILITIES_SECTION, kScriptValue, path);
        } else if (!path.empty()) {
            const size_t slash = path.find_last_of("\\/");
            // Only the directory of the chosen file counts, with its separator kept:
            // "C:\DATA\A.VDF" gives "C:\DATA\". A path without a separator gives an empty
            // directory, and names are then used alone.
            m_strDirectory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
            utilities.SetRegistryString(UTILITIES_SECTION, kDirectoryValue, m_strDirectory);
        }
    }
    // Runs after a cancelled choice too, which loads the list again from the unchanged place.
    SelectMode(m_nMode);
}

void CBatchValidationDlg::OnPrint() {
    if (!start_list_print("Ostrel Batch Validation")) return;
    // The dialog takes no input while the list is printed; each path past this line has to enable
    // it again.
    EnableWindow(FALSE);
    print_batch_list(m_nMode == BATCH_MODE_DIRECTORY ? "VDF Complete Directory Batch Validation"
                     : m_nMode == BATCH_MODE_SCRIPT  ? "VDF Script File Validation"
                                                     : "Ostrel System Files Validation",
                     m_nMode == BATCH_MODE_SCRIPT ? m_strScriptPath : std::string(), list_box_lines(List()));
    finish_list_print();
    EnableWindow(TRUE);
}

void CBatchValidationDlg::OnCancel() {
    tool_host().SetStatusText(m_strSavedStatus);
    CDialog::OnCancel();
}

BOOL CBatchValidationDlg::OnHelpInfo(HELPINFO* info) {
    // Help asked for a window opens the dialog's one help topic, whichever control it was asked
    // for.
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT, kHelpContext);
    return CDialog::OnHelpInfo(info);
}
