// The run loop on hand-assembled verbs: blocks, jumps, returns, breaks and stop bits, restarts,
// ends of runs, unresolvable operands, and what continuing after a stop skips.
#include "tests/runtime/interp/interp_fixture.h"

namespace {

// The cases below count on no item being stored at this position, so an operand or a call that
// names it cannot be resolved.
constexpr DWORD kMissingKey = 0x7FFF00;

using InterpRunTest = InterpTest;

// One row of the table: a verb to assemble, the code its run must return and the notes it must
// leave. The verb is built when the test reaches the row, because record positions exist only once
// the fixture's vocab does.
struct RunCase {
    const char* name;
    std::function<DWORD(MemoryVocab&)> build; // returns the key of the verb to run
    int result;
    // Expected notes in the order they are made. A note missing here is as much a check as one
    // present: it proves that the statement was passed over.
    std::vector<std::string> trace;
};

DWORD add_verb(MemoryVocab& vocab, const VerbAssembler& v) {
    return vocab.Add(v.Record());
}

// IF a > b DO then ELSE else ENDIF after.
DWORD if_verb(MemoryVocab& m, LONG a, LONG b) {
    // With a = 5 and b = 3 the test holds and the notes are "then", "after"; with 3 and 5 they are
    // "else", "after". The last note lies outside the block, so it shows that both branches join
    // again.
    VerbAssembler v;
    v.Test(STD_IF).Number(a).Text(">").Number(b).If();
    note(v, "then").Else();
    note(v, "else").EndIf();
    note(v, "after");
    return add_verb(m, v);
}

// Rows run in this order against one vocab, so a row must use the positions that Add returns and
// never assume fixed ones.
const RunCase kRunCases[] = {
    {"empty verb", [](MemoryVocab& m) { return add_verb(m, VerbAssembler()); }, RUN_DONE, {}},
    {"test true runs the then-part",
     [](MemoryVocab& m) { return if_verb(m, 5, 3); },
     RUN_DONE,
     {"then", "after"}},
    {"test false runs the else-part",
     [](MemoryVocab& m) { return if_verb(m, 3, 5); },
     RUN_DONE,
     {"else", "after"}},
    {"empty then- and else-parts, test true",
     [](MemoryVocab& m) {
         // With nothing in either part, the block words follow each other directly. The note after
         // them shows that the run finds its way past an empty part instead of running off the
         // block.
         VerbAssembler v;
         v.Test(STD_IF).Number(5).Text(">").Number(3).If().Else().EndIf();
         note(v, "after");
         return add_verb(m, v);
     },
     RUN_DONE,
     {"after"}},
    {"empty then- and else-parts, test false",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Test(STD_IF).Number(3).Text(">").Number(5).If().Else().EndIf();
         note(v, "after");
         return add_verb(m, v);
     },
     RUN_DONE,
     {"after"}},
    {"nested blocks",
     [](MemoryVocab& m) {
         VerbAssembler v;
         // The outer test 5 > 3 holds and the inner 1 > 2 fails, so the two levels take different
         // branches. Matching the inner Else or EndIf with the outer test would change the order
         // of the notes.
         v.Test(STD_IF).Number(5).Text(">").Number(3).If();
         v.Test(STD_IF).Number(1).Text(">").Number(2).If();
         note(v, "inner then").Else();
         note(v, "inner else").EndIf();
         note(v, "outer then").Else();
         note(v, "outer else").EndIf();
         note(v, "after");
         return add_verb(m, v);
     },
     RUN_DONE,
     {"inner else", "outer then", "after"}},
    {"jump to the end returns",
     [](MemoryVocab& m) {
         VerbAssembler v;
         note(v, "before");
         // Positions count from 0, so the five instructions are 0 to 4 and the target 5 is the
         // first one past the end.
         v.Jump(5); // the instruction count: note (2), jump (1), note (2)
         note(v, "skipped");
         return add_verb(m, v);
     },
     RUN_DONE,
     {"before"}},
    {"jump beyond the end returns",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Jump(1000);
         note(v, "skipped");
         return add_verb(m, v);
     },
     RUN_DONE,
     {}},
    {"loop of add, copy, compare and a jump back",
     [](MemoryVocab& m) {
         // N starts at 0 and goes through 1, 2 and 3. The jump is taken while 3 > N, that is at 1
         // and 2; at 3 the empty else-part is taken and the note gives "3".
         DWORD n = m.Add(VerbAssembler::NumberNoun("N", 0));
         VerbAssembler v;
         // Taken before the first statement is added, so the jump back repeats the addition and
         // not just the comparison.
         DWORD top = v.Here();
         v.Builtin(STD_ADD).Noun(n).Number(1);
         // The addition leaves its result in the standard noun for the sum and does not change N.
         // Without this copy N would stay 0 and the loop would never end.
         v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
         v.Test(STD_IF).Number(3).Text(">").Noun(n).If().Jump(top).Else().EndIf();
         v.Builtin(STD_NOTE).Noun(n);
         return add_verb(m, v);
     },
     RUN_DONE,
     {"3"}},
    {"subtraction takes the first operand from the second",
     [](MemoryVocab& m) {
         VerbAssembler v;
         // 10 - 3 gives 7; taking the operands in the order they are written would give -7.
         v.Builtin(STD_SUBTRACT).Number(3).Number(10);
         v.Builtin(STD_NOTE).StandardNoun(STD_DIFFERENCE);
         return add_verb(m, v);
     },
     RUN_DONE,
     {"7"}},
    {"test-and-return true in the outermost verb ends the run",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.TestReturn(STD_TRUTH).Number(1);
         note(v, "skipped");
         return add_verb(m, v);
     },
     RUN_DONE,
     {}},
    {"test-and-return false goes on",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.TestReturn(STD_TRUTH).Number(0);
         note(v, "next");
         return add_verb(m, v);
     },
     RUN_DONE,
     {"next"}},
    {"test-and-return in a callee returns to the caller",
     [](MemoryVocab& m) {
         // The callee goes into the vocab first, because the caller's instruction holds its record
         // position.
         VerbAssembler b("B");
         b.TestReturn(STD_TRUTH).Number(1);
         note(b, "b");
         DWORD kb = add_verb(m, b);
         VerbAssembler a("A");
         a.Call(kb);
         note(a, "a");
         return add_verb(m, a);
     },
     RUN_DONE,
     {"a"}},
    {"break statement stops",
     [](MemoryVocab& m) {
         VerbAssembler v;
         note(v, "before");
         v.Statement(KindBreak, 157);
         note(v, "after");
         return add_verb(m, v);
     },
     RUN_STOPPED,
     {"before"}},
    {"stop bit stops before its statement",
     [](MemoryVocab& m) {
         VerbAssembler v;
         note(v, "before");
         // The flag belongs to the note itself. The stop comes before the statement runs, so its
         // text must not appear in the trace.
         v.Builtin(STD_NOTE).Flag(INSTRUCTION_STOP).Text("stopped at");
         return add_verb(m, v);
     },
     RUN_STOPPED,
     {"before"}},
    {"stop bit on the verb's first statement stops: the starter's call ran before it",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Builtin(STD_NOTE).Flag(INSTRUCTION_STOP).Text("first");
         return add_verb(m, v);
     },
     RUN_STOPPED,
     {}},
    {"restart goes back to the first statement",
     [](MemoryVocab& m) {
         DWORD n = m.Add(VerbAssembler::NumberNoun("N", 0));
         VerbAssembler v;
         // On the first pass N is 0 and the run goes on, raises N to 1 and notes it. After the
         // restart N is still 1, so this test returns and "1" is noted once. A restart that put N
         // back to 0 would loop forever.
         v.TestReturn(STD_TRUTH).Noun(n); // returns once N is not 0
         v.Builtin(STD_ADD).Noun(n).Number(1);
         v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
         v.Builtin(STD_NOTE).Noun(n);
         v.Statement(KindRestart, 113);
         return add_verb(m, v);
     },
     RUN_DONE,
     {"1"}},
    {"end run in a callee ends the whole run",
     [](MemoryVocab& m) {
         VerbAssembler b("B");
         note(b, "b");
         // A plain return would go on in the caller and note "not a". Ending the run must pass
         // over the rest of both verbs.
         b.Statement(KindEndRun, 115);
         note(b, "not b");
         DWORD kb = add_verb(m, b);
         VerbAssembler a("A");
         a.Call(kb);
         note(a, "not a");
         return add_verb(m, a);
     },
     RUN_ENDED,
     {"b"}},
    {"close form ends the run",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Statement(KindCloseForm, 280);
         note(v, "not reached");
         return add_verb(m, v);
     },
     RUN_FORM_CLOSED,
     {}},
    {"operand naming no item stops unresolved",
     [](MemoryVocab& m) {
         VerbAssembler v;
         note(v, "before");
         // The operand is looked up before the built-in is called, so this statement notes
         // nothing, and the run does not reach "after".
         v.Builtin(STD_NOTE).Noun(kMissingKey);
         note(v, "after");
         return add_verb(m, v);
     },
     RUN_UNRESOLVED,
     {"before"}},
    {"operand naming an item of another kind stops unresolved",
     [](MemoryVocab& m) {
         // This item does exist, so the lookup finds a record. It is the kind, a verb where a noun
         // is named, that makes the operand unresolvable.
         DWORD verb = add_verb(m, VerbAssembler("NOT A NOUN"));
         VerbAssembler v;
         v.Builtin(STD_NOTE).Noun(verb);
         return add_verb(m, v);
     },
     RUN_UNRESOLVED,
     {}},
    {"call of a verb that does not exist stops unresolved",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Call(kMissingKey);
         note(v, "after");
         return add_verb(m, v);
     },
     RUN_UNRESOLVED,
     {}},
    {"standard number beyond the table stops unresolved",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Builtin(422).Text("x");
         return add_verb(m, v);
     },
     RUN_UNRESOLVED,
     {}},
    {"built-in word of a statement row without a handler stops unresolved",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Builtin(80); // the jump word's row has no handler
         return add_verb(m, v);
     },
     RUN_UNRESOLVED,
     {}},
    {"more than six operands stop unresolved",
     [](MemoryVocab& m) {
         VerbAssembler v;
         // Seven operands, one more than a built-in may take. None of them is noted, so the
         // statement is refused as a whole.
         v.Builtin(STD_NOTE).Text("1").Text("2").Text("3").Text("4").Text("5").Text("6").Text("7");
         return add_verb(m, v);
     },
     RUN_UNRESOLVED,
     {}},
    {"operand of the wrong sort for its parameter stops unresolved",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Builtin(STD_NOTE).Operand(KindComment, 0); // the operand word, where a value is wanted
         return add_verb(m, v);
     },
     RUN_UNRESOLVED,
     {}},
    {"words without action: labels, comments, command words, nouns, elements",
     [](MemoryVocab& m) {
         VerbAssembler v;
         v.Statement(KindLabel, 0).Statement(KindComment, 0).Statement(KindCommand, 131);
         // The KindEndIf here closes no block. It must be passed over like the other words, since
         // a block end has nothing to do at run time.
         v.Statement(KindStandardNoun, STD_SUM).Statement(KindElement, 3).Statement(KindEndIf, 7);
         note(v, "after");
         return add_verb(m, v);
     },
     RUN_DONE,
     {"after"}},
};

// Each row is checked in four ways: the returned code, the notes, the state the interpreter leaves
// behind and the stops shown to the host.
TEST_F(InterpRunTest, HandAssembledVerbs) {
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        // Trace, stops and standard nouns outlive a run, so they are cleared for each row;
        // otherwise notes or a sum from the row before would count in this one.
        trace().clear();
        host.stops.clear();
        standard_nouns_reset();
        DWORD key = c.build(vocab);
        EXPECT_EQ(RunVerb(key), c.result);
        EXPECT_EQ(trace(), c.trace);
        EXPECT_EQ(interpreter_state().lastRunResult, c.result);
        // Stopped and ended runs must also leave no frame behind, even when they end inside a
        // callee.
        EXPECT_TRUE(interpreter_state().frames.empty());
        // Runs that stop show the Debug dialog once with their code; the others show none.
        bool stops = c.result != RUN_DONE && c.result != RUN_ENDED && c.result != RUN_FORM_CLOSED;
        // An assertion and not an expectation, because the first stop is read just below and must
        // exist. When it fails, the remaining rows are not run.
        ASSERT_EQ(host.stops.size(), stops ? 1u : 0u);
        if (stops) {
            EXPECT_EQ(host.stops[0].code, c.result);
        }
    }
}

// Continuing from the Debug dialog skips the statement at which the run stopped, runs the next
// one even when it carries the stop bit too, and goes on.
TEST_F(InterpRunTest, ContinuingAfterAStopSkipsThatStatement) {
    // The stopper adds the single statement at which the run is to stop; the statements around it
    // are the same for every case.
    struct Case {
        const char* name;
        std::function<void(VerbAssembler&)> stopper;
        int code;
    };
    // In the third case the first operand is fine and the second fails. Continuing has to drop the
    // whole statement, including the operand already taken, so that the next note gets only its
    // own text.
    const Case cases[] = {
        {"break", [](VerbAssembler& v) { v.Statement(KindBreak, 158); }, RUN_STOPPED},
        {"unresolvable operand", [](VerbAssembler& v) { v.Builtin(STD_NOTE).Noun(kMissingKey); },
         RUN_UNRESOLVED},
        {"unresolvable operand after a sound one",
         [](VerbAssembler& v) { v.Builtin(STD_APPEND).Text("a").Noun(kMissingKey); }, RUN_UNRESOLVED},
        {"stop bit", [](VerbAssembler& v) { v.Builtin(STD_NOTE).Flag(INSTRUCTION_STOP).Text("stopped"); },
         RUN_STOPPED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace().clear();
        host.stops.clear();
        // Allows a single continue. A second stop, for example at the flagged "next" note, would
        // end the run with a stop code and not RUN_DONE.
        host.continueCount = 1;
        VerbAssembler v;
        note(v, "before");
        c.stopper(v);
        v.Builtin(STD_NOTE).Flag(INSTRUCTION_STOP).Text("next");
        note(v, "last");
        EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
        // The text "stopped" is missing in the stop-bit case too, so the statement is skipped and
        // not merely delayed.
        EXPECT_EQ(trace(), (std::vector<std::string>{"before", "next", "last"}));
        ASSERT_EQ(host.stops.size(), 1u);
        EXPECT_EQ(host.stops[0].code, c.code);
    }
}

// Ctrl+Break once makes every following statement wait for a key until Enter comes; twice stops the
// run before the next statement.
std::vector<int> g_keys;
// Counts the waits for a key. It is a global, like the key list, because the key source takes
// plain functions, which cannot capture a test's local variables.
int g_waits;
int g_counter;

// Sets the counter from inside a running statement, as a key press during that statement would.
// The note it leaves shows that this statement still finishes before the interrupt takes effect.
int raise_counter() {
    InterruptCounter = g_counter;
    trace().push_back("raised");
    return 0;
}

TEST_F(InterpRunTest, InterruptCounter) {
    auto& keys = g_keys;
    auto& waits = g_waits;
    // Static, because the terminal is handed its address and the test does not take the source
    // away again at its end.
    static const TerminalKeySource source{[] {
                                              ++g_waits;
                                              // When the scripted keys run out, the answer is
                                              // Enter (24). A run that waits too often then fails
                                              // on the number of waits instead of hanging.
                                              int key = g_keys.empty() ? 24 : g_keys.front();
                                              if (!g_keys.empty()) g_keys.erase(g_keys.begin());
                                              return key;
                                          },
                                          nullptr};
    TerminalSetKeySource(&source);
    struct Case {
        const char* name;
        int counter; // what the second statement sets the counter to
        std::vector<int> keys;
        int result;
        std::vector<std::string> trace;
        int waits;
    };
    // In the first case one Enter ends the pause, so "third" runs without another wait. In the
    // second, 'a' does not end it, which makes two waits. With the counter at 2 no key is asked
    // for and neither note is made.
    const Case cases[] = {
        {"pause: Enter at once", 1, {24}, RUN_DONE, {"raised", "second", "third"}, 1},
        {"pause: another key first, then Enter", 1, {'a', 24}, RUN_DONE, {"raised", "second", "third"}, 2},
        {"interrupt", 2, {}, RUN_INTERRUPTED, {"raised"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace().clear();
        host.stops.clear();
        keys = c.keys;
        waits = 0;
        g_counter = c.counter;
        // Puts raise_counter in the row that the STD_DEPTH statement below calls, for the length
        // of one case.
        ScopedBuiltinHandler raise(ROW_DEPTH, builtin_handler<&raise_counter>);
        VerbAssembler v;
        v.Builtin(STD_DEPTH);
        note(v, "second");
        note(v, "third");
        EXPECT_EQ(RunVerb(vocab.Add(v.Record())), c.result);
        EXPECT_EQ(trace(), c.trace);
        EXPECT_EQ(waits, c.waits);
        // The run must use up the counter after a pause and after an interrupt alike, or the next
        // run would begin with one pending.
        EXPECT_EQ(InterruptCounter, 0);
        EXPECT_EQ(host.stops.size(), c.result == RUN_DONE ? 0u : 1u);
    }
}

// The noun watch and the verb-stack request are looked at after every statement that did not
// return from a verb.
TEST_F(InterpRunTest, WatchAndBreakRequestAfterStatements) {
    VerbAssembler v;
    note(v, "one");
    note(v, "two");
    DWORD key = vocab.Add(v.Record());
    // Both requests are set before the run starts, so the first chance to act on them is after the
    // starter's call, before either note.
    run_requests().nounWatchStyle = 1;
    run_interrupt_state().breakRequest = 1;
    EXPECT_EQ(RunVerb(key), RUN_DONE);
    EXPECT_EQ(host.watched, 3); // the starter's call and the two notes; the return is not counted
    // The watch repeats after each statement, but the verb-stack request is served once and then
    // cleared, although three statements could have answered it.
    EXPECT_EQ(host.verbStacks, 1);
    EXPECT_EQ(run_interrupt_state().breakRequest, 0);
}

} // namespace
