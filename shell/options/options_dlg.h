// COptionsDlg: the options sheet (template 149), the developer's one place for the system's settings. It is a
// tab control with eight tabs; choosing a tab replaces the page shown over the tab control's body with a new
// page of that tab (a modeless dialog owned by the sheet, placed in screen coordinates). The sheet saves
// nothing itself: each page writes its own changes when its own OK is pressed (options_page.h).
//
// Invariant: at most one page exists; it is owned by the sheet from its creation until the next tab change or
// the sheet's end, whichever comes first, and while the page-shown flag is 1 it follows the sheet when the
// sheet moves.
#pragma once

#include <memory>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS = 149;
constexpr int IDC_OPTIONS_TAB = 222;
constexpr int OPTIONS_TAB_COUNT = 8;
// The help of the sheet: the menu help file and its context.
constexpr DWORD OPTIONS_HELP_CONTEXT = 1210;

class COptionsDlg : public CDialog {
public:
    explicit COptionsDlg(CWnd* parent = nullptr);
    ~COptionsDlg() override;

    CTabCtrl m_tab;
    std::unique_ptr<COptionsPage> m_pPage; // the page now shown, or null
    int m_bPageShown = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnSelChange(NMHDR* header, LRESULT* result);
    void OnSelChanging(NMHDR* header, LRESULT* result);
    void OnTabKeyDown(NMHDR* header, LRESULT* result);
    void OnMove(int x, int y);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnPaint();

private:
    void DropPage();
    DECLARE_MESSAGE_MAP()
};

// A new page object for a tab (0 to 7), or null for any other number.
std::unique_ptr<COptionsPage> make_options_page(int tab, CWnd* parent);

// The options command: builds the options sheet and runs it modally.
void RunOptionsSheet();
