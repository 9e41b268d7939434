// platform-gallery: shows the platform layer's windows in seven pages. The dialogs page shows the standard
// controls: one dialog comes from the gallery's resource text and holds a control of every kind; a second one
// is built in memory, field by field, the way a program assembles a dialog template at run time. The frame
// page shows an MDI frame with its menu bar, a popup menu and two document windows. The common page shows one
// of each common control; the common-dialogs page opens the open, save, colour and font dialogs. The pictures
// page shows a picture of every format the loader reads, a rectangle tracker and the preview of a printed
// page. The bars page shows a framework frame with two tool bars (combo boxes on the second) and a status
// bar. The grid page shows a grid control of a hundred thousand rows.
//
//   platform-gallery [--page dialogs|frame|common|commdlg|pictures|bars|grid]                     shows a
//   page until closed platform-gallery [--page dialogs|frame|common|commdlg|pictures|bars|grid] --screenshot
//   FILE renders it headless
//
// With OSTREL_SCRIPT=FILE it runs the steps of the script (platform/testing/script_runner.h) once the page is
// up.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/display/display.h"
#include "platform/resources/resources.h"
#include "platform/testing/script_runner.h"
#include "platform/window/images.h"

#include "bars_page.h"
#include "commdlg_page.h"
#include "common_page.h"
#include "frame_page.h"
#include "grid_page.h"
#include "picture_page.h"
#include "platform/base/byte_order.h"
#include "platform/startup/platform_services.h"

namespace {

constexpr int IDD_GALLERY = 100;
constexpr int IDB_FOLDER = 200;

// Appends template fields to a buffer, moving the write position up to each field's alignment.
struct TemplateBuffer {
    std::vector<BYTE> bytes;
    void put(const void* p, size_t n, size_t align) {
        const BYTE* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
        while (bytes.size() % align)
            bytes.push_back(0);
    }
    void u16(WORD v, size_t align = 1) {
        BYTE b[2];
        write_le16(b, v);
        put(b, 2, align);
    }
    void u32(DWORD v) {
        BYTE b[4];
        write_le32(b, v);
        put(b, 4, 1);
    }
    // Each byte of an ANSI text widened to 16 bits, then a 16-bit 0.
    void text(const char* s, size_t align) {
        std::vector<BYTE> w;
        for (const char* p = s; *p; ++p) {
            w.push_back(static_cast<BYTE>(*p));
            w.push_back(0);
        }
        w.push_back(0);
        w.push_back(0);
        put(w.data(), w.size(), align);
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const char* title) {
        u32(style | WS_CHILD | WS_VISIBLE);
        u32(0);
        u16(static_cast<WORD>(x));
        u16(static_cast<WORD>(y));
        u16(static_cast<WORD>(cx));
        u16(static_cast<WORD>(cy));
        u16(id);
        u16(0xFFFF);
        u16(atom);
        text(title, 2);
        u16(0, 4);
    }
};

std::vector<BYTE> memory_template() {
    TemplateBuffer t;
    const int items = 11;
    t.u32(0x80C80080 | WS_VISIBLE | DS_SETFONT); // caption, system menu, modal frame
    t.u32(0);
    t.u16(items);
    t.u16(340);
    t.u16(4);
    t.u16(200);
    t.u16(120);
    t.u16(0);
    t.u16(0);
    t.text("Built in memory", 1);
    t.u16(8, 2);
    t.text("ARIAL", 4);
    t.item(BS_NOTIFY | BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 100, 54, 14, 4096, DLG_ATOM_BUTTON, "Default");
    t.item(BS_NOTIFY | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 8, 8, 60, 10, 4097, DLG_ATOM_BUTTON,
           "Radio");
    t.item(BS_NOTIFY | BS_AUTOCHECKBOX | WS_TABSTOP, 8, 20, 60, 10, 4098, DLG_ATOM_BUTTON, "Check box");
    t.item(SS_NOPREFIX | SS_CENTER | WS_BORDER, 8, 34, 60, 10, 4099, DLG_ATOM_STATIC, "Text & field");
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 48, 60, 12, 4100, DLG_ATOM_EDIT, "Edit field");
    t.item(ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 64, 60, 30,
           4101, DLG_ATOM_EDIT, "Several\r\nlines");
    t.item(0xA000C3 | WS_TABSTOP, 76, 8, 56, 46, 4102, DLG_ATOM_LISTBOX, "");
    t.item(0x200340 | CBS_DROPDOWN | WS_TABSTOP, 76, 60, 56, 60, 4103, DLG_ATOM_COMBOBOX, "");
    t.item(BS_GROUPBOX, 138, 4, 58, 40, 4104, DLG_ATOM_BUTTON, "Frame box");
    t.item(SS_BLACKRECT, 146, 18, 40, 18, 4105, DLG_ATOM_STATIC, "");
    t.item(SBS_VERT, 140, 50, 10, 44, 4106, DLG_ATOM_SCROLLBAR, "");
    return t.bytes;
}

INT_PTR gallery_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK) {
            DestroyWindow(dlg);
            return TRUE;
        }
        return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // The scroll bar controls leave moving the thumb to their parent.
        HWND bar = reinterpret_cast<HWND>(lp);
        if (!bar) return FALSE;
        int pos = static_cast<int>(SendMessage(bar, SBM_GETPOS, 0, 0)), lo = 0, hi = 0;
        SendMessage(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
        switch (LOWORD(wp)) {
        case SB_LINEUP:
            --pos;
            break;
        case SB_LINEDOWN:
            ++pos;
            break;
        case SB_PAGEUP:
            pos -= 10;
            break;
        case SB_PAGEDOWN:
            pos += 10;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = static_cast<short>(HIWORD(wp));
            break;
        case SB_TOP:
            pos = lo;
            break;
        case SB_BOTTOM:
            pos = hi;
            break;
        default:
            return TRUE;
        }
        SendMessage(bar, SBM_SETPOS, static_cast<WPARAM>(pos < lo ? lo : pos > hi ? hi : pos), TRUE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void add_strings(HWND h, UINT msg, const std::vector<const char*>& items) {
    for (const char* s : items)
        SendMessage(h, msg, 0, reinterpret_cast<LPARAM>(s));
}

// Fills the controls with something to show.
void fill_gallery(HWND dlg) {
    SendDlgItemMessage(dlg, 104, BM_SETIMAGE, IMAGE_BITMAP,
                       reinterpret_cast<LPARAM>(LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_FOLDER))));
    CheckDlgButton(dlg, 105, BST_CHECKED);
    CheckDlgButton(dlg, 106, BST_INDETERMINATE);
    CheckRadioButton(dlg, 108, 110, 109);
    SetDlgItemText(dlg, 135, "Several lines\r\nof text that wrap\r\nand scroll");
    HWND list = GetDlgItem(dlg, 140);
    add_strings(list, LB_ADDSTRING, {"pear\t3", "Apple\t12", "banana\t7", "cherry\t40", "date\t1"});
    SendMessage(list, LB_SETCURSEL, 1, 0);
    HWND cols = GetDlgItem(dlg, 141);
    SendMessage(cols, LB_SETCOLUMNWIDTH, 40, 0);
    for (int i = 1; i <= 14; ++i) {
        std::string s = "Item " + std::to_string(i);
        SendMessage(cols, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    SendMessage(cols, LB_SETSEL, TRUE, 2);
    SendMessage(cols, LB_SETSEL, TRUE, 5);
    for (int id : {150, 151, 152})
        add_strings(GetDlgItem(dlg, id), CB_ADDSTRING, {"north", "east", "south", "west"});
    SendDlgItemMessage(dlg, 150, CB_SETCURSEL, 1, 0);
    SendDlgItemMessage(dlg, 151, CB_SETCURSEL, 2, 0);
    SendDlgItemMessage(dlg, 152, CB_SETCURSEL, 3, 0);
    SendDlgItemMessage(dlg, 160, SBM_SETRANGE, 0, 100);
    SendDlgItemMessage(dlg, 160, SBM_SETPOS, 30, TRUE);
    SendDlgItemMessage(dlg, 161, SBM_SETRANGE, 0, 10);
    SendDlgItemMessage(dlg, 161, SBM_SETPOS, 7, TRUE);
}

void fill_memory(HWND dlg) {
    add_strings(GetDlgItem(dlg, 4102), LB_ADDSTRING, {"gamma", "Alpha", "beta"});
    add_strings(GetDlgItem(dlg, 4103), CB_ADDSTRING, {"one", "two", "three"});
    SendDlgItemMessage(dlg, 4103, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dlg, 4097, BST_CHECKED);
    SendDlgItemMessage(dlg, 4106, SBM_SETRANGE, 0, 4);
    SendDlgItemMessage(dlg, 4106, SBM_SETPOS, 1, TRUE);
}

void pump_all(const std::vector<HWND>& dialogs) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        bool done = false;
        for (HWND d : dialogs)
            if (IsWindow(d) && IsDialogMessage(d, &m)) {
                done = true;
                break;
            }
        if (!done) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

// The gallery's page, shown until it is closed; returns the program's status.
int run_gallery(int argc, char** argv) {
    const char* screenshot = nullptr;
    std::string page = "dialogs";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "frame") == 0 || std::strcmp(argv[i + 1], "dialogs") == 0 ||
                    std::strcmp(argv[i + 1], "common") == 0 || std::strcmp(argv[i + 1], "commdlg") == 0 ||
                    std::strcmp(argv[i + 1], "pictures") == 0 || std::strcmp(argv[i + 1], "bars") == 0 ||
                    std::strcmp(argv[i + 1], "grid") == 0)) {
            page = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: platform-gallery [--page dialogs|frame|common|commdlg|pictures|bars|grid] "
                         "[--screenshot FILE.png]\n");
            return 2;
        }
    }
    // A screenshot is taken on a clock that stands still, so that a caret's blink or any other timer
    // cannot make two runs differ however slowly the machine runs.
    static VirtualClock still_clock;
    install_platform_services();
    if (screenshot) {
        set_clock(&still_clock);
        display_open(DisplayKind::Headless, 1024, 640);
    } else {
        display_open_default();
        script_runner_start_from_environment();
    }
    if (page == "frame" || page == "commdlg" || page == "pictures" || page == "bars" || page == "grid") {
        int status = page == "frame"     ? run_frame_page(screenshot)
                     : page == "grid"    ? run_grid_page(screenshot)
                     : page == "commdlg" ? run_commdlg_page(screenshot)
                     : page == "bars"    ? run_bars_page(screenshot)
                                         : run_picture_page(GALLERY_PICTURES, screenshot);
        display_close();
        return status;
    }

    std::vector<HWND> dialogs;
    if (page == "common") {
        dialogs.push_back(create_common_page());
    } else {
        std::vector<BYTE> tmpl = memory_template();
        dialogs.push_back(CreateDialog(nullptr, MAKEINTRESOURCE(IDD_GALLERY), nullptr, gallery_proc));
        dialogs.push_back(CreateDialogIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()),
                                               nullptr, gallery_proc));
    }
    for (HWND d : dialogs)
        if (!d) {
            std::fprintf(stderr, "platform-gallery: a dialog could not be created\n");
            display_close();
            return 1;
        }
    if (page == "dialogs") {
        fill_gallery(dialogs[0]);
        fill_memory(dialogs[1]);
    }

    int status = 0;
    if (screenshot) {
        if (page == "dialogs") SetFocus(GetDlgItem(dialogs[0], 130));
        pump_all(dialogs);
        if (!display_screenshot(screenshot, nullptr)) {
            std::fprintf(stderr, "platform-gallery: cannot write %s\n", screenshot);
            status = 1;
        }
    } else {
        MSG m;
        auto any_open = [&] {
            for (HWND d : dialogs)
                if (IsWindow(d)) return true;
            return false;
        };
        while (any_open() && GetMessage(&m, nullptr, 0, 0) > 0) {
            bool done = false;
            for (HWND d : dialogs)
                if (IsWindow(d) && IsDialogMessage(d, &m)) {
                    done = true;
                    break;
                }
            if (!done) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        if (m.message == WM_QUIT) status = static_cast<int>(m.wParam); // a script's quit gives its status
    }
    display_close();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    int status = run_gallery(argc, argv);
    // A script that drove the gallery judges how it ended.
    return script_runner_end(status, status);
}
