#include "commdlg_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/display/display.h"
#include "platform/resources/dialog_template.h"
#include "platform/testing/driver.h"

namespace {

constexpr WORD ID_OPEN = 101, ID_SAVE = 102, ID_COLOUR = 103, ID_FONT = 104, ID_RESULT = 110;

std::vector<BYTE> page_template() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    t.x = 10;
    t.y = 10;
    t.cx = 250;
    t.cy = 70;
    t.caption = ansi_to_template_text("Common dialogs");
    t.point_size = 8;
    t.face = ansi_to_template_text("MS Sans Serif");
    const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
    t.items = {
        dialog_item_template(DLG_ATOM_BUTTON, ID_OPEN, "&Open...", 6, 6, 54, 14, button | WS_GROUP),
        dialog_item_template(DLG_ATOM_BUTTON, ID_SAVE, "&Save As...", 66, 6, 54, 14, button),
        dialog_item_template(DLG_ATOM_BUTTON, ID_COLOUR, "&Color...", 126, 6, 54, 14, button),
        dialog_item_template(DLG_ATOM_BUTTON, ID_FONT, "&Font...", 186, 6, 54, 14, button),
        dialog_item_template(DLG_ATOM_STATIC, ID_RESULT, "Nothing chosen yet", 6, 28, 234, 18,
                             SS_NOPREFIX | WS_BORDER),
        dialog_item_template(DLG_ATOM_BUTTON, IDCANCEL, "Close", 186, 50, 54, 14, button),
    };
    std::vector<BYTE> bytes;
    dialog_template_write(t, &bytes);
    return bytes;
}

// What the page keeps between dialogs, as a program would.
struct PageState {
    COLORREF colour = RGB(0, 128, 128);
    COLORREF custom[16] = {};
    LOGFONT font{};
};
PageState g_state;

std::string choose_file(HWND page, bool save) {
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = page;
    ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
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
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc)) return "Cancelled";
    g_state.colour = cc.rgbResult;
    char text[64];
    std::snprintf(text, sizeof text, "Color: %d, %d, %d", GetRValue(cc.rgbResult), GetGValue(cc.rgbResult),
                  GetBValue(cc.rgbResult));
    return text;
}

std::string choose_font(HWND page) {
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = page;
    cf.lpLogFont = &g_state.font;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&cf)) return "Cancelled";
    char text[96];
    std::snprintf(text, sizeof text, "Font: %s, %d.%d points", g_state.font.lfFaceName, cf.iPointSize / 10,
                  cf.iPointSize % 10);
    return text;
}

INT_PTR page_proc(HWND page, UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return FALSE;
    std::string result;
    switch (LOWORD(wp)) {
    case ID_OPEN: result = choose_file(page, false); break;
    case ID_SAVE: result = choose_file(page, true); break;
    case ID_COLOUR: result = choose_colour(page); break;
    case ID_FONT: result = choose_font(page); break;
    case IDCANCEL: DestroyWindow(page); return TRUE;
    default: return FALSE;
    }
    SetDlgItemText(page, ID_RESULT, result.c_str());
    return TRUE;
}

} // namespace

int run_commdlg_page(const char* screenshot) {
    std::strcpy(g_state.font.lfFaceName, "Arial");
    g_state.font.lfHeight = -16;
    g_state.font.lfWeight = FW_NORMAL;
    std::vector<BYTE> tmpl = page_template();
    HWND page = CreateDialogIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), nullptr, page_proc);
    if (!page) {
        std::fprintf(stderr, "platform-gallery: the common-dialogs page could not be created\n");
        return 1;
    }
    int status = 0;
    if (screenshot) {
        // The colour dialog, fully open, photographed from inside its own loop and then closed.
        ui_install_idle_steps();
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
    while (IsWindow(page) && GetMessage(&m, nullptr, 0, 0) > 0) {
        if (IsDialogMessage(page, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return status;
}
