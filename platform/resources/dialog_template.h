// Dialog templates in memory: the binary DLGTEMPLATE / DLGITEMTEMPLATE layout, read and written exactly.
//
// A template is a header (style, extended style, item count, x, y, cx, cy), then three name-or-number fields
// (menu, window class, caption), then, when the style holds DS_SETFONT, a 16-bit point size and a typeface.
// Each item starts on a 4-byte boundary: style, extended style, x, y, cx, cy, a 16-bit id, the class (0xFFFF
// followed by a predefined class atom, or a name), the title (0xFFFF followed by a resource number, or a
// text) and a 16-bit size of creation data followed by that data. Texts are NUL-terminated 16-bit units.
// Boundaries are counted from the start of the template, which must itself be 4-byte aligned when it comes
// from memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/types.h"

// The fixed parts as laid out in memory (2-byte packing).
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

static_assert(sizeof(DLGTEMPLATE) == 18, "DLGTEMPLATE is 18 bytes");
static_assert(sizeof(DLGITEMTEMPLATE) == 18, "DLGITEMTEMPLATE is 18 bytes");

// Template styles read by the dialog manager.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;

// Atoms of the predefined control classes in item templates.
constexpr WORD DLG_ATOM_BUTTON = 0x80;
constexpr WORD DLG_ATOM_EDIT = 0x81;
constexpr WORD DLG_ATOM_STATIC = 0x82;
constexpr WORD DLG_ATOM_LISTBOX = 0x83;
constexpr WORD DLG_ATOM_SCROLLBAR = 0x84;
constexpr WORD DLG_ATOM_COMBOBOX = 0x85;

// A name-or-number field: absent (a single 0 unit), a number (0xFFFF then the number) or a text.
struct TemplateName {
    enum Kind { none, number, text };
    Kind kind = none;
    WORD ordinal = 0;
    std::u16string name;

    static TemplateName of_number(WORD n) { return {number, n, {}}; }
    static TemplateName of_text(std::u16string s) { return {text, 0, std::move(s)}; }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    TemplateName window_class;
    TemplateName title;
    // The creation data that follows the size word (the size word itself counts in its value).
    std::vector<BYTE> creation_data;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName window_class;
    std::u16string caption;
    // Present when style holds DS_SETFONT.
    WORD point_size = 0;
    std::u16string face;
    std::vector<DialogItemTemplate> items;
};

// A visible child item of a predefined class (`atom`, DLG_ATOM_...) with an ANSI title, for templates built
// in code.
DialogItemTemplate dialog_item_template(WORD atom, WORD id, const char* title, short x, short y, short cx,
                                        short cy, DWORD style);

// Results of dialog_template_parse.
enum DialogTemplateError {
    DLGT_OK = 0,
    DLGT_TRUNCATED = 1,    // a field or text runs past the end of the data
    DLGT_EXTENDED = 2,     // an extended template (version 1, signature 0xFFFF), which is not read here
    DLGT_BAD_NAME = 3,     // a class or menu field that is an empty text where a name is required
    DLGT_BAD_CREATION = 4, // a creation data size smaller than its own size word
};

// Reads a template of at most `size` bytes (pass SIZE_MAX for a template in memory whose extent is not
// known). On success fills `*out` and returns DLGT_OK; otherwise returns the error and leaves `*out`
// unspecified.
int dialog_template_parse(const void* data, size_t size, DialogTemplate* out);

// Writes `t` in the binary layout; the item count is the number of items. Padding bytes are zero.
void dialog_template_write(const DialogTemplate& t, std::vector<BYTE>* out);

// The class name of a predefined atom ("Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"), or
// null.
const char* dialog_class_atom_name(WORD atom);
// The atom of a predefined class name (any case), or 0.
WORD dialog_class_name_atom(const char* name);

// Template texts hold 16-bit units. A unit below 0x100 is the ANSI byte of the same value (templates built by
// widening ANSI bytes read back unchanged); any other unit is a Unicode character taken to its ANSI byte.
std::string template_text_to_ansi(const std::u16string& text);
// ANSI bytes as Unicode units (each byte's character in code page 1252).
std::u16string ansi_to_template_text(const std::string& ansi);
// A UTF-8 text as 16-bit units (surrogate pairs above U+FFFF); a malformed byte becomes U+FFFD.
std::u16string utf8_to_template_text(const std::string& utf8);
