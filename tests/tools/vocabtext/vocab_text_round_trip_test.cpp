// The round trip of vocab texts: generated vocabs (verbs with objects, calls, blocks, labels, comments and
// constants; files with indexes and nouns; forms with objects, elements of every kind that a block makes and
// event verbs) are exported item by item, the text is imported into an empty vocab, and every item there
// must equal its original field by field, references compared by the name of the item they name. A second
// export, from the new vocab, must give the very same bytes.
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
        const std::map<std::string, Fields> copy = Describe();
        ASSERT_EQ(copy.size(), original.size());
        for (const auto& [name, fields] : original) {
            SCOPED_TRACE(name);
            const auto found = copy.find(name);
            ASSERT_NE(found, copy.end());
            // The first field that differs.
            const Fields& other = found->second;
            size_t i = 0;
            while (i < fields.size() && i < other.size() && fields[i] == other[i])
                ++i;
            EXPECT_EQ(i < other.size() ? other[i] : "(none)", i < fields.size() ? fields[i] : "(none)");
        }
        EXPECT_EQ(ExportAll(generator.items), first);
        if (HasFatalFailure()) return;
    }
}

std::string SeedsName(const ::testing::TestParamInfo<unsigned>& info) {
    return "Seeds" + std::to_string(info.param) + "To" + std::to_string(info.param + kSeedsPerTest - 1);
}
INSTANTIATE_TEST_SUITE_P(Generated, GeneratedRoundTripTest, ::testing::Values(1u, 5u, 9u), SeedsName);

} // namespace
