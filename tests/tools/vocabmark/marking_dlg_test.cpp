// The selective save and remove names dialogs on the headless desktop: Initialize, the selection marked
// with Mark Vocab, the list-kind question, OK's question, and the vocab afterwards.
#include "core/base/message_box.h"
#include "platform/framework/cwnd.h"
#include "tests/support/dialog_harness.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/host/tool_host.h"
#include "tools/vocabmark/selective_save_dlg.h"

namespace {

// Selects the list line ending in `name`.
void select_line(HWND dialog, const std::string& name) {
    // List lines read as a mark, a tab and the name, so matching on the tab plus the name keeps
    // SHOP from also taking a name that merely ends in SHOP. The length check comes first because
    // the unsigned subtraction would otherwise wrap and make substr throw.
    const std::vector<std::string> lines = list_box_texts(dialog, IDC_MARK_LIST);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() >= name.size() + 1 &&
            lines[i].substr(lines[i].size() - name.size() - 1) == "\t" + name)
            SendMessage(GetDlgItem(dialog, IDC_MARK_LIST), LB_SETSEL, TRUE, LPARAM(i));
}

// SHOP's button runs MAIN, which calls HELPER and uses COUNT, so marking SHOP reaches those four
// names and one event verb. SPARE, the OTHER it uses, and LOST stay outside that closure; the
// expected counts and lists below depend on this split.
const std::string kProgram = VerbBlock("MAIN", Line({"HELPER"}) + Line({"COPY", "1", "COUNT"})) +
                             VerbBlock("HELPER", Line({"RETURN"})) +
                             VerbBlock("SPARE", Line({"COPY", "2", "OTHER"})) +
                             "form=SHOP\r\nnumber of objects=0\r\n\r\n" +
                             "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n" +
                             "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                             Line({"MAIN"}) + "\r\n" + "form=LOST\r\nnumber of objects=0\r\n\r\n";

class MarkingDlgTest : public MarkingTest {
protected:
    void SetUp() override {
        MarkingTest::SetUp();
        desk.ProgramResources("marking.rct");
        runtimeServices_.ToolHost(&host_);
        // A known status text lets a test check that it reads the same once the dialog has closed.
        host_.SetStatusText("Ready");
        ASSERT_FALSE(Import(kProgram)) << result_;
        // Boxes recorded up to here are dropped, so Boxes() compares only what the dialog itself
        // shows.
        boxes_.boxes.clear();
    }

    DialogDesktop desk;
    ToolHost host_;
};

// The steps are queued before DoModal and run while it is modal. Each one ends by queueing a
// click, so the outcome of that click is read in the step after it.
TEST_F(MarkingDlgTest, SelectiveSaveKeepsOneMarkedFormWithAllItUses) {
    // Taken before the deletion, to be compared with the same form's export afterwards.
    const std::string before = ExportOf(vocab(), {"SHOP"});
    std::vector<std::string> afterInitialize, afterMark;
    CSelectiveSaveDlg dialog;
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDC_MARK_INITIALIZE)); });
    desk.script([&] {
        HWND d = GetActiveWindow();
        afterInitialize = list_box_texts(d, IDC_MARK_LIST);
        select_line(d, "SHOP");
        DialogDesktop::queue_click(GetDlgItem(d, IDC_MARK_VOCAB));
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        afterMark = list_box_texts(d, IDC_MARK_LIST);
        // The answer has to be waiting before OK is clicked, since the question comes up while
        // that click is handled.
        boxes_.answers.push_back(BOX_RESULT_YES);
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    // OK leaves the dialog open, so a step of its own must close it, and DoModal returns IDCANCEL
    // even after a completed save.
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(desk.steps_left());
    // The first column is a space for an unmarked item and a star for a marked one.
    EXPECT_EQ(afterInitialize, (std::vector<std::string>{" \tLOST", " \tSHOP"}));
    EXPECT_EQ(afterMark, (std::vector<std::string>{" \tLOST", "*\tSHOP"}));
    // The three are SPARE, OTHER and LOST: nouns count as well as verbs and forms.
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{
                  "3 items that are not marked will be deleted from the vocab. Do you want to go on?"});
    int eventVerbs = 0;
    EXPECT_EQ(Names(vocab(), &eventVerbs), (std::set<std::string>{"COUNT", "HELPER", "MAIN", "SHOP"}));
    EXPECT_EQ(eventVerbs, 1);
    EXPECT_EQ(ExportOf(vocab(), {"SHOP"}), before);
    EXPECT_EQ(host_.StatusText(), "Ready");
}

// Same steps as the save above up to the question, so the answer alone accounts for the vocab
// staying whole.
TEST_F(MarkingDlgTest, SelectiveSaveAnsweredNoDeletesNothing) {
    const std::set<std::string> before = Names(vocab());
    CSelectiveSaveDlg dialog;
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDC_MARK_INITIALIZE)); });
    desk.script([&] {
        select_line(GetActiveWindow(), "SHOP");
        DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDC_MARK_VOCAB));
    });
    desk.script([&] {
        boxes_.answers.push_back(BOX_RESULT_NO);
        DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDOK));
    });
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Names(vocab()), before);
}

TEST_F(MarkingDlgTest, TheListKindQuestion) {
    struct Case {
        const char* what;
        int answer;
        std::vector<std::string> lines;
        bool verbsChecked;
    };
    // Yes marks SHOP with all it uses before the list changes, hence stars on HELPER and MAIN but
    // not on SPARE. No changes the list and marks nothing. Cancel leaves the list of forms in
    // place and the verbs button unchecked.
    const Case cases[] = {
        {"Yes marks and lists verbs", BOX_RESULT_YES, {"*\tHELPER", "*\tMAIN", " \tSPARE"}, true},
        {"No lists verbs unmarked", BOX_RESULT_NO, {" \tHELPER", " \tMAIN", " \tSPARE"}, true},
        {"Cancel keeps the forms", BOX_RESULT_CANCEL, {" \tLOST", " \tSHOP"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh vocab and an empty box record, because the Yes case leaves marks
        // behind and every case adds a box.
        TearDown();
        SetUp();
        std::vector<std::string> lines;
        bool verbsChecked = false;
        int selected = 0;
        CSelectiveSaveDlg dialog;
        desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDC_MARK_INITIALIZE)); });
        desk.script([&] {
            select_line(GetActiveWindow(), "SHOP");
            // The line is selected but Mark Vocab is not clicked; that pending selection is what
            // brings up the question.
            boxes_.answers.push_back(c.answer);
            DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), 441));
        });
        desk.script([&] {
            HWND d = GetActiveWindow();
            lines = list_box_texts(d, IDC_MARK_LIST);
            verbsChecked = IsDlgButtonChecked(d, 441) == BST_CHECKED;
            selected = int(SendMessage(GetDlgItem(d, IDC_MARK_LIST), LB_GETSELCOUNT, 0, 0));
            DialogDesktop::queue_click(GetDlgItem(d, IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(verbsChecked, c.verbsChecked);
        // After Cancel, SHOP is still selected; a list that has changed starts with no selection.
        EXPECT_EQ(selected, c.answer == BOX_RESULT_CANCEL ? 1 : 0);
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{"Some lines are selected. Do you want to mark the selected items "
                                           "before the list changes?"});
    }
}

TEST_F(MarkingDlgTest, RemoveNamesStripsTheMarkedItems) {
    CRemoveNamesDlg dialog;
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDC_MARK_INITIALIZE)); });
    desk.script([&] {
        select_line(GetActiveWindow(), "SHOP");
        DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDC_MARK_VOCAB));
    });
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDOK)); });
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Names() would add an empty string for a stripped item, so this listing skips nameless items.
    // SHOP, MAIN, HELPER and COUNT have lost their names, and the three unmarked names remain.
    std::set<std::string> named;
    ListVocabItems(vocab(), [&](const ListedItem& item) {
        if (item.name[0] != '\0' && !item_is_event_verb(item.kindWord)) named.insert(item.name);
        return true;
    });
    EXPECT_EQ(named, (std::set<std::string>{"LOST", "OTHER", "SPARE"}));
    // The items still exist without names, so this also checks that their marks were cleared.
    EXPECT_TRUE(Marked(vocab()).empty());
}

TEST_F(MarkingDlgTest, RefusedWhileAnEditorHoldsItems) {
    // Set before the dialog opens, so that Initialize already meets the open editor and answers
    // with the box.
    host_.SetEditorActive(true);
    const std::set<std::string> before = Names(vocab());
    CSelectiveSaveDlg dialog;
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDC_MARK_INITIALIZE)); });
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The item editor is open. Close it first."});
    EXPECT_EQ(Names(vocab()), before);
}

} // namespace
