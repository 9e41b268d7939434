// Runs over a real vocab file: verbs and nouns inserted through the vocab store, run by name with
// the program's vocab, and changed nouns written back into the file at the end of the run.

#include "core/vocab/noun_record.h"
#include "core/vocab/vocab.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class InterpVocabTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        std::string file = dir_ + "/olvocab.vdf";
        ASSERT_EQ(vocab_create_empty(file), 1);
        CVocab opened;
        ASSERT_TRUE(opened.Open(file, 1));
        set_vocab_handle(opened.m_handle);
        // Runs by name read the program's vocab.
        services_.ProgramVocab(nullptr);
    }
    void TearDown() override {
        InterpTest::TearDown();
        if (vocab_handle()) CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
    }
    // Inserts a record and gives its key, the record address.
    DWORD Insert(const std::vector<BYTE>& record) {
        EXPECT_EQ(InsertItemRecord(vocab_handle(), record.data(), static_cast<DWORD>(record.size())), 1);
        ValueCell* name = value_new();
        vocab_name_key(name, record.data() + 4, ITEM_NAME_SIZE);
        DWORD address = 0, kind = 0;
        EXPECT_EQ(SearchItemUnit(vocab_handle(), name, &address, &kind), 1);
        value_delete(name);
        return address;
    }
    LONG StoredNumber(DWORD key) {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab_handle(), key, &length);
        if (!record) return -1;
        ValueCell* cell = value_new();
        LONG value = noun_record_value(record, length, cell) ? value_to_long(cell) : -1;
        value_delete(cell);
        mem_free(record);
        return value;
    }

    TempDir temp_;
    const std::string dir_ = temp_.path();
};

TEST_F(InterpVocabTest, RunByNameReadsTheVocabAndWritesChangedNounsBack) {
    DWORD counter = Insert(VerbAssembler::NumberNoun("COUNTER", 0));
    VerbAssembler tick("TICK");
    tick.Builtin(STD_ADD).Noun(counter).Number(1);
    tick.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(counter);
    tick.Builtin(STD_NOTE).Noun(counter);
    DWORD kTick = Insert(tick.Record());
    VerbAssembler main("MAIN");
    main.Call(kTick).Call(kTick);
    Insert(main.Record());

    g_app_settings.writeNounsBack = 1;
    CVerbInterpreter().RunItemByName(AnsiText("MAIN"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(StoredNumber(counter), 2);

    // The next run starts from the stored value; without write-nouns its changes stay in the run.
    trace().clear();
    g_app_settings.writeNounsBack = 0;
    CVerbInterpreter().RunItemByName(AnsiText("MAIN"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(StoredNumber(counter), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
