// The print engine against the PDF printer, read back with the poppler tools: page breaks and numbered
// headers, footers that fit and those that don't, field widths, number masks, paper sizes, and every status
// the engine can report here.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/gdi/printing.h"
#include "runtime/print/print_cancel_dialog.h"
#include "tests/runtime/print/print_desk.h"

namespace {

// Runs print jobs through app_printer() to the PDF printer and checks both the engine's own state
// and the finished paper. A job goes from StartPrinting through the output calls to end_job; after
// that PrintDesk runs pdftotext on the file, and px and py turn page positions into points to
// compare with its word boxes. The printer is one shared object, so margins and page sizes read
// from it after a job are the ones that job left behind. PrintDesk resets the engine before and
// after a test; within a test, settings carry over from one case to the next.
class PrintEngineTest : public ::testing::Test {
protected:
    CPrinter& printer() { return app_printer(); }
    // Where a position of the page lies on the printed paper, in points: the engine centres its page on the
    // printer's printable area.
    double px(int x) { return points(x - printer().offsetX); }
    // Like px, but measured down from the paper's top edge: with an offsetY of 0, a y of 250
    // tenths is 250 x 72 / 254 = 70.9 points.
    double py(int y) { return points(y - printer().offsetY); }
    // The order matters: the page closes before the document, and EndPrinting comes last because
    // it gives up the job and the cancel box. The statuses are dropped here, so a test that cares
    // about them calls the three itself.
    void end_job() {
        printer().EndPage();
        printer().EndDoc();
        printer().EndPrinting();
    }
    PrintDesk desk_;
};

TEST_F(PrintEngineTest, LinesBreakPagesAndTheHeaderCarriesTheNewPageNumber) {
    // Set before the start, so page 1 carries the header too. A header set inside a running job
    // first shows on the following page, as AJobRunByVerbsAlone checks.
    printer().SetHeader("Report page {#} of the day", 10, 0);
    ASSERT_EQ(printer().StartPrinting("breaks", PRINT_START_DEFAULT), 0);
    for (int i = 1; i <= 120; ++i)
        ASSERT_EQ(printer().PrintText("0", "line " + std::to_string(i), 0), 0);
    // Read while the job is still open, so it is the number of the last page printed on.
    const int lastPage = printer().pageNumber;
    end_job();
    ASSERT_TRUE(desk_.printed("breaks"));
    // pages() splits the text at the form feeds pdftotext writes between pages. Pieces holding
    // only spaces and line ends are dropped, so that the count can be compared with lastPage.
    std::vector<std::string> pages = desk_.pages("breaks");
    pages.erase(
        std::remove_if(pages.begin(), pages.end(),
                       [](const std::string& p) { return p.find_first_not_of(" \n") == std::string::npos; }),
        pages.end());
    // The word lookup on page 2 further down needs a second page to exist.
    ASSERT_GE(lastPage, 2);
    ASSERT_EQ(int(pages.size()), lastPage);
    // The number the next line must carry. It is not set back at a page change, so a line lost or
    // repeated at a break shows up as a mismatch.
    int next = 1;
    for (int p = 0; p < lastPage; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_NE(pages[p].find("Report page " + std::to_string(p + 1) + " of the day"), std::string::npos);
        // The lines go on where the last page stopped, none lost and none twice.
        for (size_t at = pages[p].find("line "); at != std::string::npos; at = pages[p].find("line ", at + 1))
            EXPECT_EQ(std::stoi(pages[p].substr(at + 5)), next++);
    }
    // 120 lines were counted off, which leaves the counter one past the last.
    EXPECT_EQ(next, 121);
    // The first line of a new page stands at the top margin.
    const PrintDesk::Box first = desk_.word("breaks", 2, "line");
    // Three points are about 10.6 tenths of a millimetre, so the position is held to roughly one
    // millimetre.
    EXPECT_NEAR(first.yMin, py(printer().topMargin), 3.0);
    // EndDoc switched the header off for the next job.
    EXPECT_EQ(printer().headerOn, 0);
}

TEST_F(PrintEngineTest, AFooterNeedsTenMillimetresFromTheEdge) {
    // Distances are whole millimetres up from the paper's bottom edge; 9 and 10 sit on either side
    // of the limit.
    struct Case {
        int distance;
        bool printed;
    } cases[] = {{9, false}, {10, true}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The log keeps growing over the cases, so it is emptied to count this case's boxes alone.
        desk_.boxes.texts.clear();
        const std::string doc = "footer" + std::to_string(c.distance);
        printer().SetFooter("Footer {#}", c.distance, 1);
        ASSERT_EQ(printer().StartPrinting(doc, PRINT_START_DEFAULT), 0);
        printer().PrintText("0", "body", 0);
        // A second page is opened by hand, so that the footer comes due twice in each job.
        printer().EndPage();
        printer().StartPage();
        printer().PrintText("0", "body", 0);
        end_job();
        const std::string text = desk_.pages(doc)[0] + desk_.pages(doc)[1];
        EXPECT_EQ(text.find("Footer") != std::string::npos, c.printed);
        // A refused footer gives its message once for each of the two pages; a footer that fits
        // gives none.
        EXPECT_EQ(desk_.shown(52009), c.printed ? 0 : 2);
        if (c.printed) {
            // Its top lies that far above the paper's bottom edge, right-aligned to the right margin.
            const PrintDesk::Box b = desk_.word(doc, 2, "2");
            // On page 2 the footer reads "Footer 2", so the word "2" is its right-hand end and
            // serves for both checks. The distance is in millimetres and the page in tenths: 30
            // puts the top 300 tenths above the bottom edge.
            EXPECT_NEAR(b.yMin, py(printer().pageLength - c.distance * 10), 3.0);
            EXPECT_NEAR(b.xMax, px(printer().pageWidth - printer().rightMargin), 3.0);
        }
    }
}

TEST_F(PrintEngineTest, HeadersAndFootersThatDoNotFitBreakNoPage) {
    // 400 mm down is below the end of a 297 mm sheet, so this header has no place on the page.
    printer().SetHeader("Far below {#}", 400, 0);
    // STYLE_FOOTER is a stored style and can be set before a job. By the height rule checked in
    // StyleCodesSetTheFontsEffects, 40 points give 40 x 4.3 = 172 tenths, so the footer is 17.2 mm
    // high with only 10 mm below its top.
    printer().SetFont("Arial", 40, 400, 1, STYLE_FOOTER);
    printer().SetFooter("Tall footer {#}", 10, 0);
    ASSERT_EQ(printer().StartPrinting("running", PRINT_START_DEFAULT), 0);
    printer().PrintText("0", "body", 0);
    // Ordinary text that runs out of room starts a new page. If headers and footers did the same,
    // each new page would bring them up again, so the number must still be 1.
    EXPECT_EQ(printer().pageNumber, 1);
    end_job();
    const std::vector<std::string> pages = desk_.pages("running");
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("body"), std::string::npos);
    // The footer that is too tall is still printed, unlike one that is set too near the edge.
    EXPECT_NE(pages[0].find("Tall footer 1"), std::string::npos);
}

TEST_F(PrintEngineTest, FieldWidthsAlignAndAreCutAtTheRightMargin) {
    ASSERT_EQ(printer().StartPrinting("widths", PRINT_START_DEFAULT), 0);
    const int left = printer().leftMargin;
    // "+20": right-aligned in a 20 mm field.
    printer().PrintText("+20", "Right", 0);
    // The position moves by the field and not by the text: 20 mm are 200 tenths.
    EXPECT_EQ(printer().x, left + 200);
    // Width "0" ends the line, so the next field starts at the left margin again; the measurement
    // of snug relies on that.
    printer().PrintText("0", "", 0);
    // "-1": as wide as the text.
    printer().PrintText("-1", "Snug ", 0);
    // In tenths of a millimetre, and including the trailing blank of "Snug ".
    const int snug = printer().x - left;
    printer().PrintText("10", "After", 0);
    EXPECT_GT(snug, 0);
    // Smaller than the 20 mm field above, so the width came from the text and not from the field
    // before it.
    EXPECT_LT(snug, 200);
    // A field wider than the room left ends at the right margin.
    printer().PrintText("5000", "Wide", 0);
    // 5000 mm would be 50000 tenths; the position stops at the margin instead.
    EXPECT_EQ(printer().x, printer().pageWidth - printer().rightMargin);
    end_job();
    const PrintDesk::Box right = desk_.word("widths", 1, "Right");
    EXPECT_NEAR(right.xMax, px(left + 200), 2.0);
    const PrintDesk::Box snugBox = desk_.word("widths", 1, "Snug");
    const PrintDesk::Box after = desk_.word("widths", 1, "After");
    EXPECT_NEAR(snugBox.xMin, px(left), 1.5);
    EXPECT_NEAR(after.xMin, px(left + snug), 1.5);
    // The blank at the end of "Snug " is part of its field, so a gap stays between the two words.
    EXPECT_GT(after.xMin, snugBox.xMax);
}

TEST_F(PrintEngineTest, NumberMasksFormatByTheNumberConvention) {
    // In a mask the digits after the point set the decimals and a leading plus shows the sign of a
    // positive number. "12.2" turns 1234.5 into two decimals with grouping, and the 12 adds no
    // padding. Without a point, as in "12", the number keeps its own decimals, while "12.0" rounds
    // 1,234.6 to 1,235. Text that is no number counts as zero.
    struct Case {
        int us;
        const char* number;
        const char* mask;
        const char* shown;
    } cases[] = {
        {0, "1234.5", "12.2", "1.234,50"},
        {0, "1234,5", "12,2", "1.234,50"},
        {1, "1234.5", "12.2", "1,234.50"},
        {1, "1234.5", "+12.2", "+1,234.50"},
        {1, "-1234567.125", "20.1", "-1,234,567.1"},
        {1, "1234.5", "12", "1,234.5"},
        {1, "1,234.6", "12.0", "1,235"},
        // The mask only counts decimals: no text of it reaches a format, and the decimals are capped.
        {1, "2.5", "%n%s.2", "2.50"},
        {1, "1", "1.99999", "1.00000000000000000000"},
        {1, "abc", "8.2", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.mask);
        // FormatNumber takes the separators from this global setting, so it has to be set before
        // each call: 0 gives 1.234,50 and 1 gives 1,234.50.
        g_app_settings.usNumberFormat = c.us;
        EXPECT_EQ(printer().FormatNumber(c.number, c.mask), c.shown);
    }
}

TEST_F(PrintEngineTest, ANumberFieldPrintsRightAlignedWithADecimalComma) {
    g_app_settings.usNumberFormat = 0;
    ASSERT_EQ(printer().StartPrinting("number", PRINT_START_DEFAULT), 0);
    // The last argument, 1, has the text formatted as a number. The mask serves twice: 12 is the
    // field width in millimetres and 2 the number of decimals.
    printer().PrintText("12.2", "1234.5", 1);
    end_job();
    const PrintDesk::Box b = desk_.word("number", 1, "1.234,50");
    // 12 mm are 120 tenths, and the number ends at the right edge of that field.
    EXPECT_NEAR(b.xMax, px(printer().leftMargin + 120), 2.0);
}

TEST_F(PrintEngineTest, PaperSizesComeFromTheTable) {
    // Sizes are in tenths of a millimetre. Codes the table lacks answer 0 and set 2150 x 2790;
    // code 3 follows the 1740 x 2350 of code 64, so the fallback is really written and the size
    // before it does not linger.
    struct Case {
        int code, width, length, known;
    } cases[] = {{1, 2134, 2761, 1},  {9, 2100, 2970, 1}, {8, 2970, 4200, 1},   {19, 972, 2228, 1},
                 {64, 1740, 2350, 1}, {3, 2150, 2790, 0}, {256, 2150, 2790, 0}, {-4, 2150, 2790, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(printer().SetPaperSize(c.code), c.known);
        EXPECT_EQ(printer().pageWidth, c.width);
        EXPECT_EQ(printer().pageLength, c.length);
    }
}

TEST_F(PrintEngineTest, AUserPaperSizeIsUsedAndTurnedByTheOrientation) {
    // Orientation 2 swaps the sides: 1500 x 2000 tenths are about 425 x 567 points upright and 567
    // x 425 turned.
    struct Case {
        int orientation;
        double width, length; // points of the printed page
    } cases[] = {{1, points(1500), points(2000)}, {2, points(2000), points(1500)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        printer().storedPaperSize = PRINT_PAPER_USER;
        printer().storedPaperWidth = 1500;
        printer().storedPaperLength = 2000;
        printer().storedOrientation = c.orientation;
        // The printer is named because a start on the default printer refuses orientation 2 with
        // PRINT_ERR_LANDSCAPE_DEFAULT.
        printer().printerName = "PDF file";
        const std::string doc = "user" + std::to_string(c.orientation);
        ASSERT_EQ(printer().StartPrinting(doc, PRINT_START_NAMED), 0);
        EXPECT_EQ(printer().paperSize, PRINT_PAPER_USER);
        // GetPrinterInfo answers 1 when the result is a number, left in infoValue, and 0 when it
        // is a text, left in infoText.
        EXPECT_EQ(printer().GetPrinterInfo(17), 1);
        // The width in whole millimetres after turning: 1500 tenths are 150, and the turned page
        // has the former length, 200.
        EXPECT_EQ(printer().infoValue, c.orientation == 1 ? 150 : 200);
        EXPECT_EQ(printer().GetPrinterInfo(41), 0);
        EXPECT_EQ(printer().infoText, "PDF file");
        EXPECT_EQ(printer().portName, "??");
        printer().PrintText("0", "small", 0);
        end_job();
        // With -bbox, pdftotext writes the page size in points into its output, and that gives the
        // size of the paper really made.
        const std::string info = desk_.tool("pdftotext", doc, {"-bbox"});
        double w = 0, h = 0;
        const size_t at = info.find("<page width=");
        ASSERT_NE(at, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "<page width=\"%lf\" height=\"%lf\"", &w, &h), 2);
        EXPECT_NEAR(w, c.width, 1.0);
        EXPECT_NEAR(h, c.length, 1.0);
    }
}

TEST_F(PrintEngineTest, StartStatusesOpenNothingOnFailure) {
    // The text in what is both the trace label and the document's name, so each case looks for a
    // file of its own.
    struct Case {
        const char* what;
        std::function<void(CPrinter&)> arrange;
        int mode;
        int status;
    } cases[] = {
        {"default printer turned", [](CPrinter& p) { p.storedOrientation = 2; }, PRINT_START_DEFAULT,
         PRINT_ERR_LANDSCAPE_DEFAULT},
        {"unknown named printer", [](CPrinter& p) { p.printerName = "No such printer"; }, PRINT_START_NAMED,
         PRINT_ERR_NAMED_PRINTER},
        {"print dialog cancelled",
         [this](CPrinter&) { desk_.desk.script([] { DialogDesktop::queue_key(VK_ESCAPE); }); },
         PRINT_START_DIALOG, PRINT_ERR_CANCELLED},
        {"document cannot be made",
         [this](CPrinter&) {
             // An ordinary file stands where a folder would have to be, so the folder below it
             // cannot be created and no document can be opened.
             const std::string file = desk_.dir / "plain";
             std::ofstream(file) << "x";
             set_pdf_folder(file + "/sub");
         },
         PRINT_START_DEFAULT, PRINT_ERR_NO_DOCUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset must come before arrange: it clears the orientation or printer name the
        // previous case stored, which could otherwise decide the status.
        print_engine_reset();
        c.arrange(printer());
        EXPECT_EQ(printer().StartPrinting(c.what, c.mode), c.status);
        EXPECT_FALSE(printer().JobOpen());
        // A start that fails must not leave the cancel box up, since no job would be there to take
        // it down.
        EXPECT_EQ(print_engine_state().cancelBox, nullptr);
        EXPECT_FALSE(desk_.printed(c.what));
    }
}

TEST_F(PrintEngineTest, OutputAndQueriesWithoutAJobOrRoomAreRefused) {
    EXPECT_EQ(printer().PrintText("0", "nothing", 0), 1);
    EXPECT_EQ(desk_.shown(52001), 1);
    EXPECT_EQ(printer().GetPrinterInfo(5), 5);
    // A refused query also empties infoText, so no earlier answer can be taken for this one.
    EXPECT_EQ(printer().infoText, "");
    EXPECT_EQ(desk_.shown(52001), 2);
    EXPECT_EQ(printer().GetPrinterInfo(50), 0);
    EXPECT_EQ(printer().infoText, CMessageFile().LoadText(52006));
    EXPECT_EQ(printer().GetPrinterInfo(1), 1);
    EXPECT_EQ(printer().infoValue, 20);
    // The text form of a number is padded on the left to six characters.
    EXPECT_EQ(printer().infoText, "    20");

    ASSERT_EQ(printer().StartPrinting("too tall", PRINT_START_DEFAULT), 0);
    std::string tall;
    // 400 lines of 10 point text, at 43 tenths each, come to about 1.7 metres, longer than any
    // sheet in the paper table above.
    for (int i = 0; i < 400; ++i)
        tall += "word" + std::to_string(i) + "\n";
    EXPECT_EQ(printer().PrintBlock(tall, 0, 100, 0), 1);
    EXPECT_EQ(desk_.shown(52004), 1);
    EXPECT_EQ(printer().DrawShape(1, 0, 50, 400, 0), 1);
    EXPECT_EQ(desk_.shown(52005), 1);
    // No grid source is installed in this test, so there is no running form to print from.
    EXPECT_EQ(printer().PrintGrid("grid", 0, 0, 1.0f), 1);
    EXPECT_EQ(desk_.shown(51213), 1);
    end_job();
    // A block that does not fit is refused whole; not even its first lines reach the page.
    EXPECT_EQ(desk_.pages("too tall")[0].find("word1"), std::string::npos);
}

TEST_F(PrintEngineTest, TheCancelBoxAbandonsTheJob) {
    ASSERT_EQ(printer().StartPrinting("cancelled", PRINT_START_DEFAULT), 0);
    CPrintCancelDlg* box = print_engine_state().cancelBox;
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(IsWindow(box->m_hWnd));
    char caption[64] = {};
    GetWindowText(box->m_hWnd, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), CMessageFile().LoadText(52091));
    printer().PrintText("0", "never seen", 0);
    // The button is pressed while the abort procedure pumps the queue.
    PostMessage(box->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    // The text before it went out normally; ending the page is what runs the abort procedure,
    // which takes the posted message from the queue and stops the job.
    EXPECT_EQ(printer().EndPage(), SP_APPABORT);
    EXPECT_EQ(print_engine_state().abortFlag, 1);
    // The window is already gone here, though cancelBox is cleared only by EndPrinting below.
    EXPECT_FALSE(IsWindow(box->m_hWnd));
    // From now on the page and end operations do nothing and say 1.
    EXPECT_EQ(printer().StartPage(), 1);
    EXPECT_EQ(printer().EndPage(), 1);
    EXPECT_EQ(printer().EndDoc(), 1);
    // Still needed after an abort: the calls above do nothing more, and this one closes the job
    // and lets go of the box.
    printer().EndPrinting();
    EXPECT_FALSE(printer().JobOpen());
    EXPECT_EQ(print_engine_state().cancelBox, nullptr);
    EXPECT_FALSE(desk_.printed("cancelled"));
}

TEST_F(PrintEngineTest, StyleCodesSetTheFontsEffects) {
    // The last digit 2 means italic; a tens digit of 1 underlines, 2 strikes out and 3 does both.
    // So 12 is italic and underlined, 31 is underlined and struck out, and 5 has no effect.
    struct Case {
        int code;
        BYTE italic, underline, strikeout;
    } cases[] = {{1, 0, 0, 0},  {2, 1, 0, 0},  {11, 0, 1, 0}, {12, 1, 1, 0}, {21, 0, 0, 1},
                 {22, 1, 0, 1}, {31, 0, 1, 1}, {32, 1, 1, 1}, {5, 0, 0, 0}};
    // STYLE_CURRENT works on the font selected into the job's device context, so a job must be
    // open.
    ASSERT_EQ(printer().StartPrinting("styles", PRINT_START_DEFAULT), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        printer().SetFont("Courier New", 12, 700, c.code, STYLE_CURRENT);
        LOGFONT lf{};
        ASSERT_TRUE(GetObject(GetCurrentObject(printer().m_hDC, OBJ_FONT), sizeof lf, &lf));
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfStrikeOut, c.strikeout);
        EXPECT_EQ(lf.lfWeight, 700);
        // The height is cut to a whole number: 12 x 4.3 = 51.6 gives 51. It is positive, which in
        // a LOGFONT means the height of the character cell.
        EXPECT_EQ(lf.lfHeight, LONG(12 * 4.3f));
        EXPECT_STREQ(lf.lfFaceName, "Courier New");
    }
    // Empty arguments keep the stored style.
    printer().SetFont("", 0, 0, 0, STYLE_CURRENT);
    EXPECT_EQ(printer().current.face, "Courier New");
    // 5 is the code of the last case in the loop.
    EXPECT_EQ(printer().current.style, 5);
    end_job();
    // After the job the current style is empty, so empty arguments give the default style.
    printer().SetFont("", 0, 0, 0, STYLE_CURRENT);
    EXPECT_EQ(printer().current.face, "Arial");
    EXPECT_EQ(printer().current.size, 10);
}

} // namespace
