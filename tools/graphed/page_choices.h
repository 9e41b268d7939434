// The drop-down lists of the Properties sheet's pages whose items are message texts: each item shows a
// message and stands for a value (its item data).
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// One item: the message it shows and the value it stands for.
struct PageChoice {
    LONG message;
    LONG value;
};

// The text of a message in the ANSI code page, as a window shows it.
std::string MessageText(LONG message);
// Empties the drop-down list `id` of the page and fills it with the items in order.
void FillChoices(HWND page, int id, const std::vector<PageChoice>& choices);
// The position of the selected item, or `otherwise` without a selection.
LONG ChosenPosition(HWND page, int id, LONG otherwise);
