/*
 * Backs up the working vocab or restores it from its backup, after showing the date and size of
 * both files. The program's vocab is closed when the dialog opens and stays closed while the files
 * are examined and copied. m_bVocabClosed records that a reopen is owed: EndWith, which both OK
 * and Cancel go through, settles it, and the destructor does so if the dialog goes away by another
 * path. A restore always checks the backup first, while a backup checks the vocab only when the
 * user ticks the box.
 */
#include "files/validation/vocab_backup_dlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "core/base/message_box.h"
#include "core/files/file_handle.h"
#include "core/messages/program_file.h"
#include "core/util/helper.h"
#include "core/vocab/merge_journal.h"
#include "core/vocab/vocab.h"
#include "files/validation/file_copy.h"
#include "files/validation/file_validator.h"
#include "files/validation/program_vocab.h"
#include "platform/base/paths.h"
#include "platform/devices/help.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"

namespace {

constexpr DWORD kHelpBackup = 1606;
constexpr DWORD kHelpRestore = 1607;

// Gives local time on a 12-hour clock, so 14:05 reads "02:05 PM".
std::string modification_text(time_t when) {
    struct tm local {};
    localtime_r(&when, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, "%A, %B %d %Y  %I:%M %p", &local);
    return text;
}

// Examines a vocab file as the vocab validation does: 0 when it is sound, the validator's open status
// when it cannot be opened, -1 when it opens but fails the validation.
int validate_vocab_file(const std::string& path) {
    CFileValidator validator;
    const int status = validator.Open(path);
    if (status != 0) return status;
    validator.Validate();
    const bool valid = validator.IsValid() != 0;
    validator.Close();
    return valid ? 0 : -1;
}

// True when the program could take the file as its vocab: it passes the validation and opens as a
// vocab (its header names the program's application).
bool usable_vocab_file(const std::string& path) {
    // The full validation comes first; only a file that passes is opened to see whether it belongs
    // to this application.
    if (validate_vocab_file(path) != 0) return false;
    FileHandle handle{};
    if (!program_file_open(&handle, path, VOCAB_APPLICATION_OLDEST, VOCAB_APPLICATION_BYTE, false))
        return false;
    // The file was opened only as a test and must not stay open, since the caller goes on to copy
    // it.
    program_file_close(&handle);
    return true;
}

} // namespace

// Finds out whether a file is there and readable, and prepares the texts shown for it. When it is
// not present, the date field carries the reason and the size stays unset.
BackupFileProbe probe_backup_file(const std::string& path, const char* missingText,
                                  const char* noDirectoryText, const char* otherText) {
    BackupFileProbe probe;
    const std::string mapped = map_path(path);
    struct stat status {};
    if (!mapped.empty() && stat(mapped.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        access(mapped.c_str(), R_OK) == 0) {
        probe.present = true;
        probe.dateText = modification_text(status.st_mtime);
        probe.sizeText = CHelper().InsertThousandsSeparators(std::to_string(status.st_size), 1);
        return probe;
    }
    if (mapped.empty() || errno != ENOENT) {
        probe.dateText = otherText;
        return probe;
    }
    std::string directory;
    path_split(path, &directory, nullptr);
    struct stat folder {};
    // ENOENT is reported for a missing file as well as for a missing directory, so the directory
    // is looked up on its own. A path without a directory part counts as having one.
    const bool folderThere = directory.empty() || stat(map_path(directory).c_str(), &folder) == 0;
    probe.dateText = folderThere ? missingText : noDirectoryText;
    return probe;
}

BEGIN_MESSAGE_MAP(CVocabBackupDlg, CDialog)
ON_WM_HELPINFO()
ON_WM_PAINT()
END_MESSAGE_MAP()

CVocabBackupDlg::CVocabBackupDlg(CWnd* parent) : CDialog(IDD_VOCAB_BACKUP, parent) {
    // Joined once, at construction: a caller that changes the directory or the source path later
    // must set this path as well.
    m_strBackupPath = m_strBackupDirectory + "\\" + m_strSourcePath;
}

// Catches a dialog destroyed without passing through EndWith. After EndWith the flag is false and
// nothing is opened a second time. No box is shown here if the reopen fails.
CVocabBackupDlg::~CVocabBackupDlg() {
    if (m_bVocabClosed) reopen_program_vocab();
}

void CVocabBackupDlg::ShowLine(int labelId, const char* label, int pathId, const std::string& path,
                               int dateId, int sizeId, const BackupFileProbe& probe) {
    SetDlgItemText(labelId, label);
    SetDlgItemText(pathId, shown_path(path).c_str());
    SetDlgItemText(dateId, probe.dateText.c_str());
    SetDlgItemText(sizeId, probe.sizeText.c_str());
}

// The CPaintDC must be made even though nothing is drawn with it: its construction and destruction
// begin and end the painting, which marks the window as painted. Without that, WM_PAINT would keep
// coming.
void CVocabBackupDlg::OnPaint() {
    // The dialog's face first, then its picture over it.
    { CPaintDC dc(this); }
    CHelper().DrawBitmap(this, BACKUP_PICTURE_X, BACKUP_PICTURE_Y, BACKUP_PICTURE_SIZE, BACKUP_PICTURE_SIZE,
                         PICTURE_BACKUP);
}

BOOL CVocabBackupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pictures.Put(this, {{IDOK, PICTURE_BACKUP_OK}, {IDCANCEL, PICTURE_EXIT}});
    for (int id : {IDC_BACKUP_SOURCE_DATE_LABEL, IDC_BACKUP_TARGET_DATE_LABEL})
        SetDlgItemText(id, "Date and time");
    for (int id : {IDC_BACKUP_SOURCE_SIZE_LABEL, IDC_BACKUP_TARGET_SIZE_LABEL})
        SetDlgItemText(id, "Size");
    SetDlgItemText(IDOK, "OK");
    SetDlgItemText(IDCANCEL, "Cancel");
    // The vocab is not closed under an editor that holds its items: the dialog ends at once.
    if (vocab_held_by_editor()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    close_program_vocab();
    // Set only after the close, so the early return above leaves it false and the vocab, which was
    // never closed, is not reopened.
    m_bVocabClosed = true;
    m_source = probe_backup_file(m_strSourcePath, "No vocab file present", "No vocab file present",
                                 "Error in reading the  vocab file");
    m_backup = probe_backup_file(m_strBackupPath, "No vocab backup file present",
                                 "No backup directory present", "Error in reading the  backup vocab file");
    const bool backup = m_nMode == BACKUP_MODE_BACKUP;
    SetWindowText(backup ? "Vocab Backup" : "Vocab Restore");
    // m_source is the working vocab and m_backup the backup copy in both modes; from and to follow
    // the direction of the copy. In a restore, from is m_backup and to is m_source.
    const BackupFileProbe& from = backup ? m_source : m_backup;
    const BackupFileProbe& to = backup ? m_backup : m_source;
    ShowLine(IDC_BACKUP_SOURCE_LABEL, backup ? "Backup Source" : "Restore Source", IDC_BACKUP_SOURCE,
             backup ? m_strSourcePath : m_strBackupPath, IDC_BACKUP_SOURCE_DATE, IDC_BACKUP_SOURCE_SIZE,
             from);
    ShowLine(IDC_BACKUP_TARGET_LABEL, backup ? "Backup Destination" : "Restore Destination",
             IDC_BACKUP_TARGET, backup ? m_strBackupPath : m_strSourcePath, IDC_BACKUP_TARGET_DATE,
             IDC_BACKUP_TARGET_SIZE, to);
    // The choice is offered for a backup only, because a restore validates in any case.
    if (backup) {
        SetDlgItemText(IDC_BACKUP_VALIDATE, "Validate vocab before backing up");
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_BACKUP_VALIDATE), SW_SHOW);
    }
    // Only the file to be read has to exist. A missing destination is no obstacle, as the copy
    // creates it.
    if (!from.present) ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    return TRUE;
}

// A restore ends the dialog whatever came of it, also when the user declined. A backup stopped by
// its validation keeps the dialog open, with the vocab still closed, so the user can untick the
// validation or cancel.
void CVocabBackupDlg::OnOK() {
    BeginWaitCursor();
    if (m_nMode == BACKUP_MODE_RESTORE) {
        Restore();
    } else if (!Backup()) {
        EndWaitCursor();
        return;
    }
    EndWaitCursor();
    EndWith(IDOK);
}

void CVocabBackupDlg::Restore() {
    // The second button, Cancel, is the default, so pressing Enter does not overwrite the vocab.
    if (owned_message_box(m_hWnd, "Are you sure that you want to overwrite your Vocab?", "Vocab Restore",
                          MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    // A backup the program could not open as its vocab never replaces the working vocab.
    if (!usable_vocab_file(m_strBackupPath)) {
        owned_message_box(
            m_hWnd,
            ("The vocab backup " + shown_path(m_strBackupPath) +
             " is damaged or is no vocab.  It has not been restored; your vocab has not been changed.")
                .c_str(),
            "Vocab Restore", MB_OK | MB_ICONERROR);
        return;
    }
    // A merge journal of the working vocab (left by a merge that was cut short) goes with it: it is never
    // carried out on the vocab restored.
    std::string error;
    if (!copy_file_whole(m_strBackupPath, m_strSourcePath, std::string(), &error,
                         {merge_journal_path(m_strSourcePath)}))
        owned_message_box(m_hWnd, ("Error in restoring your vocab.\n" + error).c_str(), nullptr, MB_OK);
}

// Returns false only when the requested validation stopped the backup. A failed copy shows its
// error and still returns true, so the dialog closes.
bool CVocabBackupDlg::Backup() {
    // A backup that is present proves its directory exists. The result is not examined: if the
    // directory cannot be made, the copy below fails and reports it.
    if (!m_backup.present) ::CreateDirectoryA(m_strBackupDirectory.c_str(), nullptr);
    const bool validate = ::IsDlgButtonChecked(m_hWnd, IDC_BACKUP_VALIDATE) == BST_CHECKED;
    if (validate) {
        const int status = validate_vocab_file(m_strSourcePath);
        // A positive status is the validator's open status and is shown with its number; -1 means
        // the file opened but did not pass. A status of 2 thus gives "Cannot open the file.  Error
        // 2", and -1 the box about the validation.
        if (status > 0) {
            owned_message_box(
                m_hWnd,
                (m_strSourcePath + "  Cannot open the file.  Error " + std::to_string(status)).c_str(),
                nullptr, MB_OK);
            return false;
        }
        if (status != 0) {
            owned_message_box(
                m_hWnd,
                "Error in the validation of the Vocab.  Perform a regular validation to see what is wrong.  "
                "Warning.  Your vocab has not been backed up.",
                "Vocab Backup", MB_OK | MB_ICONERROR);
            return false;
        }
    }
    std::string error;
    if (copy_file_whole(m_strSourcePath, m_strBackupPath, BACKUP_PREVIOUS_PATH, &error)) {
        owned_message_box(m_hWnd,
                          validate
                              ? "Your vocab has been successfully validated and backed up."
                              : "Your vocab has been successfully backed up.  No validation was performed.",
                          "Vocab Backup", MB_OK | MB_ICONEXCLAMATION);
    } else {
        owned_message_box(m_hWnd, error.c_str(), nullptr, MB_OK);
    }
    return true;
}

// The flag is cleared before the reopen, so the destructor does not try again even if this attempt
// fails. The vocab is opened before EndDialog, so the code that showed the dialog finds it in
// place again.
void CVocabBackupDlg::EndWith(int result) {
    if (m_bVocabClosed) {
        m_bVocabClosed = false;
        reopen_program_vocab_or_say();
    }
    EndDialog(result);
}

// Goes through EndWith instead of CDialog::OnCancel, which would end the dialog without reopening
// the vocab first.
void CVocabBackupDlg::OnCancel() {
    EndWith(IDCANCEL);
}

BOOL CVocabBackupDlg::OnHelpInfo(HELPINFO* info) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT,
                   m_nMode == BACKUP_MODE_BACKUP ? kHelpBackup : kHelpRestore);
    return CDialog::OnHelpInfo(info);
}
