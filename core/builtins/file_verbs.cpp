#include "core/builtins/file_verbs.h"

#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"

// clang-format off
const FileVerbRow FileVerbTable[FILE_VERB_COUNT] = {
    // number, arguments, move, operation, key, switches, state, variant, stops
    {20, 2, FILE_MOVE_PLAIN, VDF_OP_OPEN, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY, 2, 0, 0},
    {21, 1, FILE_MOVE_FROM_FIRST, VDF_OP_OPEN, FILE_KEY_NONE, 0, 1, 0, 0},
    {22, 1, FILE_MOVE_FROM_LAST, VDF_OP_OPEN, FILE_KEY_NONE, 0, 4, 0, 0},
    {23, 1, FILE_MOVE_FORWARD, VDF_OP_OPEN, FILE_KEY_OWN, FILE_SWITCH_KEY, 3, 0, 0},
    {24, 1, FILE_MOVE_BACKWARD, VDF_OP_OPEN, FILE_KEY_OWN, FILE_SWITCH_KEY, 2, 0, 0},
    {39, 2, FILE_MOVE_GET_DELETE, VDF_OP_DELETE, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, FILE_VARIANT_NOT_FOUND_ERROR, 0},
    {40, 1, FILE_MOVE_CLEAR, VDF_OP_STAT, FILE_KEY_NONE, 0, 0, 0, 0},
    {41, 1, FILE_MOVE_FROM_FIRST, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, 0, 1},
    {42, 1, FILE_MOVE_FROM_LAST, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, 0, 1},
    {43, 1, FILE_MOVE_FORWARD, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, 0, 1},
    {44, 1, FILE_MOVE_BACKWARD, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, 0, 1},
    {50, 2, FILE_MOVE_PLAIN, VDF_OP_OPEN, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY, 2, FILE_VARIANT_EXTERNAL, 0},
    {51, 1, FILE_MOVE_FROM_FIRST, VDF_OP_OPEN, FILE_KEY_NONE, 0, 1, FILE_VARIANT_EXTERNAL, 0},
    {52, 1, FILE_MOVE_FROM_LAST, VDF_OP_OPEN, FILE_KEY_NONE, 0, 4, FILE_VARIANT_EXTERNAL, 0},
    {53, 1, FILE_MOVE_FORWARD, VDF_OP_OPEN, FILE_KEY_OWN, FILE_SWITCH_KEY, 3, FILE_VARIANT_EXTERNAL, 0},
    {54, 1, FILE_MOVE_BACKWARD, VDF_OP_OPEN, FILE_KEY_OWN, FILE_SWITCH_KEY, 2, FILE_VARIANT_EXTERNAL, 0},
    {55, 2, FILE_MOVE_GET_DELETE, VDF_OP_DELETE, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, FILE_VARIANT_EXTERNAL, 0},
    {56, 1, FILE_MOVE_FROM_FIRST, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, FILE_VARIANT_EXTERNAL, 0},
    {57, 1, FILE_MOVE_FROM_LAST, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, FILE_VARIANT_EXTERNAL, 0},
    {58, 1, FILE_MOVE_FORWARD, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, FILE_VARIANT_EXTERNAL, 0},
    {59, 1, FILE_MOVE_BACKWARD, VDF_OP_DELETE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 2, FILE_VARIANT_EXTERNAL, 0},
    {61, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL, 0},
    {62, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL, 0},
    {63, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL, 0},
    {64, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL, 0},
    {65, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL, 0},
    {66, 0, FILE_MOVE_PLAIN, VDF_OP_UNLOCK, FILE_KEY_NONE, 0, 0, FILE_VARIANT_EXTERNAL, 0},
    {67, 2, FILE_MOVE_PLAIN, VDF_OP_INSERT, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_RECORD | FILE_SWITCH_COPY, 3, FILE_VARIANT_EXTERNAL, 0},
    {71, 1, FILE_MOVE_BACKWARD, VDF_OP_UPDATE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_RECORD | FILE_SWITCH_COPY, 3, FILE_VARIANT_EXTERNAL, 0},
    {74, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NOT_FOUND_ERROR, 0},
    {76, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, 0, 1},
    {77, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, 0, 1},
    {78, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, 0, 1},
    {79, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, 0, 1},
    {112, 0, FILE_MOVE_PLAIN, VDF_OP_UNLOCK, FILE_KEY_NONE, 0, 0, 0, 0},
    {116, 2, FILE_MOVE_PLAIN, VDF_OP_INSERT, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_RECORD | FILE_SWITCH_COPY, 3, 0, 0},
    {120, 1, FILE_MOVE_BACKWARD, VDF_OP_UPDATE, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_RECORD | FILE_SWITCH_COPY, 3, 0, 0},
    {166, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_WAIT, 0},
    {167, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_WAIT, 0},
    {168, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_WAIT, 0},
    {169, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_WAIT, 0},
    {170, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_LOCK_WAIT, 0},
    {171, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_NO_WAIT, 0},
    {172, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_NO_WAIT, 0},
    {173, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_NO_WAIT, 0},
    {174, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_LOCK_NO_WAIT, 0},
    {175, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_LOCK_NO_WAIT, 0},
    {176, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_WAIT, 0},
    {177, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_WAIT, 0},
    {178, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_WAIT, 0},
    {179, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_WAIT, 0},
    {180, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_LOCK_WAIT, 0},
    {181, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_NO_WAIT, 0},
    {182, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_NO_WAIT, 0},
    {183, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_NO_WAIT, 0},
    {184, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_LOCK_NO_WAIT, 0},
    {185, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_LOCK_NO_WAIT, 0},
    {186, 2, FILE_MOVE_PLAIN, FILE_OP_UNLOCK_HELD_KEY, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 3, 0, 0},
    {187, 1, FILE_MOVE_PLAIN, FILE_OP_UNLOCK_FILE, FILE_KEY_NONE, 0, 0, 0, 0},
    {188, 0, FILE_MOVE_PLAIN, FILE_OP_UNLOCK_CLASS, FILE_KEY_NONE, 0, 0, FILE_VARIANT_STATUS_ONLY, 0},
    {189, 2, FILE_MOVE_PLAIN, FILE_OP_UNLOCK_HELD_KEY, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY, 3, FILE_VARIANT_EXTERNAL, 0},
    {190, 1, FILE_MOVE_PLAIN, FILE_OP_UNLOCK_FILE, FILE_KEY_NONE, 0, 0, FILE_VARIANT_EXTERNAL, 0},
    {191, 0, FILE_MOVE_PLAIN, FILE_OP_UNLOCK_CLASS, FILE_KEY_NONE, 0, 0, FILE_VARIANT_EXTERNAL, 0},
    {192, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_WAIT, 0},
    {193, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_WAIT, 0},
    {194, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_WAIT, 0},
    {195, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_WAIT, 0},
    {196, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_WAIT, 0},
    {197, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NO_WAIT, 0},
    {198, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NO_WAIT, 0},
    {199, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NO_WAIT, 0},
    {200, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NO_WAIT, 0},
    {201, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_NO_WAIT, 0},
    {202, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_WAIT, 0},
    {203, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_WAIT, 0},
    {204, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_WAIT, 0},
    {205, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_WAIT, 0},
    {206, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_WAIT, 0},
    {207, 1, FILE_MOVE_FROM_FIRST, VDF_OP_GET_FIRST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NO_WAIT, 0},
    {208, 1, FILE_MOVE_FORWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NO_WAIT, 0},
    {209, 1, FILE_MOVE_BACKWARD, VDF_OP_GET_EQUAL, FILE_KEY_OWN, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NO_WAIT, 0},
    {210, 1, FILE_MOVE_FROM_LAST, VDF_OP_GET_LAST, FILE_KEY_NONE, FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NO_WAIT, 0},
    {211, 2, FILE_MOVE_PLAIN, VDF_OP_GET_EQUAL, FILE_KEY_ARGUMENT, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK, 3, FILE_VARIANT_EXTERNAL | FILE_VARIANT_NOT_FOUND_ERROR | FILE_VARIANT_NO_WAIT, 0},
    {214, 1, FILE_MOVE_CLEAR, VDF_OP_STAT, FILE_KEY_NONE, 0, 0, FILE_VARIANT_EXTERNAL, 0},
    {275, 1, FILE_MOVE_PLAIN, VDF_OP_CLOSE, FILE_KEY_NONE, 0, 0, 0, 0},
    {276, 1, FILE_MOVE_PLAIN, VDF_OP_CLOSE, FILE_KEY_NONE, 0, 0, FILE_VARIANT_EXTERNAL, 0},
};
// clang-format on

namespace {

using Positioned = int (*)(FileHandle*, ValueCell*, DWORD, BYTE, DWORD, BYTE, DWORD, BYTE, BYTE, BYTE, BYTE);

Positioned mover_of(BYTE move) {
    switch (move) {
    case FILE_MOVE_FROM_FIRST: return file_operation_from_first;
    case FILE_MOVE_FROM_LAST: return file_operation_from_last;
    case FILE_MOVE_FORWARD: return file_operation_forward;
    case FILE_MOVE_BACKWARD: return file_operation_backward;
    default: return file_operation;
    }
}

int call(Positioned mover, FileHandle* file, ValueCell* key, DWORD op, BYTE switches, BYTE state, BYTE variant) {
    return mover(file, key, op, (switches & FILE_SWITCH_KEY) ? 1 : 0, 0, (switches & FILE_SWITCH_RECORD) ? 1 : 0, 0,
                 (switches & FILE_SWITCH_COPY) ? 1 : 0, (switches & FILE_SWITCH_UNPACK) ? 1 : 0, state, variant);
}

int run_number(int number, ValueCell* key, FileHandle* file) {
    return file_verb_run(file_verb_row(number), key, file);
}

} // namespace

const FileVerbRow* file_verb_row(int number) {
    for (const FileVerbRow& row : FileVerbTable)
        if (row.number == number) return &row;
    return nullptr;
}

int file_verb_run(const FileVerbRow* row, ValueCell* key, FileHandle* file) {
    if (!row || (row->arguments >= 1 && !file)) return 0;
    ValueCell* keyCell = nullptr;
    if (row->key == FILE_KEY_ARGUMENT) keyCell = key;
    if (row->key == FILE_KEY_OWN) keyCell = &file->keyCell;
    const FileLayerState& s = file_layer_state();
    switch (row->move) {
    case FILE_MOVE_GET_DELETE:
        if (call(file_operation, file, keyCell, VDF_OP_GET_EQUAL, FILE_SWITCH_KEY, row->state, row->variant) ==
            FILE_STATUS_OK)
            call(file_operation, file, keyCell, VDF_OP_DELETE, row->switches, row->state, row->variant);
        return 0;
    case FILE_MOVE_CLEAR:
        // The statistics stay in the record buffer for the create, which rebuilds the file from them.
        if (call(file_operation, file, nullptr, VDF_OP_STAT, 0, row->state, row->variant) == FILE_STATUS_OK &&
            call(file_operation, file, nullptr, VDF_OP_CLOSE, 0, row->state, row->variant) == FILE_STATUS_OK)
            call(file_operation, file, nullptr, VDF_OP_CREATE, 0, row->state, row->variant);
        return 0;
    default: break;
    }
    call(mover_of(row->move), file, keyCell, row->operation, row->switches, row->state, row->variant);
    if (!row->stops) return 0;
    return s.status == FILE_STATUS_NOT_FOUND && (file->fileMode & FILE_MODE_LOCKING_MASK) != 0 ? 1 : 0;
}

int file_verb_20(ValueCell* key, FileHandle* file) { return run_number(20, key, file); }
int file_verb_21(FileHandle* file) { return run_number(21, nullptr, file); }
int file_verb_22(FileHandle* file) { return run_number(22, nullptr, file); }
int file_verb_23(FileHandle* file) { return run_number(23, nullptr, file); }
int file_verb_24(FileHandle* file) { return run_number(24, nullptr, file); }
int file_verb_39(ValueCell* key, FileHandle* file) { return run_number(39, key, file); }
int file_verb_40(FileHandle* file) { return run_number(40, nullptr, file); }
int file_verb_41(FileHandle* file) { return run_number(41, nullptr, file); }
int file_verb_42(FileHandle* file) { return run_number(42, nullptr, file); }
int file_verb_43(FileHandle* file) { return run_number(43, nullptr, file); }
int file_verb_44(FileHandle* file) { return run_number(44, nullptr, file); }
int file_verb_50(ValueCell* key, FileHandle* file) { return run_number(50, key, file); }
int file_verb_51(FileHandle* file) { return run_number(51, nullptr, file); }
int file_verb_52(FileHandle* file) { return run_number(52, nullptr, file); }
int file_verb_53(FileHandle* file) { return run_number(53, nullptr, file); }
int file_verb_54(FileHandle* file) { return run_number(54, nullptr, file); }
int file_verb_55(ValueCell* key, FileHandle* file) { return run_number(55, key, file); }
int file_verb_56(FileHandle* file) { return run_number(56, nullptr, file); }
int file_verb_57(FileHandle* file) { return run_number(57, nullptr, file); }
int file_verb_58(FileHandle* file) { return run_number(58, nullptr, file); }
int file_verb_59(FileHandle* file) { return run_number(59, nullptr, file); }
int file_verb_61(ValueCell* key, FileHandle* file) { return run_number(61, key, file); }
int file_verb_62(FileHandle* file) { return run_number(62, nullptr, file); }
int file_verb_63(FileHandle* file) { return run_number(63, nullptr, file); }
int file_verb_64(FileHandle* file) { return run_number(64, nullptr, file); }
int file_verb_65(FileHandle* file) { return run_number(65, nullptr, file); }
int file_verb_66() { return run_number(66, nullptr, nullptr); }
int file_verb_67(ValueCell* key, FileHandle* file) { return run_number(67, key, file); }
int file_verb_71(FileHandle* file) { return run_number(71, nullptr, file); }
int file_verb_74(ValueCell* key, FileHandle* file) { return run_number(74, key, file); }
int file_verb_76(FileHandle* file) { return run_number(76, nullptr, file); }
int file_verb_77(FileHandle* file) { return run_number(77, nullptr, file); }
int file_verb_78(FileHandle* file) { return run_number(78, nullptr, file); }
int file_verb_79(FileHandle* file) { return run_number(79, nullptr, file); }
int file_verb_112() { return run_number(112, nullptr, nullptr); }
int file_verb_116(ValueCell* key, FileHandle* file) { return run_number(116, key, file); }
int file_verb_120(FileHandle* file) { return run_number(120, nullptr, file); }
int file_verb_166(FileHandle* file) { return run_number(166, nullptr, file); }
int file_verb_167(FileHandle* file) { return run_number(167, nullptr, file); }
int file_verb_168(FileHandle* file) { return run_number(168, nullptr, file); }
int file_verb_169(FileHandle* file) { return run_number(169, nullptr, file); }
int file_verb_170(ValueCell* key, FileHandle* file) { return run_number(170, key, file); }
int file_verb_171(FileHandle* file) { return run_number(171, nullptr, file); }
int file_verb_172(FileHandle* file) { return run_number(172, nullptr, file); }
int file_verb_173(FileHandle* file) { return run_number(173, nullptr, file); }
int file_verb_174(FileHandle* file) { return run_number(174, nullptr, file); }
int file_verb_175(ValueCell* key, FileHandle* file) { return run_number(175, key, file); }
int file_verb_176(FileHandle* file) { return run_number(176, nullptr, file); }
int file_verb_177(FileHandle* file) { return run_number(177, nullptr, file); }
int file_verb_178(FileHandle* file) { return run_number(178, nullptr, file); }
int file_verb_179(FileHandle* file) { return run_number(179, nullptr, file); }
int file_verb_180(ValueCell* key, FileHandle* file) { return run_number(180, key, file); }
int file_verb_181(FileHandle* file) { return run_number(181, nullptr, file); }
int file_verb_182(FileHandle* file) { return run_number(182, nullptr, file); }
int file_verb_183(FileHandle* file) { return run_number(183, nullptr, file); }
int file_verb_184(FileHandle* file) { return run_number(184, nullptr, file); }
int file_verb_185(ValueCell* key, FileHandle* file) { return run_number(185, key, file); }
int file_verb_186(ValueCell* key, FileHandle* file) { return run_number(186, key, file); }
int file_verb_187(FileHandle* file) { return run_number(187, nullptr, file); }
int file_verb_188() { return run_number(188, nullptr, nullptr); }
int file_verb_189(ValueCell* key, FileHandle* file) { return run_number(189, key, file); }
int file_verb_190(FileHandle* file) { return run_number(190, nullptr, file); }
int file_verb_191() { return run_number(191, nullptr, nullptr); }
int file_verb_192(FileHandle* file) { return run_number(192, nullptr, file); }
int file_verb_193(FileHandle* file) { return run_number(193, nullptr, file); }
int file_verb_194(FileHandle* file) { return run_number(194, nullptr, file); }
int file_verb_195(FileHandle* file) { return run_number(195, nullptr, file); }
int file_verb_196(ValueCell* key, FileHandle* file) { return run_number(196, key, file); }
int file_verb_197(FileHandle* file) { return run_number(197, nullptr, file); }
int file_verb_198(FileHandle* file) { return run_number(198, nullptr, file); }
int file_verb_199(FileHandle* file) { return run_number(199, nullptr, file); }
int file_verb_200(FileHandle* file) { return run_number(200, nullptr, file); }
int file_verb_201(ValueCell* key, FileHandle* file) { return run_number(201, key, file); }
int file_verb_202(FileHandle* file) { return run_number(202, nullptr, file); }
int file_verb_203(FileHandle* file) { return run_number(203, nullptr, file); }
int file_verb_204(FileHandle* file) { return run_number(204, nullptr, file); }
int file_verb_205(FileHandle* file) { return run_number(205, nullptr, file); }
int file_verb_206(ValueCell* key, FileHandle* file) { return run_number(206, key, file); }
int file_verb_207(FileHandle* file) { return run_number(207, nullptr, file); }
int file_verb_208(FileHandle* file) { return run_number(208, nullptr, file); }
int file_verb_209(FileHandle* file) { return run_number(209, nullptr, file); }
int file_verb_210(FileHandle* file) { return run_number(210, nullptr, file); }
int file_verb_211(ValueCell* key, FileHandle* file) { return run_number(211, key, file); }
int file_verb_214(FileHandle* file) { return run_number(214, nullptr, file); }
int file_verb_275(FileHandle* file) { return run_number(275, nullptr, file); }
int file_verb_276(FileHandle* file) { return run_number(276, nullptr, file); }
