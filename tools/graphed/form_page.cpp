/*
 * Edits a form's style, help number, font and background colour. ReadProperties fills the controls
 * and keeps the values read; the font and colour buttons update what is shown, and WriteProperties
 * reads the style, help number and font from the controls once more before writing. The colour is
 * the exception: m_colour holds it, and its text and the painted swatch are both drawn from there.
 */
#include "tools/graphed/form_page.h"

#include "core/util/convert.h"
#include "core/vocab/form_property_table.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/page_colours.h"

namespace {

// The index is the stored style value, so the order of these texts is fixed.
const char* const kStyles[FORM_PAGE_STYLE_COUNT] = {
    "Form with thick borders, caption bar and system menu",
    "Form with no borders and no caption bar",
    "Form with thin borders and no caption bar",
    "Form with thin borders, caption bar without sytem menu",
    "Form with thin borders, caption bar with system menu",
    "Form with caption bar and system menu.  Can be resized",
};

} // namespace

// The style is taken on selection and again on leaving the list, so m_style is up to date before
// WriteProperties runs.
BEGIN_MESSAGE_MAP(CFormPage, CPropertiesPage)
ON_CBN_SELCHANGE(IDC_FORM_PAGE_STYLE, OnStyleChosen)
ON_CBN_KILLFOCUS(IDC_FORM_PAGE_STYLE, OnStyleChosen)
ON_EN_KILLFOCUS(IDC_FORM_PAGE_FONT_SIZE, OnFontSizeKillFocus)
ON_BN_CLICKED(IDC_FORM_PAGE_FONT, OnFont)
ON_BN_CLICKED(IDC_FORM_PAGE_DEFAULT_FONT, OnDefaultFont)
ON_BN_CLICKED(IDC_FORM_PAGE_NEW_COLOUR, OnNewColour)
ON_BN_CLICKED(IDC_FORM_PAGE_DEFAULT_COLOUR, OnDefaultColour)
ON_WM_PAINT()
END_MESSAGE_MAP()

CFormPage::CFormPage(PropertiesTarget& target) : CPropertiesPage(IDD_FORM_PAGE, target) {}

void CFormPage::ReadProperties() {
    SetItemText(416, "Form Style");
    SetItemText(799, "Help ID");
    SetItemText(800, "Font name");
    SetItemText(530, "Font height");
    SetItemText(IDC_FORM_PAGE_FONT, "font...");
    SetItemText(IDC_FORM_PAGE_DEFAULT_FONT, "default font");
    SetItemText(841, "Background color");
    m_style.Read(ReadInt(PROPERTY_STYLE));
    for (int style = 0; style < FORM_PAGE_STYLE_COUNT; ++style)
        AddChoice(IDC_FORM_PAGE_STYLE, style, kStyles[style]);
    SelectChoice(IDC_FORM_PAGE_STYLE, m_style.current);
    if (CWnd* list = GetDlgItem(IDC_FORM_PAGE_STYLE)) GotoDlgCtrl(list);
    m_helpId.Read(ReadInt(PROPERTY_HELP_ID));
    SetItemText(IDC_FORM_PAGE_HELP_ID, std::to_string(m_helpId.current));
    std::string name = ReadText(PROPERTY_FONT_NAME);
    // A single blank is how an empty name is stored. It is cleared before Read, so both the
    // initial value and the field are empty and an untouched field counts as unchanged.
    if (name == " ") name.clear();
    m_fontName.Read(name);
    SetItemText(IDC_FORM_PAGE_FONT_NAME, name);
    m_fontSize.Read(ReadInt(PROPERTY_FONT_SIZE));
    SetItemText(IDC_FORM_PAGE_FONT_SIZE, std::to_string(m_fontSize.current));
    m_colour.Read(ColourFromText(ReadText(PROPERTY_BACKGROUND_COLOUR), GetSysColor(COLOR_BTNFACE)));
    ShowColour();
}

// Marks the same rectangle that OnPaint draws, so the two calls to SwatchBeside must keep the same
// arguments. The background is not erased first.
void CFormPage::ShowColour() {
    SetItemText(IDC_FORM_PAGE_COLOUR, CConvert().ColorToText(m_colour.current));
    const RECT swatch = SwatchBeside(*this, IDC_FORM_PAGE_NEW_COLOUR, FORM_PAGE_SWATCH_GAP);
    InvalidateRect(&swatch, FALSE);
}

void CFormPage::OnPaint() {
    CPaintDC dc(this);
    DrawSwatch(dc, SwatchBeside(*this, IDC_FORM_PAGE_NEW_COLOUR, FORM_PAGE_SWATCH_GAP), m_colour.current);
}

void CFormPage::OnStyleChosen() {
    m_style.current = ChosenValue(IDC_FORM_PAGE_STYLE, m_style.current);
}

// Keeps a number in the field for WriteProperties to read.
void CFormPage::OnFontSizeKillFocus() {
    if (ItemText(IDC_FORM_PAGE_FONT_SIZE).empty()) SetItemText(IDC_FORM_PAGE_FONT_SIZE, "0");
}

void CFormPage::OnFont() {
    // The dialog starts from the font read or chosen before, not from what was typed.
    LOGFONT font = PageLogFont(m_fontName.current, m_fontSize.current);
    INT tenths = 0;
    // Cancelling leaves both the fields and the kept font as they were.
    if (!ChoosePageFont(&font, 0, &tenths)) return;
    m_fontName.current = font.lfFaceName;
    // The dialog's size comes in tenths and the fraction is cut off: 120 gives 12, and so does
    // 125.
    m_fontSize.current = tenths / 10;
    SetItemText(IDC_FORM_PAGE_FONT_NAME, m_fontName.current);
    SetItemText(IDC_FORM_PAGE_FONT_SIZE, std::to_string(m_fontSize.current));
}

// Changes the two fields and not m_fontName or m_fontSize; WriteProperties picks the new contents
// up from the fields. Until then OnFont still starts from the earlier font.
void CFormPage::OnDefaultFont() {
    SetItemText(IDC_FORM_PAGE_FONT_NAME, "");
    SetItemText(IDC_FORM_PAGE_FONT_SIZE, "0");
}

void CFormPage::OnNewColour() {
    ChoosePageColour(&m_colour.current);
    ShowColour();
}

void CFormPage::OnDefaultColour() {
    m_colour.current = GetSysColor(COLOR_BTNFACE);
    ShowColour();
}

void CFormPage::WriteProperties() {
    // If the list has no selection to give, the value kept by OnStyleChosen stands.
    m_style.current = ChosenValue(IDC_FORM_PAGE_STYLE, m_style.current);
    WriteInt(PROPERTY_STYLE, m_style);
    m_helpId.current = ItemNumber(IDC_FORM_PAGE_HELP_ID);
    WriteInt(PROPERTY_HELP_ID, m_helpId);
    // An empty font name is stored as a single blank: the form then uses the default font.
    m_fontName.current = ItemText(IDC_FORM_PAGE_FONT_NAME);
    // The comparison must come before the blank is put in. A name that was empty and still is
    // stays unchanged and isn't written, while "Arial" cleared to "" becomes " ".
    if (m_fontName.Changed() && m_fontName.current.empty()) m_fontName.current = " ";
    WriteText(PROPERTY_FONT_NAME, m_fontName);
    m_fontSize.current = ItemNumber(IDC_FORM_PAGE_FONT_SIZE);
    WriteInt(PROPERTY_FONT_SIZE, m_fontSize);
    // Compares the colours as numbers, so a stored text that ColorToText would spell differently
    // is not rewritten when the colour is the same. Both texts go into the temporary value because
    // WriteText is given the old and the new one together.
    if (m_colour.Changed()) {
        CConvert convert;
        WriteText(PROPERTY_BACKGROUND_COLOUR,
                  EditedText{convert.ColorToText(m_colour.initial), convert.ColorToText(m_colour.current)});
    }
}
