// COptionsTerminalPage (template 155): the look of the terminal window (user registry, "START Window"): its
// font, its size in rows and columns, and the four start colours (indexes into the eight-colour terminal
// palette). The terminal window reads the font and size each time it is made; the start colours are also held
// by the running program and take effect at once. A preview shows the chosen font and colours.
#pragma once

#include <string>

#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_TERMINAL = 155;
constexpr int IDC_TERMINAL_FONT_NAME = 298;
constexpr int IDC_TERMINAL_FONT_BUTTON = 292;
constexpr int IDC_TERMINAL_HEIGHT = 293;
constexpr int IDC_TERMINAL_WIDTH = 294;
constexpr int IDC_TERMINAL_WEIGHT = 301;
constexpr int IDC_TERMINAL_ROWS = 295;
constexpr int IDC_TERMINAL_COLUMNS = 296;
constexpr int IDC_TERMINAL_COLOUR_KIND = 306;
constexpr int IDC_TERMINAL_FACTORY = 307;
constexpr int IDC_TERMINAL_CHOOSE = 304;

// The four colour kinds: foreground, background, highlight foreground, highlight background.
constexpr int TERMINAL_COLOUR_KINDS = 4;

// The palette index nearest an RGB colour by the page's rules (black when no rule holds).
int terminal_palette_index(COLORREF colour);

class COptionsTerminalPage : public COptionsPage {
public:
    explicit COptionsTerminalPage(CWnd* parent = nullptr);

    // The number lists, in the order of their table (height, width, weight, rows, columns).
    CComboBox m_numberBoxes[5];
    CComboBox m_kindBox;
    std::string m_strFace, m_strStoredFace;
    int m_numbers[5] = {}, m_storedNumbers[5] = {};
    int m_colours[TERMINAL_COLOUR_KINDS] = {}, m_storedColours[TERMINAL_COLOUR_KINDS] = {};
    int m_nKind = 0;
    int m_bRestart = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void ReadSettings() override;
    void CheckFields() override;
    void SaveChanges() override;
    template <int List> void OnNumberKillFocus() { CheckNumber(List); }
    void OnKindChange();
    void OnFontDialog();
    void OnChooseColour();
    void OnFactoryColour();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void CheckNumber(int list);
    void PaintPreview(CDC& dc);
    void Redraw();
};
