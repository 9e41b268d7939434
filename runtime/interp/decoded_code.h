// A verb's statements decoded once, when its code is loaded, into the form the run loop steps through:
// one entry per statement, in order, and one for the end of the code. An entry says by a small code
// what the loop does with the statement and which statement comes next, so that the loop never looks
// at an instruction again: jumps and the blocks' skips are followed to their targets, and the
// statements that do nothing (labels, comments, the ends of blocks, command words, and the IF and ELSE
// statements, which only skip) are stepped over by the links of the statements before them.
//
// A built-in statement starts as a general one. Once the interpreter finds its handler and operands
// resolved for good (the statement is ready, code_item.h), its entry takes the handler and the
// operands' addresses, and the loop calls it from there; the copies, sums and comparisons get steps of
// their own (held_steps.h). What the loop cannot do (calls, returns, stops, the statements with the
// stop bit, those not yet ready) it leaves at their entry to the general step of the run.
//
// The decoded form belongs to its code and goes with it, so a verb read again (a verb changed in the
// editor, a new run) is decoded again from what it holds then.
#pragma once

#include "core/values/value_cell.h"
#include "core/vocab/verb_code.h"
#include "platform/base/types.h"

struct BuiltinHandler;

// What the loop does with a statement.
enum DecodedStep : BYTE {
    STEP_GENERAL = 0, // the general step of the run
    STEP_END,         // the end of the code
    STEP_PASS,        // a statement that does nothing: only the loop's way in reaches it
    STEP_JUMP,        // a jump (or restart): counts toward the pump, goes on at the target
    STEP_CALL,        // a ready built-in
    STEP_TEST,        // a ready test: goes on at `holds` when it returns nonzero
    STEP_COPY,        // a ready copy of a value
    STEP_ADD,         // a ready sum
    STEP_COMPARE,     // a ready comparison under an operator (a test)
};

struct DecodedStatement {
    DecodedStep step;
    // A jump to an earlier instruction than its own.
    BYTE backward;
    // A built-in statement that is a test (its kind, kept until it is ready).
    BYTE test;
    // A statement with the stop bit: it stays a general one.
    BYTE stops;
    // A sum one of whose operands is a literal that is no whole number (0.5): it never holds its result,
    // so the loop calls its built-in straight away.
    BYTE neverHeld;
    BYTE unused[3];
    // The statement's instruction index; the end's is the instruction count.
    DWORD at;
    // The entry that comes next: after a built-in, a test that does not hold, or at a jump's target.
    DWORD next;
    // A test's entry when it holds (the statement after the one it skips).
    DWORD holds;
    // Where the frame's instruction index goes on: after a built-in's operands, or a jump's target as
    // it stands in the code.
    DWORD resume;
    // A ready built-in's handler and operands (the addresses beside the instructions), and its first
    // three operands as cells for the steps of their own.
    const BuiltinHandler* handler;
    void* const* operands;
    ValueCell* cells[3];
};

struct DecodedCode {
    DecodedStatement* statements; // one per statement, in order, then the end
    DWORD count;                  // statements, the end not counted
    DWORD* statementAt;           // per instruction index 0 to N: the first statement at or after it
};

// Decodes the `n` instructions of a code. A statement that does nothing but has the stop bit is a
// general one; every link past statements that do nothing leads to the first that does something.
DecodedCode decode_statements(const VerbInstruction* instructions, DWORD n);
void decoded_code_free(DecodedCode* code);
