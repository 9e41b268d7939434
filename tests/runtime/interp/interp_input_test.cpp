// A verb run through the interpreter talks with the user on the terminal: it writes texts, asks for a text
// field and a number field, and reads keys; the screen shows the conversation.
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "tests/runtime/input/field_fixture.h"
#include "tests/runtime/interp/interp_fixture.h"

namespace {

constexpr DWORD STD_DISPLAY = 46, STD_DISPLAY_FORMATTED = 47, STD_INPUT_CHARACTERS = 85,
                STD_INPUT_NUMBER_FIELD = 86, STD_INPUT_FIELD = 87, STD_WAIT_FOR_KEY = 149, STD_LENGTH = 92;

class InterpInputTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        view = std::make_unique<HeadlessTerminalView>(25, 80);
        TerminalCreate(view.get(), 25, 80, 0, 7);
        static const TerminalKeySource source{&ScriptedKeys::Wait, &ScriptedKeys::Poll};
        TerminalSetKeySource(&source);
        ScriptedKeys::view() = view.get();
        // The keys and carets are the process's: a test run earlier in the same program may have left some.
        ScriptedKeys::keys().clear();
        ScriptedKeys::carets().clear();
    }
    void TearDown() override {
        ScriptedKeys::view() = nullptr;
        ScriptedKeys::keys().clear();
        InterpTest::TearDown();
        TerminalDestroy();
    }
    std::string Row(int row) const {
        const std::string text = view->RowText(row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // DISPLAY is the real built-in here, not the trace the other interpreter tests put in its row.
    ScopedBuiltinHandler display_{ROW_NOTE, nullptr};
    std::unique_ptr<HeadlessTerminalView> view;
};

TEST_F(InterpInputTest, VerbWritesAsksAndReads) {
    const DWORD name = vocab.Add(VerbAssembler::TextNoun("NAME", "")),
                age = vocab.Add(VerbAssembler::NumberNoun("AGE", 0)),
                key = vocab.Add(VerbAssembler::TextNoun("KEY", "")),
                next = vocab.Add(VerbAssembler::TextNoun("NEXT", "?"));
    VerbAssembler v;
    v.Builtin(STD_DISPLAY).Text("Name: ");
    v.Builtin(STD_INPUT_FIELD).Number(10).Noun(name).Noun(key);
    v.Builtin(STD_DISPLAY).Text("\r\nAge: ");
    v.Builtin(STD_INPUT_NUMBER_FIELD).Number(3).Noun(age).Noun(key);
    v.Builtin(STD_DISPLAY).Text("\r\nHello, ");
    v.Builtin(STD_DISPLAY).Noun(name);
    v.Builtin(STD_DISPLAY_FORMATTED).Noun(age).NumberText("6.1");
    v.Builtin(STD_DISPLAY).Text("\r\nPress a key: ");
    v.Builtin(STD_WAIT_FOR_KEY).Noun(key);
    v.Builtin(STD_DISPLAY).Noun(key);
    // No key is waiting any more: reading one without waiting gives an empty text of length 0.
    v.Builtin(STD_INPUT_CHARACTERS).Number(0).Noun(next);
    v.Builtin(STD_DISPLAY).Text(" [");
    v.Builtin(STD_DISPLAY).Noun(next);
    v.Builtin(STD_DISPLAY).Text("] ");
    v.Builtin(STD_DISPLAY).StandardNoun(STD_LENGTH);
    ScriptedKeys::keys().assign({'A', 'n', 'n', 'e', KEY_BACKSPACE, KEY_ENTER, '4', '2', 9, 'x'});

    EXPECT_EQ(run_guarded([&] { return RunVerb(vocab.Add(v.Record())); }), RUN_DONE);
    EXPECT_TRUE(host.stops.empty());
    EXPECT_TRUE(ScriptedKeys::keys().empty());
    EXPECT_EQ(Row(0), "Name: Ann");
    EXPECT_EQ(Row(1), "Age:  42");
    EXPECT_EQ(Row(2), "Hello, Ann  42.0");
    EXPECT_EQ(Row(3), "Press a key: x [] 0");
    // The caret waited in the name field after each letter, then on the number field's last position.
    const auto& carets = ScriptedKeys::carets();
    ASSERT_EQ(carets.size(), 10u);
    EXPECT_EQ(carets[0], std::make_pair(0, 6));
    EXPECT_EQ(carets[4], std::make_pair(0, 10));
    EXPECT_EQ(carets[6], std::make_pair(1, 7));
    EXPECT_EQ(carets[9], std::make_pair(3, 13));
}

} // namespace
