// CFileHeaderDlg: the header of a user file item. The developer chooses the mock flag (what the file
// stands for) and edits the fields that belong to it; OK stores them into the item, which the caller
// holds unpacked and stores itself. The key count changes in the item as soon as its field is left.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"

struct VocabItem;

constexpr UINT IDD_FILE_HEADER = 223;

// Controls.
constexpr int IDC_HEADER_PROMPT = 178;
constexpr int IDC_HEADER_TABLE_NAME = 200;
constexpr int IDC_HEADER_MOCK_LABEL = 571;
constexpr int IDC_HEADER_MOCK_FLAG = 572;
constexpr int IDC_HEADER_DSN_LABEL = 573;
constexpr int IDC_HEADER_DSN = 574;
constexpr int IDC_HEADER_TABLE_LABEL = 575;
constexpr int IDC_HEADER_OPEN_MODE_LABEL = 576;
constexpr int IDC_HEADER_PAGE_SIZE_LABEL = 578;
constexpr int IDC_HEADER_PAGE_SIZE = 579;
constexpr int IDC_HEADER_KEY_COUNT = 580;
constexpr int IDC_HEADER_KEY_COUNT_LABEL = 581;
constexpr int IDC_HEADER_OPEN_MODE = 582;
constexpr int IDC_HEADER_KEY_SIZES = 584;
constexpr int IDC_HEADER_KEY_SIZE_LABEL = 585;
constexpr int IDC_HEADER_KEY_SIZE = 586;
constexpr int IDC_HEADER_SHORT_NAME = 588;
constexpr int IDC_HEADER_SHORT_NAME_LABEL = 589;
constexpr int IDC_HEADER_BROWSE = 597;

// The mock flags the dialog offers, in the order of its list, and the messages that name them.
constexpr int MOCK_FLAG_CHOICES = 5;
constexpr BYTE MOCK_FLAG_VALUES[MOCK_FLAG_CHOICES] = {0, 1, 2, 16, 32};
constexpr LONG MOCK_FLAG_NAME_MESSAGES[MOCK_FLAG_CHOICES] = {51552, 51553, 51554, 51555, 51556};
constexpr BYTE MOCK_FLAG_ODBC = 32;

// The ODBC names are kept in 252 characters at most.
constexpr size_t SQL_NAME_MAX = 252;

class CFileHeaderDlg : public CDialog {
public:
    explicit CFileHeaderDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Selects the list entry of the flag shown and shows, labels and fills the fields that belong to it.
    void LayoutForMockFlag();
    // One line a key for the first (key count shown) key sizes of the item.
    void FillKeySizeList();

    // Set by the caller: the caption (OEM) and the item whose header is edited (not owned).
    std::string m_strCaption;
    VocabItem* m_pItem = nullptr;
    // The mock flag and the key count the dialog shows.
    int m_nMockFlag = 0;
    int m_nKeyCount = 0;
    // The drop-down list of mock flags and the list of key sizes.
    CComboBox m_mockFlagList;
    CListBox m_keySizeList;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnMockFlagChange();
    void OnKeySizeSelect();
    void OnKeySizeKillFocus();
    void OnKeyCountKillFocus();
    void OnBrowseDsn();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowShortName(bool show, bool literalLabel);
    void ShowKeyCount(bool enabled);
    // The text of a key-size line: message 51566, the key's number from 1, a tab and the size.
    std::string KeySizeLine(int index, const std::string& size) const;
    // Stores the SQL names, refusing one longer than the store keeps: false after a warning.
    bool StoreSqlNames();
    void StoreShortName();

    // How many key sizes the item's array holds (more than its key count after a count of 0).
    int m_nKeySlots = 0;
};

// Runs the header dialog on `item` with `caption` (OEM) as its title, as the item editor opens it.
void EditFileHeader(CWnd* parent, const std::string& caption, VocabItem* item);
