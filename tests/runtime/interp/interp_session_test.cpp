// Runs as a whole: the noun write-back at the reset, the message-pump interval, and runs by name.
#include "core/values/bcd.h"
#include "tests/runtime/interp/interp_fixture.h"

namespace {

using InterpSessionTest = InterpTest;

// Nouns changed by a run reach the vocab at the reset, and only with the write-nouns setting; an
// unchanged noun is never written.
TEST_F(InterpSessionTest, NounWriteBack) {
    struct Case {
        const char* name;
        int writeNouns;
        bool change;
        bool written;
    };
    const Case cases[] = {
        {"changed, write-nouns on", 1, true, true},
        {"changed, write-nouns off", 0, true, false},
        {"unchanged, write-nouns on", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vocab.rewrites.clear();
        DWORD text = vocab.Add(VerbAssembler::TextNoun("T", "old"));
        DWORD number = vocab.Add(VerbAssembler::NumberNoun("N", 5));
        std::vector<BYTE> textBefore = vocab.records[text];
        VerbAssembler v;
        v.Builtin(STD_NOTE).Noun(text);
        if (c.change) {
            v.Builtin(STD_COPY).Text("a new value").Noun(text);
            v.Builtin(STD_ADD).Noun(number).Number(2);
            v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(number);
        }
        g_app_settings.writeNounsBack = c.writeNouns;
        EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
        if (!c.written) {
            EXPECT_TRUE(vocab.rewrites.empty());
            EXPECT_EQ(vocab.records[text], textBefore);
            continue;
        }
        EXPECT_EQ(vocab.rewrites.size(), 2u);
        // The record keeps its header and holds the new value: a text with its NUL counted, and
        // the sum as a BCD number.
        const std::vector<BYTE>& t = vocab.records[text];
        EXPECT_EQ(0, std::memcmp(t.data(), textBefore.data(), 36));
        EXPECT_EQ(noun_text(t), "a new value");
        EXPECT_EQ(read_le32(t.data() + 40), 12u);
        EXPECT_EQ(t.size(), 52u + 12u);
        const std::vector<BYTE>& n = vocab.records[number];
        EXPECT_EQ(n[37], VALUE_BCD);
        EXPECT_EQ(bcd_to_long(n.data() + 52), 7);
        // The written records load as the values the run left.
        trace().clear();
        VerbAssembler again;
        again.Builtin(STD_NOTE).Noun(text);
        again.Builtin(STD_NOTE).Noun(number);
        EXPECT_EQ(RunVerb(vocab.Add(again.Record())), RUN_DONE);
        EXPECT_EQ(trace(), (std::vector<std::string>{"a new value", "7"}));
    }
}

TEST_F(InterpSessionTest, ResetBeforeAnyRunWritesNothing) {
    CVerbInterpreter in;
    value_set_int(standard_noun_cell(21), 3);
    EXPECT_EQ(in.WriteNounBack(0x400, standard_noun_cell(21)), -1);
    in.Reset();
    EXPECT_TRUE(vocab.rewrites.empty());
}

// A loop of 119 backward jumps serves window messages every interval-th of them; a request for
// another interval is taken over at the next jump, and a request for 50 after 0 counts as well.
TEST_F(InterpSessionTest, PumpInterval) {
    DWORD n = vocab.Add(VerbAssembler::NumberNoun("N", 0));
    VerbAssembler v;
    v.Builtin(STD_COPY).Number(0).Noun(n);
    DWORD top = v.Here();
    v.Builtin(STD_ADD).Noun(n).Number(1);
    v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
    v.Test(STD_IF).Number(120).Text(">").Noun(n).If().Jump(top).Else().EndIf();
    v.Jump(v.Here() + 1); // forward jumps never pump
    DWORD key = vocab.Add(v.Record());

    CVerbInterpreter in; // one runner keeps its interval from run to run
    struct Step {
        long request; // -1: none
        int pumps;
    };
    const Step steps[] = {{-1, 2}, {10, 11}, {0, 0}, {-1, 0}, {50, 2}, {1000, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.request);
        host.pumps = 0;
        in.pumpCounter = 1;
        if (s.request >= 0) RequestPumpInterval(static_cast<DWORD>(s.request));
        EXPECT_EQ(RunVerb(key, &in), RUN_DONE);
        EXPECT_EQ(host.pumps, s.pumps);
    }
}

// Runs by name: only verbs and forms that take no objects run; the others are refused with their
// message, and a name the vocab does not hold shows an error.
TEST_F(InterpSessionTest, RunItemByName) {
    OpenDataFiles();
    VerbAssembler runnable("RUNNABLE");
    note(runnable, "ran");
    vocab.Add(runnable.Record());
    vocab.Add(VerbAssembler("TAKES TWO", 2).Record());
    vocab.Add(VerbAssembler::TextNoun("A NOUN", "x"));
    std::vector<BYTE> form = FormRecord(1, 0);
    item_set_name(form.data() + 4, "A FORM", 6);
    vocab.Add(form);

    struct Case {
        const char* name;
        std::vector<std::string> trace;
        long message; // 0: none
        UINT icon;
    };
    const Case cases[] = {
        {"RUNNABLE", {"ran"}, 0, 0},
        {"", {}, 0, 0},
        {"NO SUCH ITEM", {}, MESSAGE_NO_SUCH_ITEM, BOX_ICON_ERROR},
        {"TAKES TWO", {}, MESSAGE_VERB_TAKES_OBJECTS, BOX_ICON_WARNING},
        {"A FORM", {}, MESSAGE_FORM_TAKES_OBJECTS, BOX_ICON_WARNING},
        {"A NOUN", {}, MESSAGE_NOT_RUNNABLE, BOX_ICON_WARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace().clear();
        boxes.boxes.clear();
        CVerbInterpreter().RunItemByName(AnsiText(c.name));
        EXPECT_EQ(trace(), c.trace);
        if (c.message) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, CMessageFile().LoadText(c.message));
            EXPECT_EQ(boxes.boxes[0].style & BOX_ICON_MASK, c.icon);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        EXPECT_TRUE(interpreter_state().frames.empty());
    }
}

// The reset closes the output file, writes the changed nouns back and opens the screen last.
TEST_F(InterpSessionTest, ResetOrder) {
    DWORD noun = vocab.Add(VerbAssembler::TextNoun("T", "t"));
    VerbAssembler v;
    v.Builtin(STD_COPY).Text("x").Noun(noun);
    g_app_settings.writeNounsBack = 1;
    DWORD key = vocab.Add(v.Record());
    host.log.clear();
    CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
    CVerbInterpreter in;
    in.InitFrameStack(starter.get());
    EXPECT_EQ(in.Run(&vocab), RUN_DONE);
    host.log.clear();
    in.Reset();
    EXPECT_EQ(host.log, (std::vector<std::string>{"close output", "open screen"}));
    EXPECT_EQ(vocab.rewrites, (std::vector<DWORD>{noun}));
}

} // namespace
