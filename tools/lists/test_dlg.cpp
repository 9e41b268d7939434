/*
 * Shows a dialog whose OK button fills a grid instead of closing the window. OnInitDialog makes
 * the grid as a child window, and GridTest then writes bitmaps and numbers into it at each OK. The
 * bitmap is loaded at the first run and kept in a member, because the cells are set from its
 * handle.
 */
#include "tools/lists/test_dlg.h"

#include "core/base/message_box.h"
#include "core/util/helper.h"
#include "platform/framework/message_map.h"

namespace {

constexpr UINT kPaintedBitmap = 240;
constexpr UINT kGridBitmap = 179;
constexpr RECT kGridRect = {10, 290, 630, 470};
constexpr COLORREF kRed = 255;

} // namespace

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTestDlg::CTestDlg(CWnd* parent) : CDialog(IDD_TEST, parent) {}

BOOL CTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_TEST_BUTTON, "Hello");
    SetDlgItemText(IDC_TEST_RICH_EDIT, "World");
    // The grid the grid test writes into, made here so that the test shows.
    m_grid.CreateGrid(WS_VISIBLE | WS_CHILD, kGridRect, this, FORM_GRID_WINDOW_ID);
    return TRUE;
}

// CDialog::OnOK is not called, so the dialog stays open and the test can be repeated.
void CTestDlg::OnOK() {
    GridTest();
}

void CTestDlg::GridTest() {
    GridControl* grid = m_grid.Grid();
    if (!grid) return;
    if (!m_gridBitmap.m_hObject) m_gridBitmap.LoadBitmap(kGridBitmap);
    // Columns and rows are set only when there are too few, so a second run writes over the same
    // rows, 0 to 99.
    if (grid->GetNumberCols() < 2) grid->SetNumberCols(2, false);
    if (grid->GetNumberRows() < TEST_GRID_ROWS) grid->SetNumberRows(TEST_GRID_ROWS, false);
    for (int row = 0; row < TEST_GRID_ROWS; ++row) {
        GridCell picture;
        if (m_gridBitmap.m_hObject) picture.SetBitmap(HBITMAP(m_gridBitmap.m_hObject));
        grid->SetCell(0, row, picture);
        GridCell number;
        number.SetText(std::to_string(row));
        grid->SetCell(1, row, number);
    }
    grid->RedrawAll();
}

void CTestDlg::OnPaint() {
    CWnd::OnPaint();
    CHelper().DrawBitmap(this, 100, 100, 100, 100, kPaintedBitmap);
}

void CTestDlg::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    message_box_service().Show("", "key down", BOX_OK);
    CDialog::OnKeyDown(key, repeat, flags);
}

HBRUSH CTestDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    // The base class answers first; the text colour is set after it, so red is what remains in the
    // device context.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
    dc->SetTextColor(kRed);
    return brush;
}
