// The printed verb listing: numbered lines, words indented by the blocks they stand in, DO further in and
// ELSE and ENDIF further out, page after page through the print engine.
#include "runtime/walker/verb_code_walker.h"

#include "tests/runtime/print/print_desk.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

class PrintedListingTest : public VocabTextTest {
protected:
    PrintDesk desk_{false};
};

// Sends one verb through a print job and then reads the finished PDF back three ways: as text for
// the order of the words, as word boxes for the indents, and as SVG for the colours.
TEST_F(PrintedListingTest, LinesAreNumberedAndIndentedByTheirBlocks) {
    // Two nested IF blocks with a statement at each depth: COPY outside, ADD inside one block,
    // COMMENT inside two. The position checks further down rely on this nesting.
    const std::string body = Line({"COPY", "0", "TOTAL"}) + Line({"LABEL", "TOP"}) +
                             Line({"IF", "TOTAL", "\"<", "10"}) + "DO\r\n" +
                             Line({"IF", "TOTAL", "\"=", "5"}) + "DO\r\n" + Line({"COMMENT", "halfway"}) +
                             "ELSE\r\n" + "ENDIF\r\n" + Line({"ADD", "TOTAL", "1"}) + Line({"GO TO", "TOP"}) +
                             "ELSE\r\n" + "ENDIF\r\n" + Line({"RETURN"});
    ASSERT_FALSE(Import(VerbBlock("MAIN", body))) << result_;
    Item item(Read(Find("MAIN")));
    ASSERT_NE(item.item, nullptr);

    CPrinter& printer = app_printer();
    ASSERT_EQ(printer.StartPrinting("listing", PRINT_START_DEFAULT), 0);
    printer.SelectListFont();
    VerbCodeWalker walker;
    // Both variables carry the walk from one call to the next: index is the place in the code,
    // number the next line number to print. They must not be reset inside the loop.
    DWORD index = 0, number = 1;
    int lines = 0;
    while (walker.PrintVerbListing(vocab(), item.item, nullptr, &index, &number))
        ++lines;
    EXPECT_EQ(lines, 12);
    // An IF with its DO counts as one printed line, and ELSE and ENDIF take no number. The 12
    // lines therefore hold 8 numbered ones, and the next number would be 9.
    EXPECT_EQ(number, 9u);
    EXPECT_EQ(item->verb.blockCount, 0u);
    // Copied while the job is still open; the expected positions below are worked out from these
    // values.
    const int left = printer.leftMargin, offsetX = printer.offsetX;
    printer.EndPage();
    printer.EndDoc();
    printer.EndPrinting();

    const std::string page = desk_.pages("listing")[0];
    const std::vector<std::string> inOrder = {"1",
                                              "COPY 0 TOTAL",
                                              "2",
                                              "LABEL",
                                              "TOP",
                                              "3",
                                              "IF TOTAL",
                                              "DO",
                                              "4",
                                              "IF TOTAL",
                                              "DO",
                                              "5",
                                              "COMMENT halfway",
                                              "ELSE",
                                              "ENDIF",
                                              "6",
                                              "ADD TOTAL 1",
                                              "7",
                                              "GO TO TOP",
                                              "ELSE",
                                              "ENDIF",
                                              "8",
                                              "RETURN"};
    size_t at = 0;
    for (const std::string& w : inOrder) {
        SCOPED_TRACE(w);
        // Each search starts behind the previous hit, so repeated words such as DO and ELSE have
        // to occur again, in this order, and cannot be met by one occurrence.
        at = page.find(w, at);
        ASSERT_NE(at, std::string::npos) << page;
        at += w.size();
    }
    // Words 20 mm in, 15 mm more per open block; DO 7 mm further in, ELSE and ENDIF 7 mm further out.
    auto x_of = [&](const char* word) { return desk_.word("listing", 1, word).xMin; };
    // The printer's margin and offset are in tenths of a millimetre, hence the factor 10. For
    // mm(20) the sum is left + 200 - offsetX, converted to points to match the word boxes.
    auto mm = [&](int millimetres) { return points(left + millimetres * 10 - offsetX); };
    EXPECT_NEAR(x_of("COPY"), mm(20), 1.5);
    EXPECT_NEAR(x_of("ADD"), mm(35), 1.5);
    EXPECT_NEAR(x_of("COMMENT"), mm(50), 1.5);
    EXPECT_NEAR(x_of("RETURN"), mm(20), 1.5);
    // This is the outer DO, whose IF stands in no block: 20 + 7 = 27.
    EXPECT_NEAR(x_of("DO"), mm(27), 1.5);
    // This is the inner ELSE, which comes first on the page: two open blocks put the words at 20 +
    // 2 * 15 = 50, and 7 back gives 43.
    EXPECT_NEAR(x_of("ELSE"), mm(43), 1.5);
    // Label and jump lines in "Color Code Label" (red), the comment in "Color Code Comment" (green), the rest
    // in "Color Code" (black).
    const std::string svg = desk_.tool("pdftocairo", "listing", {"-svg"});
    EXPECT_NE(svg.find("fill:rgb(100%,0%,0%)"), std::string::npos);
    EXPECT_NE(svg.find("fill:rgb(0%,100%,0%)"), std::string::npos);
    EXPECT_NE(svg.find("fill:rgb(0%,0%,0%)"), std::string::npos);
    EXPECT_TRUE(boxes_.boxes.empty());
}

} // namespace
