// The exchange dialog on the headless desktop: sessions of typed words, the mode and the definition, with
// the list, the result line and the boxes afterwards, and the vocab's exports.
#include "core/base/message_box.h"
#include "platform/framework/cwnd.h"
#include "tests/support/dialog_harness.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/host/tool_host.h"
#include "tools/trace/exchange_dlg.h"

namespace {

// Every test gets the headless desktop, a tool host and a freshly imported vocab. The host is
// handed to the runtime services before a dialog opens; what an exchange did is then read from the
// dialog's controls, the host's status line, the collected boxes and an export of the vocab.
class ExchangeDlgTest : public MarkingTest {
protected:
    void SetUp() override {
        MarkingTest::SetUp();
        desk.ProgramResources("exchange.rct");
        runtimeServices_.ToolHost(&host_);
        // A known text to compare with later: the dialog writes its own prompt over it while open
        // and has to put it back on closing.
        host_.SetStatusText("Ready");
        // MAIN holds 5 twice, as a number and as a text constant with a leading quote. Exchanging
        // 5 must count 1 there, while CODE counts 2 and is also a field of PEOPLE.
        ASSERT_FALSE(Import("file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n" +
                            VerbBlock("MAIN", Line({"COPY", "5", "CODE"}) + Line({"COPY", "\"5", "CODE"})) +
                            VerbBlock("OTHER", Line({"COPY", "5", "NAME"}))))
            << result_;
        // Drops whatever boxes the setup raised, so that Boxes() compares only those of the
        // session.
        boxes_.boxes.clear();
    }

    DialogDesktop desk;
    ToolHost host_;
};

TEST_F(ExchangeDlgTest, Sessions) {
    struct Case {
        const char* what;
        const char* old;
        const char* next;
        bool range;
        const char* definition;
        std::vector<std::string> lines;
        std::string result; // "" while hidden
        std::vector<std::string> boxes;
    };
    // The result line counts changed items, not replaced words: CODE to NAME replaces 2 in MAIN
    // and 1 in PEOPLE, yet reports 2.
    const Case cases[] = {
        {"inside one verb", "5", "6", false, "MAIN", {"MAIN\t1"}, "Number of items changed: 1", {}},
        {"over every name", "5", "6", true, "", {"MAIN\t1", "OTHER\t1"}, "Number of items changed: 2", {}},
        {"a noun in verbs and files",
         "CODE",
         "NAME",
         true,
         "",
         {"MAIN\t2", "PEOPLE\t1"},
         "Number of items changed: 2",
         {}},
        {"unknown first word", "NOWHERE", "6", true, "", {}, "", {"The first word is not known."}},
        {"unknown second word", "5", "NOWHERE", true, "", {}, "", {"The second word is not known."}},
        {"kinds that do not match",
         "CODE",
         "MAIN",
         true,
         "",
         {},
         "",
         {"These two words cannot be exchanged for each other."}},
        {"no such definition",
         "5",
         "6",
         false,
         "GONE",
         {},
         "",
         {"The definition to exchange in does not exist in the vocab."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once for the test, so tearing down first keeps the
        // calls paired. Each case then starts from an unchanged vocab, which matters because the
        // cases before it may have rewritten MAIN.
        TearDown();
        SetUp();
        const std::string before = ExportOf(vocab(), {"MAIN", "OTHER", "PEOPLE"});
        std::vector<std::string> lines;
        std::string result, status;
        bool resultShown = false;
        CExchangeDlg dialog;
        // The steps run inside DoModal, one after the other. The click on the range control is
        // only queued here, so the definition is typed in the next step, after the click.
        desk.script([&] {
            HWND d = GetActiveWindow();
            status = host_.StatusText();
            SetDlgItemText(d, IDC_EXCHANGE_OLD, c.old);
            SetDlgItemText(d, IDC_EXCHANGE_NEW, c.next);
            if (c.range) DialogDesktop::queue_click(GetDlgItem(d, IDC_EXCHANGE_RANGE));
        });
        desk.script([&] {
            HWND d = GetActiveWindow();
            SetDlgItemText(d, IDC_EXCHANGE_DEFINITION, c.definition);
            DialogDesktop::queue_click(GetDlgItem(d, IDOK));
        });
        // OK leaves the dialog open, with or without a box, so the controls can still be read
        // here. Cancel then ends it, which is why DoModal returns IDCANCEL for successful
        // exchanges too.
        desk.script([&] {
            HWND d = GetActiveWindow();
            lines = list_box_texts(d, IDC_EXCHANGE_LIST);
            resultShown = IsWindowVisible(GetDlgItem(d, IDC_EXCHANGE_RESULT));
            result = dialog_text(d, IDC_EXCHANGE_RESULT);
            DialogDesktop::queue_click(GetDlgItem(d, IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(status, "Name the word to replace and the word to put in its place.");
        EXPECT_EQ(host_.StatusText(), "Ready");
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(resultShown, !c.result.empty());
        if (resultShown) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(Boxes(), c.boxes);
        // Holds in both directions: a session that lists items must have changed the export, and
        // one that lists none must have left it identical.
        EXPECT_EQ(ExportOf(vocab(), {"MAIN", "OTHER", "PEOPLE"}) == before, c.lines.empty());
    }
}

TEST_F(ExchangeDlgTest, RefusesWhileAnEditorHoldsItems) {
    const std::string before = ExportOf(vocab(), {"MAIN"});
    host_.SetEditorActive(true);
    CExchangeDlg dialog;
    // The same words and definition as the first session above, which changes MAIN when no editor
    // is active.
    desk.script([&] {
        HWND d = GetActiveWindow();
        SetDlgItemText(d, IDC_EXCHANGE_OLD, "5");
        SetDlgItemText(d, IDC_EXCHANGE_NEW, "6");
        SetDlgItemText(d, IDC_EXCHANGE_DEFINITION, "MAIN");
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The item editor is open. Close it first."});
    EXPECT_EQ(ExportOf(vocab(), {"MAIN"}), before);
}

} // namespace
