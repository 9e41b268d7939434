// The printed recaps, sent to the PDF printer through the print dialog and read back: a verb with its
// objects, a file with its indexes, a form with its properties, element table and own verbs, and one element.
#include "tests/runtime/print/print_desk.h"
#include "tests/tools/utilities/utilities_fixture.h"
#include "tools/utilities/recap_dlg.h"

namespace {

// Calls the print methods of CRecapDlg directly, without creating the recap window, and checks the
// text of the pages that reach the desk. A test first queues the key that answers the print
// dialog, because the print call runs that dialog itself and returns only when the job is done or
// cancelled. The desk files the pages under the document's name: "Ostrel Recap" for verbs and
// files, "Ostrel Recap Form" and "Ostrel Recap Element" for the other two. Pages are compared by
// the order of their words, which leaves spacing and line breaks out of the checks.
class PrintedRecapTest : public UtilitiesTest {
protected:
    // Accepts the print dialog of the next job.
    void AcceptPrintDialog() {
        // Has to be queued before the print call, and once for each job: a test that prints twice
        // calls this twice.
        desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    }
    // The words of the text, in order, each found after the one before.
    static void ExpectInOrder(const std::string& text, const std::vector<std::string>& words) {
        size_t at = 0;
        for (const std::string& w : words) {
            SCOPED_TRACE(w);
            const size_t found = text.find(w, at);
            // ASSERT leaves only this helper, so the calling test goes on to its next check. The
            // whole text is shown along with the word that was not found.
            ASSERT_NE(found, std::string::npos) << text;
            // The search goes on behind the match, so a word listed twice must occur twice: for
            // PRICE the first "2" is the object count, the second the number of a source line. A
            // match may lie inside a longer word, so short entries mean something only between
            // their neighbours.
            at = found + w.size();
        }
    }
    static std::string Message(LONG number) { return CMessageFile().LoadText(number); }
    std::string All(const std::string& document) {
        std::string text;
        // Pages are joined with nothing between them, so an ordered search can run on from one
        // page to the next.
        for (const std::string& page : desk_.pages(document))
            text += page;
        return text;
    }

    PrintDesk desk_{false};
};

TEST_F(PrintedRecapTest, AVerbPrintsItsObjectsAndItsNumberedLines) {
    AcceptPrintDialog();
    CRecapDlg recap;
    // Success hands back the vocab that was passed in; a cancelled dialog gives nullptr instead,
    // as the last test shows.
    EXPECT_EQ(recap.PrintVerbRecap(vocab(), Find("PRICE")), vocab());
    ASSERT_TRUE(desk_.printed("Ostrel Recap"));
    const std::vector<std::string> pages = desk_.pages("Ostrel Recap");
    // Must stop the test when it fails, since pages[0] is read below.
    ASSERT_EQ(pages.size(), 1u);
    // The title, the count, then per object its name row and its prompt row, then the source lines.
    ExpectInOrder(pages[0], {Message(MESSAGE_RECAP_TITLE) + "PRICE",
                             Message(MESSAGE_RECAP_VERB_OBJECTS),
                             "2",
                             "Name of object 1:",
                             "AMOUNT",
                             "Prompt for object 1:",
                             "\"The amount\"",
                             "Name of object 2:",
                             "RATE",
                             "Prompt for object 2:",
                             "\"The rate\"",
                             "1",
                             "COPY AMOUNT TOTAL",
                             "2",
                             "IF TOTAL",
                             "DO",
                             "3",
                             "ADD RATE TOTAL",
                             "ELSE",
                             "ENDIF",
                             "4",
                             "RETURN"});
    // The first page carries no running header or footer.
    EXPECT_EQ(pages[0].find(Message(MESSAGE_RECAP_PAGE)), std::string::npos);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(PrintedRecapTest, AFilePrintsItsDescriptionAndIndexesNumberedWithoutBlanks) {
    AcceptPrintDialog();
    CRecapDlg recap;
    // Files go through the same call as verbs and print under the same document name; the item's
    // kind decides the layout.
    EXPECT_EQ(recap.PrintVerbRecap(vocab(), Find("CUSTOMERS")), vocab());
    // at(0) throws when no page was printed, which fails the test instead of reading past the end.
    const std::string page = desk_.pages("Ostrel Recap").at(0);
    ExpectInOrder(page, {Message(MESSAGE_RECAP_TITLE) + "CUSTOMERS",
                         "Short name:",
                         "CUST",
                         "Btrieve open mode:",
                         "-1",
                         "Page size:",
                         "1024",
                         "Mock flag:",
                         "17",
                         "Number of indexes:",
                         "3",
                         "Significant length of index 1:",
                         "8",
                         "Significant length of index 2:",
                         "30",
                         "Significant length of index 3:",
                         "4",
                         "CUSTNO",
                         "CUSTNAME",
                         "CITY"});
}

TEST_F(PrintedRecapTest, AFormPrintsPropertiesElementsAndItsOwnVerbs) {
    AcceptPrintDialog();
    CRecapDlg recap;
    EXPECT_EQ(recap.PrintFormRecap(vocab(), Find("ORDERS")), vocab());
    ASSERT_TRUE(desk_.printed("Ostrel Recap Form"));
    // Takes all pages, so the check holds however the properties, table and verbs are split
    // between them.
    const std::string text = All("Ostrel Recap Form");
    CMessageFile m;
    // The values come from the fixture's ORDERS: OK stands at 10, 20 with the tag go, QTY at 30,
    // 40 with an empty tag, for which the table is expected to show "-". The form's own verbs come
    // last, each event's name before its code.
    ExpectInOrder(text, {Message(MESSAGE_RECAP_TITLE) + "ORDERS",
                         Message(MESSAGE_RECAP_FORM_TITLE),
                         Message(MESSAGE_RECAP_PROPERTIES),
                         m.PropertyName(8) + " =",
                         "\"Orders\"",
                         "The number of objects this form uses is",
                         "CUSTOMER",
                         "\"Who\"",
                         Message(MESSAGE_RECAP_ELEMENTS),
                         Message(MESSAGE_RECAP_ELEMENT_COUNT),
                         "2",
                         "hp",
                         "vp",
                         "w",
                         "h",
                         "#",
                         "ts",
                         "tag",
                         "OK",
                         "10",
                         "20",
                         "\"go\"",
                         "QTY",
                         "30",
                         "40",
                         "-",
                         Message(MESSAGE_RECAP_FORM_VERBS),
                         "Initialization",
                         "COPY \"start\" STATE",
                         "Termination",
                         "COPY \"end\" STATE"});
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(PrintedRecapTest, AnElementPrintsItsNameKindPropertiesAndEventVerbs) {
    AcceptPrintDialog();
    CRecapDlg recap;
    // Elements count from 0, so this is OK, the pushbutton. Unlike the other two print calls this
    // one returns 1 for a printed job and 0 for a cancelled one.
    EXPECT_EQ(recap.PrintElementRecap(vocab(), Find("ORDERS"), 0), 1);
    const std::string text = All("Ostrel Recap Element");
    ExpectInOrder(text, {Message(MESSAGE_RECAP_TITLE) + "ORDERS", Message(MESSAGE_RECAP_ELEMENT_NAME), "OK",
                         Message(MESSAGE_RECAP_ELEMENT_KIND), "Pushbutton", "\"go\"", "Button clicked",
                         "COPY QTY CUSTOMER", "RETURN"});
}

// An element without a name property prints as "#" and its index, in the form's table and its own recap.
TEST_F(PrintedRecapTest, AnElementWithoutANameShowsItsIndex) {
    // Element 1 is QTY. The macro ends the test if the helper failed, since otherwise the form
    // would still hold the name and the checks below would mislead.
    ASSERT_NO_FATAL_FAILURE(DropElementName(1));
    AcceptPrintDialog();
    CRecapDlg recap;
    EXPECT_EQ(recap.PrintFormRecap(vocab(), Find("ORDERS")), vocab());
    ExpectInOrder(All("Ostrel Recap Form"), {"OK", "\"go\"", "#1", "30", "40", "-"});
    // The first job used up its key press, so the second needs one of its own.
    AcceptPrintDialog();
    EXPECT_EQ(recap.PrintElementRecap(vocab(), Find("ORDERS"), 1), 1);
    ExpectInOrder(All("Ostrel Recap Element"), {Message(MESSAGE_RECAP_ELEMENT_NAME), "#1", "Edit field"});
}

TEST_F(PrintedRecapTest, ACancelledPrintDialogPrintsNothing) {
    // Escape cancels the print dialog; each of the two calls opens its own, so the key is queued
    // twice.
    desk_.desk.script([] { DialogDesktop::queue_key(VK_ESCAPE); });
    CRecapDlg recap;
    EXPECT_EQ(recap.PrintVerbRecap(vocab(), Find("PRICE")), nullptr);
    desk_.desk.script([] { DialogDesktop::queue_key(VK_ESCAPE); });
    EXPECT_EQ(recap.PrintElementRecap(vocab(), Find("ORDERS"), 0), 0);
    // The return values alone would not show a job started before the cancel, so the desk is asked
    // for both document names too.
    EXPECT_FALSE(desk_.printed("Ostrel Recap"));
    EXPECT_FALSE(desk_.printed("Ostrel Recap Element"));
}

} // namespace
