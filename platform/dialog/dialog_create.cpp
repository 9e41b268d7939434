// Dialogs from templates: reading the template, the dialog font and its units, the dialog window and its
// controls, and WM_INITDIALOG.
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog_impl.h"
#include "platform/resources/resources.h"

namespace {

// A template item with everything resolved that creation needs.
struct PlannedItem {
    const DialogItemTemplate* item;
    std::string class_name;
    std::string title;
};

// The class name of a template field, or "" when it names no registered class.
std::string resolve_class(const TemplateName& n) {
    std::string name;
    if (n.kind == TemplateName::number) {
        const char* predefined = dialog_class_atom_name(n.ordinal);
        if (predefined)
            name = predefined;
        else if (n.ordinal >= 0xC000)
            name = "#" + std::to_string(n.ordinal);
        else
            return "";
    } else if (n.kind == TemplateName::text) {
        name = template_text_to_ansi(n.name);
    } else {
        return "";
    }
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, name.c_str(), &wc)) return "";
    return name;
}

// The dialog base units of a font on the screen.
void font_units(HFONT font, int* bx, int* by) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    LONG height = 0;
    LONG width = GdiGetCharDimensions(dc, &tm, &height);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    *bx = width > 0 ? static_cast<int>(width) : 8;
    *by = height > 0 ? static_cast<int>(height) : 16;
}

RECT units_to_pixels(int bx, int by, int x, int y, int cx, int cy) {
    RECT r{MulDiv(x, bx, 4), MulDiv(y, by, 8), 0, 0};
    r.right = r.left + MulDiv(cx, bx, 4);
    r.bottom = r.top + MulDiv(cy, by, 8);
    return r;
}

// Places a top-level dialog: its client area at the template position relative to the owner's client area (or
// to the screen), centred when asked, and kept on the desktop.
void place_popup(const DialogTemplate& t, HWND owner, int bx, int by, RECT* wr) {
    RECT r = units_to_pixels(bx, by, t.x, t.y, t.cx, t.cy);
    AdjustWindowRectEx(&r, t.style, FALSE,
                       t.ex_style | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0));
    int w = r.right - r.left, h = r.bottom - r.top;
    POINT origin{0, 0};
    if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    int x = origin.x + r.left, y = origin.y + r.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (t.style & DS_CENTER) {
        x = (sw - w) / 2;
        y = (sh - h) / 2;
    }
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = sh - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    *wr = RECT{x, y, x + w, y + h};
}

} // namespace

LONG GetDialogBaseUnits() {
    int bx, by;
    font_units(nullptr, &bx, &by);
    return MAKELONG(static_cast<WORD>(bx), static_cast<WORD>(by));
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogInfo* info = dialog_info(dialog);
    if (!info || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    rect->left = MulDiv(rect->left, info->base_x, 4);
    rect->right = MulDiv(rect->right, info->base_x, 4);
    rect->top = MulDiv(rect->top, info->base_y, 8);
    rect->bottom = MulDiv(rect->bottom, info->base_y, 8);
    return TRUE;
}

// Creates a dialog from template bytes (at most `size` of them). Null when the template cannot be read, names
// a class that does not exist, or a control cannot be created.
HWND create_dialog_from_template(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc,
                                 LPARAM param, bool modal) {
    DialogTemplate t;
    if (!data || dialog_template_parse(data, size, &t) != DLGT_OK) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string dialog_class = "#32770";
    if (t.window_class.kind != TemplateName::none) {
        dialog_class = resolve_class(t.window_class);
        if (dialog_class.empty()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
    }
    std::vector<PlannedItem> plan;
    plan.reserve(t.items.size());
    for (const DialogItemTemplate& item : t.items) {
        PlannedItem p{&item, resolve_class(item.window_class), {}};
        if (p.class_name.empty()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (item.title.kind == TemplateName::text)
            p.title = template_text_to_ansi(item.title.name);
        else if (item.title.kind == TemplateName::number)
            p.title = "#" + std::to_string(item.title.ordinal);
        plan.push_back(std::move(p));
    }

    // The font and its units.
    HFONT font = nullptr;
    bool own_font = false;
    if (t.style & DS_SETFONT) {
        std::string face = template_text_to_ansi(t.face);
        font = CreateFont(-MulDiv(t.point_size, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, face.c_str());
        own_font = font != nullptr;
    } else if (t.style & DS_FIXEDSYS) {
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    }
    int bx, by;
    font_units(font, &bx, &by);

    // The dialog window, hidden until it is set up.
    DWORD style = t.style & ~WS_VISIBLE;
    DWORD ex_style = t.ex_style | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    bool child = (style & WS_CHILD) != 0;
    HWND owner = parent;
    if (!child && owner) {
        HWND root = GetAncestor(owner, GA_ROOT);
        if (root) owner = root;
    }
    RECT wr;
    if (child) {
        wr = units_to_pixels(bx, by, t.x, t.y, t.cx, t.cy);
        AdjustWindowRectEx(&wr, style, FALSE, ex_style);
    } else {
        place_popup(t, owner, bx, by, &wr);
    }
    if (t.style & DS_SYSMODAL) ex_style |= WS_EX_TOPMOST;
    std::string caption = template_text_to_ansi(t.caption);
    HWND dlg = CreateWindowEx(ex_style, dialog_class.c_str(), caption.c_str(), style, wr.left, wr.top,
                              wr.right - wr.left, wr.bottom - wr.top, owner, nullptr, instance, nullptr);
    if (!dlg) {
        if (own_font) DeleteObject(font);
        return nullptr;
    }
    DialogInfo* info = dialog_info(dlg);
    if (!info) {
        // A class of the program's own that does not use the dialog window procedure.
        DestroyWindow(dlg);
        if (own_font) DeleteObject(font);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    info->base_x = bx;
    info->base_y = by;
    info->modal = modal;
    info->owned_font = own_font ? font : nullptr;
    info->font = font;
    SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font) SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // The controls, in template order (which is the tab order).
    for (const PlannedItem& p : plan) {
        const DialogItemTemplate& item = *p.item;
        RECT r = units_to_pixels(bx, by, item.x, item.y, item.cx, item.cy);
        std::vector<BYTE> creation;
        if (!item.creation_data.empty()) {
            WORD n = static_cast<WORD>(item.creation_data.size() + 2);
            append_le16(&creation, n);
            creation.insert(creation.end(), item.creation_data.begin(), item.creation_data.end());
        }
        // Dialogs have the 3-D look: a control's plain border becomes a sunken client edge.
        DWORD style = item.style | WS_CHILD, ex_style = item.ex_style | WS_EX_NOPARENTNOTIFY;
        if (style & WS_BORDER) {
            style &= ~WS_BORDER;
            ex_style |= WS_EX_CLIENTEDGE;
        }
        HWND ctl = CreateWindowEx(ex_style, p.class_name.c_str(), p.title.c_str(), style, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, dlg,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                  creation.empty() ? nullptr : creation.data());
        if (!IsWindow(dlg)) return nullptr;
        if (!ctl) {
            if (t.style & DS_NOFAILCREATE) continue;
            DestroyWindow(dlg);
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (font) SendMessage(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The template's default push button is the dialog's default.
        if (info->def_id == 0 && p.class_name == WC_BUTTON && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            info->def_id = item.id;
    }

    // WM_INITDIALOG: a nonzero answer gives the focus to the first tab stop.
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    info->focus = first;
    LRESULT give_focus = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dlg)) return nullptr;
    info = dialog_info(dlg);
    if (give_focus) {
        HWND target = GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (target) dialog_set_focus(dlg, target);
    } else {
        // The dialog procedure chose the focus itself (or none); remember what it chose.
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) info->focus = f;
    }
    if ((t.style & WS_VISIBLE) && !modal) ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

namespace {

// The bytes of a dialog resource, or null.
const BYTE* dialog_resource(HINSTANCE instance, LPCSTR name, size_t* size) {
    HMODULE m = static_cast<HMODULE>(instance);
    HRSRC r = FindResource(m, name, RT_DIALOG);
    if (!r) return nullptr;
    *size = SizeofResource(m, r);
    return static_cast<const BYTE*>(LockResource(LoadResource(m, r)));
}

} // namespace

HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc, LPARAM param) {
    size_t size = 0;
    const BYTE* data = dialog_resource(instance, template_name, &size);
    if (!data) return nullptr;
    return create_dialog_from_template(instance, data, size, parent, proc, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                               LPARAM param) {
    return create_dialog_from_template(instance, tmpl, SIZE_MAX, parent, proc, param, false);
}

// Used by the modal runs.
HWND create_modal_dialog(HINSTANCE instance, LPCSTR name, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                         LPARAM param) {
    if (tmpl) return create_dialog_from_template(instance, tmpl, SIZE_MAX, parent, proc, param, true);
    size_t size = 0;
    const BYTE* data = dialog_resource(instance, name, &size);
    if (!data) return nullptr;
    return create_dialog_from_template(instance, data, size, parent, proc, param, true);
}
