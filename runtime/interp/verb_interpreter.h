// The verb interpreter. Every runner (the shell's run commands, the START window, form dialogs, the
// debugger) builds a CVerbInterpreter on its stack, but all of them work on the one interpreter
// state of the process (interp_state.h): the call frames, the current code, the item caches and the
// last run result. A run is: a starter code, InitFrameStack, Run, Reset.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "platform/base/types.h"
#include "runtime/host/interp_services.h"
#include "runtime/interp/code_item.h"
#include "runtime/interp/interp_state.h"
#include "runtime/interp/item_identity.h"
#include "runtime/terminal/run_interrupt.h"

struct FileHandle;
struct FormDefinition;
struct ElementRecord;
struct VocabItem;

// Run results.
constexpr int RUN_DONE = 0;          // the outermost verb returned
constexpr int RUN_INTERRUPTED = 257; // Ctrl+Break pressed twice
constexpr int RUN_STOPPED = 258;     // a break statement or a statement with the stop bit
constexpr int RUN_FORM_CLOSED = 260; // a close-form statement
constexpr int RUN_ENDED = 261;       // an end-run statement
constexpr int RUN_UNRESOLVED = -1;   // an operand or a built-in handler could not be resolved
// What a run by name reports when nothing ran: the name was no item of the vocab, or no program.
constexpr int RUN_NOT_RUN = -2;

// Message numbers of runs by name, and the text that names a built-in this version lacks.
constexpr long MESSAGE_NO_SUCH_ITEM = 51101;
constexpr long MESSAGE_FORM_TAKES_OBJECTS = 51102;
constexpr long MESSAGE_VERB_TAKES_OBJECTS = 406;
constexpr long MESSAGE_NOT_RUNNABLE = 409;
constexpr long MESSAGE_BUILTIN_NOT_AVAILABLE = 52119;

// The pump interval at start: every 50th backward jump asks the host whether to serve window messages
// (InterpreterHost::RunPumpDue).
constexpr DWORD DEFAULT_PUMP_INTERVAL = 50;

// Asks the running interpreter to pump every `interval` backward jumps (0 never); it takes the
// request over at its next jump.
void RequestPumpInterval(DWORD interval);

class CVerbInterpreter {
public:
    CVerbInterpreter();

    // Running. A run by name takes the name as windows hold it (the settings, the command line, the combo
    // boxes, the program menu's run) and finds the item by it made OEM; false (after the error box 51101)
    // when the vocab has no item of that name, true otherwise (also when the item is refused as no program).
    // `result`, when given, gets the run's result, or RUN_NOT_RUN when nothing ran.
    bool RunItemByName(const AnsiText& name, int* result = nullptr);
    // Whether the item found under `key` with `kindWord` runs as a program: a verb or form that takes no
    // objects (an unreadable record counts as none). Otherwise warning 409, 406 (verb) or 51102 (form).
    bool RunsAsProgram(VocabContext* context, DWORD key, DWORD kindWord);
    // Runs the item as a program of its own: a one-instruction starter calling it (its kind word, its key),
    // between two resets, which close the output file and open the screen device afresh before and after.
    void RunItem(VocabContext* context, DWORD key, DWORD kindWord);
    // The text that names a standard word this version lacks: the message and the word's name and number.
    std::string NotBuiltText(DWORD standard) const;
    // Resets the interpreter (through Reset) and puts the root frame running `code`.
    void InitFrameStack(CodeItem* code);
    // Ends what a run left: the ODBC connections, files, caches (the changed nouns written back) and terminal
    // windows, and the devices: the output file closed and the screen device opened afresh. Every run begins
    // and ends with one; no runner closes or opens the devices itself.
    void Reset();
    int Run(VocabContext* context);
    // Runs an event verb of `form` in the current frame (the form's frame). Whatever ends it (a return,
    // a close-form or end-run statement, a stop), the frames it called are left again, so the form's
    // frame is current afterwards.
    int RunEventVerb(FormDefinition* form, DWORD verbKey);
    // Runs a form with its frame current: a menu form builds the program menu bar (or runs the chosen
    // entry's verb); any other form's dialog runs modally, then its termination verb unless the form
    // ended the run. The last run result is what the statement goes on with: the result that closed the
    // form, else the termination verb's.
    int RunForm(FormDefinition* form);
    void BuildMenuForm(FormDefinition* form);
    // Runs the termination verb of the menu form of that name (as RunItemByName was given it) as a run of its
    // own; false when the name is no form. `result`, when given, gets the run's result, or RUN_NOT_RUN when
    // nothing ran.
    bool RunMenuFormTerminationVerb(const AnsiText& name, int* result = nullptr);

    // The loop's steps.
    bool AtEndOfCode() const;
    bool IsStatementStart() const;
    void Advance(DWORD n);
    int CallItem(VocabContext* context);
    int ReturnFromCall(VocabContext* context);
    void Jump(DWORD target);
    int CallBuiltin(VocabContext* context);

    // Operands and item caches.
    ResolvedOperand ResolveOperand(VocabContext* context, DWORD index);
    // The same, answered at once for an operand resolved before.
    ResolvedOperand Operand(VocabContext* context, DWORD index);
    CodeItem* GetVerbCode(VocabContext* context, DWORD key);
    ValueCell* GetNoun(VocabContext* context, DWORD key);
    FileHandle* GetFileNoun(VocabContext* context, DWORD key);
    FormDefinition* GetForm(VocabContext* context, DWORD key);
    ValueCell* GetLiteral(DWORD index);
    ResolvedOperand GetArgument(DWORD index);
    ElementRecord* GetCurrentElement(DWORD number);
    ValueCell* ResolveFieldReference(VocabContext* context, DWORD operand, DWORD kind);
    CodeItem* LoadVerbCode(VocabContext* context, DWORD key);
    // `read`, when given, gets what the record was read as (its kind and name).
    ValueCell* LoadNoun(VocabContext* context, DWORD key, ItemIdentity* read = nullptr);
    bool LoadFileNoun(VocabContext* context, DWORD key, DWORD entry);
    VocabItem* LoadForm(VocabContext* context, DWORD key);
    void ClearVerbCache();
    void ClearNounCache();
    void ClearFileCache();
    void ClearFormCache();
    int WriteNounBack(DWORD key, ValueCell* cell);
    DWORD FindItemKey(DWORD kind, const void* address) const;

    // Leaves every frame, freeing what each owns.
    void ReturnFromAll();
    // The pump of a backward jump: window messages served, and a turn for a script driving the program.
    void PumpMessages();
    // Leaves the running verbs: returns until the frame that becomes current is no verb frame (the
    // frame of the form whose event verb is running) or none is left.
    void ReturnFromVerbs();

    DWORD pumpCounter;
    DWORD pumpInterval;
    DWORD writeNouns;
    // Every statement takes the general step of Run, none the loop of decoded statements (the tests
    // hold the two against each other).
    bool generalStepsOnly = false;

private:
    // Runs the current verb's statements from their decoded form (decoded_code.h) while the loop can
    // take them (ready built-ins and tests, jumps, and the statements that do nothing) and leaves the
    // frame at the first it cannot, for the general step of Run. `first`: as in Run.
    void RunDecodedStatements(bool* first);
    // The loop from entry `i` of `code`, the code of `frame`: true when the frames or the run's state
    // changed and the loop looks them up again, false when it left the frame at a statement for the
    // general step.
    bool RunDecodedFrom(CodeItem* code, CallFrame* frame, DWORD i);
    // What follows every statement that did not return: the watched noun and the verb stack.
    void AfterStatement();
    int Stop(int code, bool* carryOn);
};
