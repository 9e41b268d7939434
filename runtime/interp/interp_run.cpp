// The run loop and its steps: calls and returns, jumps and built-in calls.
#include <cstring>
#include <string>

#include "core/base/exit_program.h"
#include "core/builtins/arith_verbs.h"
#include "core/builtins/text_verbs.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab_item.h"
#include "platform/window/desktop.h"
#include "platform/window/window.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/interp/interp_internal.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/run_interrupt.h"

namespace {

VerbInstruction& current_instruction() {
    return interpreter_state().currentCode->instructions[interpreter_state().frames.back().index];
}

void free_slots(const CallFrame& frame) {
    if (!frame.slots) return;
    // A frame that made copies of literal arguments owns them, unless it only shares its caller's.
    if (!(frame.kind & INSTRUCTION_PASS_ARGUMENTS))
        for (DWORD i = 0; i < frame.argumentCount; ++i)
            if ((frame.slots[i].kind & INSTRUCTION_KIND_MASK) == KindLiteral)
                value_delete(static_cast<ValueCell*>(frame.slots[i].value));
    delete[] frame.slots;
}

// Whether an operand of sort `target` may stand for a parameter that takes `wanted`.
bool operand_fits(BYTE target, BYTE wanted) {
    return wanted == TARGET_NONE || target == wanted;
}

// The index `n` instructions on from `index`; past the end is the end, so no count can wrap it.
inline DWORD advanced(DWORD index, DWORD n, DWORD end) {
    return n >= end - index || index >= end ? end : index + n;
}

// Calls a handler; those of the statements that loops are made of most (copies, sums and
// comparisons) are called by name rather than through their pointer, so that they are compiled
// into the run loop.
template <auto... F> inline int call_handler(const BuiltinHandler* handler, void* const* operands) {
    int result = 0;
    const bool known =
        ((handler == builtin_handler<F> && ((result = builtin_detail::Thunk<F>::call(operands)), true)) ||
         ...);
    return known ? result : handler->call(operands);
}

// Runs a ready built-in statement of the current code (its operands' addresses stand one after
// another beside the instructions).
inline int call_ready(InterpreterState& s, const CodeItem* code, DWORD start) {
    const BuiltinHandler* handler = static_cast<const BuiltinHandler*>(code->addresses[start]);
    s.frames.back().index = start + 1 + code->operandCounts[start];
    return call_handler<&value_copy, &verb_add, &value_compare_by_operator>(handler,
                                                                            code->addresses + start + 1) != 0
               ? 1
               : 0;
}

// Calls a handler that takes more operands than the statement has: a handler never reads past the
// operands present, so an absent value stands in as an empty cell whatever the handler does with
// it. The stand-ins belong to this scope, so a handler that ends the program leaves none behind.
int call_with_stand_ins(const BuiltinHandler* handler, void** operands, int count) {
    ScopedCell standIns[BUILTIN_MAX_ARGUMENTS];
    for (int i = count; i < handler->arity; ++i)
        if (handler->targets[i] == TARGET_CELL) operands[i] = standIns[i].get();
    return handler->call(operands);
}

// Whether the program is ending: the message pump took a quit (a TERM signal, a script's quit) and posted it
// again for the message loop, and raised the interrupt so that the run ends at its next statement.
bool program_ending() {
    MSG quit;
    return ::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

} // namespace

void RequestPumpInterval(DWORD interval) {
    run_requests().pendingPumpInterval = static_cast<long>(interval);
}

bool CVerbInterpreter::AtEndOfCode() const {
    const InterpreterState& s = interpreter_state();
    return !s.currentCode || s.frames.empty() || s.frames.back().index >= s.currentCode->instructionCount;
}

bool CVerbInterpreter::IsStatementStart() const {
    return (current_instruction().kind & INSTRUCTION_STATEMENT) != 0;
}

void CVerbInterpreter::Advance(DWORD n) {
    InterpreterState& s = interpreter_state();
    CallFrame& frame = s.frames.back();
    frame.index = advanced(frame.index, n, s.currentCode ? s.currentCode->instructionCount : 0);
}

void CVerbInterpreter::Jump(DWORD target) {
    // Any request is taken over once, 50 as well as any other interval.
    RunRequests& requests = run_requests();
    if (requests.pendingPumpInterval != PUMP_NO_REQUEST) {
        pumpInterval = static_cast<DWORD>(requests.pendingPumpInterval);
        requests.pendingPumpInterval = PUMP_NO_REQUEST;
    }
    CallFrame& frame = interpreter_state().frames.back();
    if (pumpInterval != 0 && target < frame.index) {
        if (pumpCounter >= pumpInterval) {
            pumpCounter = 1;
            if (interpreter_host().RunPumpDue()) PumpMessages();
        } else {
            ++pumpCounter;
        }
    }
    interpreter_state().frames.back().index = target;
}

void CVerbInterpreter::PumpMessages() {
    interpreter_host().PumpAppMessages();
    // A loop that never waits still gives a script driving the program its moments.
    desktop_idle_turn();
}

int CVerbInterpreter::ReturnFromCall(VocabContext*) {
    InterpreterState& s = interpreter_state();
    if (s.frames.empty()) {
        s.currentCode = nullptr;
        return 0;
    }
    free_slots(s.frames.back());
    s.frames.pop_back();
    if (s.frames.empty()) {
        s.currentCode = nullptr;
        return 0;
    }
    const CallFrame& frame = s.frames.back();
    if ((frame.kind & INSTRUCTION_KIND_MASK) == KindVerb) {
        s.currentCode = static_cast<CodeItem*>(frame.code);
        return static_cast<int>(s.frames.size());
    }
    s.currentCode = nullptr;
    return 0;
}

void CVerbInterpreter::ReturnFromAll() {
    while (!interpreter_state().frames.empty())
        ReturnFromCall(nullptr);
}

void CVerbInterpreter::ReturnFromVerbs() {
    while (ReturnFromCall(nullptr) != 0) {
    }
}

int CVerbInterpreter::CallItem(VocabContext* context) {
    InterpreterState& s = interpreter_state();
    DWORD start = s.frames.back().index;
    VerbInstruction call = s.currentCode->instructions[start];
    DWORD kind = call.kind & INSTRUCTION_KIND_MASK;
    ResolvedOperand callee = Operand(context, start);
    if (!callee.address) return -1;

    // The callee's object count; a call with the pass-arguments bit passes as many as the current
    // form has objects.
    DWORD n = 0;
    if (kind != KindVerb)
        n = static_cast<FormDefinition*>(callee.address)->objectCount;
    else if (call.kind & INSTRUCTION_PASS_ARGUMENTS)
        n = s.currentForm ? s.currentForm->objectCount : 0;
    else
        n = static_cast<CodeItem*>(callee.address)->objectCount;
    Advance(1);

    ArgumentSlot* slots = nullptr;
    if (n > 0) {
        // A damaged count could ask for far more slots than there are instructions; no call takes
        // more operands than its code holds.
        if (!(call.kind & INSTRUCTION_PASS_ARGUMENTS) && n > s.currentCode->instructionCount) {
            s.frames.back().index = start;
            return -1;
        }
        const CallFrame& caller = s.frames.back();
        if ((call.kind & INSTRUCTION_PASS_ARGUMENTS) && n > caller.argumentCount) {
            s.frames.back().index = start;
            return -1;
        }
        slots = new ArgumentSlot[n]();
        if (call.kind & INSTRUCTION_PASS_ARGUMENTS) {
            for (DWORD i = 0; i < n; ++i)
                slots[i] = caller.slots[i];
        } else {
            for (DWORD i = 0; i < n; ++i) {
                // The callee's operands follow the call; a statement start or the end of the code
                // before all of them are there means the call does not fit the callee.
                bool fits = !AtEndOfCode() && !IsStatementStart();
                ResolvedOperand argument{nullptr, TARGET_NONE};
                DWORD at = s.frames.back().index;
                if (fits) argument = Operand(context, at);
                if (!argument.address) {
                    CallFrame partial{call.kind & ~INSTRUCTION_PASS_ARGUMENTS, 0, 0, i, nullptr, slots};
                    free_slots(partial);
                    s.frames.back().index = start;
                    return -1;
                }
                DWORD argumentKind = s.currentCode->instructions[at].kind;
                slots[i].kind = argumentKind | INSTRUCTION_RESOLVED;
                slots[i].target = argument.target;
                slots[i].value = argument.address;
                if ((argumentKind & INSTRUCTION_KIND_MASK) == KindLiteral) {
                    // The callee gets its own copy, which it may change.
                    ValueCell* copy = value_new();
                    value_copy(static_cast<ValueCell*>(argument.address), copy);
                    slots[i].value = copy;
                }
                Advance(1);
            }
        }
    }
    s.frames.push_back(CallFrame{call.kind, 0, call.operand, n, callee.address, slots});
    s.currentCode = kind == KindVerb ? static_cast<CodeItem*>(callee.address) : nullptr;
    return 0;
}

int CVerbInterpreter::CallBuiltin(VocabContext* context) {
    InterpreterState& s = interpreter_state();
    CodeItem* code = s.currentCode;
    const DWORD start = s.frames.back().index;
    if (code->statementFlags[start] & CODE_STATEMENT_READY) return call_ready(s, code, start);

    ResolvedOperand resolved = Operand(context, start);
    const BuiltinHandler* handler = static_cast<const BuiltinHandler*>(resolved.address);
    if (!handler || resolved.target != TARGET_HANDLER) return -1;
    if (handler == BUILTIN_NOT_BUILT) {
        s.stopDetail = NotBuiltText(code->instructions[start].operand);
        return -1;
    }

    // The operands run up to the next statement start or the end of the code. No built-in takes
    // more than six, and each must be of the sort its parameter takes.
    void* operands[BUILTIN_MAX_ARGUMENTS] = {};
    const int count = code->operandCounts[start];
    bool lasting = (code->instructions[start].kind & INSTRUCTION_RESOLVED) != 0;
    for (int i = 0; i < count; ++i) {
        if (i == BUILTIN_MAX_ARGUMENTS) return -1;
        const DWORD at = start + 1 + static_cast<DWORD>(i);
        ResolvedOperand operand = Operand(context, at);
        if (!operand.address) return -1;
        if (i < handler->arity && !operand_fits(operand.target, handler->targets[i])) return -1;
        operands[i] = operand.address;
        // Arguments, verbs and forms are resolved anew each time.
        lasting = lasting && (code->instructions[at].kind & INSTRUCTION_RESOLVED);
    }
    s.frames.back().index = start + 1 + static_cast<DWORD>(count);
    if (count < handler->arity) return call_with_stand_ins(handler, operands, count) != 0 ? 1 : 0;
    // From now on the statement runs from what stands beside its instructions.
    if (lasting) {
        code->statementFlags[start] |= CODE_STATEMENT_READY;
        decoded_statement_ready(code, start, handler);
    }
    return handler->call(operands) != 0 ? 1 : 0;
}

std::string CVerbInterpreter::NotBuiltText(DWORD standard) const {
    std::string name =
        CStandardLookup().GetStandardName(static_cast<LONG>(standard), g_app_settings.language);
    std::string number = std::to_string(standard);
    return CMessageFile().LoadText(MESSAGE_BUILTIN_NOT_AVAILABLE) +
           (name.empty() ? number : name + " (" + number + ")");
}

int CVerbInterpreter::Stop(int code, bool* carryOn) {
    InterpreterState& s = interpreter_state();
    std::string detail;
    detail.swap(s.stopDetail);
    bool goOn = interpreter_host().ShowStopDialog(code, detail);
    // Only a verb frame can go on; with every verb left (a form's frame may remain) the run ends.
    *carryOn = goOn && !s.frames.empty() && s.currentCode;
    if (*carryOn) Advance(1);
    return code;
}

void CVerbInterpreter::AfterStatement() {
    if (run_requests().nounWatchStyle != 0) interpreter_host().ShowWatchedNoun();
    RunInterruptState& interrupt = run_interrupt_state();
    if (interrupt.breakRequest == 1) {
        interpreter_host().ShowVerbStack();
        interrupt.breakRequest = 0;
    }
}

int CVerbInterpreter::Run(VocabContext* context) {
    InterpreterState& s = interpreter_state();
    InterruptCounter = 0;
    s.runContext = context;
    bool first = true;
    int result = 0;
    for (;;) {
        // The loop of decoded statements runs what it can take; the rest take one general step each.
        if (!generalStepsOnly) RunDecodedStatements(&first);
        if (s.currentCode && !s.frames.empty()) {
            const CodeItem* code = s.currentCode;
            DWORD& index = s.frames.back().index;
            while (index < code->instructionCount &&
                   !(code->instructions[index].kind & INSTRUCTION_STATEMENT))
                ++index;
        }
        if (AtEndOfCode()) {
            // A form's frame has no code to end; the run that the form's event started is over.
            if (s.currentCode && ReturnFromCall(context) != 0) continue;
            result = RUN_DONE;
            break;
        }

        int stop = 0;
        bool returned = false;
        if (TerminalCheckInterrupt()) {
            // Nobody interrupted a run that the program's end cuts short: it ends as at an end-run
            // statement, without the Debug dialog.
            if (program_ending()) {
                ReturnFromVerbs();
                result = RUN_ENDED;
                break;
            }
            stop = RUN_INTERRUPTED;
        } else if ((current_instruction().kind & INSTRUCTION_STOP) && !first) {
            stop = RUN_STOPPED;
        } else {
            first = false;
            const VerbInstruction instruction = current_instruction();
            bool finished = false;
            switch (instruction_kind(instruction)) {
            case KindJump:
                Jump(instruction.operand);
                break;
            case KindRestart:
                Jump(0);
                break;
            case KindReturn:
                returned = true;
                if (ReturnFromCall(context) == 0) {
                    result = RUN_DONE;
                    finished = true;
                }
                break;
            case KindEndRun:
                ReturnFromVerbs();
                result = RUN_ENDED;
                finished = true;
                break;
            case KindIf:
            case KindElse:
                // The operand counts the part to skip; 2 more step past this statement and the next.
                Advance(instruction.operand);
                Advance(2);
                break;
            case KindBuiltin:
            case KindTest:
            case KindTestReturn: {
                int r = CallBuiltin(context);
                if (r < 0) {
                    stop = RUN_UNRESOLVED;
                } else if (r == 1 && instruction_kind(instruction) == KindTest) {
                    Advance(1);
                } else if (r == 1 && instruction_kind(instruction) == KindTestReturn) {
                    returned = true;
                    if (ReturnFromCall(context) == 0) {
                        result = RUN_DONE;
                        finished = true;
                    }
                }
                break;
            }
            case KindVerb:
                if (CallItem(context) < 0) stop = RUN_UNRESOLVED;
                break;
            case KindBreak:
                stop = RUN_STOPPED;
                break;
            case KindExit:
                ReturnFromAll();
                Reset();
                ExitProgramWithCode(0);
            case KindForm: {
                if (CallItem(context) < 0) {
                    stop = RUN_UNRESOLVED;
                    break;
                }
                RunForm(static_cast<FormDefinition*>(s.frames.back().code));
                ReturnFromCall(context);
                int last = s.lastRunResult;
                if (last == RUN_DONE || last == RUN_FORM_CLOSED) break;
                ReturnFromVerbs();
                if (last == RUN_ENDED) {
                    result = RUN_ENDED;
                    finished = true;
                } else {
                    stop = last;
                }
                break;
            }
            case KindCloseForm:
                ReturnFromVerbs();
                result = RUN_FORM_CLOSED;
                finished = true;
                break;
            default:
                // Labels, comments, end-ifs, command words, nouns, elements: no action.
                Advance(1);
                break;
            }
            if (finished) break;
        }

        if (stop != 0) {
            bool carryOn = false;
            result = Stop(stop, &carryOn);
            if (!carryOn) break;
            first = true;
            continue;
        }
        if (returned) continue;
        AfterStatement();
    }
    s.lastRunResult = result;
    return result;
}
