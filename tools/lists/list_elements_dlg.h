// CListElementsDlg (dialog 165): the elements of the form of the recent-forms box in a list grid (name, kind
// in the kind's colour, tab order) in creation, alphabetical or tab-stop order, and their printout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"
#include "tools/grid/list_grid.h"
#include "tools/lists/element_rows.h"

constexpr UINT IDD_LIST_ELEMENTS = 165;
constexpr int IDC_ELEMENTS_PRINT = 600;
constexpr int IDC_ELEMENTS_ALPHABETICAL = 608;
constexpr int IDC_ELEMENTS_TAB_STOPS = 609;
constexpr int IDC_ELEMENTS_CREATION = 610;
constexpr int IDC_ELEMENTS_GROUP = 598;
constexpr int IDC_ELEMENTS_COUNT = 364;
constexpr int IDC_ELEMENTS_SORTER = 607;
// The grid's control id, shared by the list dialogs that show one.
constexpr UINT IDC_LIST_DIALOG_GRID = 1234;
// The settings-file key of the list mode.
constexpr const char* KEY_ELEMENT_LIST_MODE = "Element Listbox Listmode";
// Messages.
constexpr LONG MESSAGE_ELEMENTS_TITLE = 55602;
constexpr LONG MESSAGE_ELEMENTS_COUNT = 55605;
constexpr LONG MESSAGE_ELEMENTS_NO_FORM = 55608;
constexpr LONG MESSAGE_ELEMENTS_NOT_A_FORM = 55609;
// The least number of grid rows.
constexpr int ELEMENT_GRID_ROWS = 9;

class CListElementsDlg : public CDialog {
public:
    explicit CListElementsDlg(CWnd* parent = nullptr);

    int m_listMode = ELEMENT_ORDER_ALPHABETICAL;
    std::string m_formName; // ANSI
    int m_elementCount = 0;
    ElementColours m_colours;
    CListGrid m_grid;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnAlphabetical();
    void OnTabstops();
    void OnCreation();
    void OnPrint();
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    void ChooseMode(int mode);
    // The radios, the form in the grid in the chosen order, the tool tips.
    void ShowList();
    // Reads the form and fills the grid; false (with its warning) when the name is no form of the vocab.
    bool ShowForm();
    void CreateGrid(int elementCount);
    void FillGrid(const std::vector<ElementRow>& rows);

    CButton m_cancel;
    CButton m_print;
    CBitmap m_cancelBitmap;
    CBitmap m_printBitmap;
    CToolTipCtrl m_tips;
    bool m_gridCreated = false;
};
