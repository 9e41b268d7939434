// The verb code walker over verbs compiled from vocab texts: export lines that read back as the
// text they came from, listing lines with numbers, indentation and argument labels, argument
// frames, operand words of event verbs, object and file listings, and damaged blocks.
#include "runtime/walker/verb_code_walker.h"

#include "core/vocab/vocab_internal.h"
#include "forms/creator/element_defaults.h"
#include "forms/creator/item_creator.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/walker/argument_frame.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

// Gives the tests the walker's two text forms as vectors of lines: the export, which can be
// imported again, and the numbered listing, which is meant for reading.
class VerbCodeWalkerTest : public VocabTextTest {
protected:
    // Every export line of the item, as the export writes them.
    std::vector<std::string> Export(VocabItem* item, VocabItem* form = nullptr) {
        // One walker serves all the lines of an item, because an ELSE or ENDIF can only be matched
        // with blocks opened by earlier calls.
        VerbCodeWalker walker;
        std::vector<std::string> lines;
        DWORD index = 0, counter = 0;
        // The two item kinds keep their code in different places: a file item counts operands, one
        // for each noun, while a verb counts instructions.
        const DWORD n =
            item_kind(item->kind) == ITEM_USER_FILE ? item->file.operandCount : item->verb.instructionCount;
        // Each call moves index past the whole statement it wrote, operands included, so the
        // number of lines is smaller than n as soon as a statement has operands.
        while (index < n)
            lines.push_back(walker.VerbToText(vocab(), item, form, &index, &counter));
        return lines;
    }
    std::vector<std::string> Listing(VocabItem* item) {
        VerbCodeWalker walker;
        std::vector<std::string> lines;
        // The listing numbers its lines from 1, whereas the export above starts its counter at 0.
        DWORD index = 0, number = 1;
        // Here the walker itself tells when the code is used up, by returning an empty line; no
        // instruction count is needed.
        for (std::string line;
             !(line = walker.VerbListingToText(vocab(), item, nullptr, &index, &number)).empty();)
            lines.push_back(line);
        return lines;
    }
    // The body lines of a text: each line with its CR LF, a test line and its "DO" line as one.
    static std::vector<std::string> Lines(const std::string& body) {
        std::vector<std::string> lines;
        for (size_t at = 0; at < body.size();) {
            // The body has to end in CR LF. Without one, find gives npos and the added 2 would
            // wrap round to a wrong position.
            size_t end = body.find("\r\n", at) + 2;
            // The walker writes a test and its DO in one call, so they are joined here too: an IF
            // line followed by "DO" becomes one element with two CR LF pairs. At the end of the
            // body the comparison simply fails.
            if (body.compare(end, 4, "DO\r\n") == 0) end += 4;
            lines.push_back(body.substr(at, end - at));
            at = end;
        }
        return lines;
    }
};

// Checks the round trip in both directions: the export must equal the source text line by line,
// and importing that export must give the same stored code.
TEST_F(VerbCodeWalkerTest, ExportLinesReadBackAsTheirSource) {
    // The first body has a backward jump, a decimal number and a filled ELSE part; the second
    // nests blocks, leaves some parts empty and calls another verb with a text argument; the third
    // jumps forward to a label not yet defined and ends in an empty comment.
    const std::string bodies[] = {
        Line({"COPY", "0", "TOTAL"}) + Line({"LABEL", "TOP"}) + Line({"IF", "TOTAL", "\"<", "10"}) +
            "DO\r\n" + Line({"ADD", "TOTAL", "1.5"}) + Line({"COPY", "SUM", "TOTAL"}) +
            Line({"GO TO", "TOP"}) + "ELSE\r\n" + Line({"COMMENT", "done here"}) + "ENDIF\r\n" +
            Line({"RETURN"}),
        Line({"IF", "A", "\"=", "1"}) + "DO\r\n" + Line({"IF", "B", "\"=", "2"}) + "DO\r\n" + "ELSE\r\n" +
            Line({"HELPER", "A", "\"text with blanks"}) + "ENDIF\r\n" + "ELSE\r\n" + "ENDIF\r\n" +
            Line({"END RUN"}),
        Line({"GO TO", "LAST"}) + Line({"LABEL", "LAST"}) + Line({"START AGAIN"}) + Line({"END PROGRAM"}) +
            Line({"COMMENT", ""}),
    };
    // A callee with two objects, for the call with two arguments in the second body.
    const std::string helper =
        "verb=HELPER\r\nnumber of objects=2\r\nname of object 1=X\r\nname of object 2=Y\r\n" +
        Line({"RETURN"}) + "\r\n";
    for (const std::string& body : bodies) {
        // The framework has already run SetUp once for this test, so the fixture is taken down
        // before it is set up again. Each body then starts without the MAIN and AGAIN of the body
        // before.
        TearDown();
        SetUp();
        // HELPER is imported first so that its name is already known when MAIN is compiled.
        ASSERT_FALSE(Import(helper)) << result_;
        ASSERT_FALSE(Import(VerbBlock("MAIN", body))) << result_;
        Item item(Read(Find("MAIN")));
        ASSERT_NE(item.item, nullptr);
        EXPECT_EQ(Export(item.item), Lines(body));
        // The walk closes every block it opens.
        EXPECT_EQ(item->verb.blockCount, 0u);
        EXPECT_TRUE(boxes_.boxes.empty());

        // And the export compiles to the same code again.
        std::string again;
        // This is a second walk over the same item. It must give the same lines as the first,
        // which also shows that the first left nothing open in the item.
        for (const std::string& line : Export(item.item))
            again += line;
        ASSERT_FALSE(Import(VerbBlock("AGAIN", again))) << result_;
        // The stored code is compared, not the text: it shows that the compiler read the exported
        // words as the same kinds and operands.
        EXPECT_EQ(Show(StoredCode("AGAIN")), Show(StoredCode("MAIN")));
    }
}

// Shows where the two text forms part: the export keeps to the operands that are stored, while the
// listing keeps to the arguments the callee declares.
TEST_F(VerbCodeWalkerTest, MissingAndSurplusArgumentsAndEscapedTexts) {
    ASSERT_FALSE(
        Import("verb=ONE\r\nnumber of objects=1\r\nname of object 1=P\r\nprompt for object 1=of \r\n" +
               Line({"RETURN"}) + "\r\n"));
    // ADD lacks its second argument, the first call of ONE has one argument too many, the second
    // call has none, and the last COPY has the word PLACEHOLDER as a real operand.
    ASSERT_FALSE(Import(VerbBlock("MAIN", Line({"ADD", "X"}) + Line({"COPY", "\"a", "Y"}) +
                                              Line({"COMMENT", "note"}) + Line({"ONE", "X", "Y"}) +
                                              Line({"ONE"}) + Line({"COPY", "PLACEHOLDER", "Y"}))));
    Item item(Read(Find("MAIN")));
    ASSERT_NE(item.item, nullptr);
    // Control characters in the constant and the comment are written as "_" and the character 64
    // higher.
    set_text(&item->verb.constants[0], "a\tb");
    // Carriage return is 13, and 13 + 64 = 77 is "M", hence "_M" below. In the same way the tab,
    // 9, becomes "_I", since 9 + 64 = 73. Only the item in memory is changed.
    set_text(&item->verb.comments[0], "x\ry");
    // The export writes the operands a statement holds, however many its callee takes; a placeholder
    // stored as an operand is written as its word.
    EXPECT_EQ(Export(item.item),
              std::vector<std::string>({Line({"ADD", "X"}), Line({"COPY", "\"a_Ib", "Y"}),
                                        Line({"COMMENT", "x_My"}), Line({"ONE", "X", "Y"}), Line({"ONE"}),
                                        Line({"COPY", "PLACEHOLDER", "Y"})}));
    // The listing shows as many arguments as the callee takes, the placeholder for each one missing.
    EXPECT_EQ(
        Listing(item.item),
        std::vector<std::string>({"   1\tADD X PLACEHOLDER", "   2\tCOPY \"a_Ib\" Y", "   3\tCOMMENT x_My",
                                  "   4\tONEof X", "   5\tONEof PLACEHOLDER", "   6\tCOPY PLACEHOLDER Y"}));
}

// The text form of the listing follows the same block rules as the printed one, with blanks in
// place of millimetres.
TEST_F(VerbCodeWalkerTest, ListingLinesAreNumberedIndentedAndLabelled) {
    const std::string body = Line({"COPY", "0", "TOTAL"}) + Line({"LABEL", "TOP"}) +
                             Line({"IF", "TOTAL", "\"<", "10"}) + "DO\r\n" +
                             Line({"IF", "TOTAL", "\"=", "5"}) + "DO\r\n" + Line({"COMMENT", "half way"}) +
                             "ELSE\r\n" + "ENDIF\r\n" + Line({"ADD", "TOTAL", "1"}) + Line({"GO TO", "TOP"}) +
                             "ELSE\r\n" + "ENDIF\r\n" + Line({"RETURN"});
    ASSERT_FALSE(Import(VerbBlock("MAIN", body))) << result_;
    Item item(Read(Find("MAIN")));
    ASSERT_NE(item.item, nullptr);
    // Each open block adds 6 blanks after the tab. DO stands 3 further in than its IF, ELSE and
    // ENDIF 3 further out than the block's content: the inner content is at 12, so its ELSE is at
    // 9. Lines without a number still start with the tab, and an IF and its DO share one string.
    const std::vector<std::string> expected = {
        "   1\tCOPY 0 TOTAL",
        "   2\tLABEL \nTOP",
        "   3\tIF TOTAL \"<\" 10\n\t   DO",
        "   4\t      IF TOTAL \"=\" 5\n\t         DO",
        "   5\t            COMMENT half way",
        "\t         ELSE",
        "\t         ENDIF",
        "   6\t      ADD TOTAL 1",
        "   7\t      GO TO TOP",
        "\t   ELSE",
        "\t   ENDIF",
        "   8\tRETURN",
    };
    EXPECT_EQ(Listing(item.item), expected);
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Covers two kinds of damage: a DO whose distance is wrong, and a test with no DO behind it. In
// both the walk has to come to its end and show a single box.
TEST_F(VerbCodeWalkerTest, DamagedBlocksAreReportedOnce) {
    ASSERT_FALSE(Import(VerbBlock("MAIN", Line({"IF", "A", "\"=", "1"}) + "DO\r\n" + Line({"RETURN"}) +
                                              "ELSE\r\n" + "ENDIF\r\n" + Line({"RETURN"}))));
    Item item(Read(Find("MAIN")));
    ASSERT_NE(item.item, nullptr);
    // Instructions 0 to 3 are the IF and its three operands, so number 4 is the DO.
    item->verb.instructions[4].operand = 2; // the DO's distance no longer leads to its ELSE
    Export(item.item);
    // The same damage could be noticed at the DO, at the ELSE and at the ENDIF, yet one walk shows
    // one box.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, CMessageFile().LoadText(WALKER_MESSAGE_BLOCKS));

    // A test statement at the end of the code has no DO: reported, and no block is opened.
    boxes_.boxes.clear();
    // Read again, because the first copy in memory now holds the changed distance.
    Item last(Read(Find("MAIN")));
    // Cuts the code right after the operands of the IF, so the walk ends where it would look for
    // the DO.
    last->verb.instructionCount = 4;
    const std::vector<std::string> lines = Export(last.item);
    // The test itself is still written, just without the DO line that normally shares its string.
    EXPECT_EQ(lines, std::vector<std::string>({Line({"IF", "A", "\"=", "1"})}));
    EXPECT_EQ(last->verb.blockCount, 0u);
    EXPECT_EQ(boxes_.boxes.size(), 1u);
}

// A frame tells the walker how many arguments a callee takes, of which kind each is, and which
// label stands before it. The table goes through callees with arguments and through words that
// take none.
TEST_F(VerbCodeWalkerTest, ArgumentFramesOfCallees) {
    ASSERT_FALSE(
        Import("verb=HELPER\r\nnumber of objects=2\r\nname of object 1=X\r\nprompt for object 1=First\t"
               "value\r\nname of object 2=Y\r\nprompt for object 2=Second\r\n" +
               Line({"RETURN"}) + "\r\nnoun=COUNTER\r\n\r\n"));
    const DWORD form = CItemCreator().CreateUserForm(vocab(), "ORDERS");
    // Built-in words and tests have a single blank as the label of each argument; a verb uses its
    // prompts. The tab in "First\tvalue" is missing from the expected label "Firstvalue", so
    // control characters do not reach the listing this way.
    const struct {
        const char* what;
        DWORD operand;
        DWORD kind;
        std::vector<DWORD> kinds;
        std::vector<std::string> labels;
    } cases[] = {
        {"built-in", 35, KindBuiltin, {ARGUMENT_VALUE, ARGUMENT_RESULT}, {" ", " "}},
        {"test", 82, KindTest, {ARGUMENT_VALUE, ARGUMENT_OPERATOR, ARGUMENT_VALUE}, {" ", " ", " "}},
        {"jump", 80, KindBuiltin, {ARGUMENT_LABEL}, {" "}},
        {"statement word", 114, KindReturn, {}, {}},
        {"verb", Find("HELPER"), KindVerb, {ARGUMENT_VALUE, ARGUMENT_VALUE}, {"Firstvalue", "Second"}},
        {"form without objects", form, KindForm, {}, {}},
        {"noun", Find("COUNTER"), KindNoun, {}, {}},
        {"standard noun", 101, KindStandardNoun, {}, {}},
        {"constant", 3, KindLiteral, {}, {}},
        {"verb that is not there", 999999, KindVerb, {}, {}},
    };
    for (const auto& c : cases) {
        ArgumentFrame* frame = BuildArgumentFrame(vocab(), c.operand, c.kind);
        // Even an operand that leads to no item gives a frame, one with a count of 0, so callers
        // can loop over it without testing for null.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(std::vector<DWORD>(frame->kinds, frame->kinds + frame->count), c.kinds) << c.what;
        std::vector<std::string> labels;
        for (DWORD i = 0; i < frame->count; ++i)
            labels.push_back(cell_string(frame->labels[i]));
        EXPECT_EQ(labels, c.labels) << c.what;
        // The frame belongs to the caller, who frees it together with its labels.
        FreeStringList(frame);
    }
}

// An event verb stores only numbers for objects and elements; their names are kept in the form.
// The test builds such a form and verb by hand and checks that each number is turned into the
// right word.
TEST_F(VerbCodeWalkerTest, EventVerbWordsNameTheFormsObjectsElementsAndScripts) {
    CItemCreator creator;
    const DWORD formAddress = creator.CreateUserForm(vocab(), "ORDERS");
    // The second value of the key is the element number and the third the event number: this verb
    // belongs to element 1, the script built below, and clickVerb to element 0, the push button.
    const DWORD scriptVerb = creator.CreateEventVerb(vocab(), {formAddress, 1, 2});
    const DWORD clickVerb = creator.CreateEventVerb(vocab(), {formAddress, 0, 2});
    Item form(Read(formAddress));
    FormDefinition& f = form->form;
    f.objectNames = grow(f.objectNames, 0);
    f.objectPrompts = grow(f.objectPrompts, 0);
    // The cells that grow adds are made valid empty values before set_text puts text into them.
    value_init(&f.objectNames[0]);
    value_init(&f.objectPrompts[0]);
    set_text(&f.objectNames[0], "CUSTOMER");
    set_text(&f.objectPrompts[0], "Customer");
    f.objectCount = 1;
    const DWORD kinds[2] = {ELEMENT_PUSHBUTTON, ELEMENT_SCRIPT};
    const char* names[2] = {"OK", "TOTALS"};
    // grow returns the array to use from then on, so its result is stored before element e is
    // filled. The count goes up last, after the element has its defaults and its name.
    for (DWORD e = 0; e < 2; ++e) {
        f.elements = grow(f.elements, e);
        f.elements[e] = ElementRecord{e, kinds[e], 0, 0, nullptr, nullptr, grow<FormEventEntry>(nullptr, 0)};
        InitElementDefaults(&f.elements[e], kinds[e], names[e], 1, 2, 3, 4);
        f.elementCount = e + 1;
    }
    // Ties scriptVerb to the script element. Through this entry a call of the verb can be shown
    // under the element's name, TOTALS.
    f.elements[1].events[0] = FormEventEntry{2, scriptVerb, 0, grow<VerbInstruction>(nullptr, 0)};
    f.elements[1].eventCount = 1;

    Item verb(Read(clickVerb));
    VerbItemPart& v = verb->verb;
    // The item owns its instruction array, so the old one is freed before the new one takes its
    // place, and instructionCount is set to match at the end.
    item_array_free(v.instructions);
    v.instructions = item_array<VerbInstruction>(5);
    // The five instructions form three statements: 0 to 2 are COPY with two operands, 3 calls the
    // script's verb and 4 names the form.
    v.instructions[0] = {KindBuiltin | S, 35};
    v.instructions[1] = {KindArgument, 0};
    v.instructions[2] = {KindElement, 0};
    v.instructions[3] = {ITEM_EVENT_VERB | S, scriptVerb};
    v.instructions[4] = {KindForm | S, formAddress};
    v.instructionCount = 5;
    // The form is passed along because the names come from it: argument 0 is its first object,
    // CUSTOMER, and element 0 is the button OK.
    EXPECT_EQ(Export(verb.item, form.item), std::vector<std::string>({Line({"COPY", "CUSTOMER", "OK"}),
                                                                      Line({"TOTALS"}), Line({"ORDERS"})}));
}

// Covers the texts written ahead of an item's code: the objects of verbs and forms, and the
// properties of files.
TEST_F(VerbCodeWalkerTest, ObjectAndFileListings) {
    ASSERT_FALSE(
        Import("verb=HELPER\r\nnumber of objects=1\r\nname of object 1=X\r\nprompt for object 1=First\r\n" +
               Line({"RETURN"}) + "\r\n" +
               "file=ORDERS\r\nshortname=ORD\r\nbtrieve open mode=-2\r\npagesize=512\r\nmock flag=16\r\n"
               "number of indexes=2\r\nsignificant length of index 1=8\r\nsignificant length of index "
               "2=20\r\nORDERNO\r\nCUSTOMER\r\n\r\n"))
        << result_;
    VerbCodeWalker walker;
    CMessageFile m;
    Item verb(Read(Find("HELPER")));
    // The third argument picks the line: 0 gives the number of objects, 1 the name of object 1 and
    // 2 its prompt. Expected texts are put together from the message file, so they follow its
    // wording.
    EXPECT_EQ(walker.FormObjectsToText(vocab(), verb.item, 0, false), m.LoadText(55059) + "1\n");
    EXPECT_EQ(walker.FormObjectsToText(vocab(), verb.item, 1, false),
              m.LoadText(107) + "1" + m.LoadText(108) + "X");
    EXPECT_EQ(walker.FormObjectsToText(vocab(), verb.item, 2, false),
              m.LoadText(109) + "1" + m.LoadText(110) + "\"First\"");
    Item form(Read(CItemCreator().CreateUserForm(vocab(), "F")));
    // With the last argument true the sentence speaks of a form, and a form without objects still
    // gets its line with the count 0.
    EXPECT_EQ(walker.FormObjectsToText(vocab(), form.item, 0, true),
              "The number of objects this form uses is 0\n");

    Item file(Read(Find("ORDERS")));
    // The lengths follow the number of indexes, one line for each, counted from 1: index 1 has 8
    // and index 2 has 20.
    EXPECT_EQ(walker.FileItemToText(file.item),
              m.LoadText(115) + "ORD\n" + m.LoadText(112) + "-2\n" + m.LoadText(246) + "512\n" +
                  m.LoadText(113) + "16\n" + m.LoadText(247) + "2\n" + m.LoadText(114) + "1" +
                  m.LoadText(248) + "8\n" + m.LoadText(114) + "2" + m.LoadText(248) + "20\n");
    // A file's code lists its nouns, one a line.
    EXPECT_EQ(Export(file.item), std::vector<std::string>({"ORDERNO\r\n", "CUSTOMER\r\n"}));
}

} // namespace
