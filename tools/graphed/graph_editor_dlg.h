// CGraphEditorDlg: the graphical form editor. A modeless dialog over the template CForm builds from the form
// in editor mode, where every element is drawn by its real (disabled) control: a left click selects an
// element with the rectangle tracker, a press on the selected one moves or sizes it (stored snapped to the
// grid), sizing the window sizes the form, and a right click opens the Properties sheet on the element or on
// the form. The form item is changed in memory and written back to the vocab when the editor closes.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/rect_tracker.h"
#include "tools/graphed/properties_target.h"
#include "tools/host/edited_record.h"
#include "tools/host/tool_host.h"

class CForm;
class CPropertiesDlg;

// Messages of the editor.
constexpr LONG MESSAGE_GRAPHED_MENU_FORM = 55203;
constexpr LONG MESSAGE_GRAPHED_EDITING = 55204;
constexpr LONG MESSAGE_GRAPHED_SAVE_QUESTION = 55205;
constexpr LONG MESSAGE_GRAPHED_SAVE_CAPTION = 55206;
constexpr DWORD HELP_CONTEXT_GRAPHED = 1003;
constexpr const char* GRAPHED_TEMPLATE_ERROR_TEXT =
    "The graphed form could not be created.  Error in the form template";
// The grid spacing the editor works with: "Grid Size" brought into this range (0 would divide by zero).
constexpr int GRAPHED_GRID_MIN = 2, GRAPHED_GRID_MAX = 18;

class CGraphEditorDlg : public CDialog, public PropertiesTarget {
public:
    CGraphEditorDlg();
    ~CGraphEditorDlg() override;

    // Takes the unpacked form item read from that record position, builds its editor template and makes the
    // window (no parent); false, with the message shown, for a menu form (55203) or a refused template.
    bool Open(VocabItem* formItem, DWORD formPosition);

    // g * (v / g), one step further when the rest is above g / 2 (an exact half rounds down).
    static int SnapToGrid(int value, int grid);

    // Escape and the close box: saves (after the question) and closes.
    void OnCancel() override;
    void SaveAndClose();

    // ---- PropertiesTarget: what the sheet edits ----
    VocabItem* FormItem() const override { return m_formItem; }
    FormDefinition* Form() const override { return m_form; }
    DWORD FormPosition() const override { return m_formPosition; }
    LONG PropertiesControl() const override { return m_propertiesControl; }
    bool StoreFormItem() override;
    void SheetClosed() override;
    // Whether the form may be stored over its record now: it is as the editor last read or wrote it, or the
    // user said to write over another program's change (a renamed form keeps its new name), or to save a copy
    // under a new name, which the form then is.
    bool MayStoreFormItem();

    // What tests and the shell look at.
    bool Modified() const { return m_modified != 0; }
    bool SheetOpen() const { return m_propertiesOpen != 0; }
    CPropertiesDlg* Sheet() const { return m_propertiesDlg; }
    int TrackedControl() const { return m_trackedControl; }
    int Grid() const { return m_grid; }
    // The margin lines in dialog units: left, top, right, bottom.
    RECT MarginPositions() const { return {m_leftMargin, m_topMargin, m_rightMarginPos, m_bottomMarginPos}; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}
    void PostNcDestroy() override;
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

private:
    // The control id of the element under a client point (0 for the form's background and for any window
    // that is no element of the form), with its window.
    int ControlAt(CPoint point, HWND* window) const;
    // Whether a control id names an element of the form (4096 + n, n inside the element array).
    bool IsElementControl(int control) const;
    void SelectElement(int control);
    void RedrawTrackerArea(int margin);
    void TrackSelected(int control, CPoint point);
    void StoreElementRect(int control);
    void OpenSheet();
    void ApplyPropertyChanges();
    void FormRectFromProperties(CRect* rect);
    void ShowElementInStatusBar(int control);
    // The right and bottom margin lines from the form size; snapped when positions snap.
    void PlaceFarMargins();
    void PlaceMarginLines();
    int SnapWhenSet(int value) const { return m_settings.snapPosition ? SnapToGrid(value, m_grid) : value; }

    CPropertiesDlg* m_propertiesDlg = nullptr;
    VocabItem* m_formItem = nullptr;
    FormDefinition* m_form = nullptr;
    DWORD m_formPosition = 0;
    // The form's record as this editor last read or wrote it (a store over another program's change waits for
    // the user's word).
    EditedRecord m_edited;
    // Set when the last store waited because the user chose to go on editing (or gave no name for a copy).
    BYTE m_goOnEditing = 0;
    LONG m_propertiesControl = 0;
    BYTE m_propertiesOpen = 0;
    BYTE m_ignoreNextSize = 1;
    BYTE m_modified = 0;
    int m_trackedControl = -1;
    int m_clickedElement = -1;
    int m_clickedControl = 0;
    int m_grid = 6;
    WORD m_formWidth = 0, m_formHeight = 0;
    CRect m_clientRect;
    CRect m_elementScreenRect;
    CRect m_workRect;
    CRect m_trackerRect;
    CRectTracker m_tracker;
    COLORREF m_lineColour = RGB(0, 0, 255);
    COLORREF m_frameColour = RGB(255, 0, 0);
    CPoint m_clickPoint;
    int m_leftLineX = 0, m_topLineY = 0, m_rightLineX = 0, m_bottomLineY = 0;
    int m_leftMargin = 0, m_topMargin = 0, m_rightMarginPos = 0, m_bottomMarginPos = 0;
    std::string m_savedStatusText; // OEM

    GraphedSettings m_settings;
    std::unique_ptr<CForm> m_template; // the editor template, kept while the window lives
};
