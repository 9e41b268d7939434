// The static control: text (aligned, wrapped or not, with or without & prefixes), filled and framed
// rectangles, etched lines, bitmaps and icons; notifications on clicks when asked.
#include "platform/controls/control_base.h"
#include "platform/controls/control_colors.h"
#include "platform/window/images.h"

namespace {

// Answers the messages of the static window class through one procedure with a StaticState per
// window. The window name reaches load_named_image at creation and again on WM_SETTEXT, where the
// icon and bitmap styles take it as a resource name. STM_SETIMAGE and STM_SETICON put a caller's
// handle into the same slot, and own_image records whether the control has to delete what is
// there. Painting picks a branch by the style's type bits and reads the text back from the window,
// so the state keeps no copy of it.
struct StaticState {
    HFONT font = nullptr;
    HANDLE image = nullptr;
    // Has to change together with image, because sizing, drawing and deleting all choose their
    // calls by it.
    WPARAM image_type = IMAGE_BITMAP;
    bool own_image = false; // loaded from the resources by the control itself
    // Filled at WM_NCCREATE, so it is ready when WM_CREATE loads the image named by the window
    // text.
    HINSTANCE instance = nullptr;
};

// The kind is a number and not a set of flags, so it is masked out and compared as a whole:
// SS_CENTER | SS_NOPREFIX is 0x81 and gives 0x01, SS_CENTER.
DWORD kind_of(DWORD style) {
    return style & SS_TYPEMASK;
}

// Deletes only a bitmap the control loaded. Icons from LoadIcon are shared and handles from
// STM_SETIMAGE belong to the caller, so those are merely forgotten. The cleared fields make a
// second call do nothing.
void release_image(StaticState* s) {
    if (s->own_image && s->image && s->image_type == IMAGE_BITMAP)
        DeleteObject(static_cast<HGDIOBJ>(s->image));
    s->image = nullptr;
    s->own_image = false;
}

// An image static takes the size of its image unless it centres the image.
void fit_to_image(HWND h, StaticState* s) {
    // With SS_REALSIZEIMAGE set as well, the window is still resized; SS_CENTERIMAGE alone keeps
    // the size it was given.
    if (!s->image || (window_style(h) & (SS_CENTERIMAGE | SS_REALSIZEIMAGE)) == SS_CENTERIMAGE) return;
    // Anything but a bitmap counts as 32 by 32. draw_image assumes the same size, so the two have
    // to be changed together.
    int w = 32, hh = 32;
    if (s->image_type == IMAGE_BITMAP) {
        BITMAP bm{};
        if (!GetObject(static_cast<HGDIOBJ>(s->image), sizeof bm, &bm)) return;
        w = bm.bmWidth;
        hh = bm.bmHeight;
    }
    SetWindowPos(h, nullptr, 0, 0, w, hh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Loads the image a static's text names.
void load_named_image(HWND h, StaticState* s, const char* name) {
    DWORD kind = kind_of(window_style(h));
    if (kind != SS_ICON && kind != SS_BITMAP) return;
    // Comes before the check of the name, so that setting an empty text also takes the old image
    // away.
    release_image(s);
    if (!name || !*name) return;
    if (kind == SS_ICON) {
        s->image = LoadIcon(s->instance, name);
        // A null instance looks among the system's own icons when the module has none of that
        // name.
        if (!s->image) s->image = LoadIcon(nullptr, name);
        s->image_type = IMAGE_ICON;
    } else {
        s->image = LoadBitmap(s->instance, name);
        s->image_type = IMAGE_BITMAP;
        // LoadBitmap creates a new object for the caller to delete; after a failed load there is
        // nothing to own.
        s->own_image = s->image != nullptr;
    }
    fit_to_image(h, s);
}

void draw_image(HDC dc, StaticState* s, const RECT& rc, bool centre) {
    if (!s->image) return;
    int w = 32, h = 32;
    if (s->image_type == IMAGE_BITMAP) {
        BITMAP bm{};
        GetObject(static_cast<HGDIOBJ>(s->image), sizeof bm, &bm);
        w = bm.bmWidth;
        h = bm.bmHeight;
    }
    int x = rc.left, y = rc.top;
    if (centre) {
        // A 32 pixel icon in a 100 pixel wide control starts at 34. In one 20 wide it starts at
        // -6, so both sides are cut equally.
        x = rc.left + ((rc.right - rc.left) - w) / 2;
        y = rc.top + ((rc.bottom - rc.top) - h) / 2;
    }
    if (s->image_type == IMAGE_BITMAP) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, static_cast<HGDIOBJ>(s->image));
        BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
        // The bitmap is taken out of the memory DC before the DC goes, so that it can be selected
        // or deleted again later.
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        DrawIcon(dc, x, y, static_cast<HICON>(s->image));
    }
}

void paint(HWND h, StaticState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    DWORD style = window_style(h);
    DWORD kind = kind_of(style);
    if (style & SS_SUNKEN) {
        // BF_ADJUST shrinks rc by the edge just drawn, so the fills, images and text below stay
        // inside it.
        DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    switch (kind) {
    case SS_BLACKRECT:
        FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYRECT:
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BACKGROUND));
        return;
    case SS_WHITERECT:
        FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
        return;
    case SS_BLACKFRAME:
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYFRAME:
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_BACKGROUND));
        return;
    case SS_WHITEFRAME:
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
        return;
    case SS_ETCHEDHORZ: {
        RECT r{rc.left, rc.top, rc.right, rc.top + 2};
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        return;
    }
    case SS_ETCHEDVERT: {
        RECT r{rc.left, rc.top, rc.left + 2, rc.bottom};
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
        return;
    }
    case SS_ETCHEDFRAME:
        DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT);
        return;
    case SS_OWNERDRAW:
    case SS_USERITEM:
    case SS_ENHMETAFILE:
        return;
    default:
        break;
    }
    HBRUSH bg = control_color(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &rc, bg);
    if (kind == SS_ICON || kind == SS_BITMAP) {
        draw_image(dc, s, rc, (style & SS_CENTERIMAGE) != 0);
        return;
    }
    std::string text = window_text(h);
    if (text.empty()) return;
    UINT format = DT_EXPANDTABS;
    switch (kind) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT;
        break;
    case SS_SIMPLE:
        format |= DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DrawText centres vertically only with DT_SINGLELINE, which would undo wrapping. The wrapped
    // kinds therefore stay at the top, and the flag matters for SS_SIMPLE and SS_LEFTNOWORDWRAP.
    if ((style & SS_CENTERIMAGE) && !(format & DT_WORDBREAK)) format |= DT_SINGLELINE | DT_VCENTER;
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    // Set after control_color has prepared the DC, so that grey replaces whatever text colour was
    // chosen by then.
    if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
    SelectObject(dc, old);
}

LRESULT static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    StaticState* s = control_state_for<StaticState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    DWORD style = window_style(h);
    switch (msg) {
    case WM_NCCREATE: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        s->instance = cs->hInstance;
        return r;
    }
    case WM_CREATE: {
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        load_named_image(h, s, cs->lpszName);
        return 0;
    }
    case WM_DESTROY:
        release_image(s);
        break;
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse on to the window beneath, so without SS_NOTIFY a click on
        // a label reaches the parent instead.
        if (!(style & SS_NOTIFY)) return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(h, msg, wp, lp, s);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        // Runs after DefWindowProc has stored the text. For the text kinds it returns at once; for
        // icons and bitmaps it swaps the image and may resize the window.
        load_named_image(h, s, reinterpret_cast<LPCSTR>(lp));
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        if (style & SS_NOTIFY) notify_parent(h, wp ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as done, which avoids a separate erase before paint does its own
        // filling.
        return 1;
    case WM_PAINT:
        return paint_control(h, s, paint);
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY) notify_parent(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY) notify_parent(h, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
        WPARAM type = msg == STM_SETICON ? IMAGE_ICON : wp;
        // STM_SETICON carries the handle in wParam, while STM_SETIMAGE has the image type there
        // and the handle in lParam.
        HANDLE handle = reinterpret_cast<HANDLE>(msg == STM_SETICON ? static_cast<LPARAM>(wp) : lp);
        // Read before release_image clears it. A bitmap the control owns is about to be deleted,
        // so null is returned for it; a handle the caller set earlier goes back to the caller.
        HANDLE old = s->own_image ? nullptr : s->image;
        release_image(s);
        s->image = handle;
        s->image_type = type;
        fit_to_image(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        // Asking for another type than the one held gives 0, so a caller never takes an icon for a
        // bitmap.
        return wp == s->image_type ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_GETICON:
        return s->image_type == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    default:
        break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

void register_static_class() {
    register_control_class(WC_STATIC, static_proc, CS_DBLCLKS, IDC_ARROW);
}
