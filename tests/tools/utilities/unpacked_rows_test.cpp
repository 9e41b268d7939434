// The rows of the unpacked item viewer, kind by kind.
#include "tools/utilities/unpacked_rows.h"

#include "tests/tools/utilities/utilities_fixture.h"
#include "tools/utilities/vocab_items.h"

namespace {

// Compares what unpacked_item_rows makes of an item, rows of five cells, with complete expected
// listings. Rows reads the item at an address and flattens its rows to text, so that one string
// comparison covers the number of rows, their order and every cell. Addresses depend on how the
// vocab was filled, so the expected texts take them from Find or from the form's record at run
// time.
class UnpackedRowsTest : public UtilitiesTest {
protected:
    // The rows of the item at `address`, each as its five cells joined by "|", one a line.
    std::string Rows(DWORD address) {
        // The item must outlive the call that makes its rows, so it is held here. If nothing could
        // be read the text is empty, as a null item has no rows.
        ScopedVocabItem item = read_vocab_item(vocab(), address);
        std::string text;
        for (const UnpackedRow& row : unpacked_item_rows(item.get()))
            text += row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3] + "|" + row[4] + "\n";
        return text;
    }
    // The item's address in decimal, as the last cell of a definition that refers to a noun shows
    // it.
    std::string Key(const std::string& name) { return std::to_string(Find(name)); }
};

TEST_F(UnpackedRowsTest, EachKindListsItsParts) {
    ScopedVocabItem orders = read_vocab_item(vocab(), Find("ORDERS"));
    ASSERT_TRUE(orders);
    // Event verbs are reached through the form that owns them: its record holds the address of
    // each.
    const DWORD init = orders->form.initEvent.verb, termination = orders->form.terminationEvent.verb;
    const DWORD clicked = orders->form.elements[0].events[0].verb;
    const std::string total = Key("TOTAL");
    // PRICE traced: COPY AMOUNT TOTAL gives definitions 0 to 2, with AMOUNT as object 0; IF TOTAL
    // ">" 100 gives 3 to 6, its two literals being constants 0 and 1; DO is 7; ADD RATE TOTAL
    // gives 8 to 10, with RATE as object 1; ELSE, ENDIF and RETURN are 11 to 13. That makes 14
    // definitions and 2 constants. "sol" stands in the rows that begin a source line. In the
    // clicked verb, QTY is element 1 and CUSTOMER object 0.
    const struct {
        const char* what;
        DWORD address;
        std::string rows;
    } cases[] = {
        {"a verb: counts, each prompt above its name, then the code", Find("PRICE"),
         "Item type||user verb||\n"
         "Definition count||14||\nConstant count||2||\nLabel count||0||\nComment count||0||\nIndent||0||\n"
         "||||\n"
         "Object count||2||\n"
         "prompt for object 1||The amount||\nname of object 1||AMOUNT||\n"
         "prompt for object 2||The rate||\nname of object 2||RATE||\n"
         "||||\n"
         "Definition 0|sol|standard|7|35\nDefinition 1||object|14|0\nDefinition 2||user noun|12|" +
             total +
             "\n"
             "Definition 3|sol|bool|8|82\nDefinition 4||user noun|12|" +
             total +
             "\n"
             "Definition 5||constant|15|0\nDefinition 6||constant|15|1\nDefinition 7|sol|do|4|3\n"
             "Definition 8|sol|standard|7|14\nDefinition 9||object|14|1\nDefinition 10||user noun|12|" +
             total +
             "\n"
             "Definition 11|sol|else|5|0\nDefinition 12|sol|endif|6|10\nDefinition 13|sol|return|2|114\n"},
        {"a noun: its kind only", Find("CITY"), "Item type||user noun||\n"},
        {"a file: its fields, nouns, key sizes and comments", Find("CUSTOMERS"),
         "Item type||user file||\n"
         "Short name||CUST||\nDefinition count||3||\nKey count||3||\nComment count||0||\nPage size||1024||\n"
         "Mock flag||17||\nOpen mode||-1||\n"
         "||||\n"
         "Definition 0|sol|user noun|12|" +
             Key("CUSTNO") + "\nDefinition 1|sol|user noun|12|" + Key("CUSTNAME") +
             "\nDefinition 2|sol|user noun|12|" + Key("CITY") +
             "\n"
             "||||\n"
             "Keysize 0||8||\nKeysize 1||30||\nKeysize 2||4||\n"
             "||||\n"},
        {"a new file without nouns and comments keeps the empty separators", Find("NOUNLESS"),
         "Item type||user file||\n"
         "Short name||NOUNLESS||\nDefinition count||0||\nKey count||1||\nComment count||0||\nPage "
         "size||256||\n"
         "Mock flag||16||\nOpen mode||0||\n||||\n||||\nKeysize 0||8||\n||||\n"},
        {"a form: objects, its own verbs, elements and their events", Find("ORDERS"),
         "Item type||user form||\n"
         "Properties count||14||\nConstant count||0||\nObject count||1||\n"
         "prompt for object 1||Who||\nname of object 1||CUSTOMER||\n"
         "||||\n"
         "||Initialization||" +
             std::to_string(init) + "\n||Termination||" + std::to_string(termination) +
             "\n"
             "||||\n"
             "Element count||2||\n"
             "element 1||OK|Pushbutton|\n||Button clicked||" +
             std::to_string(clicked) +
             "\n"
             "element 2||QTY|Edit field|\n"},
        {"an event verb: its kind by number", clicked,
         "Item type||139||\n"
         "Definition count||4||\nConstant count||0||\nLabel count||0||\nComment count||0||\nIndent||0||\n"
         "||||\nObject count||0||\n||||\n"
         "Definition 0|sol|standard|7|35\nDefinition 1||element of a form|26|1\nDefinition 2||object|14|0\n"
         "Definition 3|sol|return|2|114\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Rows(c.address), c.rows);
    }
}

TEST_F(UnpackedRowsTest, MarkedItemsShowAsTheirKindAndUnknownOnesListNothing) {
    // Taken before Mark, which rewrites the stored record; the mark sits in the kind word, so a
    // viewer that did not mask it out would show another item type.
    const std::string before = Rows(Find("PRICE"));
    ASSERT_NO_FATAL_FAILURE(Mark(Find("PRICE")));
    EXPECT_EQ(Rows(Find("PRICE")), before);
    ScopedVocabItem item = read_vocab_item(vocab(), Find("PRICE"));
    // Changes only the copy in memory, not the vocab. A kind the viewer has no listing for must
    // give no rows at all, not even the item type.
    item->kind = 9;
    EXPECT_TRUE(unpacked_item_rows(item.get()).empty());
    EXPECT_TRUE(unpacked_item_rows(nullptr).empty());
}

} // namespace
