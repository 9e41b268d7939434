// CSetupDlg: the setup program's one dialog (template 102). It collects the source (diskettes with
// compressed files or a CD with plain files, and the source folder), the destination folder and the
// options, and its Install button runs the install sequence: the files disk by disk or folder by folder, then
// the registry defaults of the main program. Every text it shows is a setup message (setup_messages.h).
//
// Files go into the destination and its TUTORIAL and HELP folders only, under the names of the built-in
// tables; a target that is a symbolic link or whose folder resolves outside the destination is refused and
// counted as a failed file.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/cstring.h"
#include "setup/setup_files.h"

constexpr UINT IDD_SETUP = 102;
constexpr UINT IDB_SETUP_PROGRAM = 128;
constexpr UINT IDB_SETUP_INSTALL = 129;
constexpr int IDC_SETUP_SOURCE_LABEL = 1000;
constexpr int IDC_SETUP_SOURCE = 1001;
constexpr int IDC_SETUP_INSTALL = 1002;
constexpr int IDC_SETUP_DEST_LABEL = 1003;
constexpr int IDC_SETUP_DEST = 1004;
constexpr int IDC_SETUP_STATUS = 1005;
constexpr int IDC_SETUP_VERSION = 1006;
constexpr int IDC_SETUP_DRIVES = 1008;
constexpr int IDC_SETUP_PICTURE = 1010;
constexpr int IDC_SETUP_OPTIONS = 1011;
constexpr int IDC_SETUP_MAIN_FILES = 1012;
constexpr int IDC_SETUP_HELP = 1013;
constexpr int IDC_SETUP_TUTORIAL = 1014;
constexpr int IDC_SETUP_SOURCE_GROUP = 1015;
constexpr int IDC_SETUP_DISKETTES = 1016;
constexpr int IDC_SETUP_CD = 1017;
constexpr int IDC_SETUP_OLDER = 1018;

// The source kinds.
constexpr int SETUP_SOURCE_DISKETTES = 1;
constexpr int SETUP_SOURCE_CD = 2;

// The destination the dialog offers first: the Windows form of $XDG_DATA_HOME/ostrel/ (by default
// ~/.local/share/ostrel/).
std::string setup_default_destination();
// The start folder as the source: `current` cut just before its first "DISK" (upper case) when that lies
// past its start ("/media/x/DISK01" gives "/media/x/").
std::string setup_source_from_start_folder(const std::string& current);

class CSetupDlg : public CDialog {
public:
    explicit CSetupDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    std::string GetSetupMessage(int n) const;

    // The install sequence (the Install button).
    void OnInstall();

    // File installation: 1 go on, 0 stop.
    int InstallCompressedFile(const std::string& target_dir, const std::string& packed_name,
                              const std::string& name);
    int InstallPlainFile(const std::string& target_dir, const std::string& name);
    int PromptForDisk(int disk, const std::string& probe);
    int JoinPath(const std::string& folder);
    static std::string NormalizeDirectory(const std::string& text);
    static bool FileExists(const std::string& path);
    static void MakeDirectory(const std::string& path);
    // Writes one registry default; FALSE (with the name kept for the final report) when it cannot be stored.
    int WriteRegistryDefault(const char* section, const char* name, const char* text, DWORD number);

    CStatic m_picture, m_version, m_sourceLabel, m_destLabel, m_status;
    CButton m_sourceGroup, m_diskettes, m_cd, m_options, m_mainFiles, m_help, m_tutorial, m_older, m_ok,
        m_install;
    CEdit m_sourceEdit, m_destEdit;
    CComboBox m_drives;
    CString m_strSource;
    CString m_strDest;

    std::string m_sourceBase = "A:\\";
    std::string m_currentSource;
    std::string m_sourceRoot;
    std::string m_destination = "C:\\OSTREL_5\\";
    int m_errorCount = 0;
    // The files of the step under way, staged beside their targets.
    SetupFileGroup m_group;
    int m_sourceKind = SETUP_SOURCE_DISKETTES;
    bool m_messageFile = false;
    // The registry values that could not be written, for the final report.
    std::vector<std::string> m_registryFailures;

protected:
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const std::string& text);
    // The failure question after a file could not be installed: 1 go on, 0 stop.
    // Counts a file that was not installed and asks whether to go on; `link` names the link that refused
    // it, when one did.
    // `reason` (when given) says why the file could not be installed, in place of the general question.
    int AskAfterFailure(const std::string& name, const std::string& reason = std::string());
    // Stages one file into the group of the step under way; the step's files are placed together.
    int InstallFile(const std::string& source, const std::string& target_dir, const std::string& name,
                    bool packed);
    // Places the step's files as one: 1 go on, 0 stop. A file refused then is counted and, `asking`, its
    // failure question asked; without, it is passed over (the install is being stopped).
    int PlaceGroup(bool asking = true);
    static std::string InUseText(const std::string& target);
    void WriteRegistryDefaults();
    void Abort();
    void FinalReport();
    HICON m_hIcon = nullptr;
};
