// CPropertiesDlg: the Properties sheet of the graphical form editor (modeless dialog 166). It is opened on
// the form or on one element (PropertiesTarget), shows the target's kind, name and number above a tab control
// and one page at a time inside it: General, Style and Events, and for the form also Objects and Scripts. The
// page for a tab comes from make_properties_page; a page writes its changes back when its window is
// destroyed, so a tab change or the sheet's closing writes them.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"
#include "tools/graphed/properties_page.h"

constexpr int IDC_PROPERTIES_NUMBER = 743;
constexpr int IDC_PROPERTIES_PRINT = 600;
constexpr int IDC_PROPERTIES_NAME = 351;
constexpr int IDC_PROPERTIES_TABS = 336;
// The tabs' labels, and the kind text of the form.
constexpr LONG MESSAGE_TAB_GENERAL = 56071;
constexpr LONG MESSAGE_TAB_STYLE = 56072;
constexpr LONG MESSAGE_FORM_KIND = 56073;
constexpr LONG MESSAGE_TAB_EVENTS = 56076;
constexpr LONG MESSAGE_TAB_OBJECTS = 56077;
constexpr LONG MESSAGE_TAB_SCRIPTS = 56078;
// The bitmaps of the Cancel and Print buttons.
constexpr UINT IDB_PROPERTIES_CANCEL = 257;
constexpr UINT IDB_PROPERTIES_PRINT = 261;

class CPropertiesDlg : public CDialog {
public:
    explicit CPropertiesDlg(PropertiesTarget& target, CWnd* parent = nullptr);
    ~CPropertiesDlg() override;

    // Makes the modeless sheet without a parent and shows it; FALSE when the template cannot be made.
    BOOL CreateSheet();
    // Closes the sheet: the page writes back, the editor gets its focus back, the sheet is hidden.
    void OnCancel() override;

    // The page shown now (nullptr when none), the kind the sheet edits and the selected tab.
    CPropertiesPage* Page() const { return m_page.get(); }
    LONG TargetKind() const { return m_targetKind; }
    // Shows the page of that tab, as a click on the tab does.
    void SelectTab(int tab);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnSelChange(NMHDR* header, LRESULT* result);
    void OnSelChanging(NMHDR* header, LRESULT* result);
    void OnTabKeyDown(NMHDR* header, LRESULT* result);
    void OnPrint();
    void OnMove(int x, int y);
    void OnPaint();
    void OnClose();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTarget();
    void InsertTabs();
    // The tab control's window rectangle (screen) inset by 4, 24, 4 and 4 pixels.
    void ComputePageRect();
    // Destroys the current page's window (it writes back) and deletes it.
    void DropPage();
    void ShowPage(int tab);

    PropertiesTarget& m_target;
    BYTE m_bPageExists = 0;
    CRect m_tabRect;
    CRect m_pageRect;
    LONG m_targetKind = 0;
    int m_bitmapId = 0;
    CTabCtrl m_tab;
    CTabCtrl* m_pTab = nullptr;
    std::string m_pageMessage; // the message-only page's text (OEM)
    PropertiesPagePtr m_page;
    CBitmap m_cancelBitmap;
    CBitmap m_printBitmap;
};
