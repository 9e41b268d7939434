/*
 * Checks that the foreground and background verbs read a colour index from a cell and that the
 * next character written carries it. Each table row writes one X in the next column and looks at
 * that cell; a fraction is cut off, so 3.9 gives 3. The last test feeds in a text that is no
 * number and lets a scripted error service answer.
 */
#include "runtime/terminal/terminal_colour_verbs.h"

#include "core/base/runtime_error.h"
#include "tests/core/values/value_test_util.h"
#include "tests/runtime/terminal/terminal_fixture.h"
#include "tests/support/scoped_runtime_services.h"

namespace {

class ColourVerbs : public TerminalTest {};

TEST_F(ColourVerbs, SetTheColoursOfTheTextWrittenNext) {
    Start();
    const struct {
        const char* foreground;
        const char* background;
        int fg, bg;
    } cases[] = {{"i:4", "i:1", 4, 1}, {"t:2", "t:07", 2, 7}, {"n:3.9", "n:0", 3, 0}};
    int column = 0;
    for (const auto& c : cases) {
        Cell fg, bg;
        make(fg, c.foreground);
        make(bg, c.background);
        verb_set_foreground(fg);
        verb_set_background(bg);
        Write("X");
        CellInfo info = CellAt(Screen(), 0, column++);
        EXPECT_EQ(info.character, 'X');
        EXPECT_EQ(info.foreground, c.fg) << c.foreground;
        EXPECT_EQ(info.background, c.bg) << c.background;
    }
    ExpectConsistent();
}

TEST_F(ColourVerbs, NonNumberRaisesErrorThree) {
    Start();
    ScriptedRuntimeErrorService errors;
    ScopedServices scoped;
    scoped.RuntimeErrors(&errors);
    // The answer puts 5 into the cell, and the verb must go on with that value.
    errors.answer = [](int, ValueCell* cell) { value_set_int(cell, 5); };
    Cell colour("red");
    verb_set_foreground(colour);
    ASSERT_EQ(errors.raised.size(), 1u);
    EXPECT_EQ(errors.raised[0].number, RUNTIME_ERROR_NOT_A_NUMBER);
    EXPECT_EQ(Current()->foreground, 5);
}

} // namespace
