// The graphical editor's mouse: selecting, moving and sizing elements with the tracker, storing their
// rectangles snapped to the grid, and the Properties sheet opened by a right click and applied when the
// editor gets the focus back.
#include "core/util/convert.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "tools/graphed/graph_editor_dlg.h"
#include "tools/graphed/properties_dlg.h"

namespace {

// How far around the tracker a redraw reaches, and the frame the form's window adds to its client size.
constexpr int kTrackerRedraw = 5, kSelectionRedraw = 10;
constexpr int kFrameX = 4, kFrameY = 14;

// The kinds whose window shows the element's text: pushbutton, radio button, check box, text field, edit
// field, multi-line edit, frame box and super text field.
bool shows_text(DWORD kind) {
    return kind <= ELEMENT_MULTI_LINE_EDIT || kind == ELEMENT_FRAME_BOX || kind == ELEMENT_SUPER_TEXT;
}

} // namespace

bool CGraphEditorDlg::IsElementControl(int control) const {
    const int n = control - ELEMENT_CONTROL_BASE;
    return m_form && n >= 0 && static_cast<DWORD>(n) < m_form->elementCount;
}

int CGraphEditorDlg::ControlAt(CPoint point, HWND* window) const {
    HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_ALL);
    *window = child ? child : m_hWnd;
    if (!child || child == m_hWnd) return 0;
    const int control = ::GetDlgCtrlID(child);
    return IsElementControl(control) ? control : 0;
}

void CGraphEditorDlg::RedrawTrackerArea(int margin) {
    CRect area = m_trackerRect;
    area.InflateRect(margin, margin);
    RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CGraphEditorDlg::SelectElement(int control) {
    m_trackerRect = m_elementScreenRect;
    ScreenToClient(&m_trackerRect);
    m_tracker.m_rect = m_trackerRect;
    CClientDC dc(this);
    m_tracker.Draw(&dc);
    m_trackedControl = control;
}

void CGraphEditorDlg::OnLButtonDown(UINT flags, CPoint point) {
    HWND window = nullptr;
    const int control = ControlAt(point, &window);
    ::GetWindowRect(window, &m_elementScreenRect);
    if (control != 0 && control == m_trackedControl) {
        // The status line is shown after the tracking: showing it lets waiting messages through, which would
        // take the release of a quick drag away from the tracker.
        TrackSelected(control, point);
        ShowElementInStatusBar(control);
    } else {
        ShowElementInStatusBar(control);
        if (control == 0) m_trackedControl = -1;
        RedrawTrackerArea(kSelectionRedraw);
        if (control != 0) SelectElement(control);
    }
    CDialog::OnLButtonDown(flags, point);
}

void CGraphEditorDlg::TrackSelected(int control, CPoint point) {
    const int hit = m_tracker.HitTest(point);
    if (hit != CRectTracker::hitNothing) {
        ::SetCursor(::LoadCursor(nullptr, tracker_cursor(hit)));
        if (m_tracker.Track(this, point, FALSE, nullptr)) {
            CRect tracked;
            m_tracker.GetTrueRect(&tracked);
            tracked.DeflateRect(1, 1);
            m_workRect = tracked;
            RedrawTrackerArea(kTrackerRedraw);
            StoreElementRect(control);
            // The element's window is found by its control id, not by the point the press was at.
            if (CWnd* element = GetDlgItem(control)) element->MoveWindow(&m_workRect, TRUE);
            RedrawWindow(&m_workRect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            m_trackedControl = -1;
        }
    }
    if (CWnd* element = GetDlgItem(control))
        ::SetWindowPos(element->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CGraphEditorDlg::StoreElementRect(int control) {
    if (!IsElementControl(control)) return;
    const DWORD n = static_cast<DWORD>(control - ELEMENT_CONTROL_BASE);
    CConvert convert;
    int left = convert.PixelsToDialogUnitsX(this, m_workRect.left);
    int top = convert.PixelsToDialogUnitsY(this, m_workRect.top);
    int right = convert.PixelsToDialogUnitsX(this, m_workRect.right);
    int bottom = convert.PixelsToDialogUnitsY(this, m_workRect.bottom);
    if (m_settings.snapPosition) {
        int width = right - left, height = bottom - top;
        left = SnapToGrid(left, m_grid);
        top = SnapToGrid(top, m_grid);
        if (m_settings.snapSize) {
            width = SnapToGrid(width, m_grid);
            height = SnapToGrid(height, m_grid);
        }
        right = left + width;
        bottom = top + height;
    }
    ReplaceElementProperty(m_form, n, PROPERTY_X, static_cast<DWORD>(left));
    ReplaceElementProperty(m_form, n, PROPERTY_Y, static_cast<DWORD>(top));
    ReplaceElementProperty(m_form, n, PROPERTY_WIDTH, static_cast<DWORD>(right - left));
    // A combo box keeps its stored height, the height of its drop-down list.
    if (m_form->elements[n].kind != ELEMENT_COMBO_BOX)
        ReplaceElementProperty(m_form, n, PROPERTY_HEIGHT, static_cast<DWORD>(bottom - top));
    m_workRect = CRect(convert.DialogUnitsToPixelsX(this, left), convert.DialogUnitsToPixelsY(this, top),
                       convert.DialogUnitsToPixelsX(this, right), convert.DialogUnitsToPixelsY(this, bottom));
    m_modified = 1;
}

void CGraphEditorDlg::OnRButtonDown(UINT flags, CPoint point) {
    HWND window = nullptr;
    const int control = ControlAt(point, &window);
    // While a sheet is open it keeps its target and its changes: a right click only moves the selection.
    if (m_propertiesOpen) {
        if (control > 0) {
            ::GetWindowRect(window, &m_elementScreenRect);
            RedrawTrackerArea(kSelectionRedraw);
            SelectElement(control);
        }
        CDialog::OnRButtonDown(flags, point);
        return;
    }
    m_clickPoint = point;
    m_clickedControl = control;
    if (control > 0) {
        ::GetWindowRect(window, &m_elementScreenRect);
        RedrawTrackerArea(kSelectionRedraw);
        SelectElement(control);
        tool_host().SetPropertiesChanged(false);
        if (m_tracker.HitTest(point) != CRectTracker::hitNothing) {
            m_propertiesControl = control;
            m_clickedElement = control - ELEMENT_CONTROL_BASE;
            OpenSheet();
        }
    } else {
        m_propertiesControl = 0;
        tool_host().SetPropertiesChanged(false);
        OpenSheet();
    }
    CDialog::OnRButtonDown(flags, point);
}

void CGraphEditorDlg::OpenSheet() {
    // A closed sheet is never shown again: it goes when the next one opens.
    delete m_propertiesDlg;
    m_propertiesDlg = nullptr;
    m_propertiesOpen = 1;
    m_propertiesDlg = new CPropertiesDlg(*this);
    if (!m_propertiesDlg->CreateSheet()) {
        delete m_propertiesDlg;
        m_propertiesDlg = nullptr;
        m_propertiesOpen = 0;
    }
}

void CGraphEditorDlg::SheetClosed() {
    m_propertiesOpen = 0;
    if (::GetFocus() == m_hWnd)
        ApplyPropertyChanges();
    else
        SetFocus();
}

void CGraphEditorDlg::OnSetFocus(CWnd* old) {
    CDialog::OnSetFocus(old);
    if (!m_propertiesOpen) ApplyPropertyChanges();
}

void CGraphEditorDlg::ApplyPropertyChanges() {
    if (!m_form) return;
    const bool changed = tool_host().PropertiesChanged();
    // The changes belong to what the sheet edited, whatever was clicked since.
    const LONG control = m_propertiesControl;
    if (control > 0 && IsElementControl(control)) {
        RedrawTrackerArea(kTrackerRedraw);
        if (changed) {
            const ElementRecord& element = m_form->elements[control - ELEMENT_CONTROL_BASE];
            CRect rect(0, 0, static_cast<int>(GetElementIntProperty(&element, PROPERTY_WIDTH)),
                       static_cast<int>(GetElementIntProperty(&element, PROPERTY_HEIGHT)));
            rect.OffsetRect(static_cast<int>(GetElementIntProperty(&element, PROPERTY_X)),
                            static_cast<int>(GetElementIntProperty(&element, PROPERTY_Y)));
            MapDialogRect(&rect);
            if (CWnd* window = GetDlgItem(control)) {
                window->MoveWindow(&rect, TRUE);
                if (shows_text(element.kind))
                    window->SetWindowText(
                        CVocab::GetElementAnsiProperty(&element, PROPERTY_TEXT).Bytes().c_str());
            }
            m_modified = 1;
        }
    } else if (control == 0 && changed) {
        CRect rect;
        FormRectFromProperties(&rect);
        MoveWindow(&rect, TRUE);
        SetWindowText(GetFormAnsiProperty(m_form, PROPERTY_TEXT).Bytes().c_str());
        m_modified = 1;
    }
    if (changed) tool_host().SetPropertiesChanged(false);
    ShowElementInStatusBar(0);
    m_trackedControl = -1;
}

void CGraphEditorDlg::FormRectFromProperties(CRect* rect) {
    CConvert convert;
    const int width =
        convert.DialogUnitsToPixelsX(this, static_cast<int>(GetFormIntProperty(m_form, PROPERTY_WIDTH)));
    const int height =
        convert.DialogUnitsToPixelsY(this, static_cast<int>(GetFormIntProperty(m_form, PROPERTY_HEIGHT)));
    const DWORD x = GetFormIntProperty(m_form, PROPERTY_X), y = GetFormIntProperty(m_form, PROPERTY_Y);
    CRect frame(0, 0, width + 2 * kFrameX, height + 2 * kFrameY);
    if (x == 0 && y == 0) {
        // Centred over the main window's client area, as the editor opens.
        CRect mainClient(0, 0, 0, 0);
        if (CWnd* main = tool_host().MainWindow()) {
            main->GetClientRect(&mainClient);
            main->ClientToScreen(&mainClient);
        }
        frame.OffsetRect(mainClient.left + (mainClient.Width() - frame.Width()) / 2,
                         mainClient.top + (mainClient.Height() - frame.Height()) / 2);
    } else {
        frame.OffsetRect(convert.DialogUnitsToPixelsX(this, static_cast<int>(x)),
                         convert.DialogUnitsToPixelsY(this, static_cast<int>(y)));
    }
    *rect = frame;
}
