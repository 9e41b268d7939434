// Operations that move from where a file stands: from its first or last record, or one step
// forward or backward.
#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"

namespace {

constexpr DWORD kNowhere = 0xFFFFFFFF;

// The get that moves one step, by where the file stands.
constexpr DWORD kForward[5] = {kNowhere, VDF_OP_GET_FIRST, VDF_OP_GET_GREATER_OR_EQUAL, VDF_OP_GET_GREATER, kNowhere};
constexpr DWORD kBackward[5] = {kNowhere, kNowhere, VDF_OP_GET_LESS, VDF_OP_GET_EQUAL, VDF_OP_GET_LAST};

// Runs `first` (get first or get last) unless the operation is that get or an open, then the operation.
int from_end(DWORD first, FileHandle* handle, ValueCell* keyCell, DWORD op, BYTE packKey, DWORD ignored1,
             BYTE packFields, DWORD ignored2, BYTE copyKey, BYTE unpackFields, BYTE positionState, BYTE variant) {
    const DWORD code = op & VDF_OP_CODE_MASK;
    if (code != first && code != VDF_OP_OPEN) {
        const int status = file_manager_operation(handle, keyCell, first, 0, ignored1, 0, ignored2, 0, 0,
                                                  positionState, variant);
        if (status != FILE_STATUS_OK) return status;
    }
    return file_manager_operation(handle, keyCell, op, packKey, ignored1, packFields, ignored2, copyKey,
                                  unpackFields, positionState, variant);
}

int step(const DWORD* table, FileHandle* handle, ValueCell* keyCell, DWORD op, BYTE packKey, DWORD ignored1,
         BYTE packFields, DWORD ignored2, BYTE copyKey, BYTE unpackFields, BYTE positionState, BYTE variant) {
    const BYTE state = handle ? handle->positionState : FILE_POSITION_NOWHERE;
    const DWORD get = state <= FILE_POSITION_AFTER_LAST ? table[state] : kNowhere;
    if (get == kNowhere) {
        FileLayerState& s = file_layer_state();
        if (handle) handle->positionState = FILE_POSITION_NOWHERE;
        s.status = s.rawStatus = FILE_STATUS_NOT_FOUND;
        file_report_status(handle, keyCell, variant);
        return s.status;
    }
    const DWORD code = op & VDF_OP_CODE_MASK;
    if (code == VDF_OP_GET_EQUAL || code == VDF_OP_OPEN) {
        op = (op & ~VDF_OP_CODE_MASK) | get;
    } else {
        const int status = file_manager_operation(handle, keyCell, get, 1, ignored1, 0, ignored2, 0, 0, positionState,
                                                  variant);
        if (status != FILE_STATUS_OK) return status;
    }
    return file_manager_operation(handle, keyCell, op, packKey, ignored1, packFields, ignored2, copyKey,
                                  unpackFields, positionState, variant);
}

} // namespace

int file_operation_from_first(FileHandle* handle, ValueCell* keyCell, DWORD op, BYTE packKey, DWORD ignored1,
                              BYTE packFields, DWORD ignored2, BYTE copyKey, BYTE unpackFields,
                              BYTE positionState, BYTE variant) {
    return from_end(VDF_OP_GET_FIRST, handle, keyCell, op, packKey, ignored1, packFields, ignored2, copyKey,
                    unpackFields, positionState, variant);
}

int file_operation_from_last(FileHandle* handle, ValueCell* keyCell, DWORD op, BYTE packKey, DWORD ignored1,
                             BYTE packFields, DWORD ignored2, BYTE copyKey, BYTE unpackFields,
                             BYTE positionState, BYTE variant) {
    return from_end(VDF_OP_GET_LAST, handle, keyCell, op, packKey, ignored1, packFields, ignored2, copyKey,
                    unpackFields, positionState, variant);
}

int file_operation_forward(FileHandle* handle, ValueCell* keyCell, DWORD op, BYTE packKey, DWORD ignored1,
                           BYTE packFields, DWORD ignored2, BYTE copyKey, BYTE unpackFields, BYTE positionState,
                           BYTE variant) {
    return step(kForward, handle, keyCell, op, packKey, ignored1, packFields, ignored2, copyKey, unpackFields,
                positionState, variant);
}

int file_operation_backward(FileHandle* handle, ValueCell* keyCell, DWORD op, BYTE packKey, DWORD ignored1,
                            BYTE packFields, DWORD ignored2, BYTE copyKey, BYTE unpackFields,
                            BYTE positionState, BYTE variant) {
    return step(kBackward, handle, keyCell, op, packKey, ignored1, packFields, ignored2, copyKey, unpackFields,
                positionState, variant);
}
