// The standards table: what each standard number compiles to. Row n holds, for standard number n,
// the instruction kind a use of the word compiles to and an index: the standard noun's slot for
// kind 10, the row of the built-in verb table for every other kind. The table and its counts
// (STANDARD_COUNT, BUILTIN_ROW_COUNT) are made at build time from data/standards.txt.
#pragma once

#include <array>

#include "core/standards/standards_count.h"
#include "platform/base/types.h"

struct StandardsTableRow {
    DWORD index;
    DWORD kind;
};

extern const std::array<StandardsTableRow, STANDARD_COUNT> StandardsTable;
