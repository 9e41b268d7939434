/*
 * Turns an operator text into a keyed record operation, runs it through the file layer and turns
 * the final status into a truth value.
 */
#include "core/builtins/file_search.h"

#include "core/files/file_layer.h"
#include "core/values/scoped_cell.h"

namespace {

// A null operator, a null buffer and a text that is too short all read as 0, which spares the
// callers their own checks.
char op_byte(const ValueCell* op, DWORD i) {
    return op && op->buffer && op->length > i ? op->buffer[i] : 0;
}

bool alone(char second) {
    return second == 0 || second == ' ';
}

} // namespace

int file_search_operation(const ValueCell* op) {
    char first = op_byte(op, 0), second = op_byte(op, 1);
    // Has to come before the test of the second byte, which would reject the ">" of "<>". For "^"
    // the second byte does not matter.
    if (first == '<' && second == '>') return FILE_SEARCH_GET_EQUAL;
    if (first == '^') return FILE_SEARCH_GET_EQUAL;
    if (!alone(second)) return FILE_SEARCH_NONE;
    switch (first) {
    case '<':
        return FILE_SEARCH_GET_LESS;
    case '=':
        return FILE_SEARCH_GET_EQUAL;
    case '>':
        return FILE_SEARCH_GET_GREATER;
    default:
        return FILE_SEARCH_NONE;
    }
}

int file_search_result(const ValueCell* op, int status) {
    if (file_search_operation(op) == FILE_SEARCH_NONE) return 0;
    if (op_byte(op, 0) == '=') return status == 0 ? 1 : 0;
    return status != 0 ? 1 : 0;
}

int file_search_by_operator(ValueCell* key, ValueCell* op, FileHandle* file) {
    const int operation = file_search_operation(op);
    if (operation == FILE_SEARCH_NONE || !file) return 0;
    // Variant 0x80 sets no flag of its own: the search reports as an internal call does.
    constexpr BYTE kSearchVariant = 0x80;
    ScopedCell saved;
    // The search may change the file's key cell, so its content is set aside first and put back
    // whatever the status.
    value_copy(&file->keyCell, saved.get());
    const int status = file_manager_operation(
        file, key,
        FileRequest{static_cast<DWORD>(operation), FILE_SWITCH_KEY, FILE_POSITION_ON_KEY, kSearchVariant});
    value_copy(saved.get(), &file->keyCell);
    return file_search_result(op, status);
}
