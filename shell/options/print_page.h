// COptionsPrintPage (template 150): the print engine's defaults: the default font and the code font, the
// paper size, orientation and margins (user registry, "Print"). Nothing is typed: every value field is a
// disabled edit, and the three Change buttons open the font dialog or the page-setup dialog. OK puts the
// changes into the print engine at once and writes them; Cancel drops what the Change buttons chose.
//
// The page works on a copy of the engine's settings: lengths in tenths of a millimetre, orientation 1
// portrait or 2 landscape, the paper-size code of the printer settings.
#pragma once

#include "runtime/print/printer.h"
#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_PRINT = 150;
constexpr int IDC_PRINT_DEFAULT_NAME = 228;
constexpr int IDC_PRINT_DEFAULT_SIZE = 200;
constexpr int IDC_PRINT_DEFAULT_WEIGHT = 231;
constexpr int IDC_PRINT_DEFAULT_STYLE = 232;
constexpr int IDC_PRINT_DEFAULT_CHANGE = 236;
constexpr int IDC_PRINT_CODE_NAME = 237;
constexpr int IDC_PRINT_CODE_SIZE = 201;
constexpr int IDC_PRINT_CODE_WEIGHT = 240;
constexpr int IDC_PRINT_CODE_STYLE = 242;
constexpr int IDC_PRINT_CODE_CHANGE = 244;
constexpr int IDC_PRINT_PAGE_HEIGHT = 247;
constexpr int IDC_PRINT_PAGE_WIDTH = 249;
constexpr int IDC_PRINT_LEFT = 251;
constexpr int IDC_PRINT_TOP = 255;
constexpr int IDC_PRINT_RIGHT = 253;
constexpr int IDC_PRINT_BOTTOM = 256;
constexpr int IDC_PRINT_PAPER_CODE = 356;
constexpr int IDC_PRINT_ORIENTATION = 357;
constexpr int IDC_PRINT_PAGE_SETUP = 258;

// The page's settings, as the engine holds them.
struct PrintPageSettings {
    PrintFontStyle defaults, code;
    int height = 0, width = 0;                    // tenths of a millimetre
    int left = 0, top = 0, right = 0, bottom = 0; // tenths of a millimetre
    int orientation = 1;
    int paperSize = 1;
};

class COptionsPrintPage : public COptionsPage {
public:
    explicit COptionsPrintPage(CWnd* parent = nullptr);

    PrintPageSettings m_settings;

protected:
    void ReadSettings() override;
    void SaveChanges() override;
    void OnChangeDefaultFont();
    void OnChangeCodeFont();
    void OnPageSetup();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFont(const PrintFontStyle& font, int nameControl, int sizeControl, int weightControl,
                  int styleControl);
    void ShowPage();
    void ChangeFont(PrintFontStyle& font);
    void SaveFont(PrintFontStyle& engine, const PrintFontStyle& chosen, const char* prefix);
};
