#include "forms/runtime/form_template.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/base/memory.h"
#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"

namespace {

constexpr size_t kGrowthUnit = 128;
constexpr WORD kClassAtomMark = 0xFFFF;
constexpr WORD kAtomButton = 0x80, kAtomEdit = 0x81, kAtomStatic = 0x82, kAtomListBox = 0x83,
               kAtomComboBox = 0x85;
constexpr DWORD kPictureEditorStyle = 0x50800000;
constexpr DWORD kMultiLine = 0x1004; // ES_MULTILINE | ES_WANTRETURN

// How an element kind becomes a control: its class (an atom, or a name when the atom is 0), base style and
// default title.
struct ItemClass {
    WORD atom;
    const char* name;
    DWORD style;
    const char* defaultTitle;
};

DWORD prop(const ElementRecord& e, DWORD number) {
    return GetElementIntProperty(&e, number);
}

DWORD text_alignment_bits(DWORD selector) {
    switch (selector) {
    case 1:
        return SS_RIGHT;
    case 2:
        return SS_CENTER;
    case 3:
        return SS_LEFT;
    default:
        return SS_LEFTNOWORDWRAP;
    }
}

DWORD edit_alignment_bits(DWORD selector) {
    return selector == 1 ? ES_RIGHT : selector == 2 ? ES_CENTER : 0;
}

DWORD single_line_edit_bits(const ElementRecord& e) {
    DWORD style = prop(e, PROPERTY_STYLE) == 1 ? kMultiLine : 0;
    if (prop(e, PROPERTY_BORDER)) style |= WS_BORDER;
    switch (prop(e, PROPERTY_INPUT_STYLE)) {
    case 1:
    case 5:
        style |= ES_LOWERCASE;
        break;
    case 2:
        style |= ES_UPPERCASE;
        break;
    case 3:
        style |= ES_READONLY;
        break;
    case 4:
        style |= ES_NUMBER;
        break;
    case 9:
        style |= ES_PASSWORD;
        break;
    default:
        break;
    }
    style |= edit_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
    switch (prop(e, PROPERTY_SCROLL_BARS)) {
    case 1:
        style |= ES_AUTOVSCROLL;
        break;
    case 2:
        style |= WS_HSCROLL;
        break;
    case 3:
        style |= WS_VSCROLL;
        break;
    case 4:
        style |= WS_HSCROLL | WS_VSCROLL;
        break;
    case 9:
        break;
    default:
        style |= ES_AUTOHSCROLL;
        break;
    }
    return style;
}

DWORD multi_line_edit_bits(const ElementRecord& e) {
    DWORD style = kMultiLine;
    if (prop(e, PROPERTY_BORDER)) style |= WS_BORDER;
    switch (prop(e, PROPERTY_INPUT_STYLE)) {
    case 1:
        style |= ES_LOWERCASE;
        break;
    case 2:
        style |= ES_UPPERCASE;
        break;
    case 3:
        style |= ES_READONLY;
        break;
    default:
        break;
    }
    style |= edit_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
    switch (prop(e, PROPERTY_SCROLL_BARS)) {
    case 1:
        style |= ES_AUTOHSCROLL;
        break;
    case 2:
        style |= WS_VSCROLL;
        break;
    case 3:
        style |= WS_HSCROLL;
        break;
    default:
        style |= ES_AUTOVSCROLL;
        break;
    }
    return style;
}

DWORD month_calendar_bits(DWORD selector) {
    switch (selector) {
    case 1:
        return 0x10;
    case 2:
        return 8;
    case 3:
        return 0x18;
    case 10:
        return 4;
    case 11:
        return 0x14;
    case 12:
        return 0xC;
    case 13:
        return 0x1C;
    default:
        return 0;
    }
}

// The class and the kind's style bits of an element that becomes a control.
ItemClass item_class(const ElementRecord& e, bool editorMode) {
    const DWORD style28 = prop(e, PROPERTY_STYLE);
    switch (e.kind) {
    case ELEMENT_PUSHBUTTON: {
        DWORD style = BS_NOTIFY;
        if (prop(e, PROPERTY_DEFAULT_BUTTON) == 1) style |= BS_DEFPUSHBUTTON;
        std::string picture = CVocab::GetElementStringProperty(&e, PROPERTY_FILE_NAME);
        picture.erase(0, picture.find_first_not_of(' ') == std::string::npos
                             ? picture.size()
                             : picture.find_first_not_of(' '));
        if (!editorMode && !picture.empty()) style |= BS_BITMAP;
        return {kAtomButton, nullptr, style, ""};
    }
    case ELEMENT_RADIO_BUTTON:
        return {kAtomButton, nullptr, BS_NOTIFY | BS_AUTORADIOBUTTON, ""};
    case ELEMENT_CHECK_BOX:
        return {kAtomButton, nullptr, BS_NOTIFY | BS_AUTOCHECKBOX, ""};
    case ELEMENT_TEXT_FIELD:
    case ELEMENT_SUPER_TEXT: {
        DWORD style = SS_NOPREFIX | text_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
        if (prop(e, PROPERTY_BORDER) == 1) style |= WS_BORDER;
        return {kAtomStatic, nullptr, style, ""};
    }
    case ELEMENT_EDIT_FIELD:
        return {kAtomEdit, nullptr, single_line_edit_bits(e), ""};
    case ELEMENT_MULTI_LINE_EDIT:
        return {kAtomEdit, nullptr, multi_line_edit_bits(e), ""};
    case ELEMENT_LIST_BOX: {
        DWORD style = 0xA000C3;
        if (style28 == 1) style |= LBS_MULTIPLESEL;
        if (style28 == 2) style |= LBS_MULTICOLUMN;
        return {kAtomListBox, nullptr, style, ""};
    }
    case ELEMENT_COMBO_BOX: {
        DWORD style = 0x200340;
        style |= style28 == 1 ? CBS_DROPDOWNLIST : style28 == 2 ? CBS_SIMPLE : CBS_DROPDOWN;
        return {kAtomComboBox, nullptr, style, ""};
    }
    case ELEMENT_FRAME_BOX:
        return {kAtomButton, nullptr, BS_GROUPBOX, ""};
    case ELEMENT_RECTANGLE:
        return {kAtomStatic, nullptr, SS_BLACKRECT, ""};
    case ELEMENT_PICTURE:
        return {kAtomStatic, nullptr, kPictureEditorStyle, "Picture window"};
    case ELEMENT_TAB_CONTROL: {
        DWORD style = 0x8000;
        if (style28 == 1 || style28 == 3) style |= 0x400;
        if (style28 == 2 || style28 == 3) style |= 0x200;
        return {0, "SysTabControl32", style, ""};
    }
    case ELEMENT_GRID:
        return {kAtomStatic, nullptr, WS_BORDER, "Grid"};
    case ELEMENT_PROGRESS_BAR:
        return {0, "msctls_progress32", 0, ""};
    case ELEMENT_DATE_TIME: {
        DWORD style = style28 == 1 ? 0 : style28 == 2 ? 9 : style28 == 3 ? 1 : 4;
        return {0, "SysDateTimePick32", style, ""};
    }
    case ELEMENT_MONTH_CALENDAR:
        return {0, "SysMonthCal32", 2 | month_calendar_bits(style28), ""};
    case ELEMENT_RICH_EDIT: {
        DWORD style = style28 == 1 ? kMultiLine : 0;
        if (prop(e, PROPERTY_BORDER)) style |= WS_BORDER;
        style |= edit_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
        const DWORD bars = prop(e, PROPERTY_SCROLL_BARS);
        if (bars == 1)
            style |= ES_AUTOVSCROLL;
        else if (bars != 9)
            style |= ES_AUTOHSCROLL;
        return {0, "RICHEDIT", style, ""};
    }
    case ELEMENT_LIST_VIEW: {
        DWORD style = 0x800008 | 1; // LVS_REPORT
        if (style28 == 1) style |= 0x4000;
        return {0, "SysListView32", style, ""};
    }
    default:
        return {0, nullptr, 0, ""};
    }
}

// Kinds that make up menu forms; a dialog has nothing to make of them.
bool is_menu_kind(DWORD kind) {
    return kind == ELEMENT_MENU || kind == ELEMENT_MENU_ITEM || kind == ELEMENT_MENU_SEPARATOR ||
           kind == ELEMENT_SUBMENU_ITEM;
}

// Whether an element becomes an item of the template in the given mode.
bool becomes_item(DWORD kind, bool editorMode) {
    if (kind == ELEMENT_SCRIPT || is_menu_kind(kind) || kind > ELEMENT_LIST_VIEW) return false;
    return editorMode || (kind != ELEMENT_PICTURE && kind != ELEMENT_GRID);
}

} // namespace

IMPLEMENT_DYNCREATE(CForm, CWnd)

DWORD form_window_style(DWORD selector, bool editorMode) {
    switch (selector) {
    case 1:
        return editorMode ? 0x80040000 : 0x80000000;
    case 2:
        return editorMode ? 0x808C0000 : 0x80880000;
    case 3:
        return editorMode ? 0x80C40000 : 0x80C00000;
    case 4:
        return editorMode ? 0x80CC0000 : 0x80C80000;
    case 5:
        return 0x80CC0000;
    case 20:
        return editorMode ? 0x80CC0080 : 0x80C80088;
    default:
        return editorMode ? 0x80CC0080 : 0x80C80080;
    }
}

std::vector<DWORD> form_tab_order(const FormDefinition* form) {
    std::vector<DWORD> order(form->elementCount);
    std::vector<DWORD> tab(form->elementCount);
    for (DWORD i = 0; i < form->elementCount; ++i) {
        order[i] = i;
        const DWORD t = GetElementIntProperty(&form->elements[i], PROPERTY_TAB_STOP);
        tab[i] = t > 255 ? 0 : t;
    }
    std::stable_sort(order.begin(), order.end(), [&](DWORD a, DWORD b) { return tab[a] < tab[b]; });
    return order;
}

CForm::CForm() = default;

// The dialog's form is its owner's (the dialog knows its owner only by name).
FormDefinition* CFormDialog::Form() const {
    return m_owner ? m_owner->m_form : nullptr;
}

CForm::CForm(FormDefinition* form) : m_form(form) {
    const bool editorMode = form_run_state().formEditorMode != 0;
    if (!editorMode) {
        m_dialog = std::make_unique<CFormDialog>();
        m_dialog->m_owner = this;
    }
    m_templateBuffer = static_cast<BYTE*>(mem_alloc(kGrowthUnit));
    std::memset(m_templateBuffer, 0, kGrowthUnit);
    m_capacity = kGrowthUnit;
    Build(editorMode);
    if (m_dialog) {
        m_dialog->m_formColour = m_formColour;
        m_dialog->InitModalIndirect(Template());
    }
}

CForm::~CForm() {
    m_dialog.reset();
    m_templateBuffer = static_cast<BYTE*>(mem_free(m_templateBuffer));
}

void CForm::ReserveTemplate(size_t n) {
    if (n <= m_capacity - m_writePosition) return;
    const size_t grow = (n + kGrowthUnit - 1) / kGrowthUnit * kGrowthUnit;
    m_templateBuffer = static_cast<BYTE*>(mem_resize(m_templateBuffer, m_capacity + grow, m_capacity));
    std::memset(m_templateBuffer + m_capacity, 0, grow);
    m_capacity += grow;
}

void CForm::AppendTemplateData(const void* source, size_t n, size_t alignment) {
    ReserveTemplate(n + alignment);
    std::memcpy(m_templateBuffer + m_writePosition, source, n);
    m_writePosition += n;
    if (alignment > 1) m_writePosition = (m_writePosition + alignment - 1) / alignment * alignment;
}

void CForm::AppendWidened(const std::string& text, size_t alignment) {
    ReserveTemplate(2 * text.size() + 2 + alignment);
    for (char c : text)
        AppendWord(static_cast<BYTE>(c), 1);
    AppendWord(0, alignment);
}

void CForm::Build(bool editorMode) {
    const FormDefinition* form = m_form;
    const DWORD selector = GetFormIntProperty(form, PROPERTY_STYLE);
    m_formColour = static_cast<COLORREF>(
        CConvert().TextToColor(GetFormStringProperty(form, PROPERTY_BACKGROUND_COLOUR)));

    m_fontSize = static_cast<WORD>(GetFormIntProperty(form, PROPERTY_FONT_SIZE));
    if (m_fontSize != 0) {
        if (m_fontSize < 8) m_fontSize = 8;
        m_fontName = form_text(form, PROPERTY_FONT_NAME);
        if (is_blank_text(m_fontName)) m_fontName = "LINEPRINTER";
        m_fontName = ascii_upper(m_fontName);
    }
    DWORD style = form_window_style(selector, editorMode) | WS_VISIBLE;
    if (m_fontSize != 0) style |= DS_SETFONT;

    WORD items = 0;
    for (DWORD i = 0; i < form->elementCount; ++i)
        if (becomes_item(form->elements[i].kind, editorMode)) ++items;
    WriteHeader(style, items, editorMode);

    for (DWORD index : form_tab_order(form)) {
        const ElementRecord& element = form->elements[index];
        const UINT id = (element.number + ELEMENT_ID_BASE) & 0xFFFF;
        if (!editorMode && m_dialog) {
            if (element.kind == ELEMENT_PICTURE) {
                if (GetElementIntProperty(&element, PROPERTY_STYLE) == 0) {
                    m_dialog->m_windowedPictureIds.Add(id);
                    ++m_dialog->m_windowedPictureCount;
                } else {
                    m_dialog->m_paintedPictureIds.Add(id);
                }
            } else if (element.kind == ELEMENT_GRID) {
                m_dialog->m_gridIds.Add(id);
                ++m_dialog->m_gridCount;
            } else if (element.kind == ELEMENT_SUPER_TEXT) {
                m_dialog->m_colouredTextIds.Add(id);
            }
        }
        if (becomes_item(element.kind, editorMode)) WriteElement(element, editorMode);
    }
}

void CForm::WriteHeader(DWORD style, WORD itemCount, bool) {
    const FormDefinition* form = m_form;
    AppendDword(style);
    AppendDword(0);
    AppendWord(itemCount, 1);
    for (DWORD p : {PROPERTY_X, PROPERTY_Y, PROPERTY_WIDTH, PROPERTY_HEIGHT})
        AppendWord(static_cast<WORD>(GetFormIntProperty(form, p)), 1);
    AppendWord(0, 1); // no menu
    AppendWord(0, 1); // the dialog class
    const bool font = m_fontSize != 0;
    AppendWidened(form_text(form, PROPERTY_TEXT), font ? 1 : 4);
    if (!font) return;
    AppendWord(m_fontSize, 2);
    AppendWidened(m_fontName, 4);
}

void CForm::WriteElement(const ElementRecord& element, bool editorMode) {
    const ItemClass cls = item_class(element, editorMode);
    DWORD style = cls.style;
    DWORD word = 0;
    if (editorMode || (element_property_word(&element, PROPERTY_ENABLED, &word) && (word & 0xFFFF) == 0))
        style |= WS_DISABLED;
    if (element_property_word(&element, PROPERTY_GROUP, &word) && (word & 0xFFFF) != 0) style |= WS_GROUP;
    if (element_property_word(&element, PROPERTY_TAB_STOP, &word) && word != 0) style |= WS_TABSTOP;
    if (editorMode || (element_property_word(&element, PROPERTY_VISIBLE, &word) && (word & 0xFFFF) != 0))
        style |= WS_VISIBLE;
    if (element.kind != ELEMENT_PICTURE) style |= WS_CHILD;

    AppendDword(style);
    AppendDword(0);
    for (DWORD p = 0; p < 4; ++p)
        AppendWord(static_cast<WORD>(prop(element, p)), 1);
    AppendWord(static_cast<WORD>(element.number + ELEMENT_ID_BASE), 1);
    if (cls.atom != 0) {
        AppendWord(kClassAtomMark, 1);
        AppendWord(cls.atom, 1);
    } else {
        AppendWidened(cls.name, 2);
    }
    if (element_property_word(&element, PROPERTY_TEXT, &word))
        AppendWidened(element_text(&element, PROPERTY_TEXT), 2);
    else
        AppendWidened(cls.defaultTitle, 1);
    AppendWord(0, 4); // no creation data
}
