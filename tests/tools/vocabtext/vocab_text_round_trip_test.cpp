// The round trip of vocab texts: generated vocabs (verbs with objects, calls, blocks, labels, comments and
// constants; files with indexes and nouns; forms with objects, elements of every kind that a block makes and
// event verbs) are exported item by item, the text is imported into an empty vocab, and every item there
// must equal its original field by field, references compared by the name of the item they name. A second
// export, from the new vocab, must give the very same bytes. Beside them, hand-made vocabs with what only the
// editor leaves: an empty verb that is called, calls of other lengths than their verb's objects, and event
// verbs without lines.
#include "core/vocab/vocab_internal.h"
#include "tests/tools/vocabtext/round_trip_fixture.h"
#include "tests/tools/vocabtext/vocab_generator.h"

namespace {

using roundtrip::VocabGenerator;

// Seeds 1 to 12, four to a test.
constexpr unsigned kSeedsPerTest = 4;
class GeneratedRoundTripTest : public VocabTextRoundTripTest,
                               public ::testing::WithParamInterface<unsigned> {};

TEST_P(GeneratedRoundTripTest, GeneratedVocabsComeBackFieldByFieldAndExportTheSameBytes) {
    for (unsigned seed = GetParam(); seed < GetParam() + kSeedsPerTest; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        VocabGenerator generator(seed);
        const std::string source = generator.Text();
        FreshVocab("a" + std::to_string(seed) + ".vdf");
        boxes_.boxes.clear();
        ASSERT_FALSE(Import(source)) << result_ << "\n" << source;
        ASSERT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
        const std::map<std::string, Fields> original = Describe();
        const std::string first = ExportAll(generator.items);

        FreshVocab("b" + std::to_string(seed) + ".vdf");
        ASSERT_FALSE(Import(first)) << result_ << "\n" << first;
        EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
        ExpectSameItems(original, Describe());
        EXPECT_EQ(ExportAll(generator.items), first);
        if (HasFatalFailure()) return;
    }
}

// What the editor may leave in a vocab and no text typed by hand holds in that form: a verb that is called
// but was never given a line, and calls with fewer and with more arguments than their verb has objects (its
// objects changed after the calls were made). The export writes no block for the empty verb (the import
// refuses a verb without lines; the call makes it again) and every call with the operands it holds, so the
// text imports into an empty vocab without a box, every item comes back field by field, and the second export
// is the first.
TEST_F(VocabTextRoundTripTest, AnEmptyCalledVerbAndCallsOfEveryLengthComeBackAsTheyWere) {
    const std::string caller = Line({"NEVER DEFINED"}) + Line({"HELPER", "A"}) + Line({"HELPER"}) +
                               Line({"HELPER", "A", "B", "C"}) + Line({"ADD", "A"}) +
                               Line({"COPY", "PLACEHOLDER", "B"});
    const std::string helper = "verb=HELPER\r\nnumber of objects=2\r\nprompt for object 1=first\r\n"
                               "name of object 1=X\r\nprompt for object 2=second\r\nname of object 2=Y\r\n" +
                               Line({"ADD", "X", "Y"}) + "\r\n";
    FreshVocab("handmade_a.vdf");
    ASSERT_FALSE(Import(VerbBlock("CALLER", caller) + helper)) << result_;
    const std::map<std::string, Fields> original = Describe();
    const std::vector<std::string> items = {"CALLER", "HELPER", "NEVER DEFINED"};
    boxes_.boxes.clear();
    const std::string first = ExportAll(items);
    EXPECT_EQ(first, VerbBlock("CALLER", caller) + helper + helper);

    FreshVocab("handmade_b.vdf");
    ASSERT_FALSE(Import(first)) << result_;
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
    ExpectSameItems(original, Describe());
    EXPECT_EQ(ExportAll(items), first);
}

// Event verbs without a line (the event pages make one before the developer writes in it) write no block, as
// the import makes nothing of a block without lines: the text imports without a box and exports the same
// bytes.
TEST_F(VocabTextRoundTripTest, EventVerbsWithoutLinesWriteNoBlockAndTheTextExportsAsItWas) {
    const std::string form = "form=SHOP\r\nnumber of objects=0\r\n\r\n"
                             "element=Pushbutton\r\nelement name=GO\r\nparent form=SHOP\r\n\r\n";
    const std::string kept = "eventverb=Termination\r\nparent form=SHOP\r\n" + Line({"RETURN"}) + "\r\n";
    FreshVocab("events_a.vdf");
    ASSERT_FALSE(Import(form + "eventverb=Initialization\r\nparent form=SHOP\r\n" + Line({"RETURN"}) +
                        "\r\neventverb=Button clicked\r\nparent form=SHOP\r\nparent element=GO\r\n" +
                        Line({"RETURN"}) + "\r\n" + kept))
        << result_;
    // The initialization and the button's event lose their lines.
    ScopedVocabItem shop(vocab_text_read_item(vocab(), Find("SHOP")));
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->form.elementCount, 1u);
    ASSERT_EQ(shop->form.elements[0].eventCount, 1u);
    for (DWORD verb : {shop->form.initEvent.verb, shop->form.elements[0].events[0].verb}) {
        ScopedVocabItem item(vocab_text_read_item(vocab(), verb));
        ASSERT_NE(item, nullptr);
        item_array_free(item->verb.instructions);
        item->verb.instructions = item_array<VerbInstruction>(0);
        item->verb.instructionCount = 0;
        ASSERT_TRUE(vocab_text_store_item(vocab(), verb, item.release()));
    }
    boxes_.boxes.clear();
    const std::string first = ExportAll({"SHOP"});
    EXPECT_EQ(first.substr(first.find("eventverb=")), kept + "\r\n");

    FreshVocab("events_b.vdf");
    ASSERT_FALSE(Import(first)) << result_;
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
    EXPECT_EQ(ExportAll({"SHOP"}), first);
}

std::string SeedsName(const ::testing::TestParamInfo<unsigned>& info) {
    return "Seeds" + std::to_string(info.param) + "To" + std::to_string(info.param + kSeedsPerTest - 1);
}
INSTANTIATE_TEST_SUITE_P(Generated, GeneratedRoundTripTest, ::testing::Values(1u, 5u, 9u), SeedsName);

} // namespace
