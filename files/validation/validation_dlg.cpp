/*
 * Lets the user validate one record file and see, log and print the findings. OnOK settles the
 * path by mode, and ValidateFile then opens the file, shows its figures, runs the steps and writes
 * the log. The list box holds the report: the steps add their lines to it, and both the log and
 * the print read it back from there. In vocab mode the program's own vocab is closed before the
 * run and reopened after it, whatever the outcome. The dialog stays open after a run, so OnOK can
 * be used again.
 */
#include "files/validation/validation_dlg.h"

#include "core/base/message_box.h"
#include "core/util/utilities.h"
#include "files/validation/file_validator.h"
#include "files/validation/list_printing.h"
#include "files/validation/program_vocab.h"
#include "platform/devices/help.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "tools/host/tool_host.h"

namespace {

constexpr const char* kVocabFile = "OLVOCAB.VDF";
constexpr DWORD kHelpVocab = 1601;
constexpr DWORD kHelpFile = 1602;

struct Label {
    int id;
    const char* text;
};
const Label kLabels[] = {
    {IDC_VALIDATION_FILE_LABEL, "Filename"},
    {IDC_VALIDATION_RECORDS_LABEL, "Number of records"},
    {IDC_VALIDATION_PAGE_LABEL, "Pagesize"},
    {IDC_VALIDATION_NOUNS_LABEL, "Number of nouns"},
    {IDC_VALIDATION_INDEXES_LABEL, "Number of indexes"},
    {IDC_VALIDATION_SEGMENTS_LABEL, "Number of segments"},
    {IDC_VALIDATION_VARIABLE_LABEL, "Variable length ref."},
    {IDC_VALIDATION_TYPE_LABEL, "Filetype"},
    {IDC_VALIDATION_VERSION_LABEL, "Data version"},
};
// The value fields blanked when the dialog opens. The file name field is not among them, as each
// mode fills it in its own way.
const int kValues[] = {IDC_VALIDATION_RECORDS, IDC_VALIDATION_PAGE,     IDC_VALIDATION_NOUNS,
                       IDC_VALIDATION_INDEXES, IDC_VALIDATION_SEGMENTS, IDC_VALIDATION_VARIABLE,
                       IDC_VALIDATION_TYPE,    IDC_VALIDATION_VERSION};

} // namespace

BEGIN_MESSAGE_MAP(CValidationDlg, CDialog)
ON_BN_CLICKED(IDC_VALIDATION_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_VALIDATION_PRINT, OnPrint)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CValidationDlg::CValidationDlg(CWnd* parent) : CDialog(IDD_VALIDATION, parent) {}

void CValidationDlg::SetValue(int id, const std::string& text) {
    SetDlgItemText(id, text.c_str());
}

// m_nMode must be set before the dialog is shown: it decides here on the button picture, the
// title, the path and which controls can be used.
BOOL CValidationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const Label& label : kLabels)
        SetValue(label.id, label.text);
    for (int id : kValues)
        SetValue(id, "");
    SetDlgItemText(IDOK, "Validate");
    m_pictures.Put(
        this, {{IDCANCEL, PICTURE_EXIT},
               {IDC_VALIDATION_PRINT, PICTURE_PRINT},
               {IDC_VALIDATION_BROWSE, PICTURE_BROWSE},
               {IDOK, m_nMode == VALIDATION_MODE_VOCAB ? PICTURE_VALIDATE_VOCAB : PICTURE_VALIDATE_FILE}});
    // Kept because the dialog overwrites the tool host's status text from here on; OnCancel puts
    // it back.
    m_strSavedStatus = tool_host().StatusText();
    if (m_nMode == VALIDATION_MODE_VOCAB) {
        SetWindowText("Vocab Validation");
        m_strPath = working_vocab_path(kVocabFile);
        SetValue(IDC_VALIDATION_FILE, m_strPath);
        // The path is fixed in this mode, so it can be neither edited nor browsed for. The noun
        // count is greyed too, as ShowFigures does for a file that is not a data file.
        for (int id :
             {IDC_VALIDATION_FILE, IDC_VALIDATION_NOUNS_LABEL, IDC_VALIDATION_NOUNS, IDC_VALIDATION_BROWSE})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
        m_strHelpText = "Click on validate button to start the validation";
    } else {
        SetWindowText("VDF File Validation");
        SetValue(IDC_VALIDATION_FILE,
                 CUtilities().GetRegistryString(UTILITIES_SECTION, LAST_VALIDATION_VALUE, " "));
        m_strHelpText = "Enter the name of a file to validate or click on the s button to browse.";
    }
    tool_host().SetStatusText(m_strHelpText);
    return TRUE;
}

void CValidationDlg::AddLine(const std::string& text) {
    SendDlgItemMessage(IDC_VALIDATION_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CValidationDlg::AddLines(const CFileValidator& validator) {
    for (const std::string& line : validator.m_resultLines)
        AddLine(line);
}

// Does not call CDialog::OnOK, which would end the dialog and take the report with it. The list is
// emptied first, so that the log and the print get the lines of this run only.
void CValidationDlg::OnOK() {
    SendDlgItemMessage(IDC_VALIDATION_LIST, LB_RESETCONTENT, 0, 0);
    if (m_nMode == VALIDATION_MODE_VOCAB) {
        // Must come before the close below. Returning here leaves the vocab open and the list
        // empty.
        if (vocab_held_by_editor()) return;
        m_strPath = working_vocab_path(kVocabFile);
        close_program_vocab();
    } else {
        char path[MAX_PATH] = {};
        GetDlgItemText(IDC_VALIDATION_FILE, path, sizeof path);
        m_strPath = path;
    }
    // A path is remembered once its file could be opened and examined, even when errors were found
    // in it. A mistyped name does not replace the one remembered before.
    if (ValidateFile() && m_nMode == VALIDATION_MODE_FILE)
        CUtilities().SetRegistryString(UTILITIES_SECTION, LAST_VALIDATION_VALUE, m_strPath);
    // Runs also when ValidateFile returned false; otherwise a vocab that could not be validated
    // would leave the program without one.
    if (m_nMode == VALIDATION_MODE_VOCAB) reopen_program_vocab_or_say();
    tool_host().SetStatusText("Validation done!");
}

// True means that the run took place and was logged, not that the file is sound; the findings are
// only in the list. Both false returns come before anything is listed or logged, and they put the
// mode's help text back in the status line.
bool CValidationDlg::ValidateFile() {
    tool_host().SetStatusText("Validation of " + m_strPath);
    if (!CFileValidator::FileExists(m_strPath)) {
        owned_message_box(m_hWnd, (m_strPath + "  Cannot find the file.").c_str(), nullptr, MB_OK);
        tool_host().SetStatusText(m_strHelpText);
        return false;
    }
    CFileValidator validator;
    const int status = validator.Open(m_strPath);
    if (status != 0) {
        owned_message_box(m_hWnd,
                          (m_strPath + "  Cannot open the file.  Error " + std::to_string(status)).c_str(),
                          nullptr, MB_OK);
        tool_host().SetStatusText(m_strHelpText);
        return false;
    }
    tool_host().SetStatusText("Validating the file " + m_strPath);
    ShowFigures(validator);
    CUtilities().WriteLogEntry(application_log_path(), "");
    AddLine("Validation of " + m_strPath);
    AddLine(" ");
    if (!validator.GetOpenNote().empty()) AddLine(validator.GetOpenNote());
    BeginWaitCursor();
    RunSteps(validator);
    EndWaitCursor();
    validator.Close();
    tool_host().SetStatusText("Validation done, writing to logfile!");
    // Comes last because it takes its text from the list box, which is complete only after
    // RunSteps.
    WriteLog();
    return true;
}

// Needs an open validator. The record count is also kept in m_strRecordCount, because OnPrint
// needs it after the validator has gone.
void CValidationDlg::ShowFigures(CFileValidator& validator) {
    m_strRecordCount = std::to_string(validator.GetRecordCount());
    SetValue(IDC_VALIDATION_RECORDS, m_strRecordCount);
    SetValue(IDC_VALIDATION_PAGE, std::to_string(validator.GetUnitSize()));
    SetValue(IDC_VALIDATION_NOUNS, std::to_string(validator.CountNouns()));
    SetValue(IDC_VALIDATION_INDEXES, std::to_string(validator.GetIndexCount()));
    SetValue(IDC_VALIDATION_SEGMENTS, std::to_string(validator.GetSegmentCount()));
    SetValue(IDC_VALIDATION_VARIABLE, validator.IsVariableLength() ? "Yes" : "No");
    const bool data = validator.IsDataFile() != 0;
    SetValue(IDC_VALIDATION_TYPE, data ? "Data" : "Vocab");
    // A file named in file mode may turn out to be a vocab, so the noun fields are switched by
    // what the file is and not by the dialog's mode. They are enabled again when a data file
    // follows.
    for (int id : {IDC_VALIDATION_NOUNS_LABEL, IDC_VALIDATION_NOUNS})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), data ? TRUE : FALSE);
    SetValue(IDC_VALIDATION_VERSION, std::to_string(validator.GetFlags()));
}

// Each step reports through validator.m_resultLines: it is cleared before the step, and if it is
// still empty afterwards the step has passed. A headline is listed first, then the lines behind
// it.
void CValidationDlg::RunSteps(CFileValidator& validator) {
    validator.m_resultLines.clear();
    validator.CheckControlUnit();
    // Tested before the line count, since a fatal error in the control unit ends the run while
    // other errors there are listed and the run goes on.
    if (validator.IsFatal()) {
        AddLine("Fatal Error.  Validation of fcs not OK");
        AddLines(validator);
        return;
    }
    AddLine(validator.m_resultLines.empty() ? "Validation of fcs OK" : "Error.  Validation of fcs not OK");
    AddLines(validator);
    // Without records the remaining steps are left out, and the list ends with this line.
    if (validator.GetRecordCount() == 0) {
        AddLine("Record count zero");
        return;
    }
    struct Step {
        int (CFileValidator::*run)();
        const char* ok;
        const char* failed;
        bool last;
    };
    const Step steps[] = {
        {&CFileValidator::CheckIndexes, "Validation of indexes OK", "Error.  Validation of indexes not OK",
         false},
        {&CFileValidator::CheckDataChain, "Validation of data OK", "Error.  Validation of data not OK",
         false},
        {&CFileValidator::CheckDataUnits, "Validation of dataunits OK",
         "Error.  Validation of dataunits not OK", false},
        {&CFileValidator::CompareBitmaps, "Validation of bitmaps OK", "Error.  Validation of bitmaps not OK",
         true},
    };
    // The first step that leaves lines ends the run. If CheckDataChain fails, for example, the
    // list shows "Validation of indexes OK", then "Error.  Validation of data not OK" with its
    // lines, and neither the data units nor the bitmaps are examined.
    for (const Step& step : steps) {
        validator.m_resultLines.clear();
        (validator.*step.run)();
        if (!validator.m_resultLines.empty()) {
            AddLine(step.failed);
            AddLines(validator);
            return;
        }
        AddLine(step.ok);
        // The steps run inside the button's handler, so no paint message is handled between them;
        // this repaints the dialog at once.
        UpdateWindow();
    }
}

// Logs the whole list box, headlines included, and closes the entry with a timestamped end line.
void CValidationDlg::WriteLog() {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_VALIDATION_LIST);
    m_strLogText = list_box_text(list);
    CUtilities utilities;
    utilities.AppendToLog(application_log_path(), m_strLogText);
    utilities.AppendTimestamped(application_log_path(), "End of Validation");
}

// Only fills in the file name field; the file is not opened until OnOK reads that field. Leaving
// the file dialog with Cancel keeps the name that was there.
void CValidationDlg::OnBrowse() {
    tool_host().SetStatusText("Select the VDF file to validate");
    CFileDialog dialog(TRUE, nullptr, "*.vdf",
                       OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                       "VDF Files (*.vdf)|*.vdf|All Files (*.*)|*.*||", this);
    dialog.m_ofn.lpstrTitle = "VDF File Validation";
    dialog.m_ofn.lpstrInitialDir = ".";
    if (dialog.DoModal() == IDOK) SetValue(IDC_VALIDATION_FILE, static_cast<LPCSTR>(dialog.GetPathName()));
    tool_host().SetStatusText("Click on Validate button to start the validation");
}

// Prints the list as it stands, without validating again. The record count is empty until a file
// has been opened.
void CValidationDlg::OnPrint() {
    const std::vector<std::string> lines = list_box_lines(::GetDlgItem(m_hWnd, IDC_VALIDATION_LIST));
    print_validation_list("Ostrel Validation", "File Validation", lines, m_strRecordCount);
}

void CValidationDlg::OnCancel() {
    tool_host().SetStatusText(m_strSavedStatus);
    CDialog::OnCancel();
}

BOOL CValidationDlg::OnHelpInfo(HELPINFO* info) {
    // Opens the help topic of the current mode for help asked on a control or window; a request
    // from a menu goes to the base class only.
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT,
                   m_nMode == VALIDATION_MODE_VOCAB ? kHelpVocab : kHelpFile);
    return CDialog::OnHelpInfo(info);
}
