// The form dialog's life: set-up of what it draws itself once the controls exist (pictures, the grid,
// coloured texts), painting, colours of coloured texts, help and the debugger's stop request. The set-up of
// each element's control and the first paint's step are in form_start.cpp, the events in form_events.cpp.
#include "forms/runtime/form_dialog.h"

#include <algorithm>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/pictures/bitmap_wnd.h"
#include "forms/runtime/form_grid_source.h"
#include "forms/runtime/form_pictures.h"
#include "forms/runtime/form_run_resources.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "platform/base/global_memory.h"
#include "platform/controls/controls.h"
#include "platform/framework/message_map.h"
#include "runtime/debugger/debugger_state.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/services/runtime_services.h"

namespace {

constexpr DWORD kPictureWindowStyle = 0x50B00000;
constexpr size_t kMaxFaceLength = 31;
constexpr LONG kMessageSecondGrid = 52102;
// The grid's border property that means no cell lines.
constexpr int kNoLinesProperty = 65535;

DWORD prop(const ElementRecord& e, DWORD number) {
    return GetElementIntProperty(&e, number);
}

// The element's place and size in dialog units.
CRect element_box(const ElementRecord& e) {
    // The far edges are added before the cast, so a negative position stored as an unsigned word
    // still works: -5 plus a width of 20 wraps round to 15.
    return CRect(int(prop(e, PROPERTY_X)), int(prop(e, PROPERTY_Y)),
                 int(prop(e, PROPERTY_X) + prop(e, PROPERTY_WIDTH)),
                 int(prop(e, PROPERTY_Y) + prop(e, PROPERTY_HEIGHT)));
}

// Italic, underline and strike-out of a font style number.
void apply_font_style(LOGFONT* font, DWORD style) {
    // The style number is read in decimal. With a units digit of 1 or 2, tens digit 1 underlines,
    // 2 strikes out and 3 does both; a units digit of 2 adds italic. So 12 is underlined italic
    // and 32 has all three, while 1 or 10 sets none.
    font->lfItalic = style == 2 || style == 12 || style == 22 || style == 32;
    font->lfUnderline = style == 11 || style == 12 || style == 31 || style == 32;
    font->lfStrikeOut = style == 21 || style == 22 || style == 31 || style == 32;
}

void set_face(LOGFONT* font, const std::string& face) {
    // The face name field of a LOGFONT holds 32 characters, so a longer name is cut at 31 and the
    // closing zero still fits.
    const size_t n = std::min(face.size(), kMaxFaceLength);
    std::copy_n(face.data(), n, font->lfFaceName);
    font->lfFaceName[n] = '\0';
}

} // namespace

IMPLEMENT_DYNAMIC(CFormDialog, CDialog)
BEGIN_MESSAGE_MAP(CFormDialog, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_HELPINFO()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFormDialog::CFormDialog() = default;

CFormDialog::~CFormDialog() {
    // The controls that showed them went with the window.
    for (HBITMAP bitmap : m_bitmaps)
        ::DeleteObject(bitmap);
    if (m_sharedDib) GlobalFree(m_sharedDib);
    // OnDestroy withdraws the grid as well; this call covers a dialog that never got that far, and
    // does nothing once the services no longer point at this dialog's grid.
    WithdrawGrid();
}

BOOL CFormDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    FormDefinition* form = Form();
    if (!form) return FALSE;
    // The tool tip window has to exist before SetUpElement is called, as the elements' set-up adds
    // tips to it.
    m_toolTips.Create(this);
    FormRunState& run = form_run_state();
    run.pendingFocus = 0;
    SetUpPaintedPictures();
    SetUpPictureWindows();
    SetUpGrid();
    SetUpColouredTexts();
    for (DWORD i = 0; i < form->elementCount; ++i)
        SetUpElement(form->elements[i]);
    // The form's start event runs after the elements have been set up, so its verb can reach their
    // controls. formStarting is 1 only while that verb runs.
    if (form->initEvent.verb != 0) {
        run.formStarting = 1;
        CVerbInterpreter().RunEventVerb(form, form->initEvent.verb);
        run.formStarting = 0;
    }
    // FALSE tells Windows not to give the focus to the first control by itself.
    return FALSE;
}

void CFormDialog::SetUpPaintedPictures() {
    const FormDefinition* form = Form();
    for (INT_PTR i = 0; i < m_paintedPictureIds.GetSize(); ++i) {
        const int index = FindElementIndex(form, m_paintedPictureIds[i] - ELEMENT_ID_BASE);
        if (index < 0) continue;
        const ElementRecord& e = form->elements[index];
        CRect r = element_box(e);
        // The conversion depends on the dialog's font, so it can only be done once the dialog
        // window exists.
        MapDialogRect(&r);
        // The records lie end to end in one flat list that PaintPictures cuts up again by
        // position, so the order and number of these words must agree with what is read there.
        const UINT record[PICTURE_RECORD_WORDS] = {UINT(r.left),
                                                   UINT(r.top),
                                                   UINT(r.Width()),
                                                   UINT(r.Height()),
                                                   prop(e, PROPERTY_STYLE),
                                                   prop(e, PROPERTY_VISIBLE),
                                                   1,
                                                   0};
        for (UINT word : record)
            m_pictureRecords.Add(word);
        m_pictureFiles.Add(element_text(&e, PROPERTY_FILE_NAME).c_str());
        m_pictureReported.push_back(false);
    }
}

void CFormDialog::SetUpPictureWindows() {
    const FormDefinition* form = Form();
    for (INT_PTR i = 0; i < m_windowedPictureIds.GetSize(); ++i) {
        const int index = FindElementIndex(form, m_windowedPictureIds[i] - ELEMENT_ID_BASE);
        if (index < 0) continue;
        const ElementRecord& e = form->elements[index];
        CRect r = element_box(e);
        MapDialogRect(&r);
        auto window = std::make_unique<CBitmapWnd>();
        window->m_scroll = int(prop(e, PROPERTY_SCROLL_BARS));
        window->Create(AfxRegisterWndClass(0), "", kPictureWindowStyle, r, this, m_windowedPictureIds[i]);
        // The file is read at the window's first paint.
        window->SetFileName(element_text(&e, PROPERTY_FILE_NAME));
        // The window object must outlive its window, so the dialog holds it until OnDestroy has
        // destroyed the window.
        m_bitmapWindows.push_back(std::move(window));
    }
}

void CFormDialog::SetUpGrid() {
    const FormDefinition* form = Form();
    bool made = false, refused = false;
    for (INT_PTR i = 0; i < m_gridIds.GetSize(); ++i) {
        const int index = FindElementIndex(form, m_gridIds[i] - ELEMENT_ID_BASE);
        if (index < 0) continue;
        if (made) {
            // A form holds one grid; a form from a text may name more, which get no control.
            if (!refused) CMessageFile().ShowError(kMessageSecondGrid);
            refused = true;
            continue;
        }
        // Set before the grid is made, so a grid that cannot be created still counts as the one.
        // With three grids in a form, the first is tried and the other two raise a single box.
        made = true;
        MakeGrid(form->elements[index], m_gridIds[i]);
    }
}

void CFormDialog::MakeGrid(const ElementRecord& e, UINT id) {
    const std::string face = CVocab::GetElementStringProperty(&e, PROPERTY_FONT_NAME);
    if (!face.empty())
        MakeElementFont(face, int(prop(e, PROPERTY_FONT_SIZE)), int(prop(e, PROPERTY_FONT_WEIGHT)),
                        int(prop(e, PROPERTY_FONT_STYLE)));
    CRect r = element_box(e);
    MapDialogRect(&r);
    m_grid.m_elementId = int(id);
    // On failure the method ends with nothing published, so the services are not pointed at a grid
    // that has no window, and Grid() is used only after success.
    if (!m_grid.CreateGrid(WS_CHILD | (prop(e, PROPERTY_VISIBLE) != 0 ? WS_VISIBLE : 0), r, this,
                           FORM_GRID_WINDOW_ID))
        return;
    GridControl& grid = *m_grid.Grid();
    CConvert convert;
    grid.SetUniformRowHeight(true);
    grid.SetNumberRows(int(prop(e, PROPERTY_ROWS)));
    grid.SetDefaultRowHeight(convert.DialogUnitsToPixelsY(this, int(prop(e, PROPERTY_ROW_HEIGHT))));
    grid.SetDefaultColumnWidth(convert.DialogUnitsToPixelsX(this, int(prop(e, PROPERTY_COLUMN_WIDTH))));
    grid.SetNumberCols(int(prop(e, PROPERTY_COLUMNS)));
    m_grid.EnableWindow(prop(e, PROPERTY_ENABLED) != 0);
    m_grid.m_noBackground = int(prop(e, PROPERTY_STYLE));
    // This stays 1 only when the form asks for nothing special: switching the cell lines off or
    // setting one of the three colours makes it 0.
    m_grid.m_defaults = 1;
    const int border = int(prop(e, PROPERTY_BORDER));
    // A value from 0 to 8192 is taken as it is; other values but 65535 become 0, as 9000 does.
    m_grid.m_border = border == kNoLinesProperty    ? FORM_GRID_NO_LINES
                      : border < 0 || border > 8192 ? 0
                                                    : border;
    if (border == kNoLinesProperty) m_grid.m_defaults = 0;
    const std::string cells = CVocab::GetElementStringProperty(&e, PROPERTY_CELL_COLOUR),
                      headings = CVocab::GetElementStringProperty(&e, PROPERTY_HEADING_COLOUR),
                      lines = CVocab::GetElementStringProperty(&e, PROPERTY_BORDER_COLOUR);
    if (!is_unset_colour(cells))
        m_grid.m_cellColour = COLORREF(convert.TextToColor(cells)), m_grid.m_defaults = 0;
    if (!is_unset_colour(headings))
        m_grid.m_headingColour = COLORREF(convert.TextToColor(headings)), m_grid.m_defaults = 0;
    if (!is_unset_colour(lines))
        m_grid.SetBorderColour(COLORREF(convert.TextToColor(lines))), m_grid.m_defaults = 0;
    // Painting needs the border and colours set above. Publishing comes last, so the grid is
    // complete when others first reach it through the services.
    PaintGridCells(grid);
    PublishGrid();
}

// Every cell the grid holds, headings included, gets the border rule and, unless the grid keeps the
// background, the heading or cell colour.
void CFormDialog::PaintGridCells(GridControl& grid) {
    // No lines and standard lines are switches of the whole grid; any other value is a border put
    // on each cell, which is what `style` stands for below.
    if (m_grid.m_border == FORM_GRID_NO_LINES || m_grid.m_border == FORM_GRID_LINES)
        grid.SetStandardLines(m_grid.m_border == FORM_GRID_LINES);
    const bool style = m_grid.m_border != FORM_GRID_NO_LINES && m_grid.m_border != FORM_GRID_LINES;
    const bool colour = m_grid.m_noBackground == 0;
    auto paint = [&](GridCell* cell, bool heading) {
        if (style) {
            cell->SetBorder(m_grid.m_border);
            cell->SetBorderColour(m_grid.m_borderColour);
        }
        if (colour) cell->SetBackColour(heading ? m_grid.m_headingColour : m_grid.m_cellColour);
    };
    auto paint_heading = [&](int col, int row) {
        GridCell cell;
        grid.GetCell(col, row, &cell);
        paint(&cell, true);
        grid.SetCell(col, row, cell);
    };
    // Index -1 is the heading row or column. This loop takes the corner at (-1, -1) too, so the
    // next one starts at row 0 and does not paint it twice: 3 columns and 5 rows make 4 + 5
    // headings.
    for (int col = -1; col < grid.GetNumberCols(); ++col)
        paint_heading(col, -1);
    for (int row = 0; row < grid.GetNumberRows(); ++row)
        paint_heading(-1, row);
    // The data cells all at once.
    GridCell fill;
    paint(&fill, false);
    grid.FillDataCells(fill);
    grid.RedrawAll();
}

void CFormDialog::PublishGrid() {
    m_gridSource = std::make_unique<FormGridSource>(this, &m_grid);
    // What was published before is remembered, so that a form opened over another gives the
    // services back to the outer form's grid when it closes.
    m_previousGridSource = print_grid_source();
    runtime_services().printGrid = m_gridSource.get();
    m_previousGrid = runtime_services().formGrid;
    runtime_services().formGrid = &m_grid;
}

void CFormDialog::WithdrawGrid() {
    // Each pointer is put back only while it still points at this dialog's own grid. A form opened
    // later may have put its own there, and a second call finds nothing to undo.
    if (m_gridSource && print_grid_source() == m_gridSource.get())
        runtime_services().printGrid = m_previousGridSource;
    if (runtime_services().formGrid == &m_grid) runtime_services().formGrid = m_previousGrid;
}

void CFormDialog::SetUpColouredTexts() {
    const FormDefinition* form = Form();
    for (INT_PTR i = 0; i < m_colouredTextIds.GetSize(); ++i) {
        const int index = FindElementIndex(form, m_colouredTextIds[i] - ELEMENT_ID_BASE);
        // Each id adds two entries to m_colourPairs, whether its element is found or not, so the
        // pair of text i stands at 2 * i and 2 * i + 1, where OnCtlColor looks.
        const ElementRecord* e = index < 0 ? nullptr : &form->elements[index];
        const std::string background =
            e ? CVocab::GetElementStringProperty(e, PROPERTY_TEXT_BACKGROUND_COLOUR) : std::string();
        const int brush = int(std::min<INT_PTR>(i, FORM_BRUSH_COUNT - 1));
        if (!is_unset_colour(background)) {
            const COLORREF colour = COLORREF(CConvert().TextToColor(background));
            m_colourPairs.Add(colour);
            // Texts beyond the number of brushes share the last one, so the brush may already hold
            // a colour; the old one has to go before a new one is created.
            m_brushes[brush].DeleteObject();
            m_brushes[brush].CreateSolidBrush(colour);
        } else {
            // An RGB colour leaves the top byte 0, so this mark for "no colour" cannot be mistaken
            // for one.
            m_colourPairs.Add(UINT(-1));
        }
        const std::string text =
            e ? CVocab::GetElementStringProperty(e, PROPERTY_TEXT_COLOUR) : std::string();
        m_colourPairs.Add(is_blank_text(text) ? UINT(-1) : UINT(CConvert().TextToColor(text)));
    }
}

void CFormDialog::AddToolTip(const ElementRecord& element, HWND control) {
    const std::string tip = element_text(&element, PROPERTY_TOOLTIP);
    if (is_blank_text(tip) || !control) return;
    m_toolTips.AddTool(CWnd::FromHandle(control), tip.c_str());
}

void CFormDialog::SetSuperTextFont(const ElementRecord& e, HWND control) {
    LOGFONT font{};
    // Values out of range fall back to size 20, weight 700 and style 1, which has no italic,
    // underline or strike-out. A negative number is caught as well, being huge when unsigned. The
    // height is 1.8 times the size, so size 10 gives 18.
    const DWORD size = prop(e, PROPERTY_FONT_SIZE) > 200 ? 20 : prop(e, PROPERTY_FONT_SIZE);
    font.lfHeight = LONG(double(size) * 1.8);
    font.lfWeight = LONG(prop(e, PROPERTY_FONT_WEIGHT) > 1000 ? 700 : prop(e, PROPERTY_FONT_WEIGHT));
    apply_font_style(&font, prop(e, PROPERTY_FONT_STYLE) > 32 ? 1 : prop(e, PROPERTY_FONT_STYLE));
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    set_face(&font, element_text(&e, PROPERTY_FONT_NAME));
    auto made = std::make_unique<CFont>();
    made->CreateFontIndirect(&font);
    ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(*made)), TRUE);
    // WM_SETFONT does not hand the font over; it has to live as long as the control uses it, so
    // the dialog keeps it.
    m_fonts.push_back(std::move(made));
}

void CFormDialog::MakeElementFont(const std::string& name, int size, int weight, int style) {
    LOGFONT font{};
    // Out of range values become 0 here, unlike in SetSuperTextFont, which leaves the height or
    // weight to the system's default.
    if (size < 0 || size > 200) size = 0;
    if (weight < 0 || weight > 1000) weight = 0;
    if (style < 0 || style > 32) style = 0;
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for the height of the characters without the extra space above them:
    // size 12 on a screen of 96 dots an inch gives -16.
    font.lfHeight = -MulDiv(size, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    font.lfWeight = weight;
    apply_font_style(&font, DWORD(style));
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    set_face(&font, name);
    m_grid.m_gridFont = std::make_unique<CFont>();
    m_grid.m_gridFont->CreateFontIndirect(&font);
}

BOOL CFormDialog::PreTranslateMessage(MSG* msg) {
    // The tool tip learns of mouse moves over the controls only if it is shown the messages before
    // they are dispatched. The handle is tested because messages can come before OnInitDialog has
    // created it.
    if (m_toolTips.GetSafeHwnd()) m_toolTips.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void CFormDialog::OnPaint() {
    // Made even when there is no form, since this is what marks the window as painted; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!Form()) return;
    if (m_formColour != static_cast<COLORREF>(-1)) {
        CRect client;
        GetClientRect(&client);
        // Growing the rectangle by a pixel on each side puts its outline outside the window, so
        // only the fill shows.
        client.InflateRect(1, 1);
        CBrush brush(m_formColour);
        CBrush* old = dc.SelectObject(&brush);
        dc.Rectangle(&client);
        dc.SelectObject(old);
        dc.SelectStockObject(WHITE_BRUSH);
    }
    if (m_firstPaint == 1) {
        // Cleared before StartForm, so that a paint arriving while it runs does not start the form
        // a second time.
        m_firstPaint = 0;
        StartForm();
    }
    PaintPictures(dc);
}

void CFormDialog::PaintPictures(CDC& dc) {
    for (INT_PTR i = 0; i < m_paintedPictureIds.GetSize(); ++i) {
        if ((i + 1) * PICTURE_RECORD_WORDS > m_pictureRecords.GetSize()) break;
        PaintedPicture picture;
        for (int w = 0; w < PICTURE_RECORD_WORDS; ++w)
            picture.words[w] = m_pictureRecords[i * PICTURE_RECORD_WORDS + w];
        picture.file = std::string(LPCSTR(m_pictureFiles[i]));
        // The picture gets a pointer to this local, valid only for this turn of the loop. The flag
        // is stored back before the loop may stop, so it carries over to the next paint.
        bool reported = size_t(i) < m_pictureReported.size() && m_pictureReported[size_t(i)];
        picture.reported = &reported;
        const bool goOn = paint_picture(dc, picture, m_sharedDib);
        if (size_t(i) < m_pictureReported.size()) m_pictureReported[size_t(i)] = reported;
        if (!goOn) break;
    }
}

HBRUSH CFormDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (!wnd || !Form()) return brush;
    const UINT id = UINT(::GetDlgCtrlID(wnd->GetSafeHwnd()));
    for (INT_PTR i = 0; i < m_colouredTextIds.GetSize(); ++i) {
        if (m_colouredTextIds[i] != id || 2 * i + 1 >= m_colourPairs.GetSize()) continue;
        const UINT background = m_colourPairs[2 * i], text = m_colourPairs[2 * i + 1];
        if (text != UINT(-1)) dc->SetTextColor(text);
        if (background == UINT(-1)) return brush;
        // SetBkColor fills behind the letters and the returned brush the rest of the control, so
        // both are needed. The brush stays the dialog's, and its index is limited in the same way
        // as in SetUpColouredTexts.
        dc->SetBkColor(background);
        return HBRUSH(m_brushes[std::min<INT_PTR>(i, FORM_BRUSH_COUNT - 1)]);
    }
    return brush;
}

BOOL CFormDialog::OnHelpInfo(HELPINFO* info) {
    if (Form() && info && info->iContextType == HELPINFO_WINDOW)
        interpreter_host().ShowFormHelp(GetFormIntProperty(Form(), PROPERTY_HELP_ID));
    return TRUE;
}

void CFormDialog::OnRButtonDblClk(UINT flags, CPoint point) {
    // With the debugger's stop switch on, the interpreter shows the verb stack before its next statement.
    if (Form() && debugger_state().enableStop == 1) run_interrupt_state().breakRequest = 1;
    CDialog::OnRButtonDblClk(flags, point);
}

void CFormDialog::OnDestroy() {
    // The picture windows are destroyed first, while their objects still exist; clearing the list
    // afterwards deletes the objects.
    for (auto& window : m_bitmapWindows)
        if (window->GetSafeHwnd()) window->DestroyWindow();
    m_bitmapWindows.clear();
    // What the verbs kept for this run goes with it (the files of list view fills are closed).
    release_form_run(this);
    CDialog::OnDestroy();
    WithdrawGrid();
}
