// The trace dialog on the headless desktop: trace, forget and the element removal of the form editor's
// Delete, with the list, the result and status lines and the vocab afterwards, OK's picture, and Print read
// back from the PDF printer.
#include "core/base/message_box.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/gdi_wrappers.h"
#include "tests/runtime/print/print_desk.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/picture_pixels.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/host/tool_host.h"
#include "tools/trace/trace_dlg.h"

namespace {

// CODE is used twice in B, once in BX and once by the file; X is used in BX and C; STATE is used
// only in the event verbs of SELL and BUY. Nothing refers to SHOP or its elements, so they can be
// forgotten or removed.
const std::string kProgram =
    "file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n" +
    VerbBlock("B", Line({"COPY", "CODE", "CODE"})) + VerbBlock("BX", Line({"COPY", "CODE", "X"})) +
    VerbBlock("C", Line({"COPY", "1", "X"})) + "form=SHOP\r\nnumber of objects=0\r\n\r\n" +
    "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n" +
    "element=Pushbutton\r\nelement name=BUY\r\nparent form=SHOP\r\n\r\n" +
    "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" + Line({"COPY", "2", "STATE"}) +
    "\r\n" + "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=BUY\r\n" +
    Line({"COPY", "3", "STATE"}) + "\r\n";

// A line with its blanks squeezed to one and none at its ends: the columns' widths are the printer's, the
// words and their order the dialog's.
std::string squeezed(const std::string& line) {
    std::string text;
    for (char ch : line)
        if (ch != ' ' || (!text.empty() && text.back() != ' ')) text += ch;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Sets up the trace dialog's resources, host and vocab on the desktop that belongs to the print
// support, so that the same scripted steps can drive both the trace dialog and the print dialog it
// opens.
class TraceDlgTest : public MarkingTest {
protected:
    void SetUp() override {
        MarkingTest::SetUp();
        desk.ProgramResources({"print_cancel.rct", "stock_pictures.rct", "trace.rct"});
        runtimeServices_.ToolHost(&host_);
        ASSERT_FALSE(Import(kProgram)) << result_;
        // Later comparisons of Boxes() must see the dialog's own boxes only.
        boxes_.boxes.clear();
    }
    // Takes a text from the program's message file, so that the expected print follows the
    // program's wording.
    static std::string Message(LONG number) { return CMessageFile().LoadText(number); }

    // The PDF printer, the only printer, for Print.
    PrintDesk print_{false};
    // A reference into print_, which therefore has to be declared before it: members are
    // constructed in the order of their declaration.
    DialogDesktop& desk = print_.desk;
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
    // The result line counts the listed items, not the sum of their counts: CODE has 2, 1 and 1
    // uses but reports 3. Names that are refused raise a box and leave the result and status lines
    // empty, while a used item is kept with a status line and no box.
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
        // A fresh vocab for each case, since the last one deletes SHOP with its event verbs.
        TearDown();
        SetUp();
        std::vector<std::string> lines;
        std::string result, status;
        CTraceDlg dialog;
        dialog.m_nMode = c.mode;
        desk.script([&] {
            HWND d = GetActiveWindow();
            SetDlgItemText(d, IDC_TRACE_NAME, c.name);
            // The lower bound is typed in trace mode only; the forget cases leave it empty.
            if (c.mode == TRACE_MODE_TRACE) SetDlgItemText(d, IDC_TRACE_FROM, c.from);
            DialogDesktop::queue_click(GetDlgItem(d, IDOK));
        });
        desk.script([&] {
            HWND d = GetActiveWindow();
            lines = list_box_texts(d, IDC_TRACE_LIST);
            result = dialog_text(d, IDC_TRACE_RESULT);
            status = dialog_text(d, IDC_TRACE_STATUS);
            // The lines are read before the dialog goes away. OK does not close it, so DoModal
            // returns IDCANCEL even after a deletion.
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
        // SHOP has one event verb for each of its two buttons, and forgetting the form must take
        // both along.
        EXPECT_EQ(eventVerbs, c.shopLeft ? 2 : 0);
    }
}

TEST_F(TraceDlgTest, OkShowsThePictureOfItsMode) {
    CBitmap tracePicture, removePicture;
    ASSERT_TRUE(tracePicture.LoadBitmap(141));
    ASSERT_TRUE(removePicture.LoadBitmap(142));
    const std::vector<COLORREF> trace = picture_pixels(tracePicture), remove = picture_pixels(removePicture);
    // With two equal pictures the cases below would pass whatever the button shows.
    ASSERT_NE(trace, remove);
    const std::pair<int, const std::vector<COLORREF>*> cases[] = {
        {TRACE_MODE_TRACE, &trace}, {TRACE_MODE_FORGET, &remove}, {TRACE_MODE_ELEMENT, &remove}};
    // Forgetting an item and removing an element both delete, and they share the second picture.
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode);
        CTraceDlg dialog;
        dialog.m_nMode = mode;
        // The names matter for the element mode, which takes its form and element from these
        // members; setting them in every mode keeps the loop simple.
        dialog.m_formName = "SHOP";
        dialog.m_elementName = "SELL";
        std::vector<COLORREF> shown;
        desk.script([&] {
            // The button hands out the handle of the picture it is showing, so the pixels have to
            // be copied while the dialog is open.
            shown = picture_pixels(reinterpret_cast<HBITMAP>(
                SendDlgItemMessage(dialog.m_hWnd, IDOK, BM_GETIMAGE, IMAGE_BITMAP, 0)));
            DialogDesktop::queue_click(GetDlgItem(dialog.m_hWnd, IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Compared as a plain condition, so that a failure does not print two whole lists of
        // pixels.
        EXPECT_TRUE(shown == *expected);
    }
}

TEST_F(TraceDlgTest, TheFormEditorsDeleteRemovesAnUnusedElement) {
    CTraceDlg dialog;
    // In this mode nothing is typed: the form editor passes the names in the members before
    // DoModal.
    dialog.m_nMode = TRACE_MODE_ELEMENT;
    dialog.m_formName = "SHOP";
    dialog.m_elementName = "SELL";
    // Both start with the opposite of what is expected, so a step that did not run makes the test
    // fail.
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
    // After the removal the element is gone, and a disabled OK keeps it from being asked for
    // again.
    EXPECT_FALSE(okAfter);
    // The caller learns of the removal from this member, as the dialog is still left by Cancel.
    EXPECT_EQ(dialog.m_bRemoved, 1);
    EXPECT_EQ(status, "The element has been removed from the form.");
    ScopedVocabItem form(Read(Find("SHOP")));
    // BUY moves from index 1 to 0, and one event verb is left because that of SELL went with its
    // element.
    ASSERT_EQ(form->form.elementCount, 1u);
    EXPECT_EQ(ElementListName(form.get(), 0), "BUY");
    int eventVerbs = 0;
    Names(vocab(), &eventVerbs);
    EXPECT_EQ(eventVerbs, 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// Print on the PDF printer, read back as text.
TEST_F(TraceDlgTest, PrintsTheHeadingOfItsModeAndTheListedUses) {
    struct Case {
        const char* what;
        int mode;
        const char* name;
        const char* from;
        const char* to;
        std::vector<std::string> lines; // the printed lines, compared with their blanks squeezed
    };
    // The heading depends on the mode. Lines for the bounds are printed only where one was given,
    // so the second trace goes straight from its heading to the uses. The last line is the number
    // of listed items, as on the dialog.
    const Case cases[] = {
        {"a trace from and to",
         TRACE_MODE_TRACE,
         "X",
         "BX",
         "C",
         {"Trace occurrencies of X", Message(55107) + " BX", Message(55108) + " C", "1 BX", "1 C",
          Message(55117) + " 2"}},
        {"a trace of a noun in verbs and a file",
         TRACE_MODE_TRACE,
         "CODE",
         "",
         "",
         {"Trace occurrencies of CODE", "2 B", "1 BX", "1 PEOPLE", Message(55117) + " 3"}},
        {"a forget of a used noun",
         TRACE_MODE_FORGET,
         "STATE",
         "",
         "",
         {"Forget the item STATE", "1 Button clicked (SELL) (SHOP)", "1 Button clicked (BUY) (SHOP)",
          Message(55117) + " 2"}},
    };
    const std::string document = Message(55132);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case prints under the same document name. Without the removal, the file of the case
        // before could pass for this one's print.
        std::filesystem::remove(print_.pdf(document));
        CTraceDlg dialog;
        dialog.m_nMode = c.mode;
        bool printable = false;
        desk.script([&] {
            HWND d = dialog.m_hWnd;
            SetDlgItemText(d, IDC_TRACE_NAME, c.name);
            if (c.mode == TRACE_MODE_TRACE) {
                SetDlgItemText(d, IDC_TRACE_FROM, c.from);
                SetDlgItemText(d, IDC_TRACE_TO, c.to);
            }
            DialogDesktop::queue_click(GetDlgItem(d, IDOK));
        });
        // The vocab is not set up again between these cases, as none changes it: the forget finds
        // STATE in use and keeps it.
        desk.script([&] {
            HWND d = dialog.m_hWnd;
            printable = IsWindowEnabled(GetDlgItem(d, IDC_TRACE_PRINT));
            // Posted, not sent: the command opens the modal print dialog, and a sent message would
            // not return until that closes, while the next step is what closes it.
            PostMessage(d, WM_COMMAND, MAKEWPARAM(IDC_TRACE_PRINT, BN_CLICKED),
                        LPARAM(GetDlgItem(d, IDC_TRACE_PRINT)));
        });
        // The print dialog: its OK.
        desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
        desk.script([&] { DialogDesktop::queue_click(GetDlgItem(dialog.m_hWnd, IDCANCEL)); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(desk.steps_left());
        EXPECT_TRUE(printable);
        // An ASSERT, because the page is read from the PDF right after it.
        ASSERT_TRUE(print_.printed(document));
        std::vector<std::string> lines, expected;
        // Just the first page is compared; at() throws if the document has no pages.
        std::stringstream page(print_.pages(document).at(0));
        for (std::string line; std::getline(page, line);)
            if (!squeezed(line).empty()) lines.push_back(squeezed(line));
        // The expected lines are squeezed as well, since the message texts may bring blanks of
        // their own. Empty lines of the page were left out above, so spacing between the parts
        // does not count.
        for (const std::string& line : c.lines)
            expected.push_back(squeezed(line));
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
    }
}

} // namespace
