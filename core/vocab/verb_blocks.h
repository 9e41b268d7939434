// The blocks of verb code: a conditional statement (the IF statement), DO, the then-part, ELSE, the
// else-part, ENDIF. The distances are operands: DO's counts the operands between DO and ELSE, ELSE's those
// between ELSE and ENDIF, and ENDIF's is its own index + 1 - the index of the IF statement, which for the
// IF statements (built-ins of three arguments) is DO's operand + ELSE's operand + 7.
//
// The rule is kept here once: the text import writes it, the item editor writes and follows it, and the
// code walker checks it through `verb_block_check`.
#pragma once

#include <cstdint>

#include "core/vocab/verb_code.h"

// The arguments of an IF statement.
constexpr DWORD VERB_IF_ARGUMENTS = 3;

// Where a block's ELSE lies from its DO, and its ENDIF from its ELSE.
constexpr uint64_t verb_block_else_at(uint64_t doAt, DWORD doOperand) {
    return doAt + doOperand + 1;
}
constexpr uint64_t verb_block_endif_at(uint64_t elseAt, DWORD elseOperand) {
    return elseAt + elseOperand + 1;
}

// The ENDIF's operand from where it and its IF statement lie, and back.
constexpr uint64_t verb_endif_operand(uint64_t statementAt, uint64_t endIfAt) {
    return endIfAt + 1 - statementAt;
}
constexpr uint64_t verb_endif_statement_at(uint64_t endIfAt, DWORD endIfOperand) {
    return endIfAt + 1 >= endIfOperand ? endIfAt + 1 - endIfOperand : 0;
}

// The ENDIF's operand of an IF statement's block from the DO's and the ELSE's operands: the statement, its
// arguments and DO, the then-part, ELSE, the else-part, then the ENDIF.
constexpr uint64_t verb_endif_operand_of(uint64_t doOperand, uint64_t elseOperand) {
    return verb_endif_operand(0, VERB_IF_ARGUMENTS + 1 + doOperand + 1 + elseOperand + 1);
}
static_assert(verb_endif_operand_of(0, 0) == 7);

// A block's places: its DO, its ELSE and its ENDIF.
struct VerbBlock {
    uint64_t doAt = 0;
    uint64_t elseAt = 0;
    uint64_t endIfAt = 0;
};

enum class VerbBlockFault { None, NoDo, NoElse, NoEndIf };

// Finds the block whose DO is at `doAt` in code of `count` operands, read through kindAt(i) (the
// instruction kind of operand i) and operandAt(i), which are asked only for i below `count`. The block's
// places follow the operands as far as they lead, whatever stands there (an ELSE beyond the code gives its
// ENDIF the same place); the fault says what is not where the operands say, or does not carry the sum.
template <class KindAt, class OperandAt>
VerbBlockFault verb_block_check(uint64_t doAt, uint64_t count, KindAt kindAt, OperandAt operandAt,
                                VerbBlock* block) {
    block->doAt = doAt;
    block->elseAt = doAt < count ? verb_block_else_at(doAt, operandAt(doAt)) : doAt;
    block->endIfAt =
        block->elseAt < count ? verb_block_endif_at(block->elseAt, operandAt(block->elseAt)) : block->elseAt;
    if (doAt >= count || kindAt(doAt) != KindIf) return VerbBlockFault::NoDo;
    if (block->elseAt >= count || kindAt(block->elseAt) != KindElse) return VerbBlockFault::NoElse;
    if (block->endIfAt >= count || kindAt(block->endIfAt) != KindEndIf ||
        operandAt(block->endIfAt) != verb_endif_operand_of(operandAt(doAt), operandAt(block->elseAt)))
        return VerbBlockFault::NoEndIf;
    return VerbBlockFault::None;
}
