// The merge engine: copies of marked items with their references rewritten, the clash table of modes
// and choices, automatic renaming, overwriting forms with their event verbs, the check that refuses a
// source whose marked items use unmarked ones, and the duplicate text. Results are compared as exports.
#include <cstdio>
#include <deque>
#include <filesystem>

#include "core/vocab/merge_journal.h"
#include "tests/support/bounded_child.h"
#include "tests/support/things_in_place.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/vocabmark/marked_items.h"
#include "tools/vocabmark/vocab_merge.h"

namespace {

// The duplicates dialog as a script: each showing takes the next answer (choice and, for a rename, the
// name typed) and is recorded with its same flag.
class ScriptedPrompt : public MergeDuplicatesPrompt {
public:
    // An empty name leaves the working name as the engine offered it. A name that is given
    // replaces it whatever the choice is, so an automatic rename can start from a typed name.
    struct Answer {
        int choice;
        std::string name;
    };
    // Taken from the front, one per showing. Tests that expect a fixed number of showings check
    // that it is empty afterwards.
    std::deque<Answer> answers;
    std::vector<bool> shownSame;
    // The name as the engine offered it, recorded before the script edits it. Entry i belongs to
    // the same showing as entry i of shownSame.
    std::vector<std::string> shownNames;

    int Ask(const std::string&, bool same, std::string* workingName) override {
        shownSame.push_back(same);
        shownNames.push_back(*workingName);
        // The count already includes this showing, so a script that runs out at once types EXTRA1,
        // then EXTRA2. A fresh name each time keeps the engine from asking about the same taken
        // name for ever, and the test fails without hanging.
        if (answers.empty()) {
            // One showing more than the script has: name the item afresh, so the merge goes on.
            ADD_FAILURE() << "the duplicates dialog was shown once more than expected";
            *workingName = "EXTRA" + std::to_string(shownSame.size());
            return DUPLICATE_RENAME_TO;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        if (!answer.name.empty()) *workingName = answer.name;
        return answer.choice;
    }
};

// A verb that uses nothing.
std::string Plain(const std::string& name) {
    return VerbBlock(name, Line({"RETURN"}));
}

// MAIN names HELPER and PEOPLE before their blocks come. STATE is reached only through HELPER, and
// NAME only through the noun list of PEOPLE, so a merge of MAIN has to follow both.
const std::string kSourceProgram =
    VerbBlock("MAIN", Line({"HELPER"}) + Line({"COPY", "1", "COUNT"}) + Line({"INSERT", "CODE", "PEOPLE"})) +
    VerbBlock("HELPER", Line({"COPY", "\"source", "STATE"})) +
    "file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n";

class VocabMergeTest : public MarkingTest {
protected:
    // The base comes first because it opens the current vocab. source_ is taken anew on each call,
    // which the clash table test relies on when it sets the fixture up again for every case.
    void SetUp() override {
        MarkingTest::SetUp();
        source_ = OpenSecond();
    }
    // Marks the named source items with everything they use.
    void MarkSource(std::initializer_list<std::string> names) {
        // Marks in either vocab from an earlier step would count as part of this merge, so both
        // are cleared before the walk adds new ones. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(ResetItemMarks(source_, 0));
        ASSERT_TRUE(ResetItemMarks(vocab(), 0));
        for (const std::string& name : names)
            WalkItemReferences(source_, Position(source_, name));
    }
    // Runs the merge as a caller should: first the check that the marked items use no unmarked
    // ones, then Run. False can come from either step, and the item and reference found are
    // dropped, so a test that needs them calls CheckMarkedClosure itself.
    bool Merge(int mode, ScriptedPrompt& prompt) {
        CVocabMerge merge(source_, vocab());
        merge.m_mode = mode;
        std::string item;
        DWORD reference = 0;
        if (!merge.CheckMarkedClosure(&item, &reference)) return false;
        return merge.Run(prompt);
    }
    // The vocab merged from; vocab() is the one merged into.
    FileHandle* source_ = nullptr;
};

TEST_F(VocabMergeTest, ACleanMergeCopiesTheMarkedItemsWithTheirReferencesRewritten) {
    // Nothing that MAIN uses leads to UNUSED or its noun OTHER, so neither may arrive.
    ImportInto(source_, kSourceProgram + VerbBlock("UNUSED", Line({"COPY", "2", "OTHER"})));
    // The current vocab has items of its own first, so positions differ.
    ASSERT_FALSE(Import(VerbBlock("LOCAL", Line({"COPY", "9", "MINE"})) + VerbBlock("ZED", Line({"LOCAL"}))))
        << result_;
    // Both exports are taken before the merge. An export gives the items used by name, not by
    // position, so equal text afterwards shows that MAIN's references were rewritten to the new
    // positions and that ZED's were left alone.
    const std::string expected = ExportOf(source_, {"MAIN"});
    const std::string local = ExportOf(vocab(), {"ZED"});
    MarkSource({"MAIN"});
    ScriptedPrompt prompt;
    ASSERT_TRUE(Merge(MERGE_AUTOMATIC_RENAMING, prompt));
    EXPECT_EQ(ExportOf(vocab(), {"MAIN"}), expected);
    EXPECT_EQ(ExportOf(vocab(), {"ZED"}), local);
    EXPECT_EQ(Names(vocab()).count("UNUSED"), 0u);
    EXPECT_EQ(Names(vocab()).count("OTHER"), 0u);
    // No mark is left in either vocab.
    EXPECT_TRUE(Marked(vocab()).empty());
    EXPECT_TRUE(Marked(source_).empty());
    EXPECT_TRUE(prompt.shownSame.empty());
}

TEST_F(VocabMergeTest, TheClashTableOfModesAndChoices) {
    struct Case {
        const char* what;
        std::string current; // the current vocab's HELPER
        int mode;
        std::deque<ScriptedPrompt::Answer> answers;
        // The expected same flag of each showing: true where both items are of one kind with the
        // same number of objects, false otherwise. Empty means that the dialog must not come up.
        std::vector<bool> shownSame;
        // Null when the source HELPER is skipped and so ends up nowhere.
        const char* helperName; // where the source HELPER ends up
        bool currentKept;       // the current HELPER is unchanged
    };
    // Same kind and number of objects as the source's HELPER but another constant, so an export
    // tells which of the two a name now holds.
    const std::string sameVerb = VerbBlock("HELPER", Line({"COPY", "\"current", "MINE"}));
    // Still a verb, but with one object where the source's HELPER has none; that alone makes
    // substitution ask.
    const std::string otherVerb =
        "verb=HELPER\r\nnumber of objects=1\r\nname of object 1=X\r\n" + Line({"COPY", "X", "MINE"}) + "\r\n";
    // The number of objects agrees here, but the kind does not.
    const std::string form = "form=HELPER\r\nnumber of objects=0\r\n\r\n";
    // In the third case the items differ, so overwrite and skip are not accepted and the dialog
    // returns; the automatic rename ends it after three showings, each with false. In the edited
    // case the mark goes before the typed name: AID becomes !AID. In the last case TAKEN is
    // already in the current vocab, so the dialog comes a second time and FREE settles it.
    const Case cases[] = {
        {"same verb, renaming", sameVerb, MERGE_AUTOMATIC_RENAMING, {}, {}, "!HELPER", true},
        {"same verb, substitution", sameVerb, MERGE_AUTOMATIC_SUBSTITUTION, {}, {}, "HELPER", false},
        {"other count, substitution asks",
         otherVerb,
         MERGE_AUTOMATIC_SUBSTITUTION,
         {{DUPLICATE_OVERWRITE, ""}, {DUPLICATE_SKIP, ""}, {DUPLICATE_RENAME_AUTOMATICALLY, ""}},
         {false, false, false},
         "!HELPER",
         true},
        {"form, substitution asks",
         form,
         MERGE_AUTOMATIC_SUBSTITUTION,
         {{DUPLICATE_RENAME_TO, "HELPER2"}},
         {false},
         "HELPER2",
         true},
        {"manual, skip", sameVerb, MERGE_MANUAL_HANDLING, {{DUPLICATE_SKIP, ""}}, {true}, nullptr, true},
        {"manual, overwrite",
         sameVerb,
         MERGE_MANUAL_HANDLING,
         {{DUPLICATE_OVERWRITE, ""}},
         {true},
         "HELPER",
         false},
        {"manual, rename",
         sameVerb,
         MERGE_MANUAL_HANDLING,
         {{DUPLICATE_RENAME_AUTOMATICALLY, ""}},
         {true},
         "!HELPER",
         true},
        {"manual, edited then renamed",
         sameVerb,
         MERGE_MANUAL_HANDLING,
         {{DUPLICATE_RENAME_AUTOMATICALLY, "AID"}},
         {true},
         "!AID",
         true},
        {"manual, rename to a taken name asks again",
         sameVerb + Plain("TAKEN"),
         MERGE_MANUAL_HANDLING,
         {{DUPLICATE_RENAME_TO, "TAKEN"}, {DUPLICATE_RENAME_TO, "FREE"}},
         {true, true},
         "FREE",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each merge changes the current vocab, so every case starts from new ones. The first
        // round discards the set-up that the test framework made, and the framework tears down the
        // last.
        TearDown();
        SetUp();
        ImportInto(source_, kSourceProgram);
        ASSERT_FALSE(Import(c.current)) << result_;
        const std::string currentBefore = ExportOf(vocab(), {"HELPER"});
        const std::string sourceHelper = ExportOf(source_, {"HELPER"});
        MarkSource({"MAIN"});
        ScriptedPrompt prompt;
        prompt.answers = c.answers;
        ASSERT_TRUE(Merge(c.mode, prompt));
        EXPECT_EQ(prompt.shownSame, c.shownSame);
        EXPECT_TRUE(prompt.answers.empty());
        // Checks both directions: a kept HELPER must export exactly as before, and an overwritten
        // one must not.
        EXPECT_EQ(ExportOf(vocab(), {"HELPER"}) == currentBefore, c.currentKept);
        if (c.helperName) {
            // The copy is the source's verb under its new name, and MAIN calls it.
            std::string renamed = sourceHelper;
            // An export carries the name in two places, the bracketed first line and the verb
            // line. For !HELPER they become [!HELPER] and verb=!HELPER; everything else must match
            // the source's text.
            if (std::string(c.helperName) != "HELPER") {
                const std::string from = "verb=HELPER", to = std::string("verb=") + c.helperName;
                renamed.replace(renamed.find(from), from.size(), to);
                renamed.replace(0, renamed.find("\r\n"), std::string("[") + c.helperName + "]");
            }
            EXPECT_EQ(ExportOf(vocab(), {c.helperName}), renamed);
            // The line breaks on both sides demand a whole line, so a call of !HELPER is not taken
            // for a call of HELPER. The call stands alone on its line because HELPER has no
            // objects to pass.
            EXPECT_NE(ExportOf(vocab(), {"MAIN"}).find(std::string("\r\n") + c.helperName + "\r\n"),
                      std::string::npos);
        } else {
            // Skipped: MAIN calls the current HELPER.
            EXPECT_NE(ExportOf(vocab(), {"MAIN"}).find("\"current"), std::string::npos);
        }
        EXPECT_TRUE(Marked(vocab()).empty());
    }
}

// HELPER becomes !HELPER, which is taken as well, and so !!HELPER. A name of 31 characters gets
// the mark in front and loses its last character, which keeps it at 31.
TEST_F(VocabMergeTest, AutomaticRenamingAddsAMarkUntilTheNameIsFree) {
    const std::string longName(31, 'L');
    ImportInto(source_,
               VerbBlock("MAIN", Line({"HELPER"}) + Line({longName})) + Plain("HELPER") + Plain(longName));
    ASSERT_FALSE(Import(Plain("HELPER") + Plain("!HELPER") + Plain(longName))) << result_;
    MarkSource({"MAIN"});
    ScriptedPrompt prompt;
    ASSERT_TRUE(Merge(MERGE_AUTOMATIC_RENAMING, prompt));
    const std::set<std::string> names = Names(vocab());
    EXPECT_EQ(names.count("!!HELPER"), 1u);
    EXPECT_EQ(names.count("!" + longName.substr(0, 30)), 1u);
}

// A mark before 31 marks, cut back to 31, gives the same name again, so adding marks would never
// find a free one. The dialog therefore comes up even under automatic renaming, with the name
// unchanged.
TEST_F(VocabMergeTest, ANameThatRenamesToItselfGoesToTheDuplicatesDialog) {
    const std::string bangs(31, '!');
    ImportInto(source_, Plain(bangs));
    ASSERT_FALSE(Import(Plain(bangs))) << result_;
    MarkSource({bangs});
    ScriptedPrompt prompt;
    prompt.answers = {{DUPLICATE_RENAME_TO, "BANGS"}};
    ASSERT_TRUE(Merge(MERGE_AUTOMATIC_RENAMING, prompt));
    EXPECT_EQ(prompt.shownNames, std::vector<std::string>{bangs});
    EXPECT_EQ(Names(vocab()).count("BANGS"), 1u);
}

// The current form has two event verbs, one of BUY and one for initialization; the source form has
// one, of SELL. Kind and number of objects agree, so substitution overwrites without asking, and
// the empty script would report a showing.
TEST_F(VocabMergeTest, OverwritingAFormReplacesItsEventVerbs) {
    const std::string sourceForm = "form=SHOP\r\nnumber of objects=0\r\n\r\n"
                                   "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n"
                                   "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                                   Line({"COPY", "\"sold", "STATE"}) + "\r\n";
    const std::string currentForm = "form=SHOP\r\nnumber of objects=0\r\n\r\n"
                                    "element=Pushbutton\r\nelement name=BUY\r\nparent form=SHOP\r\n\r\n"
                                    "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=BUY\r\n" +
                                    Line({"COPY", "\"bought", "STATE"}) + "\r\n" +
                                    "eventverb=Initialization\r\nparent form=SHOP\r\n" +
                                    Line({"COPY", "1", "N"}) + "\r\n";
    ImportInto(source_, sourceForm);
    ASSERT_FALSE(Import(currentForm)) << result_;
    const DWORD position = Find("SHOP");
    const std::string expected = ExportOf(source_, {"SHOP"});
    MarkSource({"SHOP"});
    ScriptedPrompt prompt;
    ASSERT_TRUE(Merge(MERGE_AUTOMATIC_SUBSTITUTION, prompt));
    EXPECT_EQ(ExportOf(vocab(), {"SHOP"}), expected);
    // Items refer to each other by position, so the overwritten form must stay where it was for
    // references to it to hold.
    EXPECT_EQ(Find("SHOP"), position);
    // Names counts event verbs apart from the named items. Old ones left behind would make this 2
    // or 3 instead of 1.
    int eventVerbs = 0;
    Names(vocab(), &eventVerbs);
    EXPECT_EQ(eventVerbs, 1);
}

TEST_F(VocabMergeTest, AMarkedItemUsingAnUnmarkedOneStopsTheMergeBeforeAnythingIsWritten) {
    ImportInto(source_, kSourceProgram);
    ASSERT_FALSE(Import(Plain("LOCAL"))) << result_;
    ASSERT_TRUE(ResetItemMarks(source_, 0));
    // Marks MAIN alone, without the walk that would also mark what it uses.
    ASSERT_EQ(SetItemMarks(source_, Position(source_, "MAIN"), ITEM_MARK_BIT), 1);
    CVocabMerge merge(source_, vocab());
    std::string item;
    DWORD reference = 0;
    EXPECT_FALSE(merge.CheckMarkedClosure(&item, &reference));
    EXPECT_EQ(item, "MAIN");
    // The reference is a position in the source vocab, here that of HELPER, the first item MAIN's
    // code names.
    EXPECT_EQ(reference, Position(source_, "HELPER"));
    EXPECT_EQ(Names(vocab()), std::set<std::string>{"LOCAL"});
}

TEST_F(VocabMergeTest, TheDuplicateTextNamesBothKinds) {
    // The mark bit in the kind must not change the word chosen. Forms and verbs give their number
    // of objects, even when it is 0.
    EXPECT_EQ(
        CVocabMerge::BuildDuplicateText("HELPER", ITEM_USER_VERB | ITEM_MARK_BIT, 2, ITEM_USER_FORM, 0),
        "An item of this name exists in both vocabs: HELPER\n\nIn the source vocab: verb with 2 objects\n"
        "In the current vocab: form with 0 objects");
    // Nouns and files get no count, although one is passed.
    EXPECT_EQ(CVocabMerge::BuildDuplicateText("N", ITEM_USER_NOUN, 0, ITEM_USER_FILE, 0),
              "An item of this name exists in both vocabs: N\n\nIn the source vocab: noun\nIn the current "
              "vocab: file");
}

TEST_F(VocabMergeTest, TheJournalLiesBesideTheVocabAsTheProgramNamesIt) {
    ImportInto(source_, kSourceProgram);
    MarkSource({"MAIN"});
    const std::filesystem::path folder = std::filesystem::path(path("olvocab.vdf")).parent_path();
    // The vocab as the program names it: its working folder with the separator it adds, the name in capitals.
    const std::string programPath = folder.string() + "\\OLVOCAB.VDF";
    std::vector<std::string> journals;
    const auto journalsIn = [&](const std::filesystem::path& where) {
        for (const auto& entry : std::filesystem::directory_iterator(where))
            if (entry.path().filename().string().find(".merge") != std::string::npos)
                journals.push_back(entry.path().string());
    };
    CVocabMerge merge(source_, vocab());
    merge.m_mode = MERGE_AUTOMATIC_RENAMING;
    merge.m_vocabPath = programPath;
    // The journal is in place while the references are rewritten.
    merge.m_referencesPass = [&] {
        // If the backslash were taken as part of a file name, the journal would land one level up,
        // under a name starting with the folder's own. The parent is therefore searched too.
        journalsIn(folder);
        journalsIn(folder.parent_path());
    };
    ScriptedPrompt prompt;
    ASSERT_TRUE(merge.Run(prompt));
    // Exactly one journal, beside the vocab and in its spelling on disk. Once Run returns it must
    // be gone.
    EXPECT_EQ(journals, std::vector<std::string>{path("olvocab.vdf.merge")});
    EXPECT_FALSE(std::filesystem::exists(path("olvocab.vdf.merge")));
    EXPECT_EQ(Names(vocab()).count("MAIN"), 1u);

    // A journal left beside the vocab is found and finished by an open under the program's name of it.
    MergeJournalHold hold;
    // A default journal is enough here, since the test asks only whether the open finds it. The
    // hold is released first, so the journal stands as one left behind by a merge that is over.
    ASSERT_TRUE(merge_journal_write(path("olvocab.vdf.merge"), MergeJournal(), &hold));
    hold.Release();
    set_vocab_open_flag(false);
    CVocab reopened;
    ASSERT_TRUE(reopened.Open(programPath, 0));
    set_vocab_open_flag(true);
    CloseVocab(reopened.m_handle);
    // The fixture's own vocab is still open, so the flag is raised again after the second handle
    // is closed, ready for the tear-down.
    set_vocab_open_flag(true);
    EXPECT_FALSE(std::filesystem::exists(path("olvocab.vdf.merge")));
}

// What lies where the merge journal belongs and is no merge journal (a FIFO that nobody writes, a folder, a
// file of somebody else's) is never carried out, written over or removed: the merge says it could not write
// its journal, writes nothing, and the thing stays as it was.
TEST_F(VocabMergeTest, WhatIsNoMergeJournalInItsPlaceStopsTheMergeAndStays) {
    ImportInto(source_, kSourceProgram);
    const std::string place = path("olvocab.vdf.merge");
    for (const ThingKind kind : {ThingKind::PIPE, ThingKind::FOLDER, ThingKind::OTHER_FILE}) {
        SCOPED_TRACE(int(kind));
        ASSERT_TRUE(put_thing(kind, place, path("elsewhere")));
        const std::string look = look_of_thing(place);
        // Opening a FIFO can wait for ever for its other end, so the merge runs under a time limit
        // instead of in the test itself.
        const BoundedOutcome merged = run_bounded([&] {
            MarkSource({"MAIN"});
            CVocabMerge merge(source_, vocab());
            merge.m_mode = MERGE_AUTOMATIC_RENAMING;
            merge.m_vocabPath = path("olvocab.vdf");
            ScriptedPrompt prompt;
            const bool run = merge.Run(prompt);
            // The boxes are written to stderr so that their text reaches merged.said, where the
            // message is looked for.
            for (const std::string& box : Boxes())
                std::fprintf(stderr, "%s\n", box.c_str());
            // 0 means refused with nothing copied, 1 that the merge ran, and 2 that it was refused
            // although MAIN had already arrived.
            return run ? 1 : Names(vocab()).count("MAIN") ? 2 : 0;
        });
        ASSERT_TRUE(merged.ended) << "the merge is not back after 10 seconds";
        EXPECT_EQ(merged.status, 0) << merged.said;
        EXPECT_NE(merged.said.find("The merge journal " + place +
                                   " could not be written. Nothing has been merged."),
                  std::string::npos)
            << merged.said;
        EXPECT_EQ(look_of_thing(place), look);
        // Clears the place for the next kind of thing; remove_all also takes a folder with its
        // contents.
        std::filesystem::remove_all(place);
    }
}

} // namespace
