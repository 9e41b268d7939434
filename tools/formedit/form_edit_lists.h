// The rows the form editor's lists offer: for every element kind, and for the form itself, the properties
// and the events it shows, in the order they are added; the name message of every property and event; the
// rows of the editor's hidden kinds list and of the Add dialog's kind list. Rows are message numbers with
// the number the row stands for.
#pragma once

#include <vector>

#include "platform/base/types.h"

// The kind that stands for the form itself in these tables and in the kinds list.
constexpr LONG FORM_KIND_ROW = -1;
// The event row of kinds without events: message 597, item data -1.
constexpr LONG NO_EVENTS_MESSAGE = 597;
constexpr LONG NO_EVENTS_ROW = -1;

// One list row: the message whose text it shows and the number it stands for (its item data).
struct ListRow {
    LONG message;
    LONG value;
};

// The property numbers offered for `kind` (FORM_KIND_ROW for the form itself), in order of addition;
// empty for a kind above 23.
const std::vector<DWORD>& OfferedProperties(LONG kind);
// The event numbers offered, in order; a kind without events offers {NO_EVENTS_ROW}, the menu (12) and
// any kind above 23 nothing.
const std::vector<LONG>& OfferedEvents(LONG kind);

// The name message of a property row (property 9 of the form has its own), 0 when it has none.
LONG PropertyNameMessage(DWORD property, bool ofForm);
// The name message of an event row; NO_EVENTS_ROW gives 597; 0 when it has none.
LONG EventNameMessage(LONG event);
// Whether the value field shows a property of the form (or of an element) as a text.
bool IsTextValue(DWORD property, bool ofForm);

// The rows of the editor's hidden kinds list, with FORM_KIND_ROW for the form.
const std::vector<ListRow>& KindListRows();
// The Add dialog's kind rows: the 18 ordinary kinds, or the 4 menu kinds.
const std::vector<ListRow>& AddKindRows(bool menuKinds);
