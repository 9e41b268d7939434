// The round trip of vocab texts after the vocab tools have worked on a vocab: Remove Names, a merge of a
// second vocab, an exchange and a trace with forget. Every item is exported, the text is imported into an
// empty vocab, and the new vocab must hold every item with every statement (compared field by field, the
// names Remove Names took away aside) and export the very same bytes.
#include <tuple>

#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "tests/tools/vocabtext/round_trip_fixture.h"
#include "tests/tools/vocabtext/vocab_generator.h"
#include "tools/trace/item_exchange.h"
#include "tools/trace/item_trace.h"
#include "tools/vocabmark/marked_items.h"
#include "tools/vocabmark/vocab_merge.h"

namespace {

using roundtrip::VocabGenerator;

// The duplicates dialog of a merge in automatic renaming, which never asks.
class NoPrompt : public MergeDuplicatesPrompt {
public:
    int Ask(const std::string&, bool, std::string*) override {
        ADD_FAILURE() << "the merge asked about a duplicate";
        return DUPLICATE_RENAME_AUTOMATICALLY;
    }
};

class VocabTextAfterToolsTest : public VocabTextRoundTripTest {
protected:
    // The files, forms and verbs of the vocab (in this order, so that a file is made as a file before a
    // verb names it) by the names the export knows them by.
    std::vector<std::string> ExportedItems() {
        std::vector<std::string> names;
        for (DWORD wanted : {ITEM_USER_FILE, ITEM_USER_FORM, ITEM_USER_VERB}) {
            ListVocabItems(vocab(), [&](const ListedItem& listed) {
                if (!item_is_event_verb(listed.kindWord) && item_kind(listed.kindWord) == wanted)
                    names.push_back(CVocab().GetDisplayName(vocab(), listed.address));
                return true;
            });
        }
        return names;
    }

    // The number of statements and of operands of each verb, event verbs included, by the item that holds
    // them.
    static std::map<std::string, std::pair<int, int>> Statements(const std::map<std::string, Fields>& items) {
        std::map<std::string, std::pair<int, int>> counts;
        for (const auto& [name, fields] : items)
            for (const std::string& field : fields) {
                if (field.rfind("instruction ", 0) != 0) continue;
                ++counts[name].second;
                if (std::stoul(field.substr(field.find('=') + 1)) & INSTRUCTION_STATEMENT)
                    ++counts[name].first;
            }
        return counts;
    }

    // Strips every other item, as Remove Names does with the items marked.
    void RemoveNames() {
        ASSERT_TRUE(ResetItemMarks(vocab(), 0));
        bool mark = false;
        ListVocabItems(vocab(), [&](const ListedItem& listed) {
            if ((mark = !mark)) SetItemMarks(vocab(), listed.address, ITEM_MARK_BIT);
            return true;
        });
        EXPECT_GT(RemoveMarkedNames(vocab(), false), 0u);
    }

    // Merges a second generated vocab into this one, clashing names renamed.
    void Merge(unsigned seed) {
        FileHandle* source = OpenSecond("merged" + std::to_string(seed) + ".vdf");
        VocabGenerator other(seed + 100);
        ImportInto(source, other.Text());
        ASSERT_TRUE(ResetItemMarks(source, ITEM_MARK_BIT));
        CVocabMerge merge(source, vocab());
        merge.m_mode = MERGE_AUTOMATIC_RENAMING;
        NoPrompt prompt;
        EXPECT_TRUE(merge.Run(prompt));
        CloseSecond();
    }

    // Exchanges a noun for another, a constant for another and one verb for another alike.
    void Exchange() {
        for (auto [from, to] : {std::pair<const char*, const char*>{"N0", "N1"}, {"\"Alpha", "\"Omega"}}) {
            TracedWord old, next;
            if (!ClassifyWord(vocab(), from, &old) || !ClassifyWord(vocab(), to, &next)) continue;
            ASSERT_TRUE(WordsExchangeable(vocab(), old, next));
            CItemExchange(vocab(), old, next).Exchange("", "");
        }
    }

    // Traces every verb and forgets the first one nothing uses.
    void TraceAndForget() {
        for (const std::string& name : ExportedItems()) {
            CItemTrace trace(vocab());
            if (!ClassifyWord(vocab(), name, &trace.m_word) || item_kind(trace.m_word.kind) != ITEM_USER_VERB)
                continue;
            trace.Scan("", "");
            if (!trace.m_lines.empty()) continue;
            trace.Forget(name);
            return;
        }
    }

    // Fields that Remove Names empties: the import gives the export's names to them.
    static Fields Kept(const Fields& fields, bool stripped) {
        if (!stripped) return fields;
        Fields kept;
        for (const std::string& field : fields)
            if (field.rfind("label ", 0) != 0 && field.rfind("object name", 0) != 0) kept.push_back(field);
        return kept;
    }
};

enum Tool { REMOVE_NAMES, MERGE, EXCHANGE, TRACE_AND_FORGET };

// Each tool on the vocab of each seed is a test of its own.
class EachToolTest : public VocabTextAfterToolsTest,
                     public ::testing::WithParamInterface<std::tuple<Tool, unsigned>> {};

TEST_P(EachToolTest, EveryStatementComesBackAndExportsTheSameBytes) {
    const Tool tool = std::get<0>(GetParam());
    const unsigned seed = std::get<1>(GetParam());
    VocabGenerator generator(seed);
    FreshVocab("a" + std::to_string(tool) + "_" + std::to_string(seed) + ".vdf");
    boxes_.boxes.clear();
    ASSERT_FALSE(Import(generator.Text())) << result_;
    switch (tool) {
    case REMOVE_NAMES:
        RemoveNames();
        break;
    case MERGE:
        Merge(seed);
        break;
    case EXCHANGE:
        Exchange();
        break;
    case TRACE_AND_FORGET:
        TraceAndForget();
        break;
    }
    boxes_.boxes.clear();
    const std::vector<std::string> items = ExportedItems();
    const std::map<std::string, Fields> original = Describe();
    const std::string first = ExportAll(items);

    FreshVocab("b" + std::to_string(tool) + "_" + std::to_string(seed) + ".vdf");
    ASSERT_FALSE(Import(first)) << (Boxes().empty() ? result_ : Boxes()[0]) << "\n" << first;
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
    const std::map<std::string, Fields> copy = Describe();
    for (const auto& [name, fields] : original) {
        SCOPED_TRACE(name);
        const auto found = copy.find(name);
        // A noun that nothing uses any more (after an exchange) is not written.
        if (found == copy.end() && fields == Fields{"kind=12"}) continue;
        ASSERT_NE(found, copy.end());
        const Fields want = Kept(fields, tool == REMOVE_NAMES), have = Kept(found->second, true);
        EXPECT_EQ(tool == REMOVE_NAMES ? have : found->second, want);
    }
    EXPECT_EQ(ExportAll(items), first);
}

std::string ToolName(const ::testing::TestParamInfo<std::tuple<Tool, unsigned>>& info) {
    static const char* const names[] = {"RemoveNames", "Merge", "Exchange", "TraceAndForget"};
    return std::string(names[std::get<0>(info.param)]) + "_Seed" + std::to_string(std::get<1>(info.param));
}
INSTANTIATE_TEST_SUITE_P(Tools, EachToolTest,
                         ::testing::Combine(::testing::Values(REMOVE_NAMES, MERGE, EXCHANGE,
                                                              TRACE_AND_FORGET),
                                            ::testing::Values(1u, 2u, 3u, 4u)),
                         ToolName);

// The vocab texts the tools' own tests import come back with every statement and export the very same bytes.
TEST_F(VocabTextAfterToolsTest, TheToolsOwnVocabsComeBackAndExportTheSameBytes) {
    const std::string folder = test_source_dir() + "/tests/tools/vocabtext/fixtures/";
    for (const std::string name :
         {"export_program.txt", "every_element_form.txt", "menu_form.txt", "shop_form.txt"}) {
        SCOPED_TRACE(name);
        FreshVocab("own_a_" + name + ".vdf");
        boxes_.boxes.clear();
        ASSERT_FALSE(Import(read_file(folder + name))) << result_;
        const std::vector<std::string> items = ExportedItems();
        const std::map<std::string, Fields> original = Describe();
        const std::string first = ExportAll(items);
        FreshVocab("own_b_" + name + ".vdf");
        // An empty verb (one that was called but never given a line) writes no block, and the call makes it
        // again: the import shows no box.
        boxes_.boxes.clear();
        ASSERT_FALSE(Import(first)) << (Boxes().empty() ? result_ : Boxes()[0]);
        EXPECT_TRUE(boxes_.boxes.empty());
        // Every statement comes back with every operand: a call that the text gave fewer arguments than its
        // verb or form has objects keeps as many. (A word may name another item than before: a noun that an
        // event verb named is an element of the form when the form's blocks come first.)
        EXPECT_EQ(Statements(Describe()), Statements(original));
        EXPECT_EQ(ExportAll(items), first);
    }
}

} // namespace
