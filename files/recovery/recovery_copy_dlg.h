// CRecoveryCopyDlg (dialog 327): rescues the records of a damaged record file with typed keys into a new
// file, or appends them to an existing one of the same layout, along one index of the old file
// (files/recovery/recovery_walk.h). The old file is only read.
#pragma once

#include <string>

#include "files/recovery/recovery_walk.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_RECOVERY_COPY = 327;

// Controls.
constexpr int IDC_RECOVERY_SOURCE_LABEL = 857;
constexpr int IDC_RECOVERY_SOURCE = 858;
constexpr int IDC_RECOVERY_BROWSE = 597;
constexpr int IDC_RECOVERY_TO_COPY = 869;
constexpr int IDC_RECOVERY_INDEX_LABEL = 861;
constexpr int IDC_RECOVERY_INDEX = 862;
constexpr int IDC_RECOVERY_DESTINATION_LABEL = 863;
constexpr int IDC_RECOVERY_DESTINATION = 200;
constexpr int IDC_RECOVERY_COPIED = 864;
constexpr int IDC_RECOVERY_GOOD_LABEL = 865;
constexpr int IDC_RECOVERY_PROCESSED_LABEL = 866;
constexpr int IDC_RECOVERY_GOOD_BAR = 867;
constexpr int IDC_RECOVERY_PROCESSED_BAR = 868;

class CRecoveryCopyDlg : public CDialog {
public:
    explicit CRecoveryCopyDlg(CWnd* parent = nullptr);

    // Whether the source was accepted (a record file with typed keys); fills the index list.
    bool CheckSource();
    // The good count of one copy.
    DWORD CopyRecords(const std::string& source, const std::string& destination, DWORD index);

    std::string m_strSource;
    std::string m_strDestination;
    BYTE m_bAppend = 0;
    // The destination name the question was answered for, so that a later name is asked about again.
    std::string m_strAnsweredDestination;
    RecoveryCounts m_lastCounts;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSourceKillFocus();
    void OnDestinationKillFocus();
    void OnBrowse();

private:
    // Asks what to do with an existing destination; false when the copy is to stop (Cancel at Copy).
    bool AskDestination(bool atCopy);
    void ShowCounts(const RecoveryCounts& counts);
    std::string ItemText(int id) const;

    std::string m_strSavedStatus;
    CBitmap m_cancelPicture;
    CBitmap m_browsePicture;

    DECLARE_MESSAGE_MAP()
};
