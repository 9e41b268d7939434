#include "runtime/interp/decoded_code.h"

#include <cstring>

#include "core/base/memory.h"

namespace {

// The index `n` instructions on from `index`; past the end is the end, so no count can wrap it.
DWORD advanced(DWORD index, DWORD n, DWORD end) {
    return n >= end - index || index >= end ? end : index + n;
}

bool starts_statement(const VerbInstruction& instruction) {
    return (instruction.kind & INSTRUCTION_STATEMENT) != 0;
}

// Whether a statement does nothing but go on, and where (an instruction index): the IF and ELSE of a
// block skip their part, the others step past themselves. One with the stop bit does something.
bool passes(const VerbInstruction& instruction, DWORD at, DWORD n, DWORD* to) {
    if (instruction.kind & INSTRUCTION_STOP) return false;
    switch (instruction_kind(instruction)) {
    case KindIf:
    case KindElse:
        // The operand counts the part to skip; 2 more step past this statement and the next.
        *to = advanced(advanced(at, instruction.operand, n), 2, n);
        return true;
    case KindEndIf:
    case KindLabel:
    case KindComment:
    case KindCommand:
        *to = advanced(at, 1, n);
        return true;
    default:
        return false;
    }
}

} // namespace

DecodedCode decode_statements(const VerbInstruction* instructions, DWORD n) {
    DecodedCode code{};
    for (DWORD i = 0; i < n; ++i)
        if (starts_statement(instructions[i])) ++code.count;
    const DWORD end = code.count;
    code.statements = static_cast<DecodedStatement*>(mem_alloc(sizeof(DecodedStatement) * (size_t{end} + 1)));
    std::memset(static_cast<void*>(code.statements), 0, sizeof(DecodedStatement) * (size_t{end} + 1));
    code.statementAt = static_cast<DWORD*>(mem_alloc(sizeof(DWORD) * (size_t{n} + 1)));
    DecodedStatement* statements = code.statements;
    DWORD* statementAt = code.statementAt;

    DWORD next = end;
    statementAt[n] = end;
    for (DWORD i = n; i-- > 0;) {
        if (starts_statement(instructions[i])) statements[--next].at = i;
        statementAt[i] = next;
    }
    statements[end].step = STEP_END;
    statements[end].at = n;

    // The statements that do nothing first, from the last one back: each goes on forward, to a
    // statement whose way on is then known already.
    auto through = [&](DWORD index) {
        const DWORD s = statementAt[index];
        return statements[s].step == STEP_PASS ? statements[s].next : s;
    };
    for (DWORD s = end; s-- > 0;) {
        DWORD to = 0;
        if (passes(instructions[statements[s].at], statements[s].at, n, &to)) {
            statements[s].step = STEP_PASS;
            statements[s].next = through(to);
        }
    }
    for (DWORD s = 0; s < end; ++s) {
        DecodedStatement& d = statements[s];
        if (d.step == STEP_PASS) continue;
        const VerbInstruction& instruction = instructions[d.at];
        d.stops = (instruction.kind & INSTRUCTION_STOP) ? 1 : 0;
        const DWORD kind = instruction_kind(instruction);
        if (kind == KindJump || kind == KindRestart) {
            const DWORD target = kind == KindJump ? instruction.operand : 0;
            d.step = d.stops ? STEP_GENERAL : STEP_JUMP;
            d.backward = target < d.at ? 1 : 0;
            d.resume = target;
            d.next = through(target < n ? target : n);
        } else if (kind == KindBuiltin || kind == KindTest) {
            // The operands run up to the next statement start; a test that holds skips one more.
            d.test = kind == KindTest ? 1 : 0;
            d.resume = statements[statementAt[d.at + 1]].at;
            d.next = through(d.resume);
            d.holds = through(advanced(d.resume, 1, n));
        }
    }
    return code;
}

void decoded_code_free(DecodedCode* code) {
    mem_free(code->statements);
    mem_free(code->statementAt);
    *code = DecodedCode{};
}
