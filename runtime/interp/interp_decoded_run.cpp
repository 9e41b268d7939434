// The run loop of decoded statements: a verb's ready built-ins and tests, its jumps and the statements that
// do nothing run one after another from their decoded entries (decoded_code.h), the copies, sums and
// comparisons through steps of their own that hold whole numbers in 64 bits between them (held_steps.h).
// What the loop cannot take, and every statement while the run must look at each one before it runs (a
// pending interrupt, the noun watch, the verb-stack request), is left to the general step of Run.
//
// Only built-ins and the pump can raise an interrupt, watch a noun, ask for the verb stack or for another
// pump interval, or change the frames: so the loop looks at them when it starts and after each of those,
// and its own steps run without a look. Before a built-in, the host's pump and every way out, it writes
// the digits of every held number, so that nothing but its own steps ever meets one (the host's question
// whether a pump is due reads no values).
#include "core/values/held_whole.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/interp/held_steps.h"
#include "runtime/interp/interp_internal.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/run_interrupt.h"

void decoded_statement_ready(CodeItem* code, DWORD start, const BuiltinHandler* handler) {
    DecodedCode& decoded = code->decoded;
    DecodedStatement& d = decoded.statements[decoded.statementAt[start]];
    if (d.at != start || d.stops || d.step != STEP_GENERAL) return;
    const DWORD kind = instruction_kind(code->instructions[start]);
    if (kind != KindBuiltin && kind != KindTest) return;
    // A ready statement has no more operands than a built-in takes, and at least as many as its handler.
    const DWORD count = code->operandCounts[start];
    d.handler = handler;
    d.operands = code->addresses + start + 1;
    for (DWORD i = 0; i < count && i < 3; ++i)
        d.cells[i] = static_cast<ValueCell*>(code->addresses[start + 1 + i]);
    if (kind == KindTest)
        d.step = handler == builtin_handler<&value_compare_by_operator> ? STEP_COMPARE : STEP_TEST;
    else if (handler == builtin_handler<&value_copy>)
        d.step = STEP_COPY;
    else if (handler == builtin_handler<&verb_add>)
        d.step = STEP_ADD;
    else
        d.step = STEP_CALL;
    if (d.step == STEP_ADD)
        for (DWORD i = 0; i < 2; ++i)
            if (instruction_kind(code->instructions[start + 1 + i]) == KindLiteral &&
                !held_whole_operand(d.cells[i]))
                d.neverHeld = 1;
}

namespace {

// Whether the run must look at the next statement before it runs: a pending interrupt, the noun watch,
// a request for the verb stack.
bool run_watches_each_statement() {
    return InterruptCounter != 0 || run_requests().nounWatchStyle != 0 ||
           run_interrupt_state().breakRequest == 1;
}

// Calls a decoded statement's built-in: the copies, sums and comparisons by name, so that they are compiled
// into the loop.
int call_decoded(const DecodedStatement& d) {
    switch (d.step) {
    case STEP_COPY:
        return value_copy(d.cells[0], d.cells[1]);
    case STEP_ADD:
        return verb_add(d.cells[0], d.cells[1]);
    case STEP_COMPARE:
        return value_compare_by_operator(d.cells[0], d.cells[1], d.cells[2]);
    default:
        return d.handler->call(d.operands);
    }
}

} // namespace

void CVerbInterpreter::RunDecodedStatements(bool* first) {
    InterpreterState& s = interpreter_state();
    const SettleHeldOnExit settle;
    for (;;) {
        CodeItem* code = s.currentCode;
        if (!code || s.frames.empty() || run_watches_each_statement()) return;
        CallFrame* frame = &s.frames.back();
        const DecodedStatement* statements = code->decoded.statements;
        const DWORD n = code->instructionCount;
        DWORD i = code->decoded.statementAt[frame->index < n ? frame->index : n];
        if (statements[i].step == STEP_PASS)
            i = statements[i].next;
        else if (statements[i].step == STEP_GENERAL || statements[i].step == STEP_END)
            return;
        // Something runs: a statement that does nothing, or the statement the loop takes.
        *first = false;
        if (!RunDecodedFrom(code, frame, i)) return;
    }
}

// Goes on with entry `d`. Each step goes on to the next through tests of its own, so that the processor
// learns what follows each kind of statement in a loop, not only what follows any statement.
#define GO_ON                                                                                                \
    do {                                                                                                     \
        const DecodedStep next = d->step;                                                                    \
        if (next == STEP_COPY) goto copy;                                                                    \
        if (next == STEP_ADD) goto add;                                                                      \
        if (next == STEP_COMPARE) goto compare;                                                              \
        if (next == STEP_JUMP) goto jump;                                                                    \
        if (next == STEP_CALL || next == STEP_TEST) goto call;                                               \
        if (next == STEP_PASS) goto pass;                                                                    \
        goto general;                                                                                        \
    } while (false)

bool CVerbInterpreter::RunDecodedFrom(CodeItem* code, CallFrame* frame, DWORD i) {
    InterpreterState& s = interpreter_state();
    const DecodedStatement* statements = code->decoded.statements;
    const DecodedStatement* d = &statements[i];
    GO_ON;

copy:
    if (!held_copy(d->cells[0], d->cells[1])) goto call;
    d = &statements[d->next];
    GO_ON;

add:
    if (d->neverHeld || !held_add(d->cells[0], d->cells[1])) goto call;
    d = &statements[d->next];
    GO_ON;

compare : {
    const int holds = held_compare(d->cells[0], d->cells[1], d->cells[2]);
    if (holds < 0) goto call;
    d = &statements[holds ? d->holds : d->next];
    GO_ON;
}

pass:
    d = &statements[d->next];
    GO_ON;

jump:
    // Taking a pump request over is Jump's.
    if (run_requests().pendingPumpInterval != PUMP_NO_REQUEST) {
        frame->index = d->at;
        return false;
    }
    if (d->backward && pumpInterval != 0) {
        // As Jump counts and pumps; pumping may run window handlers.
        if (pumpCounter >= pumpInterval) {
            pumpCounter = 1;
            if (interpreter_host().RunPumpDue()) {
                value_settle_held();
                PumpMessages();
                if (!s.frames.empty()) s.frames.back().index = d->resume;
                AfterStatement();
                return true;
            }
        } else {
            ++pumpCounter;
        }
    }
    d = &statements[d->next];
    GO_ON;

call : {
    // The built-in itself, as the general step calls it: every held number written, the frame's index
    // after the operands.
    value_settle_held();
    frame->index = d->resume;
    const bool skip = call_decoded(*d) != 0 && d->test;
    if (s.currentCode != code || s.frames.empty() || &s.frames.back() != frame) {
        // A built-in may have changed the frames or the code: then they are looked up again.
        if (skip) Advance(1);
        AfterStatement();
        return true;
    }
    d = &statements[skip ? d->holds : d->next];
    if (run_watches_each_statement()) {
        frame->index = d->at;
        AfterStatement();
        return true;
    }
    GO_ON;
}

general:
    // The general step's statements and the end of the code.
    frame->index = d->at;
    return false;
}

#undef GO_ON
