/*
 * Edits the font, size and colours of the start window, with a live preview painted on the page.
 * ReadSettings loads every value into a working copy and a stored copy; handlers change the
 * working copy and call Redraw, and OnPaint draws the swatch and preview from it. SaveChanges
 * writes only the values that differ from their stored copies and raises the restart notice where
 * needed. Numbers and colours are held in arrays whose order is fixed by the two enums, so tables,
 * enums and arrays must change together.
 */
#include "shell/options/terminal_page.h"

#include <cstdio>

#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "platform/gdi/rect.h"
#include "shell/app/k5_app.h"

namespace {

constexpr const char* kSection = "START Window";
constexpr int POINTS_PER_INCH = 72;

// The number lists: control, registry value, default, the items (first, last, step, format) and the range a
// typed value must lie in, with the value that replaces one outside it.
struct NumberList {
    int control;
    const char* name;
    int def;
    int first, last, step;
    const char* format;
    int low, high, replacement;
};
// The order must match the enum below, because HEIGHT to COLUMNS index this table, m_numberBoxes
// and m_numbers alike. Only the range is enforced on typed values: a weight of 450 is kept though
// it is not a list item, while 950 becomes 400.
constexpr NumberList kLists[5] = {
    {IDC_TERMINAL_HEIGHT, "Font Height", 12, 4, 30, 1, "% 2u", 4, 30, 10},
    {IDC_TERMINAL_WIDTH, "Font Width", 10, 0, 30, 1, "% 2u", 0, 30, 10},
    {IDC_TERMINAL_WEIGHT, "Font Weight", 0, 0, 900, 100, "% 3u", 0, 900, 400},
    {IDC_TERMINAL_ROWS, "Window Rows", 25, 25, 60, 1, "% 2u", 25, 60, 25},
    {IDC_TERMINAL_COLUMNS, "Window Columns", 80, 80, 200, 1, "% 2u", 80, 200, 80},
};
enum { HEIGHT, WIDTH, WEIGHT, ROWS, COLUMNS };

// The colour kinds: registry value and factory palette index.
struct ColourKind {
    const char* name;
    int factory;
};
// The same order is relied on by the enum below, the kind box, and the arrays of application
// colours in ReadSettings and SaveChanges.
constexpr ColourKind kKinds[TERMINAL_COLOUR_KINDS] = {
    {"Start Foreground Color", 0},
    {"Start Background Color", 7},
    {"Start High Foreground Color", 7},
    {"Start High Background Color", 1},
};
enum { FOREGROUND, BACKGROUND, HIGH_FOREGROUND, HIGH_BACKGROUND };

// The colour dialog's custom colours: white, black, red, green, blue, cyan, magenta, yellow, twice over.
constexpr COLORREF kCustomColours[16] = {0xFFFFFF, 0,        0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00,
                                         0xFF00FF, 0x00FFFF, 0xFFFFFF, 0,        0x0000FF, 0x00FF00,
                                         0xFF0000, 0xFFFF00, 0xFF00FF, 0x00FFFF};

// Where the preview is drawn (page client pixels) and its lines.
constexpr RECT kPreview = {15, 295, 385, 360};
// The three text lines lie 18 pixels apart, inside the rectangle that runs from 295 to 360.
constexpr int PREVIEW_X = 25, PREVIEW_FONT_Y = 300, PREVIEW_NORMAL_Y = 318, PREVIEW_HIGH_Y = 336;

// An index outside the palette yields 0, black, instead of reading past the array.
COLORREF palette_colour(int index) {
    const CK5App* app = K5App();
    return index >= 0 && index < START_WINDOW_COLOURS ? app->m_startColours[index] : 0;
}

} // namespace

// Reduces any colour to one of eight indexes by asking whether each channel is low or high. The
// tests exclude one another, so their order does not matter, and whatever fits none of them gives
// 0. RGB(255, 0, 0) gives 1 and white gives 7, but mid grey (128, 128, 128) gives 0, as does (0,
// 180, 180), because index 6 wants green and blue above 200.
int terminal_palette_index(COLORREF colour) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    if (r > 150 && g < 60 && b < 60) return 1;
    if (r < 60 && g > 150 && b < 60) return 2;
    if (r > 200 && g > 200 && b < 60) return 3;
    if (r < 60 && g < 60 && b > 150) return 4;
    if (r > 200 && g < 60 && b > 200) return 5;
    if (r < 60 && g > 200 && b > 200) return 6;
    if (r > 200 && g > 200 && b > 200) return 7;
    return 0;
}

BEGIN_MESSAGE_MAP(COptionsTerminalPage, COptionsPage)
ON_CBN_KILLFOCUS(IDC_TERMINAL_HEIGHT, OnNumberKillFocus<HEIGHT>)
ON_CBN_KILLFOCUS(IDC_TERMINAL_WIDTH, OnNumberKillFocus<WIDTH>)
ON_CBN_KILLFOCUS(IDC_TERMINAL_WEIGHT, OnNumberKillFocus<WEIGHT>)
ON_CBN_KILLFOCUS(IDC_TERMINAL_ROWS, OnNumberKillFocus<ROWS>)
ON_CBN_KILLFOCUS(IDC_TERMINAL_COLUMNS, OnNumberKillFocus<COLUMNS>)
ON_CBN_SELCHANGE(IDC_TERMINAL_COLOUR_KIND, OnKindChange)
ON_CBN_KILLFOCUS(IDC_TERMINAL_COLOUR_KIND, OnKindChange)
ON_BN_CLICKED(IDC_TERMINAL_FONT_BUTTON, OnFontDialog)
ON_BN_CLICKED(IDC_TERMINAL_CHOOSE, OnChooseColour)
ON_BN_CLICKED(IDC_TERMINAL_FACTORY, OnFactoryColour)
ON_WM_PAINT()
END_MESSAGE_MAP()

COptionsTerminalPage::COptionsTerminalPage(CWnd* parent)
    : COptionsPage(IDD_OPTIONS_TERMINAL, parent, 54263) {}

// Binding in table order is what lets m_numberBoxes[i] be used with kLists[i] elsewhere.
void COptionsTerminalPage::DoDataExchange(CDataExchange* dx) {
    COptionsPage::DoDataExchange(dx);
    for (int i = 0; i < 5; ++i)
        DDX_Control(dx, kLists[i].control, m_numberBoxes[i]);
    DDX_Control(dx, IDC_TERMINAL_COLOUR_KIND, m_kindBox);
}

void COptionsTerminalPage::ReadSettings() {
    LoadTexts({{IDOK, 54251},
               {IDCANCEL, 54252},
               {297, 54253},
               {287, 54254},
               {IDC_TERMINAL_FONT_BUTTON, 54272},
               {289, 54255},
               {223, 54256},
               {300, 54257},
               {299, 54258},
               {290, 54259},
               {291, 54260},
               {305, 54265},
               {IDC_TERMINAL_FACTORY, 54266},
               {IDC_TERMINAL_CHOOSE, 54267}});
    CUtilities utilities;
    for (int i = 0; i < 5; ++i) {
        const NumberList& list = kLists[i];
        m_numbers[i] = m_storedNumbers[i] = utilities.GetRegistryInt(kSection, list.name, list.def);
        FillNumbers(m_numberBoxes[i], list.first, list.last, list.step, list.format);
        SelectData(m_numberBoxes[i], m_numbers[i]);
    }
    m_strFace = m_strStoredFace = utilities.GetRegistryString(kSection, "Font Name", "TERMINAL");
    SetDlgItemText(IDC_TERMINAL_FONT_NAME, m_strFace.c_str());
    if (CWnd* face = GetDlgItem(IDC_TERMINAL_FONT_NAME)) face->EnableWindow(FALSE);
    const CK5App* app = K5App();
    // Colours come from the application's copies, not from the registry, and are listed in the
    // order of the colour enum.
    const int colours[TERMINAL_COLOUR_KINDS] = {app->m_nStartForeground, app->m_nStartBackground,
                                                app->m_nStartHighForeground, app->m_nStartHighBackground};
    for (int k = 0; k < TERMINAL_COLOUR_KINDS; ++k)
        m_colours[k] = m_storedColours[k] = colours[k];
    FillMessages(m_kindBox, 54268, TERMINAL_COLOUR_KINDS);
    // SetCurSel sends no selection-change message, so OnKindChange does not run here and the index
    // must be set by hand.
    m_nKind = 0;
    m_kindBox.SetCurSel(0);
}

// A value out of range is replaced by the list's fixed replacement, not by the nearest limit: 70
// rows become 25, not 60. The field is rewritten so that it agrees with m_numbers.
void COptionsTerminalPage::CheckNumber(int list) {
    const NumberList& l = kLists[list];
    int value = NumberIn(l.control);
    if (value < l.low || value > l.high) {
        value = l.replacement;
        ShowNumber(l.control, value);
    }
    m_numbers[list] = value;
    Redraw();
}

// Fields that were not edited are passed over, so their loaded values stay as they are.
void COptionsTerminalPage::CheckFields() {
    for (int i = 0; i < 5; ++i)
        if (Edited(kLists[i].control)) CheckNumber(i);
}

void COptionsTerminalPage::OnKindChange() {
    const int selected = m_kindBox.GetCurSel();
    // GetCurSel returns -1 when nothing is selected. Keeping the previous kind then keeps m_nKind
    // usable as an index into m_colours and kKinds.
    if (selected >= 0) m_nKind = selected;
    Redraw();
}

void COptionsTerminalPage::OnFontDialog() {
    CClientDC dc(this);
    LOGFONT lf{};
    // The negative sign asks for character height, and points become pixels: 12 points at 96 dots
    // per inch give -16.
    lf.lfHeight = -MulDiv(m_numbers[HEIGHT], dc.GetDeviceCaps(LOGPIXELSY), POINTS_PER_INCH);
    lf.lfWeight = m_numbers[WEIGHT];
    lf.lfQuality = 2;
    // Cuts a long name to fit and always terminates it, so at most 31 characters reach the dialog.
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", m_strFace.c_str());
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_NOSCRIPTSEL;
    if (ChooseFontA(&cf)) {
        m_strFace = lf.lfFaceName;
        SetDlgItemText(IDC_TERMINAL_FONT_NAME, m_strFace.c_str());
        // The dialog reports tenths of a point, so 120 becomes 12. The list starts at 4 in steps
        // of 1, hence item 8 is selected for 12.
        m_numbers[HEIGHT] = cf.iPointSize / 10;
        // A height beyond the list leaves it without a selection.
        m_numberBoxes[HEIGHT].SetCurSel(m_numbers[HEIGHT] - kLists[HEIGHT].first);
    }
    Redraw();
}

void COptionsTerminalPage::OnChooseColour() {
    CK5App* app = K5App();
    app->SetStatusText(CMessageFile().GetText(54264));
    // The dialog writes the user's custom colours back into this array, so it gets a local copy of
    // the constant table. Such edits last only for this call.
    COLORREF custom[16];
    std::copy(std::begin(kCustomColours), std::end(kCustomColours), custom);
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = custom;
    cc.Flags = CC_SOLIDCOLOR | CC_PREVENTFULLOPEN;
    // The exact colour picked is not kept, only its palette index, so the swatch may show a
    // different shade from the one chosen.
    if (ChooseColorA(&cc)) m_colours[m_nKind] = terminal_palette_index(cc.rgbResult);
    // Runs after a cancel too, so the hint set above does not stay in the status bar.
    app->SetStatusText(SavedStatus());
    Redraw();
}

void COptionsTerminalPage::OnFactoryColour() {
    m_colours[m_nKind] = kKinds[m_nKind].factory;
    Redraw();
}

void COptionsTerminalPage::Redraw() {
    // FALSE leaves the background unerased, which avoids flicker; PaintPreview fills its own
    // rectangle before it draws text.
    Invalidate(FALSE);
}

void COptionsTerminalPage::OnPaint() {
    CPaintDC dc(this);
    PaintSwatch(dc, IDC_TERMINAL_COLOUR_KIND, palette_colour(m_colours[m_nKind]));
    PaintPreview(dc);
}

void COptionsTerminalPage::PaintPreview(CDC& dc) {
    CFont font;
    font.CreateFont(m_numbers[HEIGHT], m_numbers[WIDTH], 0, 0, m_numbers[WEIGHT], 0, 0, 0, DEFAULT_CHARSET, 0,
                    0, 0, 0, m_strFace.c_str());
    // The previous font is kept so that it can be selected back at the end; a font must not be
    // deleted while a device context still holds it.
    CFont* old = dc.SelectObject(&font);
    dc.FillSolidRect(&kPreview, palette_colour(m_colours[BACKGROUND]));
    char numbers[64];
    // Each number takes at least six characters, so 12, 10 and 400 line up as columns behind the
    // face name. Three 32-bit values need at most 33 characters, well within the buffer.
    std::snprintf(numbers, sizeof numbers, "% 6i% 6i% 6i", m_numbers[HEIGHT], m_numbers[WIDTH],
                  m_numbers[WEIGHT]);
    const std::string fontLine = m_strFace + numbers;
    CMessageFile messages;
    const std::string normal = messages.LoadText(54261), high = messages.LoadText(54262);
    dc.SetTextColor(palette_colour(m_colours[FOREGROUND]));
    dc.SetBkColor(palette_colour(m_colours[BACKGROUND]));
    dc.TextOut(PREVIEW_X, PREVIEW_FONT_Y, fontLine.c_str(), static_cast<int>(fontLine.size()));
    dc.TextOut(PREVIEW_X, PREVIEW_NORMAL_Y, normal.c_str(), static_cast<int>(normal.size()));
    // A new device context draws text opaquely, so the background colour set here appears as a
    // band behind the highlighted line only.
    dc.SetTextColor(palette_colour(m_colours[HIGH_FOREGROUND]));
    dc.SetBkColor(palette_colour(m_colours[HIGH_BACKGROUND]));
    dc.TextOut(PREVIEW_X, PREVIEW_HIGH_Y, high.c_str(), static_cast<int>(high.size()));
    dc.SelectObject(old);
}

void COptionsTerminalPage::SaveChanges() {
    CK5App* app = K5App();
    // The first three lists are the font's height, width and weight; the window size lists follow
    // in their own loop after the face name.
    for (int i = 0; i < 3; ++i) {
        if (m_numbers[i] == m_storedNumbers[i]) continue;
        WriteUserInt(kSection, kLists[i].name, m_numbers[i]);
        m_bRestart = 1;
    }
    if (m_strFace != m_strStoredFace) {
        WriteUserString(kSection, "Font Name", m_strFace);
        m_bRestart = 1;
    }
    for (int i = ROWS; i <= COLUMNS; ++i) {
        if (m_numbers[i] == m_storedNumbers[i]) continue;
        WriteUserInt(kSection, kLists[i].name, m_numbers[i]);
        m_bRestart = 1;
    }
    // Pointers in colour enum order, so that index k reaches the application's copy for the same
    // kind as m_colours[k].
    int* copies[TERMINAL_COLOUR_KINDS] = {&app->m_nStartForeground, &app->m_nStartBackground,
                                          &app->m_nStartHighForeground, &app->m_nStartHighBackground};
    for (int k = 0; k < TERMINAL_COLOUR_KINDS; ++k) {
        if (m_colours[k] == m_storedColours[k]) continue;
        // The registry receives the palette index, while the two highlight members below receive
        // the actual colour looked up from it.
        WriteUserInt(kSection, kKinds[k].name, m_colours[k]);
        *copies[k] = m_colours[k];
        // The highlight colours are drawn from the application's copies at once; the normal ones ask for the
        // restart notice.
        if (k == HIGH_FOREGROUND) app->m_startHighText = palette_colour(m_colours[k]);
        if (k == HIGH_BACKGROUND) app->m_startHighBackground = palette_colour(m_colours[k]);
        if (k == FOREGROUND || k == BACKGROUND) m_bRestart = 1;
    }
    // Shown once after all writes, however many settings asked for it. A change to the highlight
    // colours alone does not set the flag.
    if (m_bRestart) CMessageFile().ShowSettingsNotice();
}
