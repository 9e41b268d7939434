// Calls of verbs and forms: arguments, literal copies, frames, recursion, forms and their event
// verbs, and the checks that keep a call from reading beyond what the code holds.
#include "core/base/exit_program.h"
#include "core/base/runtime_error.h"
#include "platform/base/exit_seam.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/scoped_runtime_services.h"

namespace {

using InterpCallsTest = InterpTest;

// A built-in gets the literal cell itself, relocated once: what it writes into the literal stays
// there for the next time the statement runs.
TEST_F(InterpCallsTest, LiteralIsRelocatedOnceAndSharedWithBuiltins) {
    DWORD n = vocab.Add(VerbAssembler::NumberNoun("N", 0));
    VerbAssembler v;
    DWORD top = v.Here();
    v.Builtin(STD_APPEND).Text("a").Text("b");
    v.Builtin(STD_ADD).Noun(n).Number(1);
    v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
    v.Test(STD_IF).Number(3).Text(">").Noun(n).If().Jump(top).Else().EndIf();
    std::vector<BYTE> record = v.Record();
    DWORD key = vocab.Add(record);

    EXPECT_EQ(RunKeepingCaches(key), RUN_DONE);
    const SortedPointerSet& verbs = interpreter_state().verbCache;
    ASSERT_EQ(verbs.count, 1u);
    CodeItem* code = reinterpret_cast<CodeItem*>(verbs.values[0]);
    ValueCell* literal = &code->literals[0];
    // Three rounds appended three times to the one cell; its value outgrew the stored room.
    EXPECT_EQ(cell_text(literal), "abbb");
    EXPECT_EQ(literal->fixedBuffer, 0);
    // The second literal was never written: it still borrows its bytes in the literal data.
    ValueCell* b = &code->literals[1];
    EXPECT_EQ(b->fixedBuffer, 1);
    EXPECT_GE(reinterpret_cast<BYTE*>(b->buffer), code->literalData);
    EXPECT_LT(reinterpret_cast<BYTE*>(b->buffer), code->literalData + code->literalDataSize);
    // The resolved bit lives only in memory, beside instructions that are otherwise as stored.
    EXPECT_NE(code->instructions[1].kind & INSTRUCTION_RESOLVED, 0u);
    EXPECT_EQ(code->addresses[1], literal);
    for (DWORD i = 0; i < code->instructionCount; ++i)
        EXPECT_EQ(code->instructions[i].kind & ~INSTRUCTION_RESOLVED, read_le32(record.data() + 76 + 8 * i))
            << i;
    // The literal images after the instructions still hold their data offsets.
    EXPECT_EQ(0, std::memcmp(code->bytes + 40 + 8 * code->instructionCount,
                             record.data() + 76 + 8 * code->instructionCount, 16 * code->literalCount));
    EndRun();
}

// A verb receives a copy of a literal argument, so it may change it; nouns it receives are the
// caller's own cells.
TEST_F(InterpCallsTest, ArgumentsAreCopiesOfLiteralsAndTheCallersNouns) {
    VerbAssembler b("B", 2);
    b.Builtin(STD_APPEND).Argument(0).Text("!");
    b.Builtin(STD_APPEND).Argument(1).Text("?");
    b.Builtin(STD_NOTE).Argument(0);
    DWORD kb = vocab.Add(b.Record());
    DWORD noun = vocab.Add(VerbAssembler::TextNoun("T", "t"));
    DWORD n = vocab.Add(VerbAssembler::NumberNoun("N", 0));
    VerbAssembler a("A");
    DWORD top = a.Here();
    a.Call(kb).Text("x").Noun(noun);
    a.Builtin(STD_ADD).Noun(n).Number(1);
    a.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
    a.Test(STD_IF).Number(2).Text(">").Noun(n).If().Jump(top).Else().EndIf();
    g_app_settings.writeNounsBack = 1;
    EXPECT_EQ(RunVerb(vocab.Add(a.Record())), RUN_DONE);
    // Each call appended to a fresh copy of the literal, but both calls to the caller's noun.
    EXPECT_EQ(trace(), (std::vector<std::string>{"x!", "x!"}));
    EXPECT_EQ(noun_text(vocab.records[noun]), "t??");
}

TEST_F(InterpCallsTest, ArgumentsPassOnThroughNestedFrames) {
    VerbAssembler c("C", 1);
    c.Builtin(STD_DEPTH);
    c.Builtin(STD_COPY).Text("from C").Argument(0);
    DWORD kc = vocab.Add(c.Record());
    VerbAssembler b("B", 2);
    b.Builtin(STD_DEPTH);
    b.Call(kc).Argument(1);
    b.Builtin(STD_NOTE).Argument(0);
    DWORD kb = vocab.Add(b.Record());
    DWORD noun = vocab.Add(VerbAssembler::TextNoun("T", "t"));
    VerbAssembler a("A");
    a.Call(kb).Text("first").Noun(noun);
    a.Builtin(STD_NOTE).Noun(noun);
    a.Builtin(STD_DEPTH);
    EXPECT_EQ(RunVerb(vocab.Add(a.Record())), RUN_DONE);
    EXPECT_EQ(trace(), (std::vector<std::string>{"depth 3", "depth 4", "first", "from C", "depth 2"}));
}

// A verb that calls itself: one cached code for every frame, arguments resolved per call.
TEST_F(InterpCallsTest, Recursion) {
    DWORD self = vocab.Add({});
    VerbAssembler r("COUNT", 1);
    r.Builtin(STD_DEPTH);
    r.Builtin(STD_NOTE).Argument(0);
    r.Builtin(STD_SUBTRACT).Number(1).Argument(0);
    r.Test(STD_IF).StandardNoun(STD_DIFFERENCE).Text(">").Number(0).If();
    r.Call(self).StandardNoun(STD_DIFFERENCE);
    r.Else().EndIf();
    vocab.Set(self, r.Record());
    VerbAssembler a("A");
    a.Call(self).Number(3);
    EXPECT_EQ(RunKeepingCaches(vocab.Add(a.Record())), RUN_DONE);
    EXPECT_EQ(trace(), (std::vector<std::string>{"depth 3", "3", "depth 4", "2", "depth 5", "1"}));
    EXPECT_EQ(interpreter_state().verbCache.count, 2u);
    EXPECT_EQ(vocab.reads[self], 1);
    EndRun();
}

// A call takes exactly the operands its callee has objects for: fewer operands before the next
// statement (or the end of the code) stop the run, an index beyond the frame's arguments names
// nothing, and operands beyond the callee's objects are passed over.
TEST_F(InterpCallsTest, CallsReadOnlyWhatTheCodeHolds) {
    VerbAssembler two("TWO", 2);
    two.Builtin(STD_NOTE).Argument(1);
    DWORD kTwo = vocab.Add(two.Record());
    VerbAssembler beyond("BEYOND", 1);
    beyond.Builtin(STD_NOTE).Argument(1);
    DWORD kBeyond = vocab.Add(beyond.Record());

    struct Case {
        const char* name;
        std::function<void(VerbAssembler&)> call;
        bool noteAfter;
        int result;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"one operand of two, then a statement",
         [&](VerbAssembler& v) { v.Call(kTwo).Text("1"); },
         true,
         RUN_UNRESOLVED,
         {}},
        {"one operand of two, then the end",
         [&](VerbAssembler& v) { v.Call(kTwo).Text("1"); },
         false,
         RUN_UNRESOLVED,
         {}},
        {"argument index beyond the frame",
         [&](VerbAssembler& v) { v.Call(kBeyond).Text("1"); },
         true,
         RUN_UNRESOLVED,
         {}},
        {"argument in a verb without arguments",
         [&](VerbAssembler& v) { v.Builtin(STD_NOTE).Argument(0); },
         true,
         RUN_UNRESOLVED,
         {}},
        {"three operands for two objects",
         [&](VerbAssembler& v) { v.Call(kTwo).Text("1").Text("2").Text("3"); },
         true,
         RUN_DONE,
         {"2", "after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace().clear();
        VerbAssembler v;
        c.call(v);
        if (c.noteAfter) note(v, "after");
        EXPECT_EQ(RunVerb(vocab.Add(v.Record())), c.result);
        EXPECT_EQ(trace(), c.trace);
    }
}

// A built-in called with fewer operands than its parameters never reads past them: each absent
// value stands in as an empty text.
std::vector<std::string> g_seen;

int see_three(ValueCell* a, ValueCell* b, ValueCell* c) {
    g_seen = {cell_text(a), cell_text(b), cell_text(c)};
    value_set_int(c, 1); // written, and dropped with the stand-in
    return 0;
}

TEST_F(InterpCallsTest, BuiltinWithFewerOperandsThanParameters) {
    std::vector<std::string>& seen = g_seen;
    seen.clear();
    ScopedBuiltinHandler three(ROW_APPEND, builtin_handler<&see_three>);
    VerbAssembler v;
    v.Builtin(STD_APPEND).Text("only");
    note(v, "after");
    EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
    EXPECT_EQ(seen, (std::vector<std::string>{"only", "", ""}));
    EXPECT_EQ(trace(), (std::vector<std::string>{"after"}));
}

int grow_then_end(ValueCell* a, ValueCell* b, ValueCell* c) {
    (void)a;
    const std::string big(200, 'x');
    value_set_text(b, big.data(), static_cast<DWORD>(big.size()));
    value_set_text(c, big.data(), static_cast<DWORD>(big.size()));
    exit_unwind(7);
}

// A handler that ends the program while stand-ins take the place of missing operands leaves none of
// them behind (the leak checker of the sanitizer build sees any that stays).
TEST_F(InterpCallsTest, StandInsOfAHandlerThatEndsTheProgramAreFreed) {
    ScopedBuiltinHandler three(ROW_APPEND, builtin_handler<&grow_then_end>);
    VerbAssembler v;
    v.Builtin(STD_APPEND).Text("only");
    note(v, "after");
    const DWORD key = vocab.Add(v.Record());
    EXPECT_EQ(run_guarded([&] { return RunVerb(key) + 1000; }), 7);
    EXPECT_TRUE(trace().empty());
}

// A form's event verb runs in the form's frame and passes the form's objects on to the verbs it
// calls with the pass-arguments bit; what the event verb ends with decides how the statement that
// ran the form goes on.
TEST_F(InterpCallsTest, FormsAndTheirEventVerbs) {
    VerbAssembler v("V");
    v.Builtin(STD_NOTE).Argument(0);
    v.Builtin(STD_DEPTH);
    DWORD kv = vocab.Add(v.Record());

    struct Case {
        const char* name;
        std::function<void(VerbAssembler&)> ending; // the end of the event verb
        int eventResult;
        int result;
        std::vector<std::string> trace;
        size_t stops;
        int continues = 0; // how many stops the user continues from
    };
    const Case cases[] = {
        {"event verb returns",
         [](VerbAssembler& e) { e.Statement(KindReturn, 114); },
         RUN_DONE,
         RUN_DONE,
         {"obj", "depth 5", "after"},
         0},
        {"event verb closes the form",
         [](VerbAssembler& e) { e.Statement(KindCloseForm, 280); },
         RUN_FORM_CLOSED,
         RUN_DONE,
         {"obj", "depth 5", "after"},
         0},
        {"event verb ends the run",
         [](VerbAssembler& e) { e.Statement(KindEndRun, 115); },
         RUN_ENDED,
         RUN_ENDED,
         {"obj", "depth 5"},
         0},
        // The break shows the Debug dialog in the event verb, and once more for the form's result,
        // which nothing can continue.
        {"event verb stops at a break",
         [](VerbAssembler& e) { e.Statement(KindBreak, 157); },
         RUN_STOPPED,
         RUN_STOPPED,
         {"obj", "depth 5"},
         2},
        // Continued from, the break is over: the return that follows ends the event verb with 0.
        {"event verb returns after continuing from a break",
         [](VerbAssembler& e) { e.Statement(KindBreak, 157).Statement(KindReturn, 114); },
         RUN_DONE,
         RUN_DONE,
         {"obj", "depth 5", "after"},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace().clear();
        host.stops.clear();
        host.eventResults.clear();
        host.continueCount = c.continues;
        VerbAssembler e("EVENT");
        e.Call(kv).Flag(INSTRUCTION_PASS_ARGUMENTS);
        c.ending(e);
        note(e, "not reached");
        DWORD kf = vocab.Add(FormRecord(1, vocab.Add(e.Record())));
        VerbAssembler a("A");
        a.Statement(KindForm, kf).Text("obj");
        note(a, "after");
        EXPECT_EQ(RunVerb(vocab.Add(a.Record())), c.result);
        EXPECT_EQ(host.eventResults, (std::vector<int>{c.eventResult}));
        EXPECT_EQ(trace(), c.trace);
        EXPECT_EQ(host.stops.size(), c.stops);
        EXPECT_TRUE(interpreter_state().frames.empty());
    }
}

TEST_F(InterpCallsTest, FormThatDoesNotExistStopsUnresolved) {
    DWORD verb = vocab.Add(VerbAssembler("NOT A FORM").Record());
    for (DWORD key : {0x7FFF00u, verb}) {
        VerbAssembler a("A");
        a.Statement(KindForm, key);
        note(a, "after");
        EXPECT_EQ(RunVerb(vocab.Add(a.Record())), RUN_UNRESOLVED);
    }
    EXPECT_EQ(host.formsRun, 0);
    EXPECT_TRUE(trace().empty());
}

TEST_F(InterpCallsTest, ExitEndsTheProgramWithCodeZeroAfterAReset) {
    DWORD noun = vocab.Add(VerbAssembler::TextNoun("T", "t"));
    VerbAssembler v;
    v.Builtin(STD_COPY).Text("changed").Noun(noun);
    v.Statement(KindExit, 277);
    note(v, "not reached");
    DWORD key = vocab.Add(v.Record());
    g_app_settings.writeNounsBack = 1;
    int code = run_guarded([&] { return RunVerb(key) + 1000; });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(interpreter_state().frames.empty());
    // The reset before the end wrote the changed noun back.
    EXPECT_EQ(vocab.rewrites, (std::vector<DWORD>{noun}));
    EXPECT_EQ(noun_text(vocab.records[noun]), "changed");
}

// The first statement a run executes runs even with the stop bit; only later ones stop.
TEST_F(InterpCallsTest, StopBitOnTheFirstStatementOfARun) {
    VerbAssembler v;
    v.Builtin(STD_NOTE).Flag(INSTRUCTION_STOP).Text("first");
    v.Builtin(STD_NOTE).Flag(INSTRUCTION_STOP).Text("second");
    std::vector<BYTE> record = v.Record();
    CodeItemPtr code(code_item_from_record(record.data(), record.size()));
    CVerbInterpreter in;
    in.InitFrameStack(code.get());
    EXPECT_EQ(in.Run(&vocab), RUN_STOPPED);
    EXPECT_EQ(trace(), (std::vector<std::string>{"first"}));
    in.Reset();
}

} // namespace

namespace {

// A built-in that meets a text that is no number raises runtime error 3 about that cell: the
// error dialog may correct the value, and the built-in tries again; stopping there ends the program
// with the error number as exit code.
TEST_F(InterpCallsTest, RuntimeErrorOfABuiltinRetriesOrEndsTheProgram) {
    DWORD noun = vocab.Add(VerbAssembler::TextNoun("T", "abc"));
    VerbAssembler v;
    v.Builtin(STD_ADD).Noun(noun).Number(1);
    v.Builtin(STD_NOTE).StandardNoun(STD_SUM);
    DWORD key = vocab.Add(v.Record());

    ScriptedRuntimeErrorService errors;
    errors.answer = [](int, ValueCell* cell) {
        cell->type = VALUE_TEXT;
        cell->length = 1;
        value_fit_buffer(cell);
        cell->buffer[0] = '4';
    };
    {
        ScopedServices scoped;
        scoped.RuntimeErrors(&errors);
        EXPECT_EQ(RunVerb(key), RUN_DONE);
    }
    ASSERT_EQ(errors.raised.size(), 1u);
    EXPECT_EQ(errors.raised[0].number, RUNTIME_ERROR_NOT_A_NUMBER);
    EXPECT_EQ(trace(), (std::vector<std::string>{"5"}));

    // With nobody to correct it the program ends with the error's number.
    trace().clear();
    EXPECT_EQ(run_guarded([&] { return RunVerb(key) + 1000; }), RUNTIME_ERROR_NOT_A_NUMBER);
    EXPECT_TRUE(trace().empty());
}

} // namespace
