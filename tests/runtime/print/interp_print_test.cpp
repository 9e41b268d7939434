// The print words run from a verb through the interpreter to the PDF printer.
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/runtime/print/print_desk.h"

namespace {

// Standard numbers of the words.
// (The interpreter's fixture stands its own handler in for the print-field row.)
constexpr DWORD STD_PRINT_CHAR = 69, STD_PRINT_LINE = 104, STD_START_PRINTING = 318, STD_END_PAGE = 320,
                STD_END_PRINTING = 321, STD_PRINTER_INFO = 323, STD_NEW_PAGE = 326;

class InterpPrintTest : public InterpTest {
protected:
    PrintDesk desk_{false};
};

TEST_F(InterpPrintTest, AVerbPrintsAJob) {
    VerbAssembler v;
    v.Builtin(STD_START_PRINTING).Text("interp job").Number(1).StandardNoun(STD_TEXT_PART1);
    v.Builtin(STD_PRINT_LINE).Text("through the interpreter");
    v.Builtin(STD_PRINT_CHAR).Number(33);
    v.Builtin(STD_END_PAGE).StandardNoun(STD_TEXT_PART1);
    v.Builtin(STD_NEW_PAGE).StandardNoun(STD_TEXT_PART1);
    v.Builtin(STD_PRINT_LINE).Text("page two");
    v.Builtin(STD_PRINTER_INFO).Number(18).StandardNoun(STD_SUM);
    v.Builtin(STD_END_PRINTING).StandardNoun(STD_TEXT_PART1);
    EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
    EXPECT_TRUE(host.stops.empty());
    EXPECT_EQ(cell_text(LookupStandardNoun(STD_TEXT_PART1)), "0");
    EXPECT_EQ(cell_text(LookupStandardNoun(STD_SUM)), "276");
    const std::vector<std::string> pages = desk_.pages("interp job");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NE(pages[0].find("through the interpreter"), std::string::npos);
    EXPECT_NE(pages[0].find("!"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("page two"), std::string::npos);
}

} // namespace
