// The on-screen recaps: the objects of a verb, an empty line and its numbered source lines; a file's
// description, an empty line and its nouns.
#include "tools/utilities/recap_text.h"

#include "tests/tools/utilities/utilities_fixture.h"
#include "tools/utilities/vocab_items.h"

namespace {

class RecapTextTest : public UtilitiesTest {
protected:
    std::string Recap(const std::string& name) {
        ScopedVocabItem item = read_vocab_item(vocab(), Find(name));
        if (!item) return "<none>";
        return item_kind(item->kind) == ITEM_USER_FILE ? file_recap_text(vocab(), item.get())
                                                       : verb_recap_text(vocab(), item.get());
    }
};

// A verb without objects: the count line, one empty line, its source lines.
TEST_F(RecapTextTest, VerbsAndFilesReadAsTheirRecaps) {
    CMessageFile m;
    const std::string objects = m.LoadText(55059);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"B", objects + "0\n\n   1\tRETURN\n"},
        {"EMPTY", objects + "0\n\n"},
        {"PRICE",
         objects +
             "2\nName of object 1: AMOUNT\nPrompt for object 1: \"The amount\"\nName of object 2: RATE\n"
             "Prompt for object 2: \"The rate\"\n\n"
             "   1\tCOPY AMOUNT TOTAL\n   2\tIF TOTAL \">\" 100\n\t   DO\n   3\t      ADD RATE TOTAL\n"
             "\t   ELSE\n\t   ENDIF\n   4\tRETURN\n"},
        {"CUSTOMERS",
         "Short name: CUST\nBtrieve open mode: -1\nPage size: 1024\nMock flag: 17\nNumber of indexes: 3\n"
         "Significant length of index 1: 8\nSignificant length of index 2: 30\n"
         "Significant length of index 3: 4\n\n   1\tCUSTNO\n   2\tCUSTNAME\n   3\tCITY\n"},
        {"NOUNLESS",
         "Short name: NOUNLESS\nBtrieve open mode: 0\nPage size: 256\nMock flag: 16\nNumber of indexes: 1\n"
         "Significant length of index 1: 8\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Recap(c.name), c.text);
    }
}

} // namespace
