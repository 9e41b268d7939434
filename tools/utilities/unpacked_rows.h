// The rows of the View Unpacked Item dialog: every counted part of an unpacked verb, event verb, noun, file
// or form, one row per value, in five columns (label, statement start, description, item type, item id).
// Texts are ANSI; numbers plain decimal. Marked items show as their kind.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/vocab/vocab_item.h"

constexpr int UNPACKED_COLUMNS = 5;
using UnpackedRow = std::array<std::string, UNPACKED_COLUMNS>;

// The rows of the item; none for a kind the viewer does not know.
std::vector<UnpackedRow> unpacked_item_rows(const VocabItem* item);

// The name of element `index` of a form as listings show it (ANSI): its name property, or "#" and the index
// for an element that has none.
std::string element_display_name(const FormDefinition& form, DWORD index);
