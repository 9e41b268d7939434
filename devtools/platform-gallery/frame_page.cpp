// The gallery's frame page: an MDI frame with a menu bar and accelerators from the resources, a window menu
// that lists the children, two document windows, and a popup menu on the right mouse button.
#include "frame_page.h"

#include <cstdio>
#include <string>

#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "platform/window/desktop.h"
#include "platform/window/mdi.h"
#include "platform/window/menu.h"

namespace {

// Names both the menu bar and the accelerator table, which are separate kinds of resource.
constexpr int IDR_FRAME = 300;
constexpr int IDR_CONTEXT = 301;
constexpr UINT ID_NEW = 1100, ID_EXIT = 57665, ID_WRAP = 1114, ID_ABOUT = 57664;
constexpr UINT ID_CASCADE = 1120, ID_TILE_HORZ = 1121, ID_TILE_VERT = 1122, ID_ARRANGE = 1123;
// The MDI client numbers its children upwards from here, 2000 for the first, 2001 for the second.
// The range must stay clear of the command ids above, or choosing a window in the menu would run a
// command.
constexpr UINT kFirstChild = 2000;

struct FramePage {
    HWND frame = nullptr;
    HWND client = nullptr;
    // Counts documents ever made and does not go down when one closes, so a title is not used
    // twice.
    int documents = 0;
};

FramePage g_page;

// Needs the client window and the GalleryDocument class to exist already. The counter is raised
// before use, so the first title is "Document 1".
HWND new_document() {
    std::string title = "Document " + std::to_string(++g_page.documents);
    MDICREATESTRUCT mc{
        "GalleryDocument", title.c_str(), nullptr, CW_USEDEFAULT, CW_USEDEFAULT, 360, 220, WS_VISIBLE, 0};
    return reinterpret_cast<HWND>(SendMessage(g_page.client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
}

LRESULT document_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        char title[64];
        GetWindowText(h, title, sizeof title);
        std::string text = std::string(title) + "\r\nRight-click for a popup menu.";
        RECT r;
        GetClientRect(h, &r);
        // Negative amounts shrink the rectangle, leaving a margin of 8 pixels around the text.
        InflateRect(&r, -8, -8);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawText(dc, text.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX);
        // The context must get its old font back before EndPaint releases it.
        SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_CONTEXTMENU: {
        HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(IDR_CONTEXT));
        // LoadMenu returns a bar, while TrackPopupMenu needs a popup, hence its first submenu. The
        // frame is the owner, so a choice reaches frame_proc as the same WM_COMMAND the menu bar
        // sends. The call returns after the menu has closed, and destroying the bar then frees the
        // submenu too.
        TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, GET_X_LPARAM(lp),
                       GET_Y_LPARAM(lp), 0, g_page.frame, nullptr);
        DestroyMenu(menu);
        return 0;
    }
    default:
        return DefMDIChildProc(h, msg, wp, lp);
    }
}

LRESULT frame_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        // The client adds its list of open windows to the third menu of the bar, so moving the
        // menus in the resource means changing this index.
        CLIENTCREATESTRUCT cc{GetSubMenu(GetMenu(h), 2), kFirstChild};
        // Created with no size: DefFrameProc fits the client to the frame on WM_SIZE, which
        // follows WM_CREATE.
        g_page.client =
            CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                           0, 0, 0, h, nullptr, nullptr, &cc);
        // Returning -1 makes CreateWindow fail, and create_frame then reports false.
        return g_page.client ? 0 : -1;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ID_NEW:
            new_document();
            return 0;
        case ID_EXIT:
            DestroyWindow(h);
            return 0;
        case ID_CASCADE:
            SendMessage(g_page.client, WM_MDICASCADE, 0, 0);
            return 0;
        case ID_TILE_HORZ:
            SendMessage(g_page.client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
            return 0;
        case ID_TILE_VERT:
            SendMessage(g_page.client, WM_MDITILE, MDITILE_VERTICAL, 0);
            return 0;
        case ID_ARRANGE:
            SendMessage(g_page.client, WM_MDIICONARRANGE, 0, 0);
            return 0;
        case ID_WRAP: {
            HMENU bar = GetMenu(h);
            // The check mark in the menu is the only record of this setting, so it is read back
            // and inverted.
            bool on = (GetMenuState(bar, ID_WRAP, MF_BYCOMMAND) & MF_CHECKED) != 0;
            CheckMenuItem(bar, ID_WRAP, MF_BYCOMMAND | (on ? MF_UNCHECKED : MF_CHECKED));
            return 0;
        }
        case ID_ABOUT:
            MessageBox(h, "The platform layer's frame, menus and MDI windows.", "Gallery", MB_OK);
            return 0;
        default:
            // Other ids must go on to DefFrameProc, which activates the child whose entry in the
            // window menu was chosen.
            break;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefFrameProc(h, g_page.client, msg, wp, lp);
}

// Both classes are registered before the frame exists, because new_document needs the second one.
// The same structure serves twice, so the document class keeps the arrow cursor.
bool create_frame() {
    WNDCLASS wc{};
    wc.lpfnWndProc = frame_proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "GalleryFrame";
    RegisterClass(&wc);
    wc.lpfnWndProc = document_proc;
    // A system colour stands for a brush when raised by one, which keeps colour number 0 distinct
    // from no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "GalleryDocument";
    RegisterClass(&wc);
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(IDR_FRAME));
    g_page.frame = CreateWindow("GalleryFrame", "Platform gallery", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 20,
                                760, 520, nullptr, bar, nullptr, nullptr);
    if (!g_page.frame) return false;
    new_document();
    new_document();
    return true;
}

} // namespace

int run_frame_page(const char* screenshot) {
    if (!create_frame()) {
        std::fprintf(stderr, "platform-gallery: the frame could not be created\n");
        return 1;
    }
    HACCEL keys = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_FRAME));
    int status = 0;
    if (screenshot) {
        // The picture shows the window menu open: it is taken when the menu loop waits for input.
        bool taken = false;
        // Installed before the menu opens, because the SendMessage below returns only after the
        // menu has closed. The hook takes the picture from inside the menu loop and ends the menu;
        // the flag keeps later idle calls from repeating this.
        desktop_set_idle_hook([&] {
            if (taken) return false;
            taken = true;
            if (!display_screenshot(screenshot, nullptr)) {
                std::fprintf(stderr, "platform-gallery: cannot write %s\n", screenshot);
                status = 1;
            }
            EndMenu();
            return true;
        });
        // Acts like Alt+W and opens the menu with that underlined letter.
        SendMessage(g_page.frame, WM_SYSCOMMAND, SC_KEYMENU, 'w');
        // The hook refers to local variables, so it must be gone before this function returns.
        desktop_set_idle_hook(nullptr);
        DestroyWindow(g_page.frame);
        return status;
    }
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        // The MDI keys, such as Ctrl+F6 for the next window, are tried before the frame's own
        // table. A key that either has used is not dispatched again.
        if (TranslateMDISysAccel(g_page.client, &m) || TranslateAccelerator(g_page.frame, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return static_cast<int>(m.wParam); // the quit message's status
}
