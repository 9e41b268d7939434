/*
 * Carries out one row of a verb table: picks the key cell the row asks for, then runs either a
 * fixed chain of operations or a single positioned one.
 */
#include "core/builtins/file_verbs.h"

namespace {

using Positioned = int (*)(FileHandle*, ValueCell*, const FileRequest&);

Positioned mover_of(BYTE move) {
    switch (move) {
    case FILE_MOVE_FROM_FIRST:
        return file_operation_from_first;
    case FILE_MOVE_FROM_LAST:
        return file_operation_from_last;
    case FILE_MOVE_FORWARD:
        return file_operation_forward;
    case FILE_MOVE_BACKWARD:
        return file_operation_backward;
    default:
        return file_operation;
    }
}

// The row's request with another operation and switches.
FileRequest with_op(const FileRequest& request, DWORD op, BYTE switches) {
    return FileRequest{op, switches, request.positionState, request.variant};
}

} // namespace

int file_verb_run(const FileVerbRow* row, ValueCell* key, FileHandle* file) {
    // A row that uses the file's own key or can stop needs at least one argument, as only then is
    // the file known not to be null here.
    if (!row || (row->arguments >= 1 && !file)) return 0;
    ValueCell* keyCell = nullptr;
    if (row->key == FILE_KEY_ARGUMENT) keyCell = key;
    if (row->key == FILE_KEY_OWN) keyCell = &file->keyCell;
    const FileRequest& request = row->request;
    switch (row->move) {
    case FILE_MOVE_GET_DELETE:
        // The delete runs only once the record was found; the get searches by key whatever the
        // row's switches are.
        if (file_operation(file, keyCell, with_op(request, VDF_OP_GET_EQUAL, FILE_SWITCH_KEY)) ==
            FILE_STATUS_OK)
            file_operation(file, keyCell, with_op(request, VDF_OP_DELETE, request.switches));
        return 0;
    // Stat, close and create depend on each other in this order, and the first failure ends the
    // chain, so a file that could not be closed is not created anew.
    case FILE_MOVE_CLEAR:
        // The statistics stay in the record buffer for the create, which rebuilds the file from them.
        if (file_operation(file, nullptr, with_op(request, VDF_OP_STAT, 0)) == FILE_STATUS_OK &&
            file_operation(file, nullptr, with_op(request, VDF_OP_CLOSE, 0)) == FILE_STATUS_OK)
            file_operation(file, nullptr, with_op(request, VDF_OP_CREATE, 0));
        return 0;
    default:
        break;
    }
    mover_of(row->move)(file, keyCell, request);
    if (!row->stops) return 0;
    // The mover's return value is dropped; the shared state holds the status. Not found stops only
    // when the file's mode has a locking bit.
    return file_layer_state().status == FILE_STATUS_NOT_FOUND &&
                   (file->fileMode & FILE_MODE_LOCKING_MASK) != 0
               ? 1
               : 0;
}
