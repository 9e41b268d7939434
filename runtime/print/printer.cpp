// The print engine's jobs, pages, styles, pens and brushes, and the process-wide print state.
#include "runtime/print/printer.h"

#include <cstring>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "platform/base/global_memory.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/common_dialogs.h"
#include "platform/gdi/printing.h"
#include "platform/window/window.h"
#include "runtime/print/print_cancel_dialog.h"

namespace {

constexpr const char* kSection = "Print";

// Portrait sizes in tenths of a millimetre by Windows paper code: code 9, A4, is 2100 by 2970.
struct PaperEntry {
    int code, width, length;
};
constexpr PaperEntry kPaperTable[] = {
    {1, 2134, 2761},  {2, 2134, 2761},  {18, 2134, 2761}, {5, 2134, 3514},  {8, 2970, 4200},
    {9, 2100, 2970},  {10, 2100, 2970}, {11, 1480, 2100}, {12, 2500, 3540}, {13, 1820, 2570},
    {15, 2150, 2750}, {19, 972, 2228},  {20, 1035, 2385}, {27, 1100, 2200}, {28, 1620, 2290},
    {36, 1100, 2300}, {40, 2134, 3012}, {41, 2134, 3263}, {60, 2100, 3300}, {64, 1740, 2350},
};

} // namespace

// Both sizes are written even for an unknown code, which gets 2150 by 2790 and false.
bool print_paper_size(int code, int* width, int* length) {
    for (const PaperEntry& e : kPaperTable)
        if (e.code == code) {
            *width = e.width;
            *length = e.length;
            return true;
        }
    *width = 2150;
    *length = 2790;
    return false;
}

// All three flags are cleared first, so a style code without a case gives plain text.
void print_style_effects(int style, BYTE* italic, BYTE* underline, BYTE* strikeout) {
    *italic = *underline = *strikeout = 0;
    switch (style) {
    case PRINT_STYLE_ITALIC:
        *italic = 1;
        break;
    case PRINT_STYLE_UNDERLINE:
        *underline = 1;
        break;
    case PRINT_STYLE_UNDERLINE_ITALIC:
        *underline = *italic = 1;
        break;
    case PRINT_STYLE_STRIKEOUT:
        *strikeout = 1;
        break;
    case PRINT_STYLE_STRIKEOUT_ITALIC:
        *strikeout = *italic = 1;
        break;
    case PRINT_STYLE_UNDERLINE_STRIKEOUT:
        *underline = *strikeout = 1;
        break;
    case PRINT_STYLE_UNDERLINE_STRIKEOUT_ITALIC:
        *underline = *strikeout = *italic = 1;
        break;
    default:
        break;
    }
}

// Built with its settings on the first call; later calls return the same state, though
// print_engine_reset may replace the printer inside it, so don't keep a pointer to that.
PrintEngineState& print_engine_state() {
    // Never destroyed: the engine's GDI objects must not outlive the GDI's own tables at exit.
    static PrintEngineState* state = [] {
        auto* s = new PrintEngineState;
        s->printer = std::make_unique<CPrinter>();
        s->printer->ReadSettings();
        return s;
    }();
    return *state;
}

void print_engine_reset() {
    PrintEngineState& state = print_engine_state();
    // The old job is closed while its printer is still in the state, and before the flag is
    // cleared, because EndPrinting reads both. The new printer starts from the registry, so
    // settings changed in memory are lost.
    state.printer->EndPrinting();
    state.abortFlag = 0;
    state.printer = std::make_unique<CPrinter>();
    state.printer->ReadSettings();
}

// ---- construction and settings ----

CPrinter::CPrinter() {
    defaults = {"Arial", 10, 400, 1, 0};
    code = {"Courier New", 9, 400, 1, 0};
    header = footer = defaults;
}

CPrinter::~CPrinter() {
    // Detach takes the handle out of the wrapper, so it is deleted just once.
    if (m_hDC) ::DeleteDC(Detach());
}

// Lengths are kept in the registry in millimetres and converted here: a page width of 215 becomes
// 2150.
void CPrinter::ReadSettings() {
    CUtilities u;
    auto num = [&](const char* name, int def) { return u.GetRegistryInt(kSection, name, def); };
    leftMargin = print_tenths(num("Default Left Margin", 20));
    topMargin = print_tenths(num("Default Top Margin", 25));
    rightMargin = print_tenths(num("Default Right Margin", 20));
    bottomMargin = print_tenths(num("Default Bottom Margin", 25));
    storedPaperWidth = print_tenths(num("Default Page Width", 215));
    storedPaperLength = print_tenths(num("Default Page Height", 279));
    storedOrientation = num("Default Page Orientation", 1);
    storedPaperSize = num("Default Page Size", 1);
    defaults = {u.GetRegistryString(kSection, "Default Font Name", "Arial").substr(0, 31),
                num("Default Font Size", 10), num("Default Font Weight", 400), num("Default Font Style", 1),
                0};
    code = {u.GetRegistryString(kSection, "Code Font Name", "Courier New").substr(0, 31),
            num("Code Font Size", 9), num("Code Font Weight", 400), num("Code Font Style", 1),
            COLORREF(num("Color Code", 0))};
    const char* colourNames[5] = {"Color Code Label", "Color Code Comment", "Color Code Form",
                                  "Color Code Debug", "Color Code Userverb"};
    // COLORREF values with red in the low byte: 255 is red, 65280 green, and 16776960 (0xFFFF00)
    // cyan rather than yellow.
    const COLORREF colourDefaults[5] = {255, 65280, 16711935, 16776960, 16711680};
    for (int i = 0; i < 5; ++i)
        codeColours[i] = COLORREF(num(colourNames[i], int(colourDefaults[i])));
    // Must follow the reading of defaults, or the header and footer would keep the built-in font.
    header = footer = defaults;
    x = leftMargin;
    y = topMargin;
}

// ---- jobs ----

void CPrinter::FillStoredDevMode(void* block, bool withCopies) const {
    DEVMODE* m = static_cast<DEVMODE*>(block);
    std::memset(m, 0, sizeof *m);
    m->dmSize = sizeof *m;
    m->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    m->dmOrientation = short(storedOrientation);
    m->dmPaperSize = short(storedPaperSize);
    m->dmPaperLength = short(storedPaperLength);
    m->dmPaperWidth = short(storedPaperWidth);
    if (withCopies) {
        m->dmFields |= DM_COPIES | DM_DEFAULTSOURCE;
        m->dmCopies = short(copies);
        m->dmDefaultSource = short(defaultSource);
    }
}

// Settles the page size in three steps whose order matters: the table or the given size, then the
// stored user-defined paper, which overrides either, then the swap for landscape. Code 9 turned to
// landscape ends as 2970 wide and 2100 long.
void CPrinter::TakePaper(int code, int width, int length, int turn) {
    paperSize = code;
    if (code > 0 && code != PRINT_PAPER_USER) {
        print_paper_size(code, &pageWidth, &pageLength);
    } else {
        pageWidth = width;
        pageLength = length;
    }
    if (storedPaperSize == PRINT_PAPER_USER) {
        pageWidth = storedPaperWidth;
        pageLength = storedPaperLength;
        paperSize = PRINT_PAPER_USER;
    }
    orientation = turn;
    if (turn == DMORIENT_LANDSCAPE) std::swap(pageWidth, pageLength);
}

// Returns a block the caller must free, or null after a message box.
HGLOBAL CPrinter::StoredDevModeBlock(bool withCopies) const {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODE));
    if (!block) {
        message_box_service().Show(std::string(), "Error allocating memory for hDevMode",
                                   BOX_ICON_ERROR | BOX_OK);
        return nullptr;
    }
    void* locked = GlobalLock(block);
    if (!locked) {
        GlobalFree(block);
        message_box_service().Show(std::string(), "Error locking memory for hDevMode",
                                   BOX_ICON_ERROR | BOX_OK);
        return nullptr;
    }
    FillStoredDevMode(locked, withCopies);
    GlobalUnlock(block);
    return block;
}

namespace {

// Frees the blocks a print dialog handed back.
void free_dialog_blocks(PRINTDLGA& pd) {
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    pd.hDevMode = pd.hDevNames = nullptr;
}

} // namespace

// Returns 0 with the device context owned by this printer, or an error code with nothing left
// attached.
int CPrinter::TakeDialogPrinter(CPrintDialog& dialog) {
    HDC dc = dialog.GetPrinterDC();
    if (!dc) return PRINT_ERR_NO_DC;
    if (!Attach(dc)) {
        ::DeleteDC(dc);
        return PRINT_ERR_NOT_ATTACHABLE;
    }
    // The names are copied while the dialog's blocks still exist; both callers free those
    // afterwards.
    deviceName = LPCSTR(dialog.GetDeviceName());
    portName = LPCSTR(dialog.GetPortName());
    return 0;
}

int CPrinter::OpenFromDialog() {
    HGLOBAL block = StoredDevModeBlock(true);
    if (!block) return PRINT_ERR_NO_DC;
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOSELECTION | PD_HIDEPRINTTOFILE |
                                   PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC);
    // The print dialog may replace this handle, so the later cleanup frees what m_pd holds and not
    // `block`.
    dialog.m_pd.hDevMode = block;
    int result = dialog.DoModal() == IDOK ? TakeDialogPrinter(dialog) : PRINT_ERR_CANCELLED;
    if (result == 0) {
        // Copied out before the blocks are freed. Without a DEVMODE everything stays 0, and unless
        // user-defined paper is stored, StartPrinting then falls back to the printable size.
        DEVMODE chosen{};
        if (const DEVMODE* m = dialog.GetDevMode()) chosen = *m;
        TakePaper(chosen.dmPaperSize, chosen.dmPaperWidth, chosen.dmPaperLength, chosen.dmOrientation);
    }
    free_dialog_blocks(dialog.m_pd);
    return result;
}

int CPrinter::OpenDefault() {
    CPrintDialog dialog(FALSE, PD_RETURNDC);
    int result = dialog.GetDefaults() ? TakeDialogPrinter(dialog) : PRINT_ERR_NO_DEFAULT_PRINTER;
    if (result == 0) {
        TakePaper(storedPaperSize, storedPaperWidth, storedPaperLength, storedOrientation);
        // The stored settings are not passed to GetDefaults, so the context has the printer's own
        // orientation. A stored landscape is therefore refused and the context released.
        if (storedOrientation == DMORIENT_LANDSCAPE) {
            ::DeleteDC(Detach());
            result = PRINT_ERR_LANDSCAPE_DEFAULT;
        }
    }
    free_dialog_blocks(dialog.m_pd);
    return result;
}

int CPrinter::OpenNamed() {
    // Here the stored paper, orientation, copies and source do reach the driver, through CreateDC.
    DEVMODE mode;
    FillStoredDevMode(&mode, true);
    HDC dc = ::CreateDC(nullptr, printerName.c_str(), nullptr, &mode);
    if (!dc || !Attach(dc)) {
        if (dc) ::DeleteDC(dc);
        return PRINT_ERR_NAMED_PRINTER;
    }
    deviceName = printerName;
    portName = "??";
    TakePaper(storedPaperSize, storedPaperWidth, storedPaperLength, storedOrientation);
    return 0;
}

// Returns 0 with the first page started, or an error code. From the cancel box on, each failure
// goes through EndPrinting, which releases the context and the box, so a failed start leaves no
// job open.
int CPrinter::StartPrinting(const std::string& documentName, int mode) {
    // StartPage counts up before printing, so the first page is number 1.
    pageNumber = 0;
    if (m_hDC) EndPrinting();
    const int opened = mode == PRINT_START_DIALOG  ? OpenFromDialog()
                       : mode == PRINT_START_NAMED ? OpenNamed()
                                                   : OpenDefault();
    if (opened) return opened;

    PrintEngineState& state = print_engine_state();
    state.abortFlag = 0;
    // The callback looks the engine up when it runs instead of capturing this printer, which
    // print_engine_reset may have replaced.
    auto* box = new CPrintCancelDlg([] {
        PrintEngineState& engine = print_engine_state();
        engine.abortFlag = 1;
        if (engine.printer->m_hDC) ::AbortDoc(engine.printer->m_hDC);
    });
    // If the box cannot be created, the job goes on without a way to cancel it there.
    if (box->Create(IDD_PRINT_CANCEL)) {
        state.cancelBox = box;
    } else {
        delete box;
        state.cancelBox = nullptr;
    }
    ::SetAbortProc(m_hDC, &PrinterAbortProc);

    // One logical unit is now a tenth of a millimetre, and GetDeviceCaps gives millimetres, hence
    // the factor 10.
    SetMapMode(MM_LOMETRIC);
    printableHeight = GetDeviceCaps(VERTSIZE) * 10;
    printableWidth = GetDeviceCaps(HORZSIZE) * 10;
    // The fallback must come before ComputeOffsets, which centres the printable area on the page
    // size.
    if (pageWidth <= 0) pageWidth = printableWidth;
    if (pageLength <= 0) pageLength = printableHeight;
    ComputeOffsets();
    ::SetWindowOrgEx(m_hDC, 0, 0, nullptr);

    DOCINFO doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = documentName.c_str();
    if (::StartDoc(m_hDC, &doc) <= 0) {
        EndPrinting();
        return PRINT_ERR_NO_DOCUMENT;
    }
    if (useStoredFont == 1) {
        SelectNormalFont();
        SetTextColor(0);
    } else {
        ::SelectObject(m_hDC, ::GetStockObject(SYSTEM_FONT));
        font.DeleteObject();
        font.CreateFontIndirect(&logFont);
        SelectObject(&font);
        SetTextColor(current.colour);
        // The logFont branch serves one start: the flag goes back to 1, so the next job takes the
        // normal font.
        useStoredFont = 1;
        logFont.lfHeight = 0;
    }
    if (StartPage() <= 0) {
        EndPrinting();
        return PRINT_ERR_NO_FIRST_PAGE;
    }
    return 0;
}

int CPrinter::StartPage() {
    // After a cancel this returns 1, a success value, so callers run on without error messages
    // until they end the job.
    if (print_engine_state().abortFlag) return 1;
    if (!m_hDC) return SP_ERROR;
    // Raised before the header and footer are printed, so their page number is that of the new
    // page.
    ++pageNumber;
    const int started = ::StartPage(m_hDC);
    SetMapMode(MM_LOMETRIC);
    if (headerOn) PrintRunningText(headerText, print_tenths(headerDistance), header, headerAlignment);
    if (footerOn) {
        const int top = pageLength - print_tenths(footerDistance);
        // The footer must start at least 100 (10 mm) above the page end and not above the top
        // margin. On a page 2970 long, a distance of 15 gives 2820 and is printed; a distance of 5
        // gives 2920, beyond 2870, and brings the message.
        if (top > pageLength - 100 || top < topMargin)
            CMessageFile().ShowPrintError(52009);
        else
            PrintRunningText(footerText, top, footer, footerAlignment);
    }
    // Running text changes the font and position, so the body style and the start position are set
    // after it.
    SetFont(current.face, current.size, current.weight, current.style, STYLE_CURRENT);
    SetTextColor(current.colour);
    x = leftMargin;
    y = topMargin;
    pendingX = pendingY = 0;
    return started;
}

// Borrows the current style for a header or footer and gives it back. The pending position places
// the block, and StartPage clears it afterwards. Zero or empty font fields in `style` fall back to
// the body style still held in `current`.
void CPrinter::PrintRunningText(const std::string& text, int top, const PrintFontStyle& style,
                                int alignment) {
    pendingX = leftMargin;
    pendingY = top;
    const PrintFontStyle kept = current;
    SetFont(style.face, style.size, style.weight, style.style, STYLE_CURRENT);
    SetColour(style.colour, STYLE_CURRENT);
    inRunningText_ = true;
    // The width is handed over in millimetres: 2100 less two margins of 200 leaves 1700, passed as
    // 170.
    PrintBlock(ExpandPageNumber(text), 0, (pageWidth - rightMargin - leftMargin) / 10, alignment);
    inRunningText_ = false;
    // Assigning `current` restores just the record; the two calls after it put the font and colour
    // back into the device context.
    current = kept;
    SetFont(current.face, current.size, current.weight, current.style, STYLE_CURRENT);
    SetColour(current.colour, STYLE_CURRENT);
}

int CPrinter::EndPage() {
    if (print_engine_state().abortFlag) return 1;
    if (!m_hDC) return SP_ERROR;
    return ::EndPage(m_hDC);
}

int CPrinter::EndDoc() {
    // Cleared even after a cancel or failure, so the next job has no header or footer unless they
    // are set again.
    headerOn = footerOn = 0;
    if (print_engine_state().abortFlag) return 1;
    if (!m_hDC) return SP_ERROR;
    return ::EndDoc(m_hDC);
}

// Can be called at any stage, even with no context or no box. It does not call EndDoc, so a
// document that should print must be ended first.
void CPrinter::EndPrinting() {
    PrintEngineState& state = print_engine_state();
    if (m_hDC) {
        ::SelectObject(m_hDC, ::GetStockObject(SYSTEM_FONT));
        ::SelectObject(m_hDC, ::GetStockObject(BLACK_PEN));
        ::SelectObject(m_hDC, ::GetStockObject(HOLLOW_BRUSH));
        ::DeleteDC(Detach());
    }
    if (state.cancelBox) {
        // After a cancel the box destroys its window itself in OnCancel; here the window goes only
        // when the job was not cancelled.
        if (!state.abortFlag && state.cancelBox->m_hWnd) state.cancelBox->DestroyWindow();
        delete state.cancelBox;
        state.cancelBox = nullptr;
    }
    x = leftMargin;
    y = topMargin;
    pendingX = pendingY = 0;
    // With an empty current style, the next SetFont takes unset fields from the defaults.
    current = PrintFontStyle{};
}

// GDI calls this during printing. Handling waiting messages here lets the cancel box react while
// the program is busy; returning FALSE stops the job.
BOOL PrinterAbortProc(HDC, int) {
    PrintEngineState& state = print_engine_state();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Read anew for each message, because the one before may have destroyed the box.
        const HWND box = state.cancelBox ? state.cancelBox->m_hWnd : nullptr;
        if (!box || !::IsDialogMessage(box, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    return state.abortFlag == 0;
}

// ---- styles ----

PrintFontStyle* CPrinter::StyleSlot(int which) {
    switch (which) {
    case STYLE_CURRENT:
        return &current;
    case STYLE_HEADER:
        return &header;
    case STYLE_FOOTER:
        return &footer;
    case STYLE_GRID_HEADING:
        return &gridHeading;
    case STYLE_GRID_CELL:
        return &gridCell;
    default:
        return nullptr;
    }
}

// Fills a slot field by field: the given value, else the stored one, else the default. Size 0 with
// nothing stored and a default of 10 gives 10, so 0 can never be set on purpose. Returns 1 only
// for the current style, which is also selected.
int CPrinter::SetFont(const std::string& face, int size, int weight, int style, int which) {
    PrintFontStyle* slot = StyleSlot(which);
    if (!slot) return 0;
    auto pick = [](int given, int stored, int fallback) {
        return given ? given : stored ? stored : fallback;
    };
    slot->face = (!face.empty() ? face : !slot->face.empty() ? slot->face : defaults.face).substr(0, 31);
    slot->size = pick(size, slot->size, defaults.size);
    slot->weight = pick(weight, slot->weight, defaults.weight);
    slot->style = pick(style, slot->style, defaults.style);
    if (which != STYLE_CURRENT) return 0;
    SelectStyle(*slot);
    return 1;
}

// Without a context nothing happens; StartPage selects the current style later. The system font
// goes in first because a GDI font must not be deleted while selected.
void CPrinter::SelectStyle(const PrintFontStyle& style) {
    if (!m_hDC) return;
    ::SelectObject(m_hDC, ::GetStockObject(SYSTEM_FONT));
    LOGFONT lf{};
    lf.lfHeight = LONG(float(style.size) * pointFactor);
    lf.lfWeight = style.weight;
    print_style_effects(style.style, &lf.lfItalic, &lf.lfUnderline, &lf.lfStrikeOut);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = PRINT_FONT_QUALITY;
    // Copies at most 31 bytes; the zeroed LOGFONT supplies the terminator.
    std::strncpy(lf.lfFaceName, style.face.c_str(), LF_FACESIZE - 1);
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
    SelectObject(&font);
}

void CPrinter::SetColour(COLORREF colour, int which) {
    PrintFontStyle* slot = StyleSlot(which);
    if (!slot) return;
    slot->colour = colour;
    if (which == STYLE_CURRENT && m_hDC) SetTextColor(colour);
}

// Replaces the whole current style, unlike SetFont, which keeps old values where new ones are
// zero.
void CPrinter::SelectNormalFont() {
    current = defaults;
    current.colour = 0;
    SelectStyle(current);
    if (m_hDC) SetTextColor(0);
}

void CPrinter::SelectBoldFont() {
    current = {defaults.face, defaults.size, 700, defaults.style, 0};
    SelectStyle(current);
    if (m_hDC) SetTextColor(0);
}

void CPrinter::SelectListFont() {
    current = code;
    SelectStyle(current);
    if (m_hDC) SetTextColor(code.colour);
}

void CPrinter::SelectGridHeadingFont() {
    current = gridHeading;
    // SetFont fills fields the grid style leaves at zero from the defaults, in `current` only; the
    // stored grid style stays unchanged.
    SetFont(current.face, current.size, current.weight, current.style, STYLE_CURRENT);
    if (m_hDC) SetTextColor(gridHeading.colour);
}

void CPrinter::SelectGridCellFont() {
    current = gridCell;
    SetFont(current.face, current.size, current.weight, current.style, STYLE_CURRENT);
    if (m_hDC) SetTextColor(gridCell.colour);
}

void CPrinter::PrintTitle(const std::string& text) {
    // Four points above the default size, so 10 becomes 14, and followed by an empty line;
    // PrintBoldLine puts its empty line first.
    current = {defaults.face, defaults.size + 4, 700, defaults.style, 0};
    SelectStyle(current);
    if (m_hDC) SetTextColor(0);
    PrintText("0", text, 0);
    PrintText("0", std::string(), 0);
}

void CPrinter::PrintBoldLine(const std::string& text) {
    SelectBoldFont();
    PrintText("0", std::string(), 0);
    PrintText("0", text, 0);
}

void CPrinter::SetHeader(const std::string& text, int distance, int alignment) {
    headerText = text;
    headerDistance = distance;
    headerAlignment = alignment;
    headerOn = 1;
}

void CPrinter::SetFooter(const std::string& text, int distance, int alignment) {
    footerText = text;
    footerDistance = distance;
    footerAlignment = alignment;
    footerOn = 1;
}

// A kind outside 1 to 5 leaves the stock black pen selected. The width counts for solid pens
// alone, since GDI pens from CreatePen show dashes and dots only at width 1.
void CPrinter::SetPen(int kind, float width, COLORREF colour) {
    drawColour = colour;
    if (m_hDC) ::SelectObject(m_hDC, ::GetStockObject(BLACK_PEN));
    pen.DeleteObject();
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    if (kind < 1 || kind > 5) return;
    pen.CreatePen(kStyles[kind - 1], kind == 1 ? print_tenths_of_real(width) : 1, colour);
    if (m_hDC) SelectObject(&pen);
}

void CPrinter::SetBrush(int kind, COLORREF colour) {
    drawColour = colour;
    // The stock brush replaces ours before the deletion, and stays in force for a kind without a
    // case, so shapes are then not filled.
    if (m_hDC) ::SelectObject(m_hDC, ::GetStockObject(HOLLOW_BRUSH));
    brush.DeleteObject();
    switch (kind) {
    case 1:
        brush.CreateHatchBrush(HS_HORIZONTAL, colour);
        break;
    case 2:
        brush.CreateHatchBrush(HS_VERTICAL, colour);
        break;
    case 3:
        brush.CreateHatchBrush(HS_CROSS, colour);
        break;
    case 11:
        brush.CreateSolidBrush(colour);
        break;
    default:
        return;
    }
    if (m_hDC) SelectObject(&brush);
}

// ---- geometry ----

int CPrinter::SetPaperSize(int code) {
    return print_paper_size(code, &pageWidth, &pageLength) ? 1 : 0;
}

// Takes the printable area as centred on the paper: a page 2100 wide with 2000 printable gives
// offsetX 50. Run it again after a change of page size or margins.
void CPrinter::ComputeOffsets() {
    offsetX = (pageWidth - printableWidth) / 2;
    offsetY = (pageLength - printableHeight) / 2;
    textWidth = pageWidth - rightMargin - leftMargin;
    textHeight = pageLength - bottomMargin - topMargin;
}

// Turns paper coordinates, counted down from the top-left corner, into MM_LOMETRIC ones, where y
// grows upwards. With both offsets 50, a box at 250, 300 of 100 by 40 becomes left 200, top -250,
// right 300, bottom -290.
RECT CPrinter::ToDeviceRect(int px, int py, int width, int height) const {
    return RECT{px - offsetX, offsetY - py, px + width - offsetX, offsetY - py - height};
}

// Replaces the first marker alone: on page 2, "Page {#}" becomes "Page 2", and a second marker
// stays as text.
std::string CPrinter::ExpandPageNumber(const std::string& text) const {
    const size_t at = text.find("{#}");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + std::to_string(pageNumber) + text.substr(at + 3);
}
