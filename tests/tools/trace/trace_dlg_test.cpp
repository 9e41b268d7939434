// The trace dialog on the headless desktop: trace, forget and the element removal of the form editor's
// Delete, with the list, the result and status lines and the vocab afterwards.
#include "core/base/message_box.h"
#include "platform/framework/cwnd.h"
#include "tests/support/dialog_harness.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/host/tool_host.h"
#include "tools/trace/trace_dlg.h"

namespace {

const std::string kProgram =
    "file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n" +
    VerbBlock("B", Line({"COPY", "CODE", "CODE"})) + VerbBlock("BX", Line({"COPY", "CODE", "X"})) +
    VerbBlock("C", Line({"COPY", "1", "X"})) + "form=SHOP\r\nnumber of objects=0\r\n\r\n" +
    "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n" +
    "element=Pushbutton\r\nelement name=BUY\r\nparent form=SHOP\r\n\r\n" +
    "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" + Line({"COPY", "2", "STATE"}) +
    "\r\n" + "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=BUY\r\n" +
    Line({"COPY", "3", "STATE"}) + "\r\n";

class TraceDlgTest : public MarkingTest {
protected:
    void SetUp() override {
        MarkingTest::SetUp();
        desk.ProgramResources("trace.rct");
        runtimeServices_.ToolHost(&host_);
        ASSERT_FALSE(Import(kProgram)) << result_;
        boxes_.boxes.clear();
    }

    DialogDesktop desk;
    ToolHost host_;
};

TEST_F(TraceDlgTest, TraceAndForgetSessions) {
    struct Case {
        const char* what;
        int mode;
        const char* name;
        const char* from;
        std::vector<std::string> lines;
        std::string result;
        std::string status;
        std::vector<std::string> boxes;
        bool shopLeft;
    };
    const Case cases[] = {
        {"a noun twice in a verb and once in a file",
         TRACE_MODE_TRACE,
         "CODE",
         "",
         {"    2\tB", "    1\tBX", "    1\tPEOPLE"},
         "Number of uses:     3",
         "",
         {},
         true},
        {"from B",
         TRACE_MODE_TRACE,
         "X",
         "BX",
         {"    1\tBX", "    1\tC"},
         "Number of uses:     2",
         "",
         {},
         true},
        {"unknown",
         TRACE_MODE_TRACE,
         "NOWHERE",
         "",
         {},
         "",
         "",
         {"The name is not a vocab item, a standard word or a constant."},
         true},
        {"forget a used noun",
         TRACE_MODE_FORGET,
         "STATE",
         "",
         {"    1\tButton clicked (SELL) (SHOP)", "    1\tButton clicked (BUY) (SHOP)"},
         "Number of uses:     2",
         "The item is still used and was not deleted.",
         {},
         true},
        {"forget a standard word",
         TRACE_MODE_FORGET,
         "RETURN",
         "",
         {},
         "",
         "",
         {"Only verbs, nouns, files and forms can be forgotten."},
         true},
        {"forget an unused form",
         TRACE_MODE_FORGET,
         "SHOP",
         "",
         {},
         "Number of uses:     0",
         "The item was not used and has been deleted.",
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<std::string> lines;
        std::string result, status;
        CTraceDlg dialog;
        dialog.m_nMode = c.mode;
        desk.script([&] {
            HWND d = GetActiveWindow();
            SetDlgItemText(d, IDC_TRACE_NAME, c.name);
            if (c.mode == TRACE_MODE_TRACE) SetDlgItemText(d, IDC_TRACE_FROM, c.from);
            DialogDesktop::queue_click(GetDlgItem(d, IDOK));
        });
        desk.script([&] {
            HWND d = GetActiveWindow();
            lines = list_box_texts(d, IDC_TRACE_LIST);
            result = dialog_text(d, IDC_TRACE_RESULT);
            status = dialog_text(d, IDC_TRACE_STATUS);
            DialogDesktop::queue_click(GetDlgItem(d, IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Boxes(), c.boxes);
        int eventVerbs = 0;
        EXPECT_EQ(Names(vocab(), &eventVerbs).count("SHOP"), c.shopLeft ? 1u : 0u);
        EXPECT_EQ(eventVerbs, c.shopLeft ? 2 : 0);
    }
}

TEST_F(TraceDlgTest, TheFormEditorsDeleteRemovesAnUnusedElement) {
    CTraceDlg dialog;
    dialog.m_nMode = TRACE_MODE_ELEMENT;
    dialog.m_formName = "SHOP";
    dialog.m_elementName = "SELL";
    bool okBefore = false, okAfter = true;
    std::string status;
    desk.script([&] {
        HWND d = GetActiveWindow();
        okBefore = IsWindowEnabled(GetDlgItem(d, IDOK));
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        okAfter = IsWindowEnabled(GetDlgItem(d, IDOK));
        status = dialog_text(d, IDC_TRACE_STATUS);
        DialogDesktop::queue_click(GetDlgItem(d, IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(okBefore);
    EXPECT_FALSE(okAfter);
    EXPECT_EQ(dialog.m_bRemoved, 1);
    EXPECT_EQ(status, "The element has been removed from the form.");
    ScopedVocabItem form(Read(Find("SHOP")));
    ASSERT_EQ(form->form.elementCount, 1u);
    EXPECT_EQ(ElementListName(form.get(), 0), "BUY");
    int eventVerbs = 0;
    Names(vocab(), &eventVerbs);
    EXPECT_EQ(eventVerbs, 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

} // namespace
