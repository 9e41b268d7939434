// The interpreter's process-wide state, in three parts that serve different things: what the run is
// (InterpreterState: its call frames, the current code and the item caches), what the rest of the
// application asks of the run in progress (RunRequests: the noun watch and a new pump interval), and the
// handlers tests put in place of rows of the built-in verb table (BuiltinOverrides). Each is one object
// of the process, used by the one user-interface thread only.
//
// Every runner builds a CVerbInterpreter of its own on its stack (verb_interpreter.h), but all of them
// work on these: the frames a form's event verb runs in are the frames of the run that showed the form.
// The run loop reads the requests before statements, so each is reached without a call: the requests'
// and the overrides' objects need no code to start (a function's static, zero or constant), the run's
// state is a plain object of its file (interp_operands.cpp).
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/standards/standards_table.h"
#include "core/values/pointer_set.h"
#include "platform/base/types.h"
#include "runtime/interp/code_item.h"
#include "runtime/interp/item_identity.h"

struct BuiltinHandler;
struct FormDefinition;
class VocabContext;

struct ArgumentSlot {
    DWORD kind;  // the argument operand's kind word, with the resolved bit
    void* value; // what the operand resolved to
    BYTE target; // what sort of thing that is (OperandTarget)
};

struct CallFrame {
    DWORD kind;  // 11 verb, 24 form (bit 0x80: the frame received its caller's arguments)
    DWORD index; // the next instruction of this frame's code
    DWORD key;   // the callee's item key (0 for the root frame)
    DWORD argumentCount;
    void* code;          // CodeItem of a verb frame, form definition of a form frame
    ArgumentSlot* slots; // nullptr when the count is 0
};

// The run: the frames from the starter's root frame up to the running one, and what the run has read.
//
// `currentCode` is the code the top frame runs: a verb frame's code, or the event stub while a form's
// frame runs an event verb (RunEventVerb); nullptr when there is no frame or the top frame is a form's
// frame waiting in its dialog. Frames are pushed and popped by InitFrameStack, CallItem and ReturnFromCall
// only, which keep `currentCode` so. A frame owns its slots, and the copies of the literals it was given
// unless it shares its caller's arguments (bit 0x80).
//
// The caches own what they hold (CodeItem, ValueCell, file cache entry, VocabItem by item key) until
// they are cleared. Every reset leaves every frame, clears the caches and frees the event stub, so no
// frame and no current code are left. For each
// cached item `loadedItems` says what it was read as, and `references` what the items a loaded verb or
// form refers to were when it was read; both forget an item when it is freed.
struct InterpreterState {
    std::vector<CallFrame> frames;
    CodeItem* currentCode = nullptr; // the running code of the current frame, nullptr when none
    int lastRunResult = 0;
    VocabContext* runContext = nullptr;
    FormDefinition* currentForm = nullptr;
    SortedPointerSet verbCache{};
    SortedPointerSet nounCache{};
    SortedPointerSet fileCache{};
    SortedPointerSet formCache{};
    CodeItem* eventStub = nullptr;
    // What the last stop said beyond its code (a built-in this version lacks, an item another program
    // removed).
    std::string stopDetail;
    // What each cached item was read as, by the kind of its cache (11, 12, 13, 24) and its key; and what
    // the items each loaded verb or form refers to were when it was read (item_identity.h).
    std::map<std::pair<DWORD, DWORD>, ItemIdentity> loadedItems;
    std::unordered_map<const void*, ItemReferences> references;
};

// The one run state of the process.
InterpreterState& interpreter_state();

// What RunRequests::pendingPumpInterval holds when no interval was asked for.
constexpr long PUMP_NO_REQUEST = -1;

// What the application asks of the run in progress. The break request of a right double-click lies
// with the run interrupt below the interpreter (runtime/terminal/run_interrupt.h), since the terminal
// window raises it.
struct RunRequests {
    // The noun watch's style, set by the debugger's settings dialog: 0 off, 1 stop when the watched
    // noun's value changes, 2 display it always (runtime/debugger/debugger_state.h). While it is not 0
    // the run shows the watched noun after every statement.
    int nounWatchStyle = 0;
    // The pump interval asked for (RequestPumpInterval) since the run last took one over, PUMP_NO_REQUEST
    // when none was. Only Jump takes it over and puts PUMP_NO_REQUEST back; the loop of decoded
    // statements leaves a jump to it while a request waits.
    long pendingPumpInterval = PUMP_NO_REQUEST;
};

inline RunRequests& run_requests() {
    static RunRequests state;
    return state;
}

// The handlers in place of the table's own rows (ScopedBuiltinHandler): nullptr where a row's own is in
// force. Each scope puts back what it found, so nested scopes of one row end innermost first.
struct BuiltinOverrides {
    const BuiltinHandler* rows[BUILTIN_ROW_COUNT];
};

inline BuiltinOverrides& builtin_overrides() {
    static BuiltinOverrides state;
    return state;
}
