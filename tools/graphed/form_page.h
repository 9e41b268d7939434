// CFormPage: tab 1 of the Properties sheet for the form itself (page 319): the form's window style (form
// property 28), help id (14), font name (20) and size in points (21), and background colour (52, "r,g,b"),
// with the font and colour dialogs and a swatch of the colour beside its buttons.
#pragma once

#include "platform/gdi/gdi.h"
#include "tools/graphed/properties_page.h"

constexpr UINT IDD_FORM_PAGE = 319;
constexpr int IDC_FORM_PAGE_STYLE = 417;
constexpr int IDC_FORM_PAGE_HELP_ID = 801;
constexpr int IDC_FORM_PAGE_FONT_NAME = 803;
constexpr int IDC_FORM_PAGE_FONT_SIZE = 802;
constexpr int IDC_FORM_PAGE_FONT = 292;
constexpr int IDC_FORM_PAGE_DEFAULT_FONT = 805;
constexpr int IDC_FORM_PAGE_COLOUR = 844;
constexpr int IDC_FORM_PAGE_NEW_COLOUR = 842;
constexpr int IDC_FORM_PAGE_DEFAULT_COLOUR = 843;
// The form styles the page offers, 0 to 5 (menu forms, 9, and style 20 have no item).
constexpr int FORM_PAGE_STYLE_COUNT = 6;
// How far left of the New button the swatch ends, in pixels.
constexpr int FORM_PAGE_SWATCH_GAP = 12;

class CFormPage : public CPropertiesPage {
public:
    explicit CFormPage(PropertiesTarget& target);

    // The colour the page holds now (the swatch's).
    COLORREF CurrentColour() const { return m_colour.current; }

protected:
    void ReadProperties() override;
    void WriteProperties() override;

    void OnStyleChosen();
    void OnFontSizeKillFocus();
    void OnFont();
    void OnDefaultFont();
    void OnNewColour();
    void OnDefaultColour();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the current colour as text and repaints the swatch.
    void ShowColour();

    EditedInt m_style;
    EditedInt m_helpId;
    EditedInt m_fontSize;
    EditedText m_fontName;
    EditedValue<COLORREF> m_colour;
};
