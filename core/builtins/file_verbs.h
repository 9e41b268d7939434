// The file verbs: the built-in verbs through which user verbs read and write user files. Each is a
// thin handler over the file layer with fixed switches, named by its standard number; the rows
// of `FileVerbTable` say what each one does. Handlers whose verbs end the calling verb on "record
// not found" return 1 then; all others return 0.
#pragma once

#include "core/files/file_handle.h"
#include "core/values/value_cell.h"
#include "platform/base/types.h"

// How a verb reaches its record.
enum FileVerbMove : BYTE {
    FILE_MOVE_PLAIN,      // the operation alone
    FILE_MOVE_FROM_FIRST, // from the first record
    FILE_MOVE_FROM_LAST,  // from the last record
    FILE_MOVE_FORWARD,    // one step forward from where the file stands
    FILE_MOVE_BACKWARD,   // one step backward
    FILE_MOVE_GET_DELETE, // get equal, then delete, by the key argument
    FILE_MOVE_CLEAR,      // stat, close and create anew: an empty file with the same settings
};

// Where the key of the operation comes from.
enum FileVerbKey : BYTE {
    FILE_KEY_NONE,
    FILE_KEY_ARGUMENT, // the noun argument
    FILE_KEY_OWN,      // the file's own key, where it stands
};

// Switches of the file-layer call.
constexpr BYTE FILE_SWITCH_KEY = 0x01;    // key preparation
constexpr BYTE FILE_SWITCH_RECORD = 0x02; // record building from the field nouns
constexpr BYTE FILE_SWITCH_COPY = 0x04;   // key copied into the last-key cell
constexpr BYTE FILE_SWITCH_UNPACK = 0x08; // record taken apart into the field nouns

struct FileVerbRow {
    WORD number;    // standard number
    BYTE arguments; // 0, 1 (file) or 2 (noun, file)
    BYTE move;      // FileVerbMove
    BYTE operation; // FileOp code
    BYTE key;       // FileVerbKey
    BYTE switches;
    BYTE state;     // where a successful call leaves the file
    BYTE variant;   // variant flags, the class bit included
    BYTE stops;     // 1: the verb ends the calling verb on "record not found"
};

constexpr int FILE_VERB_COUNT = 86;
extern const FileVerbRow FileVerbTable[FILE_VERB_COUNT];

// The row of a standard number, or nullptr.
const FileVerbRow* file_verb_row(int number);
// Runs a row with its operands (null where the verb takes none).
int file_verb_run(const FileVerbRow* row, ValueCell* key, FileHandle* file);

int file_verb_20(ValueCell* key, FileHandle* file);
int file_verb_21(FileHandle* file);
int file_verb_22(FileHandle* file);
int file_verb_23(FileHandle* file);
int file_verb_24(FileHandle* file);
int file_verb_39(ValueCell* key, FileHandle* file);
int file_verb_40(FileHandle* file);
int file_verb_41(FileHandle* file);
int file_verb_42(FileHandle* file);
int file_verb_43(FileHandle* file);
int file_verb_44(FileHandle* file);
int file_verb_50(ValueCell* key, FileHandle* file);
int file_verb_51(FileHandle* file);
int file_verb_52(FileHandle* file);
int file_verb_53(FileHandle* file);
int file_verb_54(FileHandle* file);
int file_verb_55(ValueCell* key, FileHandle* file);
int file_verb_56(FileHandle* file);
int file_verb_57(FileHandle* file);
int file_verb_58(FileHandle* file);
int file_verb_59(FileHandle* file);
int file_verb_61(ValueCell* key, FileHandle* file);
int file_verb_62(FileHandle* file);
int file_verb_63(FileHandle* file);
int file_verb_64(FileHandle* file);
int file_verb_65(FileHandle* file);
int file_verb_66();
int file_verb_67(ValueCell* key, FileHandle* file);
int file_verb_71(FileHandle* file);
int file_verb_74(ValueCell* key, FileHandle* file);
int file_verb_76(FileHandle* file);
int file_verb_77(FileHandle* file);
int file_verb_78(FileHandle* file);
int file_verb_79(FileHandle* file);
int file_verb_112();
int file_verb_116(ValueCell* key, FileHandle* file);
int file_verb_120(FileHandle* file);
int file_verb_166(FileHandle* file);
int file_verb_167(FileHandle* file);
int file_verb_168(FileHandle* file);
int file_verb_169(FileHandle* file);
int file_verb_170(ValueCell* key, FileHandle* file);
int file_verb_171(FileHandle* file);
int file_verb_172(FileHandle* file);
int file_verb_173(FileHandle* file);
int file_verb_174(FileHandle* file);
int file_verb_175(ValueCell* key, FileHandle* file);
int file_verb_176(FileHandle* file);
int file_verb_177(FileHandle* file);
int file_verb_178(FileHandle* file);
int file_verb_179(FileHandle* file);
int file_verb_180(ValueCell* key, FileHandle* file);
int file_verb_181(FileHandle* file);
int file_verb_182(FileHandle* file);
int file_verb_183(FileHandle* file);
int file_verb_184(FileHandle* file);
int file_verb_185(ValueCell* key, FileHandle* file);
int file_verb_186(ValueCell* key, FileHandle* file);
int file_verb_187(FileHandle* file);
int file_verb_188();
int file_verb_189(ValueCell* key, FileHandle* file);
int file_verb_190(FileHandle* file);
int file_verb_191();
int file_verb_192(FileHandle* file);
int file_verb_193(FileHandle* file);
int file_verb_194(FileHandle* file);
int file_verb_195(FileHandle* file);
int file_verb_196(ValueCell* key, FileHandle* file);
int file_verb_197(FileHandle* file);
int file_verb_198(FileHandle* file);
int file_verb_199(FileHandle* file);
int file_verb_200(FileHandle* file);
int file_verb_201(ValueCell* key, FileHandle* file);
int file_verb_202(FileHandle* file);
int file_verb_203(FileHandle* file);
int file_verb_204(FileHandle* file);
int file_verb_205(FileHandle* file);
int file_verb_206(ValueCell* key, FileHandle* file);
int file_verb_207(FileHandle* file);
int file_verb_208(FileHandle* file);
int file_verb_209(FileHandle* file);
int file_verb_210(FileHandle* file);
int file_verb_211(ValueCell* key, FileHandle* file);
int file_verb_214(FileHandle* file);
int file_verb_275(FileHandle* file);
int file_verb_276(FileHandle* file);
