#include "forms/dialogs/picture_box_dialog.h"

#include <algorithm>
#include <vector>

#include "core/base/message_box.h"
#include "forms/pictures/picture.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/dialog_template.h"
#include "platform/window/images.h"

namespace {

constexpr int IDD_PICTURE_BOX = 331;

struct PictureState {
    CPictureBoxDlg* dlg = nullptr;
    CPicture picture;
};

// Template 331: a box captioned "Dialog" with OK and Cancel at the bottom, which the picture hides.
std::vector<BYTE> picture_template() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 277;
    t.cy = 226;
    t.caption = ansi_to_template_text("Dialog");
    t.point_size = 8;
    t.face = ansi_to_template_text("MS Sans Serif");
    const struct {
        WORD id;
        const char* text;
        short x;
        DWORD style;
    } buttons[] = {{IDOK, "OK", 160, BS_DEFPUSHBUTTON}, {IDCANCEL, "Cancel", 220, BS_PUSHBUTTON}};
    for (const auto& b : buttons)
        t.items.push_back(
            dialog_item_template(DLG_ATOM_BUTTON, b.id, b.text, b.x, 205, 50, 14, WS_TABSTOP | b.style));
    std::vector<BYTE> bytes;
    dialog_template_write(t, &bytes);
    return bytes;
}

// Centres a window over its owner, or over the screen when it has none, keeping it on the screen.
void centre_over_owner(HWND hwnd) {
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND owner = GetWindow(hwnd, GW_OWNER); owner && IsWindowVisible(owner)) GetWindowRect(owner, &over);
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = over.left + (over.right - over.left - w) / 2;
    int y = over.top + (over.bottom - over.top - h) / 2;
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

// Loads the picture, hides the buttons, sets the caption, sizes the dialog as the mode asks and centres it.
// False (after the message box) when there is nothing to show.
bool init(HWND hwnd, PictureState* s) {
    const CPictureBoxDlg& d = *s->dlg;
    if (GetFileAttributesA(d.m_fileName.c_str()) == INVALID_FILE_ATTRIBUTES) {
        owned_message_box(hwnd, (d.m_fileName + " does not exist").c_str(), d.m_caption.c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Any format the picture loader reads; its size is measured on the screen.
    if (!s->picture.LoadFromFile(d.m_fileName.c_str())) {
        owned_message_box(hwnd,
                          (d.m_fileName + " cannot be shown: it is not a picture this program reads").c_str(),
                          d.m_caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CClientDC screen(CWnd::FromHandle(hwnd));
    s->picture.MeasureOnDC(&screen);
    ShowWindow(GetDlgItem(hwnd, IDOK), SW_HIDE);
    ShowWindow(GetDlgItem(hwnd, IDCANCEL), SW_HIDE);
    SetWindowText(hwnd, d.m_caption.c_str());
    // Mode 0 sizes the window by the picture: 5 pixels wider and 32 higher, the frame and the caption's room;
    // the other modes take the size given. Either way the box is centred over its owner.
    int width = d.m_width, height = d.m_height;
    if (d.m_mode == PICTURE_BOX_FIT) {
        width = s->picture.m_width + 5;
        height = s->picture.m_height + 32;
    }
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    centre_over_owner(hwnd);
    return true;
}

void paint(HWND hwnd, PictureState& s) {
    CPaintDC dc(CWnd::FromHandle(hwnd));
    if (!s.picture.m_picture) return;
    // The given size is the window's outer size: the client area shows the part of the stretched picture
    // that the frame and the caption leave.
    if (s.dlg->m_mode == PICTURE_BOX_STRETCHED) {
        s.picture.Render(&dc, 0, 0, s.dlg->m_width, s.dlg->m_height, 0, 0);
    } else {
        s.picture.Render(&dc, 0, 0, s.picture.m_width, s.picture.m_height, 0, 0);
    }
}

INT_PTR picture_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hwnd, DWLP_USER, lp);
        if (!init(hwnd, reinterpret_cast<PictureState*>(lp))) {
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        }
        // With its buttons hidden the box itself takes the keys: Esc and Enter close it.
        SetFocus(hwnd);
        return FALSE;
    }
    auto* s = reinterpret_cast<PictureState*>(GetWindowLongPtr(hwnd, DWLP_USER));
    if (!s) return FALSE;
    switch (msg) {
    case WM_PAINT:
        paint(hwnd, *s);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(hwnd, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR CPictureBoxDlg::DoModal(HWND owner) {
    PictureState s;
    s.dlg = this;
    std::vector<BYTE> tmpl = picture_template();
    INT_PTR r = DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), owner,
                                       picture_proc, reinterpret_cast<LPARAM>(&s));
    return r;
}
