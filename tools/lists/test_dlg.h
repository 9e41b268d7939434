// CTestDlg (dialog 132): the developers' test bed for controls and drawing, behind the Test command of the
// debug menu. OK runs the grid test: a picture and the row number in each of the first 100 rows of the
// dialog's grid. It reads and writes no data.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"
#include "runtime/grid/form_grid.h"

constexpr UINT IDD_TEST = 132;
constexpr int IDC_TEST_BUTTON = 541;
constexpr int IDC_TEST_LIST = 103;
constexpr int IDC_TEST_LABEL = 872;
constexpr int IDC_TEST_EDIT = 873;
constexpr int IDC_TEST_RICH_EDIT = 636;
constexpr int IDC_TEST_CALENDAR = 618;
// The rows the grid test writes.
constexpr int TEST_GRID_ROWS = 100;

class CTestDlg : public CDialog {
public:
    explicit CTestDlg(CWnd* parent = nullptr);

    CFormGrid m_grid;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);

    DECLARE_MESSAGE_MAP()

private:
    void GridTest();

    CBitmap m_gridBitmap;
};
