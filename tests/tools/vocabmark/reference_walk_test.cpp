// The reference walk: what marking an item marks, the walk's result, cycles, the second mark, and a long
// call chain walked without recursion.
#include "tests/support/small_stack.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/vocabmark/marked_items.h"

namespace {

const std::string kProgram = VerbBlock("SELF", Line({"SELF"})) + VerbBlock("PING", Line({"PONG"})) +
                             VerbBlock("PONG", Line({"PING"}) + Line({"COPY", "1", "COUNT"})) +
                             "file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n" +
                             VerbBlock("USER", Line({"INSERT", "CODE", "PEOPLE"})) +
                             "form=SHOP\r\nnumber of objects=0\r\n\r\n"
                             "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n"
                             "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                             Line({"PING"}) + "\r\n" + "eventverb=Initialization\r\nparent form=SHOP\r\n" +
                             Line({"COPY", "2", "STATE"}) + "\r\n" +
                             VerbBlock("LONER", Line({"COPY", "3", "ALONE"}));

class ReferenceWalkTest : public MarkingTest {};

TEST_F(ReferenceWalkTest, MarksTheClosureOfEachItemOnce) {
    struct Case {
        const char* root;
        DWORD result;
        std::set<std::string> marked;
        int eventVerbs;
    };
    const Case cases[] = {
        {"SELF", 1, {"SELF"}, 0},
        {"PING", 3, {"PING", "PONG", "COUNT"}, 0},
        {"PEOPLE", 3, {"PEOPLE", "CODE", "NAME"}, 0},
        {"USER", 4, {"USER", "PEOPLE", "CODE", "NAME"}, 0},
        {"COUNT", 1, {"COUNT"}, 0},
        {"SHOP", 7, {"SHOP", "PING", "PONG", "COUNT", "STATE"}, 2},
    };
    ASSERT_FALSE(Import(kProgram)) << result_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        ASSERT_TRUE(ResetItemMarks(vocab(), 0));
        EXPECT_EQ(WalkItemReferences(vocab(), Find(c.root)), c.result);
        EXPECT_EQ(Marked(vocab()), c.marked);
        int markedEvents = 0;
        ListVocabItems(vocab(), [&](const ListedItem& item) {
            if (item_is_event_verb(item.kindWord) && item_is_marked(item.kindWord)) ++markedEvents;
            return true;
        });
        EXPECT_EQ(markedEvents, c.eventVerbs);
        // Marking again marks nothing.
        EXPECT_EQ(WalkItemReferences(vocab(), Find(c.root)), 0u);
    }
}

TEST_F(ReferenceWalkTest, TheSecondMarkAloneCountsAsUnmarkedForTheWalk) {
    ASSERT_FALSE(Import(kProgram)) << result_;
    ASSERT_TRUE(ResetItemMarks(vocab(), 0));
    ASSERT_EQ(SetItemMarks(vocab(), Find("PING"), ITEM_SECOND_MARK_BIT), 1);
    EXPECT_TRUE(item_is_marked(KindWord(vocab(), "PING")));
    EXPECT_FALSE(item_has_mark(KindWord(vocab(), "PING")));
    EXPECT_EQ(WalkItemReferences(vocab(), Find("PING")), 3u);
    // The walk set the mark and cleared the second one; the kind reads as before.
    EXPECT_EQ(KindWord(vocab(), "PING") & ITEM_MARK_BITS, ITEM_MARK_BIT);
    EXPECT_EQ(item_kind(KindWord(vocab(), "PING")), ITEM_USER_VERB);
    // The marks stay out of everything else: the export is the same.
    ASSERT_TRUE(ResetItemMarks(vocab(), 0));
    const std::string before = ExportOf(vocab(), {"SHOP", "USER"});
    ASSERT_TRUE(ResetItemMarks(vocab(), ITEM_MARK_BIT));
    EXPECT_EQ(ExportOf(vocab(), {"SHOP", "USER"}), before);
}

TEST_F(ReferenceWalkTest, ALongCallChainIsWalkedWithoutRecursion) {
    // V0 calls V1 calls ... V499, each also using a noun of its own. The walk runs on a 32 KiB stack: a
    // walk that followed each reference by a call of its own (reading the record, unpacking the item and
    // keeping its list of references at every level) overflows that stack at a chain of 80 in the
    // sanitizer build, and needs well over 64 bytes a level in any build, so 500 leaves room to spare;
    // the loop walks it in less than half that stack.
    constexpr int kChain = 500;
    constexpr size_t kStack = 32 * 1024;
    std::string text;
    for (int i = 0; i < kChain; ++i) {
        std::string body = i + 1 < kChain ? Line({"V" + std::to_string(i + 1)}) : "";
        body += Line({"COPY", "1", "N" + std::to_string(i)});
        text += VerbBlock("V" + std::to_string(i), body);
    }
    ASSERT_FALSE(Import(text)) << result_;
    ASSERT_TRUE(ResetItemMarks(vocab(), 0));
    DWORD walked = 0;
    run_on_small_stack(kStack, [&] { walked = WalkItemReferences(vocab(), Find("V0")); });
    EXPECT_EQ(walked, DWORD(2 * kChain));
    EXPECT_EQ(Marked(vocab()).size(), size_t(2 * kChain));
}

} // namespace
