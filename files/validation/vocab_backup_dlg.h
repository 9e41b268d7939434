// CVocabBackupDlg (dialog 684): copies the vocab file to "Backups\OLVOCAB.VDF" (mode 0, optionally after a
// validation) or copies the backup back over the vocab (mode 1). The vocab is closed while the dialog is
// open and opened again, once, when it ends. A backup keeps the backup it replaces as
// "Backups\OLVOCAB.BAK".
#pragma once

#include <string>

#include "files/dialogs/dialog_support.h"
#include "platform/framework/cdialog.h"

constexpr UINT IDD_VOCAB_BACKUP = 684;
// Where the dialog paints its picture: pixels of the client area.
constexpr int BACKUP_PICTURE_X = 160;
constexpr int BACKUP_PICTURE_Y = 115;
constexpr int BACKUP_PICTURE_SIZE = 32;

// Controls.
constexpr int IDC_BACKUP_SOURCE_LABEL = 671;
constexpr int IDC_BACKUP_SOURCE = 672;
constexpr int IDC_BACKUP_SOURCE_DATE_LABEL = 673;
constexpr int IDC_BACKUP_SOURCE_DATE = 674;
constexpr int IDC_BACKUP_SOURCE_SIZE_LABEL = 675;
constexpr int IDC_BACKUP_SOURCE_SIZE = 676;
constexpr int IDC_BACKUP_TARGET_LABEL = 677;
constexpr int IDC_BACKUP_TARGET = 678;
constexpr int IDC_BACKUP_TARGET_DATE_LABEL = 679;
constexpr int IDC_BACKUP_TARGET_DATE = 680;
constexpr int IDC_BACKUP_TARGET_SIZE_LABEL = 681;
constexpr int IDC_BACKUP_TARGET_SIZE = 682;
constexpr int IDC_BACKUP_VALIDATE = 683;

constexpr int BACKUP_MODE_BACKUP = 0;
constexpr int BACKUP_MODE_RESTORE = 1;

constexpr const char* BACKUP_SOURCE_PATH = "OLVOCAB.VDF";
constexpr const char* BACKUP_DIRECTORY = "Backups";
constexpr const char* BACKUP_PREVIOUS_PATH = "Backups\\OLVOCAB.BAK";

// What a probe of a file found: present with its time and size texts, or the text of why not.
struct BackupFileProbe {
    bool present = false;
    std::string dateText; // the modification time, or the error text
    std::string sizeText; // empty when not present
};
// Probes a file for the dialog; `missingText` and `noDirectoryText` name the file's absence and that of
// its folder, `otherText` any other failure.
BackupFileProbe probe_backup_file(const std::string& path, const char* missingText,
                                  const char* noDirectoryText, const char* otherText);

class CVocabBackupDlg : public CDialog {
public:
    explicit CVocabBackupDlg(CWnd* parent = nullptr);
    // A dialog that went without ending (its window destroyed) still opens the vocab again.
    ~CVocabBackupDlg() override;

    int m_nMode = BACKUP_MODE_BACKUP;
    std::string m_strSourcePath = BACKUP_SOURCE_PATH;
    std::string m_strBackupDirectory = BACKUP_DIRECTORY;
    std::string m_strBackupPath;
    BackupFileProbe m_source;
    BackupFileProbe m_backup;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnHelpInfo(HELPINFO* info);
    void OnPaint();

private:
    ButtonPictures m_pictures;
    void ShowLine(int labelId, const char* label, int pathId, const std::string& path, int dateId, int sizeId,
                  const BackupFileProbe& probe);
    // A backup; false when it stopped with the dialog left open (a validation that failed).
    bool Backup();
    void Restore();
    // Ends the dialog with the vocab opened again.
    void EndWith(int result);

    bool m_bVocabClosed = false;

    DECLARE_MESSAGE_MAP()
};
