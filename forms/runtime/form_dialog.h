// CFormDialog: the modal dialog of a running form. It is made by its CForm from the form's template and
// brings the form to life: the set-up of each element once the controls exist (fonts, colours, lists,
// limits, tool tips), the painted pictures, the background colour, the first paint (start scripts and the
// initial focus), help, and the events of its controls, which run the bound event verbs through the
// interpreter (one at a time: events that arrive while a verb runs wait in the queue and run after it).
//
// m_nesting counts the command and notify handlers active on this dialog; it is 0 between messages. The
// queue holds pairs (element index, binding index) in arrival order. m_endCode keeps the first nonzero
// result of an event verb or script: once it is set the dialog is closing and runs no further events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vocab/vocab_item.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/collections.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"
#include "runtime/grid/form_grid.h"
#include "runtime/print/printer.h"

class CBitmapWnd;
class CForm;

constexpr int FORM_BRUSH_COUNT = 64;
// The form's element count above which commands of its controls raise no events.
constexpr DWORD FORM_COMMAND_EVENT_LIMIT = 256;
// When a script element runs (its property 28).
constexpr DWORD SCRIPT_AT_START = 2, SCRIPT_ON_LEFT_CLICK = 3, SCRIPT_ON_RIGHT_CLICK = 4;

class CFormDialog : public CDialog {
    DECLARE_DYNAMIC(CFormDialog)
public:
    CFormDialog();
    ~CFormDialog() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The form that runs, or nullptr for a dialog without one.
    FormDefinition* Form() const;
    // Runs the script at that index when its run mode (property 28) is `mode`.
    void RunScriptElement(DWORD elementIndex, DWORD mode);
    // The first paint's step: start scripts, then the initial focus.
    void StartForm();
    // Builds a super text field's font from its properties 20 to 23 and sets it on the control; the font
    // lives as long as the dialog.
    void SetSuperTextFont(const ElementRecord& element, HWND control);
    // Makes the grid's font (point size, weight, style as for super text fields).
    void MakeElementFont(const std::string& name, int size, int weight, int style);
    // What the element kinds' rows (element_behaviour.h) use of the dialog: the element's tool tip on its
    // control, and whether the last tab change came from a click, whose NM_CLICK follows.
    void AddToolTip(const ElementRecord& element, HWND control);
    bool m_tabClickChanged = false;

    CForm* m_owner = nullptr;
    int m_nesting = 0;
    std::vector<DWORD> m_queue;
    int m_endCode = 0;
    int m_windowedPictureCount = 0;
    int m_gridCount = 0;
    CUIntArray m_gridIds;
    CUIntArray m_windowedPictureIds;
    CUIntArray m_paintedPictureIds;
    CUIntArray m_pictureRecords; // eight words per painted picture
    CStringArray m_pictureFiles;
    CUIntArray m_colouredTextIds;
    CUIntArray m_colourPairs; // background (-1 none) and text colour per coloured text
    BYTE m_firstPaint = 1;
    CToolTipCtrl m_toolTips;
    CBrush m_brushes[FORM_BRUSH_COUNT];
    // The form's own background colour, -1 for the system's dialog colour.
    COLORREF m_formColour = static_cast<COLORREF>(-1);
    // One picture window per windowed picture, in list order.
    std::vector<std::unique_ptr<CBitmapWnd>> m_bitmapWindows;
    // The one DIB that painted pictures given a binary value show; null while there is none.
    HGLOBAL m_sharedDib = nullptr;
    // Per painted picture: its fault has been reported in this run of the form.
    std::vector<bool> m_pictureReported;
    // Bitmaps given to pushbuttons; they live as long as the dialog.
    std::vector<HBITMAP> m_bitmaps;
    // The form's one grid (its window exists only for a form with a grid element).
    CFormGrid m_grid;

protected:
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class FormGridSource;
    // Set-up of the elements after the controls exist.
    void SetUpPaintedPictures();
    void SetUpPictureWindows();
    void SetUpGrid();
    void MakeGrid(const ElementRecord& element, UINT id);
    void PaintGridCells(GridControl& grid);
    void SetUpColouredTexts();
    void SetUpElement(const ElementRecord& element);
    void PaintPictures(CDC& dc);
    // Events.
    int CommandEvent(DWORD elementIndex, WORD code, HWND control);
    int NotifyEvent(DWORD elementIndex, UINT code);
    BOOL DispatchEvent(DWORD elementIndex, int event);
    void RunBinding(DWORD elementIndex, DWORD bindingIndex);
    int RunVerb(DWORD verbKey);
    void RunMouseScripts(DWORD mode);

    std::vector<std::unique_ptr<CFont>> m_fonts; // fonts of super text fields, living as long as the dialog
    // Puts the grid in place for the grid verbs and the print engine, and the ones before it back.
    void PublishGrid();
    void WithdrawGrid();
    std::unique_ptr<PrintGridSource> m_gridSource;
    PrintGridSource* m_previousGridSource = nullptr;
    CFormGrid* m_previousGrid = nullptr;
};
