// Selective save and remove names: selective save keeps exactly the closure of the marked items (random
// reference graphs with cycles), and remove names strips names and texts while code and positions stay.
#include <random>

#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/vocabmark/marked_items.h"

namespace {

class MarkedItemsTest : public MarkingTest {};

// A random program: verbs calling verbs (cycles included), using nouns and files; files with nouns;
// forms whose event verbs call verbs. The test keeps the graph to find the closure itself.
struct RandomProgram {
    std::string text;
    std::map<std::string, std::vector<std::string>> uses; // item -> items its references name
    // The files, verbs and forms, which the test may mark directly. Nouns are not here: they are
    // kept only when something marked uses them.
    std::vector<std::string> roots;
};

// A seed gives the same program again with the same standard library. The generator's numbers are
// fixed by the C++ standard but the way the distribution maps them is not, so another library may
// build other graphs.
RandomProgram MakeProgram(unsigned seed) {
    std::mt19937 random(seed);
    // Both ends are included, so an index needs count - 1 as its upper end.
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    RandomProgram p;
    const int verbs = between(4, 12), files = between(1, 3), forms = between(1, 3);
    for (int f = 0; f < files; ++f) {
        const std::string name = "F" + std::to_string(f);
        p.text += "file=" + name + "\r\nshortname=f" + std::to_string(f) + "\r\npagesize=512\r\n";
        for (int n = 0; n < 2; ++n) {
            const std::string noun = name + "N" + std::to_string(n);
            p.text += noun + "\r\n";
            p.uses[name].push_back(noun);
            // The bare lookup is needed: it adds the noun with an empty list, and Closure looks
            // items up with at(), which throws on a missing one.
            p.uses[noun];
        }
        p.text += "\r\n";
        p.roots.push_back(name);
    }
    for (int v = 0; v < verbs; ++v) {
        const std::string name = "V" + std::to_string(v);
        // A noun used by this verb alone, V0X for V0, so a verb wrongly kept or deleted shows in
        // its noun as well.
        std::string body = Line({"COPY", "1", name + "X"});
        p.uses[name].push_back(name + "X");
        p.uses[name + "X"];
        for (int c = between(0, 2); c > 0; --c) {
            // Any verb may be drawn, the caller itself or one defined further down in the text
            // among them. That is where the cycles and forward references come from.
            const std::string callee = "V" + std::to_string(between(0, verbs - 1));
            body += Line({callee});
            p.uses[name].push_back(callee);
        }
        // About one verb in three inserts into a file. It names just the first noun; the second,
        // such as F0N1, joins the closure through the file's own list.
        if (between(0, 2) == 0) {
            const int f = between(0, files - 1);
            const std::string file = "F" + std::to_string(f);
            body += Line({"INSERT", file + "N0", file});
            p.uses[name].push_back(file + "N0");
            p.uses[name].push_back(file);
        }
        p.text += VerbBlock(name, body);
        p.roots.push_back(name);
    }
    for (int m = 0; m < forms; ++m) {
        const std::string name = "M" + std::to_string(m);
        const std::string callee = "V" + std::to_string(between(0, verbs - 1));
        p.text += "form=" + name + "\r\nnumber of objects=0\r\n\r\n" +
                  "element=Pushbutton\r\nelement name=B\r\nparent form=" + name + "\r\n\r\n" +
                  "eventverb=Button clicked\r\nparent form=" + name + "\r\nparent element=B\r\n" +
                  Line({callee}) + "\r\n";
        // The call stands in the event verb, but the graph books it under the form: event verbs
        // are counted apart and have no name of their own in the graph.
        p.uses[name].push_back(callee);
        p.roots.push_back(name);
    }
    return p;
}

// Finds the closure from the test's own graph, without the code under test, so the two can be
// compared.
std::set<std::string> Closure(const RandomProgram& p, const std::vector<std::string>& roots) {
    std::set<std::string> seen;
    std::vector<std::string> work(roots);
    while (!work.empty()) {
        const std::string item = work.back();
        work.pop_back();
        // An item seen before is not expanded again, which ends the loop on cycles: when V0 calls
        // V1 and V1 calls V0, the second V0 is dropped here.
        if (!seen.insert(item).second) continue;
        for (const std::string& used : p.uses.at(item))
            work.push_back(used);
    }
    return seen;
}

TEST_F(MarkedItemsTest, SelectiveSaveKeepsExactlyTheClosureOfTheMarkedItems) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The framework sets up once per test, not per seed. Without a new vocab, items of the
        // last program would remain and upset the names and counts.
        TearDown();
        SetUp();
        const RandomProgram p = MakeProgram(seed);
        ASSERT_FALSE(Import(p.text)) << result_;
        // A second generator with another seed, so that the choice of roots does not replay the
        // numbers that shaped the program.
        std::mt19937 random(seed * 7919);
        std::vector<std::string> roots;
        for (const std::string& root : p.roots)
            if (random() % 3 == 0) roots.push_back(root);
        // With nothing chosen there would be nothing to keep; the last form is taken instead.
        if (roots.empty()) roots.push_back(p.roots.back());
        std::string before;
        // Has to be taken before anything is deleted. The same roots are exported in the same
        // order at the end, and the texts must match.
        for (const std::string& root : roots)
            before += ExportOf(vocab(), {root});

        // Clears the marks first, so that the walks alone decide what is kept. The marks of
        // several walks add up to the closure of all the roots.
        ASSERT_TRUE(ResetItemMarks(vocab(), 0));
        for (const std::string& root : roots)
            WalkItemReferences(vocab(), Find(root));
        const std::set<std::string> expected = Closure(p, roots);
        // Names gives the named items and hands back the number of event verbs separately, so both
        // are needed for the sum below.
        const DWORD total = DWORD(Names(vocab()).size());
        int eventVerbsBefore = 0, kept = 0;
        Names(vocab(), &eventVerbsBefore);
        // Counted before the deletion, which also clears the marks.
        const DWORD unmarked = CountUnmarkedItems(vocab());
        const DWORD deleted = KeepMarkedItems(vocab());
        EXPECT_EQ(deleted, unmarked);
        EXPECT_EQ(Names(vocab(), &kept), expected);
        // Each form has exactly one event verb, and only form names begin with M, so the kept
        // forms give the number of event verbs that must remain.
        int keptForms = 0;
        for (const std::string& name : expected)
            keptForms += name[0] == 'M';
        EXPECT_EQ(kept, keptForms);
        // Nothing is lost or counted twice: 20 names and 2 event verbs, of which 9 and 1 are kept,
        // make 12 deleted.
        EXPECT_EQ(total + DWORD(eventVerbsBefore), DWORD(expected.size()) + DWORD(kept) + deleted);
        EXPECT_TRUE(Marked(vocab()).empty());
        std::string after;
        for (const std::string& root : roots)
            after += ExportOf(vocab(), {root});
        EXPECT_EQ(after, before);
    }
}

// Only ITEM_MARK_BIT keeps an item. DROP has a mark as well, but the second one, and is counted as
// unmarked and deleted.
TEST_F(MarkedItemsTest, SelectiveSaveDeletesAnItemWithOnlyTheSecondMark) {
    ASSERT_FALSE(Import(VerbBlock("KEEP", Line({"RETURN"})) + VerbBlock("DROP", Line({"RETURN"}))))
        << result_;
    ASSERT_TRUE(ResetItemMarks(vocab(), 0));
    SetItemMarks(vocab(), Find("KEEP"), ITEM_MARK_BIT);
    SetItemMarks(vocab(), Find("DROP"), ITEM_SECOND_MARK_BIT);
    EXPECT_EQ(CountUnmarkedItems(vocab()), 1u);
    EXPECT_EQ(KeepMarkedItems(vocab()), 1u);
    EXPECT_EQ(Names(vocab()), std::set<std::string>{"KEEP"});
}

TEST_F(MarkedItemsTest, RemoveNamesStripsNamesAndTextsAndKeepsCodeAndPositions) {
    // TOTAL carries each sort of text to be stripped: an object name, a prompt, a comment and a
    // label. MAIN and OTHER have the same body, but only MAIN is walked, so OTHER keeps its name
    // although it uses stripped items.
    const std::string text =
        "verb=TOTAL\r\nnumber of objects=1\r\nname of object 1=VALUE\r\nprompt for object 1=The value\r\n" +
        Line({"COMMENT", "\"adds it up"}) + Line({"ADD", "VALUE", "1"}) + Line({"LABEL", "DONE"}) + "\r\n" +
        VerbBlock("MAIN", Line({"TOTAL", "AMOUNT"})) + VerbBlock("OTHER", Line({"TOTAL", "AMOUNT"})) +
        "file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n";
    struct Case {
        const char* what;
        bool keepFiles;
        std::set<std::string> named; // names left (others stripped)
    };
    const Case cases[] = {
        {"all", false, {"OTHER"}},
        {"files kept", true, {"OTHER", "PEOPLE", "CODE", "NAME"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_FALSE(Import(text)) << result_;
        // Positions and code are fetched by name, so this has to come before the names are
        // removed.
        const DWORD total = Find("TOTAL"), main = Find("MAIN"), amount = Find("AMOUNT");
        const std::vector<VerbInstruction> mainCode = StoredCode("MAIN"), totalCode = StoredCode("TOTAL");
        ASSERT_TRUE(ResetItemMarks(vocab(), 0));
        // This walk reaches TOTAL and AMOUNT through MAIN's code. Nothing refers to OTHER, so it
        // stays unmarked.
        WalkItemReferences(vocab(), main);
        WalkItemReferences(vocab(), Find("PEOPLE"));
        RemoveMarkedNames(vocab(), c.keepFiles);
        std::set<std::string> named;
        ListVocabItems(vocab(), [&](const ListedItem& item) {
            // Stripped items are still listed, with an empty name, and are left out of the set
            // here.
            if (item.name[0] != '\0') named.insert(item.name);
            return true;
        });
        EXPECT_EQ(named, c.named);
        EXPECT_TRUE(Marked(vocab()).empty());
        // Positions and code stay; the stripped names are distinct, each holding its position.
        for (DWORD address : {total, main, amount}) {
            const std::vector<BYTE> record = Record(address);
            ASSERT_GE(record.size(), ITEM_HEADER_SIZE);
            // The name ends at once, and the four bytes after the zero hold the item's own
            // address, low byte first: 0x1234 is stored as 34 12 00 00.
            EXPECT_EQ(record[4], 0);
            EXPECT_EQ(read_le32(&record[5]), address);
        }
        ScopedVocabItem verb(Read(total));
        ASSERT_TRUE(verb);
        // The object's entry stays and only its texts become empty, so the count is still 1.
        EXPECT_EQ(verb->verb.objectCount, 1u);
        EXPECT_EQ(verb->verb.objectNames[0].length, 0u);
        EXPECT_EQ(verb->verb.objectPrompts[0].length, 0u);
        for (DWORD i = 0; i < verb->verb.labelCount; ++i)
            EXPECT_EQ(verb->verb.labelNames[i].length, 0u);
        for (DWORD i = 0; i < verb->verb.commentCount; ++i)
            EXPECT_EQ(verb->verb.comments[i].length, 0u);
        // Fatal, because totalCode is indexed by the same counter below.
        ASSERT_EQ(verb->verb.instructionCount, totalCode.size());
        for (DWORD i = 0; i < verb->verb.instructionCount; ++i)
            EXPECT_EQ(verb->verb.instructions[i].operand, totalCode[i].operand);
        ScopedVocabItem caller(Read(main));
        ASSERT_EQ(caller->verb.instructionCount, mainCode.size());
        // MAIN's operands still lead to TOTAL and AMOUNT because those items have not moved; the
        // code needs no change when names go.
        for (DWORD i = 0; i < caller->verb.instructionCount; ++i)
            EXPECT_EQ(caller->verb.instructions[i].operand, mainCode[i].operand);
    }
}

} // namespace
