// The rows of the list elements dialog: a form's elements as name, kind and tab order, in creation,
// alphabetical or tab-stop order, with the colour each kind's name is shown in.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

struct FormDefinition;

// The list modes, as the settings file keeps them.
constexpr int ELEMENT_ORDER_CREATION = 0;
constexpr int ELEMENT_ORDER_ALPHABETICAL = 1;
constexpr int ELEMENT_ORDER_TAB_STOPS = 2;

// The colours of the element kinds that have one (Windows colour values), as the registry gives them.
struct ElementColours {
    COLORREF script = 255;
    COLORREF edit = 16711680;
    COLORREF text = 16776960;
    COLORREF button = 65280;
    // The registry's values (section "Editor"): a missing value keeps its default, another type is black.
    static ElementColours FromRegistry();
    // The colour of a kind's name: its own for pushbuttons, text and edit fields and scripts, else black.
    COLORREF ForKind(LONG kind) const;
};

struct ElementRow {
    std::string name;     // ANSI
    std::string kindName; // ANSI
    LONG kind = 0;
    int tabOrder = 0; // 0 to 255; a larger stored value counts as 0
};

// The elements of `form` in the order of `mode` (creation for an unknown mode). Names are compared without
// regard to case, as a sorted list box orders them; equal names keep their stored order.
std::vector<ElementRow> element_rows(const FormDefinition& form, int mode);
