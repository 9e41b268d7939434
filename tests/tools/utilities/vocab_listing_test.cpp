// The vocab list's listing: the items of each type in name order between From and To, the undefined items,
// ids, short names and line counts, the list limit, and marked items listed like any other.
#include "tools/utilities/vocab_listing.h"

#include "tests/tools/utilities/utilities_fixture.h"

namespace {

using Names = std::vector<std::string>;

class VocabListingTest : public UtilitiesTest {
protected:
    // Keeps just the names of the rows, in the order vocab_list returned them, so comparing the
    // result with a list checks order and count together. The columns, the total and limitReached
    // are dropped here; tests that need them call vocab_list themselves.
    std::vector<std::string> Listed(const VocabListQuery& query) {
        std::vector<std::string> names;
        for (const VocabListRow& row : vocab_list(vocab(), query).rows)
            names.push_back(row.name);
        return names;
    }
};

TEST_F(VocabListingTest, EachTypeListsItsItemsInNameOrderBetweenFromAndTo) {
    // 41 characters. Cut to 31 it is B and 30 Zs, which sorts after BA and before C: as From it
    // leaves out B and BA, as To it leaves only those two.
    const std::string longFrom = "B" + std::string(40, 'Z');
    const struct {
        const char* what;
        int type;
        // An empty bound is open: the first case has both empty and expects all six verbs.
        std::string from, to;
        Names names;
    } cases[] = {
        {"every verb, no event verbs", VOCAB_LIST_VERBS, "", "", {"B", "BA", "C", "CA", "EMPTY", "PRICE"}},
        {"from B to C: C itself, not CA", VOCAB_LIST_VERBS, "B", "C", {"B", "BA", "C"}},
        {"from a name between two", VOCAB_LIST_VERBS, "BB", "", {"C", "CA", "EMPTY", "PRICE"}},
        {"a From over 31 characters is cut to 31",
         VOCAB_LIST_VERBS,
         longFrom,
         "",
         {"C", "CA", "EMPTY", "PRICE"}},
        {"a To over 31 characters is cut to 31", VOCAB_LIST_VERBS, "", longFrom, {"B", "BA"}},
        {"forms", VOCAB_LIST_FORMS, "", "", {"ORDERS"}},
        {"files", VOCAB_LIST_FILES, "", "", {"CUSTOMERS", "NOUNLESS"}},
        {"nouns from C", VOCAB_LIST_NOUNS, "C", "CZ", {"CITY", "CUSTNAME", "CUSTNO"}},
        {"undefined items: the empty verb and the nounless file",
         VOCAB_LIST_UNDEFINED,
         "",
         "",
         {"EMPTY", "NOUNLESS"}},
        {"all, no event verbs, from O", VOCAB_LIST_ALL, "O", "", {"ORDERS", "PRICE", "STATE", "TOTAL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new query for each case, so no bound carries over and the id, line and limit settings
        // keep their defaults.
        VocabListQuery query;
        query.listType = c.type;
        query.from = c.from;
        query.to = c.to;
        EXPECT_EQ(Listed(query), c.names);
    }
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(VocabListingTest, ColumnsHoldShortNamesIdsAndLineCounts) {
    // One query serves four listings here, so what one step sets stays set for the next: the id
    // and line boxes stay on until they are cleared near the end.
    VocabListQuery query;
    query.listType = VOCAB_LIST_FILES;
    query.showId = true;
    query.showLines = true;
    VocabListing files = vocab_list(vocab(), query);
    // Fatal, because the rows are indexed below.
    ASSERT_EQ(files.rows.size(), 2u);
    EXPECT_EQ(files.rows[0].shortName, "CUST");
    EXPECT_EQ(files.rows[0].id, vocab_list_id_text(Find("CUSTOMERS")));
    EXPECT_EQ(files.rows[0].lines, "3");
    EXPECT_EQ(files.rows[1].lines, "0");
    // The total is the sum over the rows: 3 for CUSTOMERS and 0 for NOUNLESS.
    EXPECT_EQ(files.totalLines, 3u);

    // The entries of a verb that begin a statement (DO, ELSE and ENDIF among them), and a form's own and its
    // elements' event verbs together.
    query.listType = VOCAB_LIST_VERBS;
    query.from = "P";
    const VocabListing verbs = vocab_list(vocab(), query);
    ASSERT_EQ(verbs.rows.size(), 1u);
    EXPECT_EQ(verbs.rows[0].lines, "7");
    query.listType = VOCAB_LIST_FORMS;
    // From must be opened again: ORDERS sorts before P and would be left out.
    query.from = "";
    const VocabListing forms = vocab_list(vocab(), query);
    ASSERT_EQ(forms.rows.size(), 1u);
    EXPECT_EQ(forms.rows[0].lines, "4");
    // Without the boxes checked the columns stay empty.
    query.showId = query.showLines = false;
    // Still the forms query with open bounds, so row 0 is ORDERS again and just its columns and
    // the total change.
    const VocabListing plain = vocab_list(vocab(), query);
    EXPECT_EQ(plain.rows[0].id, "");
    EXPECT_EQ(plain.rows[0].lines, "");
    EXPECT_EQ(plain.totalLines, 0u);
}

TEST_F(VocabListingTest, IdsArePaddedToFourDigits) {
    // Four digits is a least width, not a cut: 7 gains three zeros, while 12345 keeps its five
    // digits.
    const struct {
        DWORD position;
        const char* text;
    } cases[] = {{0, "0000"}, {7, "0007"}, {123, "0123"}, {1234, "1234"}, {12345, "12345"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(vocab_list_id_text(c.position), c.text);
    }
}

TEST_F(VocabListingTest, TheLimitEndsTheListAlsoWhenTheLastItemReachesIt) {
    const struct {
        int limit;
        size_t rows;
        bool reached;
    } cases[] = {{3, 3, true}, {6, 6, true}, {7, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        VocabListQuery query;
        query.listType = VOCAB_LIST_VERBS;
        query.limit = c.limit;
        const VocabListing listing = vocab_list(vocab(), query);
        EXPECT_EQ(listing.rows.size(), c.rows);
        EXPECT_EQ(listing.limitReached, c.reached);
    }
}

TEST_F(VocabListingTest, MarkedItemsListAndCountLikeAnyOther) {
    // A fatal failure inside a helper ends just the helper; the macro ends this test too, so that
    // it does not go on with an unmarked item.
    ASSERT_NO_FATAL_FAILURE(Mark(Find("EMPTY")));
    ASSERT_NO_FATAL_FAILURE(Mark(Find("PRICE")));
    ASSERT_NO_FATAL_FAILURE(Mark(Find("CUSTOMERS")));
    VocabListQuery query;
    query.listType = VOCAB_LIST_UNDEFINED;
    // EMPTY is marked and NOUNLESS is not, and both are listed.
    EXPECT_EQ(Listed(query), (Names{"EMPTY", "NOUNLESS"}));
    // The same counts as for the unmarked items above: 7 for the verb and 3 for the file.
    EXPECT_EQ(vocab_item_line_count(vocab(), KindOf("PRICE"), Find("PRICE")), 7u);
    EXPECT_EQ(vocab_item_line_count(vocab(), KindOf("CUSTOMERS"), Find("CUSTOMERS")), 3u);
    query.listType = VOCAB_LIST_VERBS;
    query.from = "P";
    EXPECT_EQ(Listed(query), Names{"PRICE"});
}

TEST_F(VocabListingTest, HeadingsAndKindsByType) {
    const struct {
        // The types are written as plain numbers because the dialog keeps them that way in the
        // settings file, where Verbs is "1": renumbering would change what a saved type means. The
        // two kinds differ just for type 4, with 0 for listing and -1 for the current item.
        int type;
        const char* heading;
        int kind, current;
    } cases[] = {{0, "List Forms", 24, 24}, {1, "List Verbs", 11, 11},     {2, "List Files", 13, 13},
                 {3, "List Nouns", 12, 12}, {4, "List Undefineds", 0, -1}, {5, "List All", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(vocab_list_heading(c.type), c.heading);
        EXPECT_EQ(vocab_list_kind(c.type), c.kind);
        EXPECT_EQ(vocab_list_current_kind(c.type), c.current);
    }
}

} // namespace
