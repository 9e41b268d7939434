// COptionsFormEditorPage (template 153): the working settings of the graphical form editor (user registry,
// "Graphed"): the snapping grid, the four margins, the selection tracker's look and the question before
// saving. The page shows the application's copies and on OK updates each copy with its registry value, so a
// change holds at once.
#pragma once

#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_FORM_EDITOR = 153;
constexpr int IDC_GRAPHED_GRID_SIZE = 265;
constexpr int IDC_GRAPHED_SHOW_GRID = 266;
constexpr int IDC_GRAPHED_SNAP_POSITION = 262;
constexpr int IDC_GRAPHED_SNAP_SIZE = 263;
constexpr int IDC_GRAPHED_TOP = 271;
constexpr int IDC_GRAPHED_RIGHT = 272;
constexpr int IDC_GRAPHED_LEFT = 200;
constexpr int IDC_GRAPHED_BOTTOM = 273;
constexpr int IDC_GRAPHED_TRACKER_STYLE = 279;
constexpr int IDC_GRAPHED_HANDLE_SIZE = 280;
constexpr int IDC_GRAPHED_PROMPT = 286;

class COptionsFormEditorPage : public COptionsPage {
public:
    explicit COptionsFormEditorPage(CWnd* parent = nullptr);

    CComboBox m_gridBox;
    CComboBox m_styleBox;
    CComboBox m_handleBox;
    // The texts of the grid-size box and of the margins (left, top, right, bottom) as exchanged.
    CString m_strGridSize;
    CString m_strMargins[4];
    int m_nTrackerStyle = 0;
    int m_nHandleSize = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void ReadSettings() override;
    void CheckFields() override;
    void SaveChanges() override;
    void OnStyleKillFocus();
    void OnHandleKillFocus();
    DECLARE_MESSAGE_MAP()
};
