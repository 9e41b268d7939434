/*
 * Edits the print engine's default settings through a private copy. ReadSettings fills m_settings
 * from app_printer() and must run first; the Change handlers then alter only that copy through the
 * system font and page-setup dialogs and redraw the disabled fields from it. SaveChanges compares
 * the copy with the engine field by field and sends each difference to both the engine and the
 * user registry. Lengths stay in tenths of a millimetre inside the page and are converted only
 * where they meet the screen, the dialog or the registry.
 */
#include "shell/options/print_page.h"

#include <cstdio>
#include <cstring>

#include "core/base/message_box.h"
#include "core/util/convert.h"
#include "platform/base/global_memory.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "platform/gdi/printing.h"
#include "platform/gdi/rect.h"

namespace {

constexpr const char* kSection = "Print";
constexpr int POINTS_PER_INCH = 72;

// The value fields, all disabled.
constexpr int kValueFields[] = {
    IDC_PRINT_DEFAULT_NAME, IDC_PRINT_DEFAULT_SIZE, IDC_PRINT_DEFAULT_WEIGHT, IDC_PRINT_DEFAULT_STYLE,
    IDC_PRINT_CODE_NAME,    IDC_PRINT_CODE_SIZE,    IDC_PRINT_CODE_WEIGHT,    IDC_PRINT_CODE_STYLE,
    IDC_PRINT_PAGE_HEIGHT,  IDC_PRINT_PAGE_WIDTH,   IDC_PRINT_LEFT,           IDC_PRINT_TOP,
    IDC_PRINT_RIGHT,        IDC_PRINT_BOTTOM,       IDC_PRINT_PAPER_CODE,     IDC_PRINT_ORIENTATION};

// The space flag and width 4 pad on the left and keep a blank where a minus sign would stand: 12
// gives "  12" and 1000 gives " 1000", five characters. Sixteen bytes hold the longest 32-bit
// value, eleven characters with its sign.
std::string number_text(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "% 4i", value);
    return text;
}

// The division drops the odd tenths, so 2970 shows as " 297mm" and 2159 as " 215mm". Only the text
// is shortened; m_settings keeps the full value.
std::string millimetres_text(int tenths) {
    return number_text(tenths / 10) + "mm";
}

// Packs three effects into one number: the units digit is 1 for upright or 2 for italic, and the
// tens add 10 for underline and 20 for strikeout. Plain is 1, italic with underline 12, all three
// 32. ChangeFont takes such a code apart again before it opens the dialog.
int style_code(BOOL italic, BOOL underline, BOOL strikeout) {
    return (italic ? 2 : 1) + (underline ? 10 : 0) + (strikeout ? 20 : 0);
}

} // namespace

BEGIN_MESSAGE_MAP(COptionsPrintPage, COptionsPage)
ON_BN_CLICKED(IDC_PRINT_DEFAULT_CHANGE, OnChangeDefaultFont)
ON_BN_CLICKED(IDC_PRINT_CODE_CHANGE, OnChangeCodeFont)
ON_BN_CLICKED(IDC_PRINT_PAGE_SETUP, OnPageSetup)
END_MESSAGE_MAP()

COptionsPrintPage::COptionsPrintPage(CWnd* parent) : COptionsPage(IDD_OPTIONS_PRINT, parent, 54080, 40) {}

void COptionsPrintPage::ReadSettings() {
    LoadTexts({{IDOK, 54051}, {IDCANCEL, 54052},
               {227, 54053},  {223, 54054},
               {229, 54055},  {230, 54056},
               {233, 54057},  {IDC_PRINT_DEFAULT_CHANGE, 54070},
               {235, 54058},  {224, 54059},
               {238, 54060},  {239, 54061},
               {241, 54062},  {IDC_PRINT_CODE_CHANGE, 54070},
               {245, 54063},  {246, 54064},
               {248, 54065},  {250, 54066},
               {254, 54067},  {252, 54068},
               {259, 54069},  {354, 54071},
               {355, 54072},  {IDC_PRINT_PAGE_SETUP, 54070}});
    // The engine is only read here. The assignments below make a separate copy, which is why a
    // Change button has no effect on printing until SaveChanges runs.
    const CPrinter& engine = app_printer();
    m_settings.defaults = engine.defaults;
    m_settings.code = engine.code;
    m_settings.height = engine.storedPaperLength;
    m_settings.width = engine.storedPaperWidth;
    m_settings.left = engine.leftMargin;
    m_settings.top = engine.topMargin;
    m_settings.right = engine.rightMargin;
    m_settings.bottom = engine.bottomMargin;
    m_settings.orientation = engine.storedOrientation;
    m_settings.paperSize = engine.storedPaperSize;
    ShowFont(m_settings.defaults, IDC_PRINT_DEFAULT_NAME, IDC_PRINT_DEFAULT_SIZE, IDC_PRINT_DEFAULT_WEIGHT,
             IDC_PRINT_DEFAULT_STYLE);
    ShowFont(m_settings.code, IDC_PRINT_CODE_NAME, IDC_PRINT_CODE_SIZE, IDC_PRINT_CODE_WEIGHT,
             IDC_PRINT_CODE_STYLE);
    ShowPage();
    // Disabling stops typing only; SetDlgItemText still works on a disabled control, so ShowFont
    // and ShowPage can refresh these fields later. An id without a control is skipped.
    for (int field : kValueFields)
        if (CWnd* control = GetDlgItem(field)) control->EnableWindow(FALSE);
}

// Serves both fonts, the caller naming the four controls. The style is shown as words looked up
// from its code, unlike the plain numbers of size and weight.
void COptionsPrintPage::ShowFont(const PrintFontStyle& font, int nameControl, int sizeControl,
                                 int weightControl, int styleControl) {
    SetDlgItemText(nameControl, font.face.c_str());
    SetDlgItemText(sizeControl, number_text(font.size).c_str());
    SetDlgItemText(weightControl, number_text(font.weight).c_str());
    SetDlgItemText(styleControl, CConvert().OptionCodeText(font.style).c_str());
}

void COptionsPrintPage::ShowPage() {
    SetDlgItemText(IDC_PRINT_PAGE_HEIGHT, millimetres_text(m_settings.height).c_str());
    SetDlgItemText(IDC_PRINT_PAGE_WIDTH, millimetres_text(m_settings.width).c_str());
    SetDlgItemText(IDC_PRINT_LEFT, millimetres_text(m_settings.left).c_str());
    SetDlgItemText(IDC_PRINT_TOP, millimetres_text(m_settings.top).c_str());
    SetDlgItemText(IDC_PRINT_RIGHT, millimetres_text(m_settings.right).c_str());
    SetDlgItemText(IDC_PRINT_BOTTOM, millimetres_text(m_settings.bottom).c_str());
    SetDlgItemText(IDC_PRINT_PAPER_CODE, number_text(m_settings.paperSize).c_str());
    // Only 1 counts as portrait; every other value is shown as landscape.
    SetDlgItemText(IDC_PRINT_ORIENTATION, m_settings.orientation == 1 ? "portrait" : "landscape");
}

// Changes the given font in place, and only after the dialog is accepted, so a caller may redraw
// afterwards without asking whether anything was chosen.
void COptionsPrintPage::ChangeFont(PrintFontStyle& font) {
    // Needed for the vertical resolution that turns points into pixels: 12 points at 96 dots per
    // inch give a height of -16.
    CClientDC dc(this);
    BYTE italic = 0, underline = 0, strikeout = 0;
    print_style_effects(font.style, &italic, &underline, &strikeout);
    LOGFONT lf{};
    // A character height (negative), so that the dialog starts at the font's own point size: a cell height
    // would start it a size or two smaller, and OK would then shrink the font.
    lf.lfHeight = -MulDiv(font.size, dc.GetDeviceCaps(LOGPIXELSY), POINTS_PER_INCH);
    lf.lfWeight = font.weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeout;
    lf.lfQuality = PRINT_FONT_QUALITY;
    // strncpy writes no terminator when the name fills the count. Stopping one short of
    // LF_FACESIZE leaves the last byte at the zero set by the initialiser.
    std::strncpy(lf.lfFaceName, font.face.c_str(), LF_FACESIZE - 1);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from the values in lf. CF_EFFECTS adds the
    // underline, strikeout and colour controls, which the style code and the colour below are read
    // from.
    cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_BOTH | CF_EFFECTS | CF_NOSCRIPTSEL;
    if (!ChooseFontA(&cf)) return;
    font.face = lf.lfFaceName;
    // The dialog reports tenths of a point: 120 becomes 12, and 105 (10.5 points) is cut to 10.
    font.size = cf.iPointSize / 10;
    font.weight = lf.lfWeight;
    font.style = style_code(lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut);
    font.colour = cf.rgbColors;
}

void COptionsPrintPage::OnChangeDefaultFont() {
    ChangeFont(m_settings.defaults);
    ShowFont(m_settings.defaults, IDC_PRINT_DEFAULT_NAME, IDC_PRINT_DEFAULT_SIZE, IDC_PRINT_DEFAULT_WEIGHT,
             IDC_PRINT_DEFAULT_STYLE);
}

void COptionsPrintPage::OnChangeCodeFont() {
    ChangeFont(m_settings.code);
    ShowFont(m_settings.code, IDC_PRINT_CODE_NAME, IDC_PRINT_CODE_SIZE, IDC_PRINT_CODE_WEIGHT,
             IDC_PRINT_CODE_STYLE);
}

// The page-setup dialog works in hundredths of a millimetre; the printer settings handed to it hold the paper
// in tenths, the page's own unit.
void COptionsPrintPage::OnPageSetup() {
    // The dialog takes its printer settings as a movable global memory handle, not a pointer. Zero
    // filling leaves the members not set below at 0.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    if (!block) {
        plain_message_box("Error allocating memory for hDevMode");
        return;
    }
    auto* mode = static_cast<DEVMODE*>(GlobalLock(block));
    if (!mode) {
        plain_message_box("Error locking memory for hDevMode");
        GlobalFree(block);
        return;
    }
    mode->dmSize = sizeof(DEVMODE);
    // dmFields tells the reader of the block which members hold values; a member set below without
    // its bit here would count as not given.
    mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    mode->dmOrientation = static_cast<short>(m_settings.orientation);
    mode->dmPaperSize = static_cast<short>(m_settings.paperSize);
    mode->dmPaperLength = static_cast<short>(m_settings.height);
    mode->dmPaperWidth = static_cast<short>(m_settings.width);
    // The pointer is used no further, and the dialog gets the handle, which it locks for itself.
    GlobalUnlock(block);

    PAGESETUPDLGA setup{};
    setup.lStructSize = sizeof setup;
    setup.hDevMode = block;
    // PSD_MARGINS makes the dialog start from rtMargin instead of its own default margins, and the
    // unit flag fixes the scale of both rtMargin and ptPaperSize.
    setup.Flags = PSD_DISABLEPRINTER | PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    // Tenths to hundredths: a width of 2100 (210 mm) goes in as 21000.
    setup.ptPaperSize = {m_settings.width * 10, m_settings.height * 10};
    setup.rtMargin = {m_settings.left * 10, m_settings.top * 10, m_settings.right * 10,
                      m_settings.bottom * 10};
    // A zero result means cancelled or failed; m_settings then stays as it was and only the memory
    // is released.
    if (PageSetupDlgA(&setup)) {
        // Back to tenths, dropping the last digit: 21590 gives 2159, and 1234 gives 123.
        m_settings.width = setup.ptPaperSize.x / 10;
        m_settings.height = setup.ptPaperSize.y / 10;
        m_settings.left = setup.rtMargin.left / 10;
        m_settings.top = setup.rtMargin.top / 10;
        m_settings.right = setup.rtMargin.right / 10;
        m_settings.bottom = setup.rtMargin.bottom / 10;
        // Reads through setup.hDevMode, since the handle may no longer be the one passed in. If
        // the lock fails, the earlier orientation and paper code stay while the new lengths are
        // kept.
        if (const auto* chosen = static_cast<const DEVMODE*>(GlobalLock(setup.hDevMode))) {
            m_settings.orientation = chosen->dmOrientation;
            m_settings.paperSize = chosen->dmPaperSize;
            GlobalUnlock(setup.hDevMode);
        }
        ShowPage();
    }
    // The dialog may hand back a block of its own in place of the one it was given.
    if (setup.hDevMode && setup.hDevMode != block) GlobalFree(setup.hDevMode);
    // This handle was null on the way in, so one found here was allocated by the dialog and is
    // left for the caller to free.
    if (setup.hDevNames) GlobalFree(setup.hDevNames);
    GlobalFree(block);
}

// Each value is compared with the engine's before the engine is overwritten, so unchanged values
// cause no registry write. The prefix and a suffix with a leading space form the value name:
// "Code" and " Font Size" give "Code Font Size".
void COptionsPrintPage::SaveFont(PrintFontStyle& engine, const PrintFontStyle& chosen, const char* prefix) {
    const std::string p = prefix;
    if (chosen.face != engine.face) {
        engine.face = chosen.face;
        WriteUserString(kSection, (p + " Font Name").c_str(), chosen.face);
    }
    // The pointer to member lets one lambda compare, update and write any int field of the two
    // fonts.
    auto save = [&](int PrintFontStyle::*field, const char* name) {
        if (chosen.*field == engine.*field) return;
        engine.*field = chosen.*field;
        WriteUserInt(kSection, (p + name).c_str(), chosen.*field);
    };
    save(&PrintFontStyle::size, " Font Size");
    save(&PrintFontStyle::weight, " Font Weight");
    save(&PrintFontStyle::style, " Font Style");
    // The colour is for this run only.
    engine.colour = chosen.colour;
}

void COptionsPrintPage::SaveChanges() {
    CPrinter& engine = app_printer();
    SaveFont(engine.defaults, m_settings.defaults, "Default");
    SaveFont(engine.code, m_settings.code, "Code");
    // Lengths: the engine keeps tenths of a millimetre, the registry millimetres.
    auto saveLength = [&](int& field, int value, const char* name) {
        // The comparison is made in tenths although whole millimetres are written: going from 2159
        // to 2155 updates the engine, yet the registry receives 215 in both cases.
        if (value == field) return;
        field = value;
        WriteUserInt(kSection, name, value / 10);
    };
    saveLength(engine.storedPaperLength, m_settings.height, "Default Page Height");
    saveLength(engine.storedPaperWidth, m_settings.width, "Default Page Width");
    saveLength(engine.leftMargin, m_settings.left, "Default Left Margin");
    saveLength(engine.topMargin, m_settings.top, "Default Top Margin");
    saveLength(engine.rightMargin, m_settings.right, "Default Right Margin");
    saveLength(engine.bottomMargin, m_settings.bottom, "Default Bottom Margin");
    // Orientation and paper size are codes, not lengths, so they bypass saveLength and its
    // division by 10.
    if (m_settings.orientation != engine.storedOrientation) {
        engine.storedOrientation = m_settings.orientation;
        WriteUserInt(kSection, "Default Page Orientation", m_settings.orientation);
    }
    if (m_settings.paperSize != engine.storedPaperSize) {
        engine.storedPaperSize = m_settings.paperSize;
        WriteUserInt(kSection, "Default Page Size", m_settings.paperSize);
    }
}
