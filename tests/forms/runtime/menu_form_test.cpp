/*
 * Runs forms whose property 28 is 9, which become the program's menu instead of opening a dialog.
 * RunFormVerb runs a verb containing the form statement, and the interpreter hands rows, splash
 * and bar requests to MenuHost, which records them for the checks afterwards. The host also feeds
 * the run: its chosen entry decides whether the form is set up or a choice is carried out, and its
 * first-form flag whether a splash is due. Verbs made by Noting leave their text in trace(), which
 * shows what ran and in which order.
 */
#include <gtest/gtest.h>

#include "tests/forms/runtime/form_run_fixture.h"

namespace {

constexpr DWORD KIND_MENU = 12, KIND_ITEM = 13, KIND_SEPARATOR = 14, KIND_SUBMENU = 19;

// The shell's side of menu forms, recorded.
class MenuHost : public TestHost {
public:
    // The choice is an element number, not a command number, and -1 stands for none.
    int ChosenMenuEntry() override { return chosen; }
    void ClearChosenMenuEntry() override { chosen = -1; }
    void SetProgramMenu(const std::vector<ProgramMenuRow>& r, const std::vector<DWORD>& e,
                        const std::string& title) override {
        rows = r;
        ending = e;
        runningTitle = title;
    }
    void BuildUserMenuBar() override { menuLog.push_back("build bar"); }
    void SetRunContinues() override { menuLog.push_back("run continues"); }
    // Answers true once and then false until a test sets the flag again.
    bool TakeFirstMenuForm() override {
        bool was = firstMenuForm;
        firstMenuForm = false;
        return was;
    }
    void ShowMenuFormSplash(const MenuFormSplash& s) override { splashes.push_back(s); }

    std::vector<std::string> menuLog;
    int chosen = -1;
    bool firstMenuForm = false;
    std::vector<ProgramMenuRow> rows;
    std::vector<DWORD> ending;
    std::string runningTitle;
    std::vector<MenuFormSplash> splashes;
};

class MenuFormTest : public FormRunTest {
protected:
    void SetUp() override {
        FormRunTest::SetUp();
        // Has to follow the base SetUp, which installs the pumping host; in the other order that
        // host would replace this one and nothing would be recorded.
        services_.InterpreterHost(&menus);
    }
    DWORD AddElement(FormItem& f, DWORD kind, const char* text, DWORD menu, DWORD position) {
        DWORD e = f.Add(kind);
        if (text) f.Text(e, 8, text);
        // Property 0 is the menu and 1 the position within it, both counted from 1; position 0 is
        // the menu's own heading. Property 15 enables the entry.
        f.Prop(e, 0, menu).Prop(e, 1, position).Prop(e, 15, 1);
        return e;
    }
    MenuHost menus;
};

} // namespace

TEST_F(MenuFormTest, EntriesAreOrderedByMenuThenPositionThenElement) {
    FormItem f("MENU");
    f.Set(28, 9).SetText(8, "Program");
    AddElement(f, KIND_MENU, "File", 1, 0);
    AddElement(f, KIND_ITEM, "Open", 1, 2);
    DWORD newItem = AddElement(f, KIND_ITEM, "New", 1, 1);
    AddElement(f, KIND_MENU, "Edit", 2, 0);
    AddElement(f, KIND_SEPARATOR, nullptr, 1, 3);
    DWORD quit = AddElement(f, KIND_ITEM, "Quit", 0, 0); // menu 1, position 1
    // These two properties make Quit the checked row and put its command in the ending list.
    f.Prop(quit, 31, 1).Prop(quit, 29, 1);
    DWORD cut = AddElement(f, KIND_ITEM, "Cut", 2, 1);
    f.Prop(cut, 15, 0);
    DWORD sub = AddElement(f, KIND_SUBMENU, "More", 2, 2);
    // The submenu is named by its menu number, so 3 arrives in the row as slot 2.
    f.Prop(sub, 50, 3);
    f.form()->initEvent.verb = Noting("init");
    EXPECT_EQ(RunFormVerb(f), RUN_DONE);

    struct Row {
        std::string text;
        DWORD slot;
        LONG position;
        DWORD kind, submenu, enabled, checked, command;
    };
    // Slots and positions are one less than the stored numbers, so a heading at position 0 gets
    // -1. Quit was stored with 0 and 0, counts as menu 1, position 1, and so ties with New; New
    // comes first because its element was added earlier. A command is 1000 plus the element
    // number, which makes Open, element 1, 1001.
    const Row expected[] = {
        {"File", 0, -1, PROGRAM_MENU_POPUP, 1, 1, 0, 0},
        {"New", 0, 0, PROGRAM_MENU_ITEM, 0, 1, 0, 1000 + newItem},
        {"Quit", 0, 0, PROGRAM_MENU_ITEM, 0, 1, 1, 1000 + quit},
        {"Open", 0, 1, PROGRAM_MENU_ITEM, 0, 1, 0, 1001},
        {"separator", 0, 2, PROGRAM_MENU_SEPARATOR, 0, 0, 0, 0},
        {"Edit", 1, -1, PROGRAM_MENU_POPUP, 1, 1, 0, 0},
        {"Cut", 1, 0, PROGRAM_MENU_ITEM, 0, 0, 0, 1000 + cut},
        {"More", 1, 1, PROGRAM_MENU_SUBMENU, 2, 1, 0, 0},
    };
    ASSERT_EQ(menus.rows.size(), std::size(expected));
    for (size_t i = 0; i < menus.rows.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const ProgramMenuRow& r = menus.rows[i];
        EXPECT_EQ(r.text, expected[i].text);
        EXPECT_EQ(r.slot, expected[i].slot);
        EXPECT_EQ(r.position, expected[i].position);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(r.submenuSlot, expected[i].submenu);
        EXPECT_EQ(r.enabled, expected[i].enabled);
        EXPECT_EQ(r.checked, expected[i].checked);
        EXPECT_EQ(r.command, expected[i].command);
    }
    EXPECT_EQ(menus.ending, (std::vector<DWORD>{1000 + quit}));
    EXPECT_EQ(menus.runningTitle, "Program");
    // The bar is up before the initialisation verb runs; the verb that ran the form goes on.
    EXPECT_EQ(menus.menuLog, (std::vector<std::string>{"build bar", "run continues"}));
    EXPECT_EQ(trace(), (std::vector<std::string>{"init", "after"}));
    EXPECT_TRUE(menus.splashes.empty());
}

TEST_F(MenuFormTest, TheFirstMenuFormOfARunShowsItsSplash) {
    struct Case {
        const char* picture;
        DWORD x, width, seconds;
        bool shown;
        RECT rect;
        DWORD shownSeconds;
    };
    // A blank picture name shows nothing. In the second row x 65535 becomes -1 and the width 2500
    // becomes 100, so the right edge is -1 + 100 = 99, and 4000 seconds become 0. In the third, x
    // 3000 becomes 0, while width 50 and 30 seconds are kept.
    const Case cases[] = {
        {" ", 10, 50, 5, false, {}, 0},
        {"logo.bmp", 65535, 2500, 4000, true, {-1, 20, 99, 60}, 0},
        {"logo.bmp", 3000, 50, 30, true, {0, 20, 50, 60}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + std::to_string(c.x));
        menus.splashes.clear();
        // The previous round used the flag up, so each case sets it anew.
        menus.firstMenuForm = true;
        FormItem f("MENU");
        f.Set(28, 9)
            .SetText(9, c.picture)
            .Set(0, c.x)
            .Set(1, 20)
            .Set(2, c.width)
            .Set(3, 40)
            .Set(39, c.seconds)
            .SetText(38, " ");
        RunFormVerb(f);
        // The flag is taken even when the picture is blank, so a later menu form of the run gets
        // no splash either.
        EXPECT_FALSE(menus.firstMenuForm);
        ASSERT_EQ(menus.splashes.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        const MenuFormSplash& s = menus.splashes[0];
        EXPECT_EQ(s.pictureFile, "logo.bmp");
        EXPECT_EQ(s.rect.left, c.rect.left);
        EXPECT_EQ(s.rect.top, c.rect.top);
        EXPECT_EQ(s.rect.right, c.rect.right);
        EXPECT_EQ(s.rect.bottom, c.rect.bottom);
        EXPECT_EQ(s.seconds, c.shownSeconds);
        EXPECT_EQ(s.secondText, "");
    }
}

TEST_F(MenuFormTest, AChosenEntryRunsItsVerbOrWarnsAndTheBarComesBack) {
    OpenDataFiles();
    FormItem f("MENU");
    f.Set(28, 9);
    AddElement(f, KIND_MENU, "File", 1, 0);
    DWORD open = AddElement(f, KIND_ITEM, "Open", 1, 1);
    f.Bind(open, 17, Noting("open chosen"));
    DWORD bare = AddElement(f, KIND_ITEM, "Bare", 1, 2);
    f.form()->initEvent.verb = Noting("init");
    // A pending choice makes the form statement carry out that entry.
    menus.chosen = int(open);
    RunFormVerb(f);
    // The initialisation verb is not run again when the form is reached with a choice pending, and
    // the log below has no "run continues".
    EXPECT_EQ(trace(), (std::vector<std::string>{"open chosen", "after"}));
    EXPECT_EQ(menus.menuLog, (std::vector<std::string>{"build bar"}));
    EXPECT_EQ(menus.chosen, -1);
    EXPECT_TRUE(boxes.boxes.empty());

    trace().clear();
    // Bare has no verb bound, so choosing it brings up a message box; the choice is still cleared,
    // or it would be carried out again.
    menus.chosen = int(bare);
    RunFormVerb(f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"after"}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(menus.chosen, -1);
}

TEST_F(MenuFormTest, TheTerminationVerbOfAMenuFormRunsByName) {
    FormItem f("MENU");
    f.Set(28, 9);
    f.form()->terminationEvent.verb = Noting("terminated");
    vocab.Add(f.Record());
    FormItem plain("PLAIN");
    plain.form()->terminationEvent.verb = Noting("not a menu form");
    vocab.Add(plain.Record());
    VerbAssembler v("VERB");
    vocab.Add(v.Record());
    CVerbInterpreter in;
    EXPECT_TRUE(in.RunMenuFormTerminationVerb(AnsiText("MENU")));
    // True means only that a form of this name was found: PLAIN is not a menu form, so its verb
    // stays out of the trace. The name of a verb or an unknown name gives false.
    EXPECT_TRUE(in.RunMenuFormTerminationVerb(AnsiText("PLAIN")));
    EXPECT_FALSE(in.RunMenuFormTerminationVerb(AnsiText("VERB")));
    EXPECT_FALSE(in.RunMenuFormTerminationVerb(AnsiText("NOTHING")));
    EXPECT_EQ(trace(), (std::vector<std::string>{"terminated"}));
    // The interpreter is called directly here, with no verb around it, so a frame left by the
    // termination verb would show.
    EXPECT_TRUE(interpreter_state().frames.empty());
}
