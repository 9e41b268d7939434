// COptionsFilesPage (template 151): where and how user files are stored: the two directories (settings file;
// they take effect at once), the file manager of each side, the record buffer size, numeric references and
// record locking (settings file), strong network locking (user registry), and the configured file status
// messages (shown only). Every change but the directories takes effect at the next start, which the page
// announces with the settings notice.
#pragma once

#include <string>

#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_FILES = 151;
constexpr int IDC_FILES_INTERNAL_DIR = 226;
constexpr int IDC_FILES_INTERNAL_BROWSE = 316;
constexpr int IDC_FILES_EXTERNAL_DIR = 200;
constexpr int IDC_FILES_EXTERNAL_BROWSE = 317;
constexpr int IDC_FILES_INTERNAL_MANAGER = 313;
constexpr int IDC_FILES_EXTERNAL_MANAGER = 314;
constexpr int IDC_FILES_RECORD_SIZE = 315;
constexpr int IDC_FILES_NUMERIC_REFS = 318;
constexpr int IDC_FILES_NETWORK_LOCKING = 615;
constexpr int IDC_FILES_INTERNAL_LOCKING = 320;
constexpr int IDC_FILES_EXTERNAL_LOCKING = 321;
constexpr int IDC_FILES_STATUS_LIST = 381;

class COptionsFilesPage : public COptionsPage {
public:
    explicit COptionsFilesPage(CWnd* parent = nullptr);

    CComboBox m_internalManagerBox, m_externalManagerBox, m_recordSizeBox;
    CButton m_numericRefs, m_networkLocking, m_internalLocking, m_externalLocking;
    CListBox m_statusList;
    std::string m_strInternalDir, m_strStoredInternalDir;
    std::string m_strExternalDir, m_strStoredExternalDir;
    std::string m_strInternalManager, m_strStoredInternalManager;
    std::string m_strExternalManager, m_strStoredExternalManager;
    std::string m_strRecordSize, m_strStoredRecordSize;
    int m_nNumericRefs = 0, m_nStoredNumericRefs = 0;
    int m_nNetworkLocking = 0, m_nStoredNetworkLocking = 0;
    int m_nInternalLocking = 0, m_nStoredInternalLocking = 0;
    int m_nExternalLocking = 0, m_nStoredExternalLocking = 0;
    int m_bRestart = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void ReadSettings() override;
    void CheckFields() override;
    void SaveChanges() override;
    void OnInternalManagerKillFocus();
    void OnExternalManagerKillFocus();
    void OnRecordSizeKillFocus();
    void OnNetworkLockingKillFocus();
    void OnBrowseInternal();
    void OnBrowseExternal();
    DECLARE_MESSAGE_MAP()

private:
    void FillStatusList();
    void Browse(int control, const std::string& manager, const char* title, std::string& dir);
    // Writes a settings key whose current value differs from the stored one; sets the restart flag.
    void SaveKey(const char* key, const std::string& current, const std::string& stored, const char* def);
    // Refuses strong network locking while there is no station number.
    void RefuseLockingWithoutStation(bool always);
};
