/*
 * Resolves standard numbers to what the interpreter calls or reads. A number first finds its
 * standards table row, whose kind decides whether the index there means a verb table row or a noun
 * cell. Handler lookups then meet in builtin_row_handler, which puts the shared override slots
 * before the table's own rows. ScopedBuiltinHandler fills one of those slots and later restores
 * it, so it affects lookups made in between.
 */
#include "runtime/interp/builtin_table.h"

#include "core/values/standard_cells.h"
#include "runtime/interp/interp_state.h"
#include "runtime/services/runtime_services.h"

namespace {

// The table's rows as the program put them in place; nullptr before.
const BuiltinEntry* table_rows() {
    return runtime_services().builtinVerbs;
}

} // namespace

const BuiltinHandler* builtin_row_handler(DWORD row) {
    if (row >= BUILTIN_ROW_COUNT) return nullptr;
    // An empty slot falls through to the table; a filled one answers even before the table is in
    // place.
    if (const BuiltinHandler* handler = builtin_overrides().rows[row]) return handler;
    const BuiltinEntry* rows = table_rows();
    return rows ? rows[row].handler : nullptr;
}

const BuiltinEntry* builtin_entry_of_standard(DWORD number) {
    const StandardsTableRow* standard = standards_table_row(number);
    // A noun's index counts noun cells, so using it here would pick an unrelated verb row.
    if (!standard || standard->kind == KindStandardNoun || standard->index >= BUILTIN_ROW_COUNT)
        return nullptr;
    const BuiltinEntry* rows = table_rows();
    return rows ? &rows[standard->index] : nullptr;
}

const BuiltinHandler* builtin_handler_of_standard(DWORD number) {
    const StandardsTableRow* standard = standards_table_row(number);
    if (!standard || standard->kind == KindStandardNoun) return nullptr;
    return builtin_row_handler(standard->index);
}

DWORD builtin_argument_count_of_standard(DWORD number) {
    const BuiltinEntry* entry = builtin_entry_of_standard(number);
    return entry ? entry->argumentCount : 0;
}

const BuiltinHandler* LookupBuiltinHandler(DWORD number) {
    const StandardsTableRow* standard = standards_table_row(number);
    if (!standard) return nullptr;
    if (standard->kind != KindBuiltin && standard->kind != KindTest && standard->kind != KindTestReturn)
        return nullptr;
    return builtin_row_handler(standard->index);
}

ValueCell* LookupStandardNoun(DWORD number) {
    const StandardsTableRow* standard = standards_table_row(number);
    if (!standard || standard->kind != KindStandardNoun) return nullptr;
    return standard_noun_cell(static_cast<int>(standard->index));
}

ScopedBuiltinHandler::ScopedBuiltinHandler(DWORD row, const BuiltinHandler* handler)
    : row_(row), previous_(row < BUILTIN_ROW_COUNT ? builtin_overrides().rows[row] : nullptr) {
    if (row_ < BUILTIN_ROW_COUNT) builtin_overrides().rows[row_] = handler;
}

ScopedBuiltinHandler::~ScopedBuiltinHandler() {
    // Scopes on the same row must end in reverse order, or the last to end leaves the other's
    // handler in the slot.
    if (row_ < BUILTIN_ROW_COUNT) builtin_overrides().rows[row_] = previous_;
}
