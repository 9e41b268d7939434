/*
 * Runs the dialog that copies one file's records into a new or an existing file. Leaving the
 * source field checks the file and fills the index list; leaving the destination field asks, when
 * that file exists, whether to delete it or append to it. OnOK reads both fields again, asks if
 * the question is still open, and hands the work to CopyRecords, which shows progress through
 * ShowCounts. m_strAnsweredDestination and m_bAppend carry the answer from one handler to the
 * next. The names are held as ANSI text and converted to OEM for file access.
 */
#include "files/recovery/recovery_copy_dlg.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/base/message_box.h"
#include "files/definitions/file_replacement.h"
#include "files/dialogs/dialog_support.h"
#include "files/recovery/recovery_copy.h"
#include "files/validation/file_validator.h"
#include "platform/base/codepage.h"
#include "platform/base/file_replace.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/controls/progress_bar.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "tools/host/tool_host.h"

namespace {

constexpr UINT kCancelPicture = 257;
constexpr UINT kBrowsePicture = 299;
// Both labels end in a blank because a count is appended, or "?" while none is known.
constexpr const char* kCopiedLabel = "Number of records copied ";
constexpr const char* kToCopyLabel = "Number of records to copy ";
constexpr const char* kPrompt = "Enter a filename or press the Search button to select one file as Source";

} // namespace

BEGIN_MESSAGE_MAP(CRecoveryCopyDlg, CDialog)
ON_EN_KILLFOCUS(IDC_RECOVERY_SOURCE, OnSourceKillFocus)
ON_EN_KILLFOCUS(IDC_RECOVERY_DESTINATION, OnDestinationKillFocus)
ON_BN_CLICKED(IDC_RECOVERY_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CRecoveryCopyDlg::CRecoveryCopyDlg(CWnd* parent) : CDialog(IDD_RECOVERY_COPY, parent) {}

// A text longer than 1023 bytes is cut to fit the buffer with its terminating zero.
std::string CRecoveryCopyDlg::ItemText(int id) const {
    char text[1024] = {};
    ::GetDlgItemText(m_hWnd, id, text, sizeof text);
    return text;
}

BOOL CRecoveryCopyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Copy File");
    set_button_picture(this, IDCANCEL, &m_cancelPicture, kCancelPicture);
    set_button_picture(this, IDC_RECOVERY_BROWSE, &m_browsePicture, kBrowsePicture);
    SetDlgItemText(IDC_RECOVERY_SOURCE_LABEL, "Old filename (shortname)");
    SetDlgItemText(IDC_RECOVERY_TO_COPY, (std::string(kToCopyLabel) + "?").c_str());
    SetDlgItemText(IDC_RECOVERY_INDEX_LABEL, "Use index number");
    SetDlgItemText(IDC_RECOVERY_DESTINATION_LABEL, "New filename (shortname)");
    SetDlgItemText(IDC_RECOVERY_COPIED, (std::string(kCopiedLabel) + "?").c_str());
    SetDlgItemText(IDC_RECOVERY_GOOD_LABEL, "Good records");
    SetDlgItemText(IDC_RECOVERY_PROCESSED_LABEL, "Processed records");
    SetDlgItemText(IDOK, "Copy");
    // Saved before the prompt replaces it, so that OnCancel can put it back.
    m_strSavedStatus = tool_host().StatusText();
    tool_host().SetStatusText(kPrompt);
    return TRUE;
}

// Opening without error is not enough: a file that opens but has no typed keys is turned down with
// a message of its own, and other failures show the status number. A rejected name is removed from
// both the member and the field.
bool CRecoveryCopyDlg::CheckSource() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_RECOVERY_INDEX);
    RecoverySource source;
    const int status = source.Open(to_oem(AnsiText(m_strSource)).Bytes());
    if (status == 0 && source.Typed()) {
        SetDlgItemText(IDC_RECOVERY_TO_COPY, (kToCopyLabel + std::to_string(source.RecordCount())).c_str());
        tool_host().SetStatusText("Enter the name of the new file to receive the data...");
        ::SendMessage(list, CB_RESETCONTENT, 0, 0);
        for (DWORD i = 0; i < source.IndexCount(); ++i) {
            // The index is stored as item data besides the text, so OnOK does not depend on an
            // entry's position. In a sorted list "10" would stand before "2", yet its data would
            // still be 10.
            const LRESULT at =
                ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
            ::SendMessage(list, CB_SETITEMDATA, WPARAM(at), LPARAM(i));
        }
        ::SendMessage(list, CB_SETCURSEL, 0, 0);
        return true;
    }
    const std::string text = status == 0
                                 ? m_strSource + " is a Vocabulary file and cannot be copied."
                                 : m_strSource + "  Cannot open the file.  Error " + std::to_string(status);
    // The name is emptied before the box takes the focus, so that the field's loss of it checks nothing.
    m_strSource.clear();
    SetDlgItemText(IDC_RECOVERY_SOURCE, "");
    owned_message_box(m_hWnd, text.c_str(), nullptr, MB_OK);
    return false;
}

void CRecoveryCopyDlg::OnSourceKillFocus() {
    m_strSource = ItemText(IDC_RECOVERY_SOURCE);
    if (!m_strSource.empty()) CheckSource();
}

bool CRecoveryCopyDlg::AskDestination(bool atCopy) {
    // Recorded before the box opens: if the box takes the focus from the destination field,
    // OnDestinationKillFocus finds this name answered for and does not ask again.
    m_strAnsweredDestination = m_strDestination;
    m_bAppend = 0;
    const int answer =
        owned_message_box(m_hWnd,
                          "The file you have choosen as Destination already exists.\nYes deletes "
                          "existing file\nNo data will be appended to existing file",
                          "Error", MB_YESNOCANCEL | MB_ICONERROR | MB_SYSTEMMODAL);
    if (answer == IDYES) {
        // A file another program has open is not deleted under it.
        const int held = file_hold_alone(map_path(to_oem(AnsiText(m_strDestination)).Bytes()));
        // Just EBUSY stops the deletion; after another failure to get the hold it goes ahead.
        if (held < 0 && errno == EBUSY) {
            owned_message_box(m_hWnd, replacement_refused_text(m_strDestination, EBUSY).c_str(), nullptr,
                              MB_OK);
            m_strAnsweredDestination.clear();
            return false;
        }
        ::DeleteFileA(to_oem(AnsiText(m_strDestination)).Bytes().c_str());
        // The hold is given up after the deletion, so that it spans both the check and the delete.
        if (held >= 0) close(held);
        return true;
    }
    // Cancel stops a copy that was asked for. When the question comes from leaving the field there
    // is no copy to stop, and Cancel then counts as No.
    if (answer == IDCANCEL && atCopy) {
        m_strAnsweredDestination.clear();
        return false;
    }
    m_bAppend = 1;
    return true;
}

// The result of the question is not needed here: a refused deletion clears the recorded answer, so
// OnOK asks about the same name again.
void CRecoveryCopyDlg::OnDestinationKillFocus() {
    m_strDestination = ItemText(IDC_RECOVERY_DESTINATION);
    if (m_strDestination.empty() || m_strDestination == m_strAnsweredDestination) return;
    if (CFileValidator::FileExists(to_oem(AnsiText(m_strDestination)).Bytes())) AskDestination(false);
}

void CRecoveryCopyDlg::OnBrowse() {
    tool_host().SetStatusText("Select the VDF file to copy to a new file");
    const std::string path = browse_for_file(this, "*.vdf", "VDF Files (*.vdf)|*.vdf|All Files (*.*)|*.*||",
                                             "VDF File Recovery Copy");
    if (!path.empty()) {
        m_strSource = path;
        SetDlgItemText(IDC_RECOVERY_SOURCE, m_strSource.c_str());
    }
    // Setting the field's text moves no focus, so the check that otherwise follows a loss of focus
    // is called directly.
    CheckSource();
}

// For an append, recovery_copy hands the walk a good count that already holds the destination's
// own record count, so the figures need not start at zero.
void CRecoveryCopyDlg::ShowCounts(const RecoveryCounts& counts) {
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_RECOVERY_GOOD_BAR), PBM_SETPOS, WPARAM(counts.good), 0);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_RECOVERY_PROCESSED_BAR), PBM_SETPOS, WPARAM(counts.processed), 0);
    SetDlgItemText(IDC_RECOVERY_COPIED, (kCopiedLabel + std::to_string(counts.good)).c_str());
}

DWORD CRecoveryCopyDlg::CopyRecords(const std::string& source, const std::string& destination, DWORD index) {
    {
        // Opened just to size the bars, and out of scope before recovery_copy opens the source
        // itself. The range is the record count, so positions need no scaling: with 250 records,
        // position 125 is half the bar. A failed open gives range 0 and is left for recovery_copy
        // to report.
        RecoverySource counted;
        const DWORD total = counted.Open(source) == 0 ? counted.RecordCount() : 0;
        for (int bar : {IDC_RECOVERY_GOOD_BAR, IDC_RECOVERY_PROCESSED_BAR})
            ::SendMessage(::GetDlgItem(m_hWnd, bar), PBM_SETRANGE32, 0, LPARAM(total));
    }
    const RecoveryCopyResult result =
        recovery_copy(source, destination, index, m_bAppend != 0,
                      [this](const RecoveryCounts& counts) { ShowCounts(counts); });
    m_lastCounts = result.counts;
    if (!result.copied) {
        owned_message_box(m_hWnd, result.message.c_str(), nullptr, MB_OK);
        return 0;
    }
    // Shown once more so that the display is set even when the walk reported no leaf.
    ShowCounts(result.counts);
    return result.counts.good;
}

// Both fields are read again because the Enter key can start a copy before either has lost the
// focus. The base class's OnOK is not called, so the dialog stays open for another copy.
void CRecoveryCopyDlg::OnOK() {
    m_strSource = ItemText(IDC_RECOVERY_SOURCE);
    if (m_strSource.empty()) {
        owned_message_box(m_hWnd, "You must supply the name of the source file", nullptr, MB_OK);
        return;
    }
    m_strDestination = ItemText(IDC_RECOVERY_DESTINATION);
    if (m_strDestination.empty()) {
        owned_message_box(m_hWnd, "You must supply the name of the destination file", nullptr, MB_OK);
        return;
    }
    const std::string source = to_oem(AnsiText(m_strSource)).Bytes(),
                      destination = to_oem(AnsiText(m_strDestination)).Bytes();
    // Comparing the texts catches equal names even when no such file exists; comparing the files
    // catches two spellings or links that lead to one inode. This comes before the question below,
    // whose Yes deletes the destination.
    if (m_strSource == m_strDestination || recovery_same_file(source, destination)) {
        owned_message_box(m_hWnd, "You cannot copy a file to itself", nullptr, MB_OK);
        return;
    }
    // An answer holds for one name. If append was chosen for a.vdf and the field now says b.vdf,
    // the choice is dropped, and the question is put again if b.vdf exists.
    if (m_strDestination != m_strAnsweredDestination) m_bAppend = 0;
    if (m_strDestination != m_strAnsweredDestination && CFileValidator::FileExists(destination) &&
        !AskDestination(true))
        return;
    for (int bar : {IDC_RECOVERY_GOOD_BAR, IDC_RECOVERY_PROCESSED_BAR})
        ::SendMessage(::GetDlgItem(m_hWnd, bar), PBM_SETRANGE32, 0, 0);
    BeginWaitCursor();
    HWND copy = ::GetDlgItem(m_hWnd, IDOK);
    ::EnableWindow(copy, FALSE);
    ::SetFocus(::GetDlgItem(m_hWnd, IDCANCEL));
    HWND list = ::GetDlgItem(m_hWnd, IDC_RECOVERY_INDEX);
    // Read after the focus has moved to Cancel, since leaving the source field runs CheckSource,
    // which refills this list and selects its first entry.
    const LRESULT selected = ::SendMessage(list, CB_GETCURSEL, 0, 0);
    // No entry chosen (the source was never checked): the first index.
    const DWORD index =
        selected == CB_ERR ? 0 : DWORD(::SendMessage(list, CB_GETITEMDATA, WPARAM(selected), 0));
    // Opened here for the status number, which recovery_copy's own message does not give. This
    // early return has to restore the cursor and the Copy button itself.
    RecoverySource check;
    if (const int status = check.Open(source)) {
        owned_message_box(m_hWnd,
                          (m_strSource + "  Cannot open the file.  Error " + std::to_string(status)).c_str(),
                          nullptr, MB_OK);
        EndWaitCursor();
        ::EnableWindow(copy, TRUE);
        return;
    }
    const DWORD good = CopyRecords(source, destination, index);
    // A copy that failed returns 0, so the label then shows 0 and not the count of an earlier
    // copy.
    SetDlgItemText(IDC_RECOVERY_COPIED, (kCopiedLabel + std::to_string(good)).c_str());
    EndWaitCursor();
    ::EnableWindow(copy, TRUE);
}

// OnOK leaves the dialog open, so the saved status text is put back here.
void CRecoveryCopyDlg::OnCancel() {
    tool_host().SetStatusText(m_strSavedStatus);
    CDialog::OnCancel();
}
