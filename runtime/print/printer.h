// CPrinter: the program's one print engine. Every printed output (the print verbs, verb listings, reports)
// goes through it: it opens a job on the printer chosen in the print dialog, the default printer or the
// printer named in the settings, keeps a current position on the page in tenths of a millimetre (measured
// from the paper's top-left corner, y growing downward), prints single-line fields, word-wrapped blocks,
// shapes, bitmaps and the running form's grid, breaks pages by itself with a running header and footer that
// can carry the page number ("{#}"), and keeps seven font styles.
//
// Invariant: a job is open exactly while m_hDC is set; the device context is in MM_LOMETRIC with the window
// origin at the printable area's top-left, so paper position (x, y) is logical (x - offsetX, offsetY - y).
// The engine, the print-abort flag and the cancel box are one process-wide state (PrintEngineState), used on
// the user-interface thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/framework/gdi_wrappers.h"

class CPrintCancelDlg;
class CPrintDialog;

// A font style: face (at most 31 characters), size in points, weight (100-1000), style code and colour
// (red | green << 8 | blue << 16).
struct PrintFontStyle {
    std::string face;
    int size = 0;
    int weight = 0;
    int style = 0;
    COLORREF colour = 0;
};

// Style codes: regular (1 and any code not listed), italic, underline, strikeout and their mixtures.
constexpr int PRINT_STYLE_REGULAR = 1;
constexpr int PRINT_STYLE_ITALIC = 2;
constexpr int PRINT_STYLE_UNDERLINE = 11;
constexpr int PRINT_STYLE_UNDERLINE_ITALIC = 12;
constexpr int PRINT_STYLE_STRIKEOUT = 21;
constexpr int PRINT_STYLE_STRIKEOUT_ITALIC = 22;
constexpr int PRINT_STYLE_UNDERLINE_STRIKEOUT = 31;
constexpr int PRINT_STYLE_UNDERLINE_STRIKEOUT_ITALIC = 32;
// The italic, underline and strikeout a style code means.
void print_style_effects(int style, BYTE* italic, BYTE* underline, BYTE* strikeout);

// Which style SetFont and SetColour store: the current one (also selected), header, footer, grid heading,
// grid cell.
enum PrintStyleSlot { STYLE_CURRENT = 0, STYLE_HEADER, STYLE_FOOTER, STYLE_GRID_HEADING, STYLE_GRID_CELL };

// Start modes of StartPrinting, and its error codes (0 is success; 2 is not used).
constexpr int PRINT_START_DIALOG = 0;
constexpr int PRINT_START_DEFAULT = 1;
constexpr int PRINT_START_NAMED = 2;
constexpr int PRINT_ERR_CANCELLED = 1;
constexpr int PRINT_ERR_NO_DOCUMENT = 3;
constexpr int PRINT_ERR_NO_FIRST_PAGE = 4;
constexpr int PRINT_ERR_NO_DEFAULT_PRINTER = 5;
constexpr int PRINT_ERR_NO_DC = 6;
constexpr int PRINT_ERR_NOT_ATTACHABLE = 7;
constexpr int PRINT_ERR_NAMED_PRINTER = 8;
constexpr int PRINT_ERR_LANDSCAPE_DEFAULT = 9;

// Millimetres given by verbs and settings in tenths of a millimetre, the millimetres held within a kilometre
// either way so that no sum of positions overflows.
constexpr int PRINT_MAX_MM = 1000000;
inline int print_tenths(long long mm) {
    return int(std::clamp<long long>(mm, -PRINT_MAX_MM, PRINT_MAX_MM) * 10);
}
inline int print_tenths_of_real(float mm) {
    return int(std::clamp<float>(mm, -PRINT_MAX_MM, PRINT_MAX_MM) * 10.0f);
}

// The paper-size code of a size the user gives.
constexpr int PRINT_PAPER_USER = 256;
// The page of a paper-size code, in tenths of a millimetre; false (and 2150 x 2790) for a code not in the
// table.
bool print_paper_size(int code, int* width, int* length);

// The quality of the engine's fonts (proof).
constexpr BYTE PRINT_FONT_QUALITY = 2;

// Messages of the print-error box.
constexpr LONG PRINT_MSG_NO_JOB = 52001;

// The grid of the running form, as the forms layer hands it to the engine. Rows and columns count from 0; row
// 0 is the top-heading row and column 0 the side-heading column. Widths and heights are the grid's own units.
class PrintGridSource {
public:
    virtual ~PrintGridSource() = default;
    // False while no form is running.
    virtual bool FormRunning() = 0;
    virtual int Rows() = 0; // the heading row included
    virtual int Columns() = 0;
    virtual int ColumnWidth(int column) = 0;
    virtual int RowHeight(int row) = 0;
    virtual std::string CellText(int row, int column) = 0; // ANSI
    // The alignment word of a cell (9, 17, 33 left; 12, 20, 36 centred; 10, 18, 34 right) and its text
    // colour.
    virtual int CellAlignment(int row, int column) = 0;
    virtual COLORREF CellTextColour(int row, int column) = 0;
};
// The grid in place (RuntimeServices::printGrid: the running form's), or nullptr.
PrintGridSource* print_grid_source();

class CPrinter : public CDC {
public:
    CPrinter();
    ~CPrinter() override;

    // Reads the page and font settings of the registry section "Print" (millimetres stored times 10).
    void ReadSettings();

    // Jobs.
    int StartPrinting(const std::string& documentName, int mode);
    int StartPage();
    int EndPage();
    int EndDoc();
    void EndPrinting();
    bool JobOpen() const { return m_hDC != nullptr; }

    // Output.
    int PrintText(const std::string& widthText, const std::string& text, int numberFlag);
    int PrintBlock(const std::string& text, int xOffset, int width, int alignment);
    int DrawShape(int kind, int xOffset, int width, int height, int corner);
    int PrintBitmap(HBITMAP bitmap, int xOffset, int width, int height);
    int PrintGrid(const std::string& name, int xOffset, int lineStyle, float scale);

    // Styles.
    int SetFont(const std::string& face, int size, int weight, int style, int which);
    void SetColour(COLORREF colour, int which);
    void SelectNormalFont();
    void SelectBoldFont();
    void SelectListFont();
    void SelectGridHeadingFont();
    void SelectGridCellFont();
    void PrintTitle(const std::string& text);
    void PrintBoldLine(const std::string& text);
    void SetHeader(const std::string& text, int distance, int alignment);
    void SetFooter(const std::string& text, int distance, int alignment);
    void SetPen(int kind, float width, COLORREF colour);
    void SetBrush(int kind, COLORREF colour);

    // Dialogs and information.
    bool PageSetup();
    int ChooseDefaultFont();
    int GetPrinterInfo(int item);
    void ShowPrinterInfo();
    void TestPrintBasic(const std::string& kind);
    void TestPrintMargins();
    void TestPrintText();
    int SetPaperSize(int code);

    // Geometry and texts.
    void ComputeOffsets();
    RECT ToDeviceRect(int x, int y, int width, int height) const;
    std::string FormatNumber(const std::string& number, const std::string& mask) const;
    std::string ExpandPageNumber(const std::string& text) const;

    LOGFONT logFont{};
    int useStoredFont = 1;
    std::string infoText;
    int infoValue = 0;
    int x = 0, y = 0;
    int pendingX = 0, pendingY = 0;
    int leftMargin = 200, topMargin = 250, rightMargin = 200, bottomMargin = 250;
    int printableWidth = 0, printableHeight = 0;
    int textWidth = 0, textHeight = 0;
    int storedPaperWidth = 2150, storedPaperLength = 2790;
    int storedOrientation = 1;
    int storedPaperSize = 1;
    std::string printerName;
    int copies = 1, defaultSource = 1;
    int pageWidth = 0, pageLength = 0;
    int orientation = 0, paperSize = 0;
    float pointFactor = 4.3f;
    PrintFontStyle current, defaults, code, header, footer, gridHeading, gridCell;
    // "Color Code Label", "Color Code Comment", "Color Code Form", "Color Code Debug", "Color Code Userverb".
    COLORREF codeColours[5] = {255, 65280, 16711935, 16776960, 16711680};
    std::string deviceName, portName;
    int offsetX = 0, offsetY = 0;
    int pageNumber = 0;
    BYTE headerOn = 0, footerOn = 0;
    std::string headerText, footerText;
    int headerDistance = 0, footerDistance = 0;
    int headerAlignment = 0, footerAlignment = 0;
    CFont font;
    CPen pen;
    CBrush brush;
    COLORREF drawColour = 0;

private:
    // The margins an item is placed within: the page's, or none at an explicit (pending) position.
    struct MarginsInForce {
        int left, top, right, bottom;
    };
    // Places x and y for a block, shape, bitmap or grid `xOffset` millimetres in from the left margin or the
    // pending position.
    MarginsInForce PlaceAt(int xOffset);
    // True while a page's header or footer is printed (no page breaks then).
    bool inRunningText_ = false;
    PrintFontStyle* StyleSlot(int which);
    void SelectStyle(const PrintFontStyle& style);
    // Breaks the page when an item `height` high does not fit below y; `top` and `bottom` are the margins in
    // force.
    void BreakPageIfNeeded(int height, int top, int bottom);
    // The header or footer band of a page.
    void PrintRunningText(const std::string& text, int top, const PrintFontStyle& style, int alignment);
    // A device mode from the stored settings; DM_COPIES and DM_DEFAULTSOURCE with `withCopies`. The block
    // form is movable memory the caller frees; null (after a box) when it cannot be had.
    void FillStoredDevMode(void* devmode, bool withCopies) const;
    HGLOBAL StoredDevModeBlock(bool withCopies) const;
    // Page size from the paper code, the 256 rule and the orientation.
    void TakePaper(int code, int width, int length, int turn);
    // Takes the printer context a print dialog returned, with its device and port names: 0, PRINT_ERR_NO_DC
    // or PRINT_ERR_NOT_ATTACHABLE.
    int TakeDialogPrinter(CPrintDialog& dialog);
    int OpenFromDialog();
    int OpenDefault();
    int OpenNamed();
    int MeasureLine(const std::string& text);
    int MeasureBlock(const std::string& text, int width);
    void TestJobEnd();
    std::string FieldText(const std::string& label, int value);
};

// The process-wide print state: the engine, the application's print-abort flag (set by the cancel box) and
// the cancel box of the running job.
struct PrintEngineState {
    std::unique_ptr<CPrinter> printer;
    int abortFlag = 0;
    CPrintCancelDlg* cancelBox = nullptr;
};
// The state, made (with the registry's settings read) on first use.
PrintEngineState& print_engine_state();
inline CPrinter& app_printer() {
    return *print_engine_state().printer;
}
// Ends a job still open and starts the engine afresh from the registry's settings (the shutdown, and tests).
void print_engine_reset();

// The abort procedure of a job: pumps waiting messages (the cancel box's through its dialog handling) and
// answers "go on" while the print-abort flag is clear.
BOOL PrinterAbortProc(HDC hdc, int code);
