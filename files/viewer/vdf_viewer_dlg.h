// CVdfViewerDlg (dialog 324): the developer's low-level view of a record file, one unit (page) at a time as
// a hex dump with a character column, with its links, the name and type of the item or record whose first
// page it is, and single bytes changed and written back. One instance belongs to the application; while it
// is open the vocab file is closed, so that the vocab can be viewed and patched too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"
#include "tools/grid/list_grid.h"

constexpr UINT IDD_VDF_VIEWER = 324;

// Controls.
constexpr int IDC_VIEWER_FILE_LABEL = 817;
constexpr int IDC_VIEWER_FILE = 818;
constexpr int IDC_VIEWER_BROWSE = 821;
constexpr int IDC_VIEWER_KIND_LABEL = 820;
constexpr int IDC_VIEWER_KIND = 819;
constexpr int IDC_VIEWER_UNIT_LABEL = 809;
constexpr int IDC_VIEWER_UNIT = 200;
constexpr int IDC_VIEWER_DECIMAL = 831;
constexpr int IDC_VIEWER_ITEM_NAME = 822;
constexpr int IDC_VIEWER_ITEM_TYPE = 826;
constexpr int IDC_VIEWER_UNIT_DEC = 833;
constexpr int IDC_VIEWER_UNIT_SIZE = 823;
constexpr int IDC_VIEWER_PREVIOUS_LINK = 825;
constexpr int IDC_VIEWER_NEXT_LINK = 824;
constexpr int IDC_VIEWER_EDIT = 829;
constexpr int IDC_VIEWER_SAVE_EDIT = 830;
constexpr int IDC_VIEWER_PREVIOUS = 553;
constexpr int IDC_VIEWER_NEXT = 552;
constexpr int IDC_VIEWER_GRID = 1234;

// The exit code when the vocab cannot be opened again as the viewer closes.
constexpr int VIEWER_REOPEN_EXIT_CODE = 21;

class CVdfViewerDlg : public CDialog {
public:
    // Closes the file viewed, if one is open.
    void CloseFile();
    explicit CVdfViewerDlg(CWnd* parent = nullptr);
    ~CVdfViewerDlg() override;

    // A finished in-cell edit of the grid (upper case, at least two characters): 1 when the byte was taken
    // or nothing changed, 0 after the error message.
    int EditCell(const std::string& text);
    // Whether the operation that asks may go on; asks about a changed unit.
    bool AskSaveUnit();
    void NormaliseUnit();
    void LayoutGrid();
    // Where the grid goes in the client area.
    RECT GridRect() const;

    BYTE m_bModified = 0;
    BYTE m_bHexEntry = 0;
    int m_nKind = 0;
    int m_nFirstCharColumn = 22;
    DWORD m_nUnit = 0;
    int m_nLastRow = -1;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
    int m_nBytesShown = 0;
    int m_nPageKind = 0;
    int m_nEditOffset = -1;
    int64_t m_nPreviousUnit = 0;
    int64_t m_nNextUnit = 0;
    std::string m_strItemType;
    std::string m_strFileName = "olvocab.vdf";
    std::string m_strOpenName;
    std::string m_strItemName;
    COLORREF m_backColour = 14469320;
    COLORREF m_highColour = 14469120;
    std::vector<BYTE> m_editBuffer;
    std::vector<BYTE> m_displayBuffer;
    CListGrid m_grid;
    std::string m_strOldText;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnKindChange();
    void OnBrowse();
    void OnEdit();
    void OnSaveEdit();
    void OnNext();
    void OnPrevious();
    void OnDecimal();
    BOOL OnHelpInfo(HELPINFO* info);
    // After an in-cell edit the hex cell shows the byte the unit holds, in two digits.
    LRESULT OnShowEditedByte(WPARAM offset, LPARAM);

private:
    void View();
    void FillGrid();
    void SetUnitText(DWORD unit);
    void GoTo(int64_t unit);
    bool ReadUnit(DWORD unit, std::vector<BYTE>* buffer);
    void SetCell(int col, int row, const std::string& text, COLORREF back, bool coloured);
    // The grid's current cell as a byte offset of the unit shown, -1 when it holds none.
    int CurrentOffset();

    FileHandle m_handle{};
    bool m_bVocabClosed = false;
    CBitmap m_cancelPicture;
    CBitmap m_browsePicture;

    DECLARE_MESSAGE_MAP()
};
