/*
 * Shows a dialog, built in memory, whose buttons each run one common dialog and write a one-line
 * summary of the outcome under the buttons. page_proc picks the function by control id; that
 * function fills the dialog's structure, runs it modally and returns the text to show, "Cancelled"
 * when the call returns false. The colour, font, printer settings and margins live in g_state, so
 * the next opening starts from the last accepted ones, while a chosen file name is not kept. Given
 * a screenshot name, run_commdlg_page opens the colour dialog straight away and never enters the
 * page's message loop.
 */
#include "commdlg_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/global_memory.h"
#include "platform/commdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/display/display.h"
#include "platform/resources/dialog_template.h"
#include "platform/testing/driver.h"

namespace {

constexpr WORD ID_OPEN = 101, ID_SAVE = 102, ID_COLOUR = 103, ID_FONT = 104, ID_PRINT = 105, ID_PAGE = 106,
               ID_RESULT = 110;

// Positions and sizes are in dialog units, scaled by the font named here, which the dialog uses
// because DS_SETFONT is set. The buttons stand in columns 60 units apart, at 6, 66, 126 and 186.
std::vector<BYTE> page_template() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    t.x = 10;
    t.y = 10;
    t.cx = 250;
    t.cy = 90;
    t.caption = ansi_to_template_text("Common dialogs");
    t.point_size = 8;
    t.face = ansi_to_template_text("MS Sans Serif");
    const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
    t.items = {
        dialog_item_template(DLG_ATOM_BUTTON, ID_OPEN, "&Open...", 6, 6, 54, 14, button | WS_GROUP),
        dialog_item_template(DLG_ATOM_BUTTON, ID_SAVE, "&Save As...", 66, 6, 54, 14, button),
        dialog_item_template(DLG_ATOM_BUTTON, ID_COLOUR, "&Color...", 126, 6, 54, 14, button),
        dialog_item_template(DLG_ATOM_BUTTON, ID_FONT, "&Font...", 186, 6, 54, 14, button),
        dialog_item_template(DLG_ATOM_BUTTON, ID_PRINT, "&Print...", 6, 26, 54, 14, button),
        dialog_item_template(DLG_ATOM_BUTTON, ID_PAGE, "Pa&ge Setup...", 66, 26, 54, 14, button),
        dialog_item_template(DLG_ATOM_STATIC, ID_RESULT, "Nothing chosen yet", 6, 48, 234, 18,
                             SS_NOPREFIX | WS_BORDER),
        dialog_item_template(DLG_ATOM_BUTTON, IDCANCEL, "Close", 186, 70, 54, 14, button),
    };
    std::vector<BYTE> bytes;
    dialog_template_write(t, &bytes);
    return bytes;
}

// What the page keeps between dialogs, as a program would.
struct PageState {
    COLORREF colour = RGB(0, 128, 128);
    // ChooseColorA reads and writes sixteen entries through lpCustColors, so the array must keep
    // this length.
    COLORREF custom[16] = {};
    LOGFONT font{};
    // The printer and its settings, shared by the print and page-setup dialogs, and the page's margins.
    HGLOBAL devMode = nullptr, devNames = nullptr;
    // Left, top, right, bottom: 20 mm at the sides, 25 mm above and below. The unit must agree
    // with the flag passed in choose_page.
    RECT margins{2000, 2500, 2000, 2500}; // hundredths of a millimetre
};
PageState g_state;

// Serves both the open and the save button. The buffer starts empty, so no name is proposed, and
// it receives the full path when the dialog is accepted.
std::string choose_file(HWND page, bool save) {
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = page;
    // Pairs of shown text and pattern, each ended by a NUL. The literal's own terminator supplies
    // the second NUL that closes the list. The index below counts pairs from 1, so the text files
    // come first.
    ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // Added to a name typed without an extension: "notes" becomes "notes.txt".
    ofn.lpstrDefExt = "txt";
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
    BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    return ok ? std::string(save ? "Save: " : "Open: ") + file : "Cancelled";
}

std::string choose_colour(HWND page) {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = page;
    cc.rgbResult = g_state.colour;
    cc.lpCustColors = g_state.custom;
    // Without CC_RGBINIT the dialog would ignore rgbResult and not start from the last colour.
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc)) return "Cancelled";
    g_state.colour = cc.rgbResult;
    char text[64];
    std::snprintf(text, sizeof text, "Color: %d, %d, %d", GetRValue(cc.rgbResult), GetGValue(cc.rgbResult),
                  GetBValue(cc.rgbResult));
    return text;
}

// The dialog reads its starting font from g_state.font and writes the choice back into the same
// structure, so nothing has to be copied afterwards.
std::string choose_font(HWND page) {
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = page;
    cf.lpLogFont = &g_state.font;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&cf)) return "Cancelled";
    char text[96];
    // iPointSize counts tenths of a point: 120 gives "12.0" and 97 gives "9.7".
    std::snprintf(text, sizeof text, "Font: %s, %d.%d points", g_state.font.lfFaceName, cf.iPointSize / 10,
                  cf.iPointSize % 10);
    return text;
}

std::string choose_printer(HWND page) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = page;
    pd.hDevMode = g_state.devMode;
    pd.hDevNames = g_state.devNames;
    // PD_RETURNDC makes the dialog hand back a device context that belongs to the caller, which is
    // why it is deleted below.
    pd.Flags = PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_RETURNDC;
    pd.nFromPage = pd.nMinPage = 1;
    pd.nToPage = pd.nMaxPage = 9;
    BOOL ok = PrintDlgA(&pd);
    // Stored before the result is tested: the dialog may replace the memory blocks it was given,
    // and g_state must not go on holding old handles.
    g_state.devMode = pd.hDevMode;
    g_state.devNames = pd.hDevNames;
    if (!ok) return "Cancelled";
    DeleteDC(pd.hDC);
    const DEVMODE* m = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
    const char* names = static_cast<const char*>(GlobalLock(pd.hDevNames));
    char text[160];
    // DEVNAMES holds offsets from its own start, so the printer's name lies at names plus
    // wDeviceOffset. The from and to pages count only when PD_PAGENUMS is set; otherwise
    // everything is printed and the limits 1 to 9 are shown. The text has to be made before the
    // blocks are unlocked.
    std::snprintf(text, sizeof text, "Print: %s, %d copies, pages %d to %d",
                  names + reinterpret_cast<const DEVNAMES*>(names)->wDeviceOffset, m->dmCopies,
                  (pd.Flags & PD_PAGENUMS) ? pd.nFromPage : pd.nMinPage,
                  (pd.Flags & PD_PAGENUMS) ? pd.nToPage : pd.nMaxPage);
    GlobalUnlock(pd.hDevMode);
    GlobalUnlock(pd.hDevNames);
    return text;
}

std::string choose_page(HWND page) {
    PAGESETUPDLGA psd{};
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = page;
    psd.hDevMode = g_state.devMode;
    psd.hDevNames = g_state.devNames;
    // PSD_MARGINS makes the dialog start from rtMargin instead of its own default margins.
    psd.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    psd.rtMargin = g_state.margins;
    BOOL ok = PageSetupDlgA(&psd);
    g_state.devMode = psd.hDevMode;
    g_state.devNames = psd.hDevNames;
    if (!ok) return "Cancelled";
    g_state.margins = psd.rtMargin;
    const RECT& r = psd.rtMargin;
    char text[160];
    // Hundredths of a millimetre become millimetres, and %g drops trailing zeros: 2500 prints as
    // 25, 1270 as 12.7.
    std::snprintf(text, sizeof text, "Page: %g x %g mm, margins %g, %g, %g, %g mm", psd.ptPaperSize.x / 100.0,
                  psd.ptPaperSize.y / 100.0, r.left / 100.0, r.top / 100.0, r.right / 100.0,
                  r.bottom / 100.0);
    return text;
}

INT_PTR page_proc(HWND page, UINT msg, WPARAM wp, LPARAM) {
    // BN_CLICKED is zero, so the IDCANCEL that IsDialogMessage sends for the Escape key passes
    // this test as well as a real click.
    if (msg != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return FALSE;
    std::string result;
    switch (LOWORD(wp)) {
    case ID_OPEN:
        result = choose_file(page, false);
        break;
    case ID_SAVE:
        result = choose_file(page, true);
        break;
    case ID_COLOUR:
        result = choose_colour(page);
        break;
    case ID_FONT:
        result = choose_font(page);
        break;
    case ID_PRINT:
        result = choose_printer(page);
        break;
    case ID_PAGE:
        result = choose_page(page);
        break;
    case IDCANCEL:
        // The page is modeless, so it is destroyed rather than ended with EndDialog. Returning at
        // once skips the result text, whose control is gone by then.
        DestroyWindow(page);
        return TRUE;
    default:
        return FALSE;
    }
    SetDlgItemText(page, ID_RESULT, result.c_str());
    return TRUE;
}

} // namespace

int run_commdlg_page(const char* screenshot) {
    // The font dialog starts from this structure, so it needs a face and size before the first
    // use. A negative height is the character height in pixels: 16 at 96 dots per inch is 12
    // points.
    std::strcpy(g_state.font.lfFaceName, "Arial");
    g_state.font.lfHeight = -16;
    g_state.font.lfWeight = FW_NORMAL;
    std::vector<BYTE> tmpl = page_template();
    HWND page =
        CreateDialogIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), nullptr, page_proc);
    if (!page) {
        std::fprintf(stderr, "platform-gallery: the common-dialogs page could not be created\n");
        return 1;
    }
    int status = 0;
    if (screenshot) {
        // The colour dialog, fully open, photographed from inside its own loop and then closed.
        ui_install_idle_steps();
        // Queued before choose_colour, which does not return until its dialog closes. The step
        // runs while that dialog is the active window, and the posted IDCANCEL then lets the call
        // return. Holding status by reference works because this function is still waiting at that
        // point.
        ui_when_idle([screenshot, &status] {
            HWND colour = GetActiveWindow();
            if (!display_screenshot(screenshot, nullptr)) {
                std::fprintf(stderr, "platform-gallery: cannot write %s\n", screenshot);
                status = 1;
            }
            PostMessage(colour, WM_COMMAND, IDCANCEL, 0);
        });
        choose_colour(page);
        DestroyWindow(page);
        return status;
    }
    MSG m;
    // Closing the page posts no quit message, so the IsWindow test is what ends the loop;
    // GetMessage alone would go on waiting.
    while (IsWindow(page) && GetMessage(&m, nullptr, 0, 0) > 0) {
        // Handles Tab, the underlined letters and Escape. A message it has used must not be
        // dispatched a second time.
        if (IsDialogMessage(page, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // The print and page-setup dialogs pass these blocks to and fro through g_state, so they are
    // released only once the page has closed.
    GlobalFree(g_state.devMode);
    GlobalFree(g_state.devNames);
    return status;
}
