/*
 * Turns a form's stored elements into display rows in two steps: each record is copied into a row
 * of strings and numbers, then the rows are sorted, so the form itself keeps its stored order.
 * Colours are held apart from the rows; a caller finds one from a row's kind with ForKind.
 */
#include "tools/lists/element_rows.h"

#include <algorithm>

#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/controls/list_items.h"

namespace {

constexpr DWORD kTabOrderProperty = PROPERTY_TAB_STOP;
constexpr int kLargestTabOrder = 255;

ElementRow row_of(const ElementRecord& element, CMessageFile& messages) {
    ElementRow row;
    row.name = CVocab::GetElementAnsiProperty(&element, PROPERTY_NAME).Bytes();
    row.kind = LONG(element.kind);
    row.kindName = messages.ElementName(row.kind);
    // Only the low 16 bits count: a stored 0x10003 gives 3, while 0xFFFF gives 65535, which the
    // limit below turns into 0.
    const int tab = int(GetElementIntProperty(&element, kTabOrderProperty) & 0xFFFF);
    row.tabOrder = tab > kLargestTabOrder ? 0 : tab;
    return row;
}

} // namespace

ElementColours ElementColours::FromRegistry() {
    ElementColours colours;
    CUtilities utilities;
    colours.script =
        COLORREF(utilities.GetRegistryInt("Editor", "Element Script Color", int(colours.script)));
    colours.edit = COLORREF(utilities.GetRegistryInt("Editor", "Element Edit Color", int(colours.edit)));
    colours.text = COLORREF(utilities.GetRegistryInt("Editor", "Element Text Color", int(colours.text)));
    colours.button =
        COLORREF(utilities.GetRegistryInt("Editor", "Element Button Color", int(colours.button)));
    return colours;
}

COLORREF ElementColours::ForKind(LONG kind) const {
    switch (kind) {
    case LONG(ELEMENT_PUSHBUTTON):
        return button;
    case LONG(ELEMENT_TEXT_FIELD):
        return text;
    case LONG(ELEMENT_EDIT_FIELD):
        return edit;
    case LONG(ELEMENT_SCRIPT):
        return script;
    default:
        return 0;
    }
}

std::vector<ElementRow> element_rows(const FormDefinition& form, int mode) {
    CMessageFile messages;
    std::vector<ElementRow> rows;
    rows.reserve(form.elementCount);
    for (DWORD i = 0; i < form.elementCount; ++i)
        rows.push_back(row_of(form.elements[i], messages));
    // Creation order needs no branch: the rows were pushed in stored order, so an unknown mode
    // such as 7 ends with it too.
    if (mode == ELEMENT_ORDER_ALPHABETICAL) {
        // Names that collate as equal compare false both ways, and the stable sort then leaves
        // them as stored; std::sort would not promise that.
        std::stable_sort(rows.begin(), rows.end(), [](const ElementRow& a, const ElementRow& b) {
            return list_collate(a.name, b.name) < 0;
        });
    } else if (mode == ELEMENT_ORDER_TAB_STOPS) {
        // Tab order 0 (no tab stop) first, then 1, 2, ...; equal tab orders keep their stored order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ElementRow& a, const ElementRow& b) { return a.tabOrder < b.tabOrder; });
    }
    return rows;
}
