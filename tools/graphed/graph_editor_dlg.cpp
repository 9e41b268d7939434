/*
 * Runs the form editor's window from opening to closing: it builds the window from a form item,
 * paints the margins and grid, follows size changes and writes the form back. Open keeps the item,
 * and creating the window leads to OnInitDialog, which derives the grid and margins from the
 * settings. Later edits change the item in memory and set m_modified. SaveAndClose closes the
 * sheet, asks if the settings say so, and stores through StoreFormItem, which first asks
 * MayStoreFormItem. m_form points into m_formItem, so the two must change together.
 */
#include "tools/graphed/graph_editor_dlg.h"

#include <algorithm>
#include <cstring>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_template.h"
#include "platform/devices/help.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/properties_dlg.h"
#include "tools/host/form_copy.h"
#include "tools/rename/rename_item_dlg.h"

namespace {

// A stored window position above this counts as 0 (the editor then centres the window).
constexpr DWORD kHighestPosition = 10000;
// The warning for a copy's name in use.
constexpr LONG MESSAGE_COPY_NAME_IN_USE = 55353;

// The tracker's look for "Tracker Style".
UINT tracker_style(int setting) {
    switch (setting) {
    case 1:
        return CRectTracker::dottedLine | CRectTracker::resizeInside;
    case 2:
        return CRectTracker::solidLine | CRectTracker::resizeInside | CRectTracker::hatchInside;
    case 3:
        return CRectTracker::dottedLine | CRectTracker::resizeInside | CRectTracker::hatchInside;
    // Setting 0 and unknown numbers fall back to a plain solid line with inside handles.
    default:
        return CRectTracker::solidLine | CRectTracker::resizeInside;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CGraphEditorDlg, CDialog)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_SIZE()
ON_WM_HELPINFO()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CGraphEditorDlg::CGraphEditorDlg() = default;

// The sheet was constructed with a reference to this editor, so it goes while the form item still
// exists. m_form is only cleared, as it points into the item and is freed with it.
CGraphEditorDlg::~CGraphEditorDlg() {
    delete m_propertiesDlg;
    m_propertiesDlg = nullptr;
    if (m_formItem) FreeVocabItem(m_formItem);
    m_formItem = nullptr;
    m_form = nullptr;
}

// With grid 6, 9 leaves a rest of 3 and gives 6, while 10 leaves 4 and gives 12. Negative values
// go towards zero, since their rest is never above half the grid: -10 gives -6. A grid of 0 or
// less returns the value unchanged.
int CGraphEditorDlg::SnapToGrid(int value, int grid) {
    if (grid <= 0) return value;
    const int quotient = value / grid;
    const int rest = value % grid;
    return grid * quotient + (rest > grid / 2 ? grid : 0);
}

// The editor owns formItem from the first line on, even when false is returned: the destructor
// frees it, so the caller must not.
bool CGraphEditorDlg::Open(VocabItem* formItem, DWORD formPosition) {
    m_formItem = formItem;
    if (!m_formItem) return false;
    m_form = &m_formItem->form;
    m_formPosition = formPosition;
    m_edited = EditedRecord(vocab_handle(), formPosition);
    if (GetFormIntProperty(m_form, FORM_STYLE_PROPERTY) == FORM_STYLE_MENU) {
        CMessageFile().ShowWarning(MESSAGE_GRAPHED_MENU_FORM);
        return false;
    }
    // The template is built in editor mode: every element gets a visible, disabled control.
    FormRunState& state = form_run_state();
    // The flag lives in shared state, so it is put back as soon as the template is built;
    // otherwise forms built later would come out in editor mode too.
    const BYTE wasEditorMode = state.formEditorMode;
    state.formEditorMode = 1;
    m_template = std::make_unique<CForm>(m_form);
    state.formEditorMode = wasEditorMode;
    // OnInitDialog runs inside this call, so m_form has to be set by now.
    if (!CreateIndirect(m_template->Template(), nullptr)) {
        message_box_service().ShowPlain(GRAPHED_TEMPLATE_ERROR_TEXT);
        return false;
    }
    tool_host().SetStatusText(CMessageFile().GetText(MESSAGE_GRAPHED_EDITING) +
                              reinterpret_cast<const char*>(m_formItem->name) + " (" +
                              std::to_string(formPosition) + ")");
    return true;
}

BOOL CGraphEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    tool_host().SetPropertiesChanged(false);
    m_modified = 0;
    m_propertiesOpen = 0;
    m_settings = tool_host().GraphEditorSettings();
    m_tracker.m_nStyle = tracker_style(m_settings.trackerStyle);
    m_tracker.m_nHandleSize = m_settings.trackerHandleSize;

    CRect mainClient(0, 0, 0, 0), window;
    if (CWnd* main = tool_host().MainWindow()) {
        main->GetClientRect(&mainClient);
        main->ClientToScreen(&mainClient);
    }
    GetWindowRect(&window);
    GetClientRect(&m_clientRect);
    CConvert convert;
    // Read as unsigned, a negative position turns into a huge number and so also counts as 0
    // below.
    DWORD x = GetFormIntProperty(m_form, PROPERTY_X), y = GetFormIntProperty(m_form, PROPERTY_Y);
    if (x > kHighestPosition) x = 0;
    if (y > kHighestPosition) y = 0;
    // Each axis is decided on its own: x 0 with y 40 centres the window only horizontally. A main
    // client area 1000 wide starting at 100 puts a window 400 wide at 100 + 300 = 400.
    const int left = x != 0 ? convert.DialogUnitsToPixelsX(this, static_cast<int>(x))
                            : mainClient.left + (mainClient.Width() - window.Width()) / 2;
    const int top = y != 0 ? convert.DialogUnitsToPixelsY(this, static_cast<int>(y))
                           : mainClient.top + (mainClient.Height() - window.Height()) / 2;
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    m_formWidth = static_cast<WORD>(GetFormIntProperty(m_form, PROPERTY_WIDTH));
    m_formHeight = static_cast<WORD>(GetFormIntProperty(m_form, PROPERTY_HEIGHT));
    // The grid must be settled before the margins, which snap to it. A setting of 0 becomes 2 and
    // 40 becomes 18.
    m_grid = std::clamp(m_settings.gridSize, GRAPHED_GRID_MIN, GRAPHED_GRID_MAX);
    m_leftMargin = SnapWhenSet(m_settings.leftMargin);
    m_topMargin = SnapWhenSet(m_settings.topMargin);
    PlaceFarMargins();
    PlaceMarginLines();
    m_savedStatusText = tool_host().StatusText();
    // The WM_SIZE of the window's creation reaches the dialog manager before the editor sees its messages:
    // nothing is left for the flag to ignore, and the next size is the user's.
    m_ignoreNextSize = 0;
    return TRUE;
}

void CGraphEditorDlg::PlaceFarMargins() {
    // Snapping applies to the line's position, not to the margin's width: width 200 with margin 10
    // gives 190, which grid 6 moves to 192.
    m_rightMarginPos = SnapWhenSet(m_formWidth - m_settings.rightMargin);
    m_bottomMarginPos = SnapWhenSet(m_formHeight - m_settings.bottomMargin);
}

void CGraphEditorDlg::PlaceMarginLines() {
    CConvert convert;
    m_leftLineX = convert.DialogUnitsToPixelsX(this, m_leftMargin);
    m_topLineY = convert.DialogUnitsToPixelsY(this, m_topMargin);
    m_rightLineX = convert.DialogUnitsToPixelsX(this, m_rightMarginPos);
    m_bottomLineY = convert.DialogUnitsToPixelsY(this, m_bottomMarginPos);
}

void CGraphEditorDlg::OnPaint() {
    CPaintDC dc(this);
    CPen frame(PS_SOLID, 0, m_frameColour);
    CPen lines(PS_SOLID, 0, m_lineColour);
    dc.SelectObject(&frame);
    // Drawn first, because Rectangle also fills its inside and would wipe out the lines and dots.
    dc.Rectangle(m_clientRect.left, m_clientRect.top, m_clientRect.right, m_clientRect.bottom);
    dc.SelectObject(&lines);
    for (int x : {m_leftLineX, m_rightLineX}) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, m_clientRect.Height());
    }
    for (int y : {m_topLineY, m_bottomLineY}) {
        dc.MoveTo(0, y);
        dc.LineTo(m_clientRect.Width(), y);
    }
    if (m_settings.showGrid) {
        CConvert convert;
        // Counting starts at 1, so no dots fall on the left or top edge. A form 100 units wide
        // with grid 6 gets 16 columns, the last at 96.
        for (int i = 1; i <= m_formWidth / m_grid; ++i) {
            const int x = convert.DialogUnitsToPixelsX(this, m_grid * i);
            for (int j = 1; j <= m_formHeight / m_grid; ++j)
                dc.SetPixel(x, convert.DialogUnitsToPixelsY(this, m_grid * j), m_lineColour);
        }
    }
    // Takes the line pen out of the device context before the pen object is destroyed at the end
    // of the function.
    dc.SelectStockObject(BLACK_PEN);
}

void CGraphEditorDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // The flag covers a single size message, such as one during closing, which must not be stored
    // as the form's size.
    if (m_ignoreNextSize) {
        m_ignoreNextSize = 0;
        return;
    }
    if (!m_form) return;
    CConvert convert;
    // The form's size is kept in dialog units, while the message brings pixels.
    const int width = convert.PixelsToDialogUnitsX(this, cx);
    const int height = convert.PixelsToDialogUnitsY(this, cy);
    if (width != m_formWidth || height != m_formHeight) {
        m_formWidth = static_cast<WORD>(width);
        m_formHeight = static_cast<WORD>(height);
        GetClientRect(&m_clientRect);
        // The far margins come from the new form size and the lines from the margins, so this
        // order is needed.
        PlaceFarMargins();
        PlaceMarginLines();
    }
    CVocab::SetFormIntProperty(m_form, PROPERTY_WIDTH, m_formWidth);
    CVocab::SetFormIntProperty(m_form, PROPERTY_HEIGHT, m_formHeight);
    m_modified = 1;
    Invalidate(TRUE);
    UpdateWindow();
}

// The text always starts from the line saved at opening, so names do not pile up. Control 0, or an
// id that is no element, shows that line alone.
void CGraphEditorDlg::ShowElementInStatusBar(int control) {
    std::string text = m_savedStatusText;
    if (control != 0 && IsElementControl(control))
        text += " - " + GetElementName(&m_form->elements[control - ELEMENT_CONTROL_BASE]);
    tool_host().SetStatusText(text);
}

BOOL CGraphEditorDlg::OnHelpInfo(HELPINFO* info) {
    if (info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT, HELP_CONTEXT_GRAPHED);
    return CDialog::OnHelpInfo(info);
}

// May replace m_formItem, or leave it null, without touching m_form; StoreFormItem sets m_form
// again after either answer. m_goOnEditing is cleared first, so it speaks only of the latest
// attempt.
bool CGraphEditorDlg::MayStoreFormItem() {
    m_goOnEditing = 0;
    bool renamed = false;
    switch (FormChoiceBeforeWriting(m_edited, m_formItem, &renamed)) {
    case ChangedRecordChoice::Overwrite:
        return true;
    case ChangedRecordChoice::SaveCopy: {
        CRenameItemDlg dialog(this);
        dialog.m_nMode = RENAME_MODE_ASK;
        dialog.m_strPrompt = CMessageFile().LoadText(MESSAGE_COPY_NAME_PROMPT);
        dialog.m_strOldName = item_ansi_name(m_formItem).Bytes();
        if (dialog.DoModal() != IDOK || dialog.m_strNewName.empty()) {
            m_goOnEditing = 1;
            return false;
        }
        // The search and the insert both take the OEM form of the name, while the dialog works in
        // ANSI.
        const std::string oemName = to_oem(AnsiText(dialog.m_strNewName)).Bytes();
        CVocab accessor;
        if (accessor.SearchItem(vocab_handle(), oemName)) {
            CMessageFile().ShowWarning(MESSAGE_COPY_NAME_IN_USE);
            m_goOnEditing = 1;
            return false;
        }
        const DWORD position = InsertFormCopy(vocab_handle(), &m_formItem, oemName);
        if (position == 0) {
            // Nothing of the copy may be written anywhere: the editor goes on with the form as the vocab
            // holds it.
            FreeVocabItem(m_formItem);
            m_formItem = nullptr;
            DWORD length = 0;
            BYTE* old = ReadPackedItem(vocab_handle(), m_formPosition, &length);
            if (old) m_formItem = UnpackVocabItem(old, length);
            return false;
        }
        // From here on the editor belongs to the copy: the store that follows writes to this
        // position, and later checks compare with the copy's record instead of the original's.
        m_formPosition = position;
        m_edited = EditedRecord(vocab_handle(), position);
        return true;
    }
    case ChangedRecordChoice::GoOnEditing:
        m_goOnEditing = 1;
        return false;
    }
    return false;
}

bool CGraphEditorDlg::StoreFormItem() {
    if (!MayStoreFormItem()) {
        m_form = m_formItem ? &m_formItem->form : nullptr;
        if (m_template) m_template->m_form = m_form;
        return false;
    }
    DWORD length = 0;
    BYTE* record = PackVocabItem(m_formItem, &length);
    // The item is given up to packing and built anew from the record below, so pointers to the old
    // form or its elements must not be kept across a store.
    m_formItem = nullptr;
    m_form = nullptr;
    bool stored = false;
    if (record) {
        stored = UpdateItemRecord(vocab_handle(), m_formPosition, record, length) == 1;
        if (stored) m_edited.Written(record, length);
        // Done even if the update failed: the record holds the user's changes, so editing
        // continues with them and m_modified stays set.
        m_formItem = UnpackVocabItem(record, length);
    } else {
        // Nothing could be packed: the editor goes on with the form as the vocab holds it.
        BYTE* old = ReadPackedItem(vocab_handle(), m_formPosition, &length);
        if (old) m_formItem = UnpackVocabItem(old, length);
    }
    m_form = m_formItem ? &m_formItem->form : nullptr;
    if (m_template) m_template->m_form = m_form;
    // The record now holds everything the item held.
    if (stored) m_modified = 0;
    return stored;
}

// Does not call the base class, whose EndDialog is meant for modal dialogs; a modeless window has
// to be destroyed instead.
void CGraphEditorDlg::OnCancel() {
    m_ignoreNextSize = 1;
    SaveAndClose();
}

void CGraphEditorDlg::SaveAndClose() {
    // An open sheet closes first: its page writes back into the form item before the item is saved.
    if (m_propertiesDlg && m_propertiesOpen) m_propertiesDlg->OnCancel();
    // Counts changes the sheet has flagged but ApplyPropertyChanges has not yet taken up.
    if (tool_host().PropertiesChanged()) m_modified = 1;
    if (m_modified && m_formItem) {
        bool save = true;
        // Any answer but OK closes the editor without storing, and the changes go with the item.
        if (m_settings.promptBeforeSave) {
            CMessageFile messages;
            save = message_box_service().Show(messages.LoadText(MESSAGE_GRAPHED_SAVE_CAPTION),
                                              messages.LoadText(MESSAGE_GRAPHED_SAVE_QUESTION),
                                              BOX_OK_CANCEL | BOX_ICON_QUESTION) == IDOK;
        }
        if (save) {
            // The user said to go on editing rather than write over another program's change: the editor
            // stays, with the form as it was.
            if (!StoreFormItem() && m_goOnEditing) {
                // No closing comes whose size change is to be ignored: the next size is the user's.
                m_ignoreNextSize = 0;
                return;
            }
            m_modified = 0;
        }
    }
    delete m_propertiesDlg;
    m_propertiesDlg = nullptr;
    tool_host().SetStatusText("");
    // PostNcDestroy runs inside this call and deletes the editor, so no member may be used after
    // it. The host therefore hears GraphEditorDeleted before GraphEditorClosed.
    DestroyWindow();
    tool_host().GraphEditorClosed();
}

// The last call the window makes; since the object deletes itself here, it must have been created
// with new.
void CGraphEditorDlg::PostNcDestroy() {
    tool_host().GraphEditorDeleted();
    delete this;
}
