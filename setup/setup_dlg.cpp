/*
 * Fills the setup dialog and supplies the steps that an install is built from. PromptForDisk or
 * JoinPath sets m_currentSource, so one of them comes before the file calls, which put that folder
 * in front of a file name. InstallFile checks each target and stages it in m_group; the staged
 * files reach their targets only in PlaceGroup. These steps return 1 to go on and 0 to stop, and
 * m_errorCount grows by one for each file refused on the way.
 */
#include "setup/setup_dlg.h"

#include <cctype>
#include <cstdlib>

#include "platform/base/file_replace.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/ddx.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"
#include "platform/window/images.h"
#include "platform/window/styles.h"
#include "setup/setup_files.h"
#include "setup/setup_messages.h"

namespace {

// The start folder is read into a buffer of this size.
constexpr DWORD kFolderBuffer = 260;
// Sent to a minimised window before its icon is drawn.
constexpr UINT kWmIconEraseBackground = 0x0027;

// The separator a folder's text uses: '/' for a POSIX path as the system gives it, else '\\'.
const char* separator_of(const std::string& text) {
    // Text with both separators, or with neither such as "C:", gets the backslash.
    return text.find('/') != std::string::npos && text.find('\\') == std::string::npos ? "/" : "\\";
}

} // namespace

// A relative or empty XDG_DATA_HOME is passed over for HOME; with neither, the base stays empty
// and the folder is "/ostrel". The result ends in a separator, so a file name can be appended to
// it directly.
std::string setup_default_destination() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.local/share";
    return CSetupDlg::NormalizeDirectory(windows_path(base + "/ostrel"));
}

// A match at position 0 is not cut, as that would leave an empty source. The separator before the
// match is kept: "D:\DISK01" matches at 3 and gives "D:\".
std::string setup_source_from_start_folder(const std::string& current) {
    const size_t at = current.find("DISK");
    return at != std::string::npos && at > 0 ? current.substr(0, at) : current;
}

BEGIN_MESSAGE_MAP(CSetupDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_SETUP_INSTALL, OnInstall)
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg(CWnd* parent) : CDialog(IDD_SETUP, parent) {
    // These hold until OnInitDialog puts the start folder in their place.
    m_currentSource = m_sourceBase;
    m_sourceRoot = m_currentSource;
    m_destination = setup_default_destination();
    m_hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
}

void CSetupDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SETUP_PICTURE, m_picture);
    DDX_Control(dx, IDC_SETUP_VERSION, m_version);
    DDX_Control(dx, IDC_SETUP_SOURCE_GROUP, m_sourceGroup);
    DDX_Control(dx, IDC_SETUP_SOURCE_LABEL, m_sourceLabel);
    DDX_Control(dx, IDC_SETUP_SOURCE, m_sourceEdit);
    DDX_Control(dx, IDC_SETUP_DISKETTES, m_diskettes);
    DDX_Control(dx, IDC_SETUP_CD, m_cd);
    DDX_Control(dx, IDC_SETUP_DEST_LABEL, m_destLabel);
    DDX_Control(dx, IDC_SETUP_DEST, m_destEdit);
    DDX_Control(dx, IDC_SETUP_DRIVES, m_drives);
    DDX_Control(dx, IDC_SETUP_OPTIONS, m_options);
    DDX_Control(dx, IDC_SETUP_MAIN_FILES, m_mainFiles);
    DDX_Control(dx, IDC_SETUP_HELP, m_help);
    DDX_Control(dx, IDC_SETUP_TUTORIAL, m_tutorial);
    DDX_Control(dx, IDC_SETUP_OLDER, m_older);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDC_SETUP_INSTALL, m_install);
    DDX_Control(dx, IDC_SETUP_STATUS, m_status);
    // Unlike the bindings above, these two copy text, in the direction dx asks for. The strings
    // therefore follow the edit fields only when an exchange is run, not as the user types.
    DDX_Text(dx, IDC_SETUP_SOURCE, m_strSource);
    DDX_Text(dx, IDC_SETUP_DEST, m_strDest);
}

BOOL CSetupDlg::OnInitDialog() {
    // The base class runs DoDataExchange, which binds the control members; they cannot be used
    // before this call.
    CDialog::OnInitDialog();
    CenterWindow();
    // Set before the first GetSetupMessage call, since this flag decides where every text comes
    // from.
    m_messageFile = FileExists(SETUP_MESSAGE_FILE);
    SetWindowText(GetSetupMessage(1).c_str());
    m_version.SetWindowText(GetSetupMessage(2).c_str());
    m_sourceGroup.SetWindowText(GetSetupMessage(3).c_str());
    m_cd.SetCheck(BST_CHECKED);
    m_diskettes.SetWindowText(GetSetupMessage(4).c_str());
    m_cd.SetWindowText(GetSetupMessage(5).c_str());
    char current[kFolderBuffer] = {};
    const DWORD length = GetCurrentDirectoryA(kFolderBuffer, current);
    // The call returns 0 on failure and the needed size when the buffer is too small, so a length
    // of 259 is accepted and 260 is not. Either failure leaves the source field empty for the user
    // to fill.
    m_currentSource = setup_source_from_start_folder(length > 0 && length < kFolderBuffer ? current : "");
    m_sourceLabel.SetWindowText(GetSetupMessage(6).c_str());
    m_sourceEdit.SetWindowText(m_currentSource.c_str());
    // Kept apart from m_currentSource, which JoinPath overwrites with each folder it builds from
    // this root.
    m_sourceRoot = m_currentSource;
    m_destLabel.SetWindowText(GetSetupMessage(7).c_str());
    m_destEdit.SetWindowText(m_destination.c_str());
    m_options.SetWindowText(GetSetupMessage(8).c_str());
    m_mainFiles.SetWindowText(GetSetupMessage(9).c_str());
    m_mainFiles.SetCheck(BST_CHECKED);
    // Checked and then disabled: the main files are shown as chosen, but the user cannot clear
    // them.
    m_mainFiles.EnableWindow(FALSE);
    m_help.SetWindowText(GetSetupMessage(10).c_str());
    m_help.SetCheck(BST_CHECKED);
    m_tutorial.SetWindowText(GetSetupMessage(11).c_str());
    m_tutorial.SetCheck(BST_CHECKED);
    m_older.SetWindowText(GetSetupMessage(39).c_str());
    m_older.SetCheck(BST_CHECKED);
    m_ok.SetWindowText(GetSetupMessage(12).c_str());
    m_install.SetWindowText(GetSetupMessage(13).c_str());
    m_status.SetWindowText(GetSetupMessage(14).c_str());
    m_drives.ShowWindow(SW_HIDE);
    // TRUE leaves the first focus to the dialog manager.
    return TRUE;
}

void CSetupDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Only the minimised case makes its own paint DC; it validates the window, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    SendMessage(kWmIconEraseBackground, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client;
    GetClientRect(&client);
    // The 1 rounds an odd remainder up: a client width of 37 and an icon of 32 give (37 - 32 + 1)
    // / 2 = 3.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CSetupDlg::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(m_hIcon);
}

// The message file, when there is one, replaces the built-in texts entirely: a number it lacks
// gives an empty text, not the built-in one. It is read again on each call, so an unreadable file
// brings up its message box for every text asked for.
std::string CSetupDlg::GetSetupMessage(int n) const {
    if (!m_messageFile) return setup_builtin_message(n);
    std::string text;
    if (read_whole_file(map_path(SETUP_MESSAGE_FILE), &text, 1 << 20) != 0) {
        AfxMessageBox(SETUP_MESSAGE_FILE_UNREADABLE);
        return "";
    }
    return setup_message_from_text(text, n);
}

void CSetupDlg::SetStatus(const std::string& text) {
    m_status.SetWindowText(text.c_str());
}

// Empty text becomes a lone backslash, so the result is never empty and a name can always be
// appended.
std::string CSetupDlg::NormalizeDirectory(const std::string& text) {
    if (!text.empty() && (text.back() == '\\' || text.back() == '/')) return text;
    return text + separator_of(text);
}

// True for a folder as well as for a file, since only the attributes are asked for.
bool CSetupDlg::FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The result is not passed on, as the folder may exist already. A folder that could not be made
// shows up later, when setup_target_inside refuses the files meant for it.
void CSetupDlg::MakeDirectory(const std::string& path) {
    CreateDirectoryA(path.c_str(), nullptr);
}

// The file is counted before the question, so it stays in the error count whatever the answer. A
// reason takes the place of message 30 and brings its own "Continue ?".
int CSetupDlg::AskAfterFailure(const std::string& name, const std::string& reason) {
    ++m_errorCount;
    const std::string text = GetSetupMessage(29) + name +
                             (reason.empty() ? GetSetupMessage(30) : "\r\n" + reason + "  Continue ?");
    return AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONSTOP) == IDYES ? 1 : 0;
}

// Runs the refusals first, so that nothing is written for a target that may not be replaced. A
// return of 1 means that the file is staged or that the user chose to go on without it; it does
// not mean that the target has changed.
int CSetupDlg::InstallFile(const std::string& source, const std::string& target_dir, const std::string& name,
                           bool packed) {
    // Plain concatenation: target_dir must end in a separator.
    const std::string target = target_dir + name;
    SetStatus(GetSetupMessage(27) + source + GetSetupMessage(28) + target);
    std::string link;
    // A refusal because of a link names the link; the setup changes nothing through one. A file that a
    // running program has open (its vocab) is not replaced under it.
    if (!setup_target_inside(m_destination, target, &link))
        return AskAfterFailure(name, link.empty()
                                         ? std::string()
                                         : windows_path(link) +
                                               " is a symbolic link: nothing is installed through it.");
    // A target is written under a scratch name beside it first (file_replace.h); something that is not a
    // regular file under that name is left as it is, and the target is not installed.
    const char* kind = nullptr;
    const std::string blocked = file_scratch_blocked(map_path(target), &kind);
    if (!blocked.empty())
        return AskAfterFailure(name, windows_path(blocked) + " is " + kind + ", where " +
                                         windows_path(target) +
                                         " is written before it is put in place: it is left as it is, "
                                         "and the file is not installed.");
    if (file_open_by_another(map_path(target))) return AskAfterFailure(name, InUseText(target));
    if (m_group.Stage(source, target, packed)) return 1;
    // Asked again because another program may have opened the target since the check above; the
    // user then gets that reason instead of the general question.
    return AskAfterFailure(name, file_open_by_another(map_path(target)) ? InUseText(target) : std::string());
}

std::string CSetupDlg::InUseText(const std::string& target) {
    return windows_path(target) +
           " is open in another program: it has not been replaced, and nothing has been changed.";
}

// Each refusal takes one file out of the group, so the loop ends once the rest go in or none are
// left. With three files staged and one in use, the first Place returns EBUSY and the second
// places the other two. An empty group gives 1 at once.
int CSetupDlg::PlaceGroup(bool asking) {
    int go_on = 1;
    std::string refused;
    while (const int err = m_group.Place(&refused)) {
        // Without a separator npos + 1 wraps to 0, and the whole text is the name.
        const std::string name = refused.substr(refused.find_last_of("\\/") + 1);
        if (!asking)
            ++m_errorCount;
        else if (!AskAfterFailure(name, err == EBUSY ? InUseText(refused) : std::string()))
            go_on = 0;
    }
    return go_on;
}

// The file has one name on the source and another once expanded, hence the two names.
int CSetupDlg::InstallCompressedFile(const std::string& target_dir, const std::string& packed_name,
                                     const std::string& name) {
    return InstallFile(m_currentSource + packed_name, target_dir, name, true);
}

int CSetupDlg::InstallPlainFile(const std::string& target_dir, const std::string& name) {
    return InstallFile(m_currentSource + name, target_dir, name, false);
}

// A floppy source keeps one path while the disks change, so it asks until the probe file appears
// or the user cancels. Any other source has a folder for each disk: base "/media/x/" and disk 2
// give "/media/x/DISK02/". A missing folder or probe there stops the install without a retry and
// without adding to m_errorCount. The base must end in a separator.
int CSetupDlg::PromptForDisk(int disk, const std::string& probe) {
    SetStatus("");
    const std::string number = std::to_string(disk);
    m_currentSource = m_sourceBase;
    if (setup_source_is_floppy(m_sourceBase)) {
        while (!FileExists(m_sourceBase + probe)) {
            const std::string text = GetSetupMessage(32) + number + GetSetupMessage(37);
            if (MessageBox(text.c_str(), GetSetupMessage(33).c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) ==
                IDCANCEL)
                return 0;
        }
        return 1;
    }
    m_currentSource = m_sourceBase + "DISK0" + number + separator_of(m_sourceBase);
    if (FileExists(m_currentSource + probe)) return 1;
    const std::string text = GetSetupMessage(34) + m_currentSource + GetSetupMessage(35);
    MessageBox(text.c_str(), GetSetupMessage(22).c_str(), MB_ICONSTOP);
    return 0;
}

// Builds each folder from m_sourceRoot, not from the previous folder, so successive calls give
// siblings: root "D:\" with "HELP" gives "D:\HELP\", then "TUTORIAL" gives "D:\TUTORIAL\". The
// root loses its trailing separator on the first call and stays that way. Nothing is looked up
// here; a missing folder shows only when its files fail.
int CSetupDlg::JoinPath(const std::string& folder) {
    SetStatus("");
    if (!m_sourceRoot.empty() && (m_sourceRoot.back() == '\\' || m_sourceRoot.back() == '/'))
        m_sourceRoot.pop_back();
    const char* separator = separator_of(m_sourceRoot);
    m_currentSource = m_sourceRoot + separator + folder + separator;
    return 1;
}
