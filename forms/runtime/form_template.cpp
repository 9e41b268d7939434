/*
 * Writes a Win32 dialog template into one growing, zero-filled buffer. The constructor makes the
 * buffer and calls Build, which settles colour, font and style, then writes the header and, in tab
 * order, the items. Each field goes through AppendTemplateData, which advances the shared write
 * position, so the order of the append calls is the layout of the template. In run mode the dialog
 * exists before Build, so that elements can be enlisted with it, and gets the template only when
 * it is complete.
 */
#include "forms/runtime/form_template.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/base/memory.h"
#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/runtime/element_behaviour.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"

namespace {

constexpr size_t kGrowthUnit = 128;
// In a dialog template this word in place of a class name says that a predefined class atom
// follows.
constexpr WORD kClassAtomMark = 0xFFFF;

DWORD prop(const ElementRecord& e, DWORD number) {
    return GetElementIntProperty(&e, number);
}

// Whether an element becomes an item of the template in the given mode: a kind with a control, which a
// running form leaves out when its dialog draws the element itself.
bool becomes_item(DWORD kind, bool editorMode) {
    const ElementBehaviour& behaviour = element_behaviour(kind);
    return behaviour.control && (editorMode || !behaviour.drawnByDialog);
}

} // namespace

IMPLEMENT_DYNCREATE(CForm, CWnd)

DWORD form_window_style(DWORD selector, bool editorMode) {
    // Each style is a popup window (0x80000000). Editor mode adds the sizing border (0x00040000),
    // which selector 5 has in both modes; selector 20 also loses the 0x8 bit there.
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
    // The sort must be stable to keep ties in element order: tab values 0, 300, 2, 1 are compared
    // as 0, 0, 2, 1 and give the order 0, 1, 3, 2.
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
        // Done after Build because growing the buffer may move it, which would leave an earlier
        // pointer stale.
        m_dialog->InitModalIndirect(Template());
    }
}

CForm::~CForm() {
    // The dialog was initialised with a pointer into the buffer, so it goes before the buffer is
    // freed.
    m_dialog.reset();
    m_templateBuffer = static_cast<BYTE*>(mem_free(m_templateBuffer));
}

void CForm::ReserveTemplate(size_t n) {
    if (n <= m_capacity - m_writePosition) return;
    // The whole request is rounded up, without counting the bytes still free: 130 grows the buffer
    // by 256.
    const size_t grow = (n + kGrowthUnit - 1) / kGrowthUnit * kGrowthUnit;
    m_templateBuffer = static_cast<BYTE*>(mem_resize(m_templateBuffer, m_capacity + grow, m_capacity));
    std::memset(m_templateBuffer + m_capacity, 0, grow);
    m_capacity += grow;
}

void CForm::AppendTemplateData(const void* source, size_t n, size_t alignment) {
    // Rounding up moves the position by at most alignment - 1 bytes, so this reserve also covers
    // the padding. Alignment counts from the buffer's start: position 30 with alignment 4 becomes
    // 32.
    ReserveTemplate(n + alignment);
    std::memcpy(m_templateBuffer + m_writePosition, source, n);
    m_writePosition += n;
    if (alignment > 1) m_writePosition = (m_writePosition + alignment - 1) / alignment * alignment;
}

void CForm::AppendWidened(const std::string& text, size_t alignment) {
    ReserveTemplate(2 * text.size() + 2 + alignment);
    // The cast to BYTE prevents sign extension where char is signed: 0xE9 becomes 0x00E9, not
    // 0xFFE9.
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
    // Size 0 means no font at all; sizes 1 to 7 are raised to 8.
    if (m_fontSize != 0) {
        if (m_fontSize < 8) m_fontSize = 8;
        m_fontName = form_text(form, PROPERTY_FONT_NAME);
        if (is_blank_text(m_fontName)) m_fontName = "LINEPRINTER";
        m_fontName = ascii_upper(m_fontName);
    }
    DWORD style = form_window_style(selector, editorMode) | WS_VISIBLE;
    // DS_SETFONT tells the reader that a font size and name follow the title. WriteHeader tests
    // the same m_fontSize; if the two disagreed, everything after the title would be misread.
    if (m_fontSize != 0) style |= DS_SETFONT;

    // The count stands in the header, ahead of the items, so it is taken in a pass of its own. It
    // must use the same test as the writing loop below.
    WORD items = 0;
    for (DWORD i = 0; i < form->elementCount; ++i)
        if (becomes_item(form->elements[i].kind, editorMode)) ++items;
    WriteHeader(style, items, editorMode);

    for (DWORD index : form_tab_order(form)) {
        const ElementRecord& element = form->elements[index];
        const UINT id = (element.number + ELEMENT_ID_BASE) & 0xFFFF;
        const ElementBehaviour& behaviour = element_behaviour(element.kind);
        // Enlisting does not depend on becoming an item: an element the dialog draws itself is
        // enlisted here and then left out of the template.
        if (!editorMode && m_dialog && behaviour.enlist) behaviour.enlist(*m_dialog, element, id);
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
    // Items must start on a 4-byte boundary, so whichever text ends the header carries the
    // alignment of 4: the title without a font, otherwise the font name.
    AppendWidened(form_text(form, PROPERTY_TEXT), font ? 1 : 4);
    if (!font) return;
    AppendWord(m_fontSize, 2);
    AppendWidened(m_fontName, 4);
}

void CForm::WriteElement(const ElementRecord& element, bool editorMode) {
    // `control` is called unchecked; Build comes here only after becomes_item has found it set.
    const ElementControlClass cls = element_behaviour(element.kind).control(element, editorMode);
    DWORD style = cls.style | WS_CHILD;
    DWORD word = 0;
    // An absent property leaves the element enabled, whereas an absent PROPERTY_VISIBLE below
    // leaves it hidden. Only the low 16 bits count, so 0x10000 reads as 0; the tab stop test uses
    // the whole word.
    if (editorMode || (element_property_word(&element, PROPERTY_ENABLED, &word) && (word & 0xFFFF) == 0))
        style |= WS_DISABLED;
    if (element_property_word(&element, PROPERTY_GROUP, &word) && (word & 0xFFFF) != 0) style |= WS_GROUP;
    if (element_property_word(&element, PROPERTY_TAB_STOP, &word) && word != 0) style |= WS_TABSTOP;
    if (editorMode || (element_property_word(&element, PROPERTY_VISIBLE, &word) && (word & 0xFFFF) != 0))
        style |= WS_VISIBLE;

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
    // The default title is for an absent text only; a text stored as empty stays empty.
    if (element_property_word(&element, PROPERTY_TEXT, &word))
        AppendWidened(element_text(&element, PROPERTY_TEXT), 2);
    else
        AppendWidened(cls.defaultTitle, 1);
    // The alignment of 4 puts the next item on the boundary it needs.
    AppendWord(0, 4); // no creation data
}
