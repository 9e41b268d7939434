// CViewUnpackedItemDlg (dialog 321): the developer's viewer of one vocab item, found by name or by unit
// number (record position), unpacked and listed part by part (unpacked_rows.h). It changes nothing.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_VIEW_UNPACKED_ITEM = 321;
constexpr int IDC_UNPACKED_NAME = 807;
constexpr int IDC_UNPACKED_NAME_LABEL = 806;
constexpr int IDC_UNPACKED_UNIT = 200;
constexpr int IDC_UNPACKED_UNIT_LABEL = 809;
constexpr int IDC_UNPACKED_LIST = 808;
constexpr UINT IDB_UNPACKED_CANCEL = 257;
constexpr DWORD UNPACKED_HELP_CONTEXT = 1608;
constexpr const char* UNPACKED_NOT_FOUND_TEXT = "The item you want to unpack does not exist";
constexpr const char* UNPACKED_NO_ITEM_AT_UNIT_TEXT = "No item record starts at that unit number";
constexpr const char* UNPACKED_STATUS_TEXT = "Enter the item name or the item unit number";

class CViewUnpackedItemDlg : public CDialog {
public:
    explicit CViewUnpackedItemDlg(CWnd* parent = nullptr);

    // 1 by name, 0 by unit number.
    int m_lookupByName = 1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNameKillFocus();
    void OnUnitKillFocus();
    void OnNameChange();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    // The item's unit number by the lookup mode, with both edits showing it; false (after saying why) when
    // there is none.
    bool FindItem(DWORD* unit);

    CListCtrl m_list;
    CButton m_cancel;
    CBitmap m_cancelBitmap;
    std::string m_savedStatus;

    DECLARE_MESSAGE_MAP()
};
