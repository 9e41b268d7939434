/*
 * Defines the table as constant-initialised data, usable even by other files' static constructors.
 */
#include "core/standards/standards_table.h"

#include <array>

constinit const std::array<StandardsTableRow, STANDARD_COUNT> StandardsTable = {{
#include "core/standards/standards_table_rows.inc"
}};
