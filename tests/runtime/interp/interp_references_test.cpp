// A run's references into a vocab that another program changes while the run goes on: a verb the run loaded
// names its callees and nouns by record position, and the run uses under each position only the item the
// verb was read with; otherwise it stops with the error that names the item, and it writes a noun's value
// back only over that noun's record.
#include <functional>

#include "runtime/interp/item_identity.h"
#include "tests/runtime/interp/interp_fixture.h"

namespace {

// The other program's change, made when the running verb reaches its change statement.
std::function<void()> g_change;
int change_now() {
    if (g_change) g_change();
    return 0;
}

class InterpReferencesTest : public InterpTest {
protected:
    void TearDown() override {
        g_change = nullptr;
        InterpTest::TearDown();
    }
    // The record of a verb that notes `text`.
    static std::vector<BYTE> Noting(const char* name, const char* text) {
        VerbAssembler v(name);
        note(v, text);
        return v.Record();
    }
    ScopedBuiltinHandler change_{ROW_DEPTH, builtin_handler<&change_now>};
};

// What the stop names for a verb of that name at that position.
std::string removed_verb(const char* name, DWORD key) {
    ItemIdentity verb;
    verb.kindWord = KindVerb;
    std::memcpy(verb.name, name, std::strlen(name));
    return removed_item_text(verb, key);
}

TEST_F(InterpReferencesTest, ACallRunsOnlyTheVerbItsLoadedCallerNames) {
    OpenDataFiles();
    struct Case {
        const char* name;
        std::function<void(MemoryVocab&, DWORD late)> change;
        const char* ran; // what the callee noted ("" when the run stopped at the call)
    };
    const Case cases[] = {
        {"unchanged", [](MemoryVocab&, DWORD) {}, "late"},
        {"rewritten in place under its name",
         [](MemoryVocab& v, DWORD late) { v.Set(late, Noting("LATE", "late 2")); }, "late 2"},
        {"its name removed",
         [](MemoryVocab& v, DWORD late) {
             std::vector<BYTE> record = v.records[late];
             std::fill(record.begin() + 4, record.begin() + 36, 0);
             write_le32(record.data() + 5, late);
             v.Set(late, record);
         },
         "late"},
        {"its record taken by another verb",
         [](MemoryVocab& v, DWORD late) { v.Set(late, Noting("NEW000", "new")); }, ""},
        {"its record taken by a noun",
         [](MemoryVocab& v, DWORD late) { v.Set(late, VerbAssembler::TextNoun("NOUN", "x")); }, ""},
        {"deleted", [](MemoryVocab& v, DWORD late) { v.records.erase(late); }, ""},
        // A record of the same kind under another name cannot be told from a new item.
        {"renamed",
         [](MemoryVocab& v, DWORD late) {
             std::vector<BYTE> record = v.records[late];
             std::fill(record.begin() + 4, record.begin() + 36, 0);
             std::memcpy(record.data() + 4, "LATER", 5);
             v.Set(late, record);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vocab.records.clear();
        trace().clear();
        host.stops.clear();
        const DWORD late = vocab.Add(Noting("LATE", "late"));
        VerbAssembler main("MAIN");
        main.Builtin(STD_DEPTH).Call(late);
        note(main, "after");
        const DWORD key = vocab.Add(main.Record());
        g_change = [&] { c.change(vocab, late); };

        const int result = RunVerb(key);
        if (*c.ran) {
            EXPECT_EQ(result, RUN_DONE);
            EXPECT_EQ(trace(), (std::vector<std::string>{c.ran, "after"}));
            EXPECT_TRUE(host.stops.empty());
        } else {
            EXPECT_EQ(result, RUN_UNRESOLVED);
            EXPECT_TRUE(trace().empty()) << trace().front();
            ASSERT_EQ(host.stops.size(), 1u);
            EXPECT_EQ(host.stops[0].detail, removed_verb("LATE", late));
        }
    }
}

// A position that held no item when the verb was read names none: an item another program puts there later is
// not run in its place.
TEST_F(InterpReferencesTest, APositionThatHeldNothingNeverRunsWhatComesThereLater) {
    OpenDataFiles();
    const DWORD empty = 0x7000;
    VerbAssembler main("MAIN");
    main.Builtin(STD_DEPTH).Call(empty);
    const DWORD key = vocab.Add(main.Record());
    g_change = [&] { vocab.Set(empty, Noting("NEW000", "new")); };

    EXPECT_EQ(RunVerb(key), RUN_UNRESOLVED);
    EXPECT_TRUE(trace().empty());
    ASSERT_EQ(host.stops.size(), 1u);
    ItemIdentity verb;
    verb.kindWord = KindVerb;
    EXPECT_EQ(host.stops[0].detail, removed_item_text(verb, empty));
}

// A verb read after the change names the new item at a position whose old item the run has loaded before:
// the run cannot hold both, so that call stops too, and the old one never stands in for the new one.
TEST_F(InterpReferencesTest, AVerbReadAfterTheChangeNeverGetsTheOldItemOfItsPosition) {
    OpenDataFiles();
    const DWORD late = vocab.Add(Noting("LATE", "late"));
    VerbAssembler later("LATER");
    later.Call(late);
    const DWORD laterKey = vocab.Add(later.Record());
    VerbAssembler main("MAIN");
    main.Call(late).Builtin(STD_DEPTH).Call(laterKey);
    const DWORD key = vocab.Add(main.Record());
    g_change = [&] { vocab.Set(late, Noting("NEW000", "new")); };

    EXPECT_EQ(RunVerb(key), RUN_UNRESOLVED);
    EXPECT_EQ(trace(), std::vector<std::string>{"late"});
    ASSERT_EQ(host.stops.size(), 1u);
    EXPECT_EQ(host.stops[0].detail, removed_verb("NEW000", late));
}

// Another program removes the names of an item the run has loaded: a verb read after that names the item by
// its position alone, and its call still runs the loaded item, which is the same one.
TEST_F(InterpReferencesTest, AVerbReadAfterTheNamesWereRemovedRunsTheItemTheRunLoadedBefore) {
    OpenDataFiles();
    const DWORD late = vocab.Add(Noting("LATE", "late"));
    VerbAssembler later("LATER");
    later.Call(late);
    const DWORD laterKey = vocab.Add(later.Record());
    VerbAssembler main("MAIN");
    main.Call(late).Builtin(STD_DEPTH).Call(laterKey);
    const DWORD key = vocab.Add(main.Record());
    g_change = [&] {
        std::vector<BYTE> record = vocab.records[late];
        std::fill(record.begin() + 4, record.begin() + 36, 0);
        write_le32(record.data() + 5, late);
        vocab.Set(late, record);
    };

    EXPECT_EQ(RunVerb(key), RUN_DONE);
    EXPECT_EQ(trace(), (std::vector<std::string>{"late", "late"}));
    EXPECT_TRUE(host.stops.empty());
}

// A form's event verbs are named by the form the run loaded: an event verb whose record another program gave
// to another verb after the form was read is not run in its place.
TEST_F(InterpReferencesTest, AFormRunsOnlyTheEventVerbsItWasReadWith) {
    OpenDataFiles();
    // The dialog opens after the form was read; the other program's change comes just before its events.
    struct ChangingHost : TestHost {
        INT_PTR RunFormDialog(FormDefinition* form, int* endCode) override {
            change_now();
            return TestHost::RunFormDialog(form, endCode);
        }
    } changing;
    services_.InterpreterHost(&changing).FormDialogs(&changing);
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken by another verb" : "unchanged");
        vocab.records.clear();
        trace().clear();
        const DWORD event = vocab.Add(Noting("EVENT", "event"));
        const DWORD form = vocab.Add(FormRecord(0, event));
        VerbAssembler main("MAIN");
        main.Statement(KindForm, form);
        const DWORD key = vocab.Add(main.Record());
        g_change = [&] {
            if (taken) vocab.Set(event, Noting("NEW000", "new"));
        };
        RunVerb(key);
        EXPECT_EQ(trace(), taken ? std::vector<std::string>{} : std::vector<std::string>{"event"});
        // The event verb's run stops, and then the run of the verb whose form that stop ended.
        ASSERT_EQ(changing.stops.size(), taken ? 2u : 0u);
        if (taken) {
            EXPECT_EQ(changing.stops[0].detail, removed_verb("EVENT", event));
        }
        changing.stops.clear();
    }
    services_.InterpreterHost(&host).FormDialogs(&host);
}

// A changed noun goes back only to its own record: when another program gave the record to another item, the
// value is not written there.
TEST_F(InterpReferencesTest, AChangedNounIsWrittenBackOnlyOverItsOwnRecord) {
    OpenDataFiles();
    struct Case {
        const char* name;
        bool replace; // the noun's record is taken by another noun
        bool written;
    };
    for (const Case& c : {Case{"its own record", false, true}, Case{"another noun's record", true, false}}) {
        SCOPED_TRACE(c.name);
        vocab.records.clear();
        vocab.rewrites.clear();
        const DWORD noun = vocab.Add(VerbAssembler::TextNoun("COUNT", "old"));
        VerbAssembler main("MAIN");
        main.Builtin(STD_APPEND).Noun(noun).Text("!");
        main.Builtin(STD_DEPTH);
        const DWORD key = vocab.Add(main.Record());
        g_change = [&] {
            if (c.replace) vocab.Set(noun, VerbAssembler::TextNoun("OTHER", "theirs"));
        };
        CVerbInterpreter writing;
        writing.writeNouns = 1;
        EXPECT_EQ(RunVerb(key, &writing), RUN_DONE);
        EXPECT_EQ(!vocab.rewrites.empty(), c.written);
        EXPECT_EQ(noun_text(vocab.records[noun]), c.replace ? "theirs" : "old!");
    }
}

} // namespace
