// The 8-byte instruction of compiled verb code, as verbs, event verbs, file items and form event
// entries hold it: a kind word and an operand word.
#pragma once

#include "platform/base/types.h"

struct VerbInstruction {
    DWORD kind;
    DWORD operand;
};

constexpr DWORD VERB_INSTRUCTION_SIZE = 8;

// Kind word bits.
constexpr DWORD INSTRUCTION_KIND_MASK = 0x1F;
constexpr DWORD INSTRUCTION_PASS_ARGUMENTS = 0x80;
constexpr DWORD INSTRUCTION_STATEMENT = 0x100;
constexpr DWORD INSTRUCTION_RESOLVED = 0x200;
constexpr DWORD INSTRUCTION_STOP = 0x400;

// Instruction kinds (low five bits of the kind word).
enum InstructionKind : DWORD {
    KindJump = 0,
    KindRestart = 1,
    KindReturn = 2,
    KindEndRun = 3,
    KindIf = 4,
    KindElse = 5,
    KindEndIf = 6,
    KindBuiltin = 7,
    KindTest = 8,
    KindTestReturn = 9,
    KindStandardNoun = 10,
    KindVerb = 11,
    KindNoun = 12,
    KindFile = 13,
    KindArgument = 14,
    KindLiteral = 15,
    KindLabel = 16,
    KindComment = 17,
    KindCommand = 18,
    KindBreak = 21,
    KindExit = 23,
    KindForm = 24,
    KindCloseForm = 25,
    KindElement = 26,
};

inline DWORD instruction_kind(const VerbInstruction& instruction) {
    return instruction.kind & INSTRUCTION_KIND_MASK;
}

// True for an instruction that starts a numbered line of verb code: a statement start other than DO, ELSE and
// ENDIF, which belong to the lines around them.
inline bool is_numbered_statement(const VerbInstruction& instruction) {
    const DWORD kind = instruction_kind(instruction);
    return (instruction.kind & INSTRUCTION_STATEMENT) != 0 && kind != KindIf && kind != KindElse &&
           kind != KindEndIf;
}

// The line number of the instruction at `index` of verb code, as the item editor numbers its lines and the
// debugger shows them: 1 and one more for every numbered line that starts before it.
inline DWORD verb_line_number(const VerbInstruction* code, DWORD count, DWORD index) {
    DWORD line = 1;
    for (DWORD at = 0; at < index && at < count; ++at)
        if (is_numbered_statement(code[at])) ++line;
    return line;
}
