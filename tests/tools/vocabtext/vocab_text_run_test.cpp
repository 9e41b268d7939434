// Programs written as vocab text, imported into a real vocab and run by the interpreter: a counting
// loop, a verb that calls a verb with arguments, and a verb that fills a user file defined by a
// file block and reads its records back in key order. The nouns are checked in the vocab and the
// records in the record file afterwards.
#include <cstdio>
#include <optional>

#include "core/base/runtime_error.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "core/values/standard_cells.h"
#include "core/vocab/noun_record.h"
#include "runtime/interp/verb_interpreter.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/scoped_settings.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

class VocabTextRunTest : public VocabTextTest {
protected:
    void SetUp() override {
        VocabTextTest::SetUp();
        settings_.emplace();
        g_runtime_config.internal_file_path = dir_ + "/";
        g_runtime_config.internal_file_manager = FILE_MANAGER_VDF;
        g_runtime_config.record_size = 8192;
        g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
        errors_.answer = [](int, ValueCell*) {};
        services_.RuntimeErrors(&errors_);
        runtimeServices_.ProgramVocab(nullptr);
        standard_nouns_reset();
        g_app_settings.writeNounsBack = 1;
    }
    void TearDown() override {
        CVerbInterpreter().Reset();
        close_all_files();
        standard_nouns_reset();
        mem_free(g_runtime_config.record_buffer);
        settings_.reset();
        VocabTextTest::TearDown();
    }

    // Runs a verb by name; the exit code when the run ended the program, else -1.
    int Run(const std::string& name) {
        reset_last_exit_code();
        return run_guarded([&] {
            CVerbInterpreter().RunItemByName(AnsiText(name));
            return -1;
        });
    }

    ScriptedRuntimeErrorService errors_;
    std::optional<ScopedSettings> settings_;
};

TEST_F(VocabTextRunTest, CountingLoop) {
    const std::string text = VerbBlock(
        "COUNT", Line({"COPY", "0", "COUNTER"}) + Line({"LABEL", "TOP"}) + Line({"ADD", "COUNTER", "1"}) +
                     Line({"COPY", "SUM", "COUNTER"}) + Line({"IF", "COUNTER", "\"<", "10"}) + "DO\r\n" +
                     Line({"GO TO", "TOP"}) + "ELSE\r\n" + Line({"COPY", "\"done", "STATE"}) + "ENDIF\r\n");
    ASSERT_FALSE(Import(text)) << result_;
    EXPECT_EQ(Noun("COUNTER"), "0");
    EXPECT_EQ(Run("COUNT"), -1);
    EXPECT_EQ(Noun("COUNTER"), "10");
    EXPECT_EQ(Noun("STATE"), "done");
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(errors_.raised.empty());
}

TEST_F(VocabTextRunTest, FormatValueInAVerb) {
    const std::string text = VerbBlock("SHOW", Line({"COPY", "1234.5", "AMOUNT"}) +
                                                   Line({"FORMAT VALUE", "AMOUNT", "\"10.2", "SHOWN"}) +
                                                   Line({"FORMAT VALUE", "\"ABC", "\"5", "CODE"}));
    ASSERT_FALSE(Import(text)) << result_;
    EXPECT_EQ(Run("SHOW"), -1);
    EXPECT_EQ(Noun("SHOWN"), "   1,234.50");
    EXPECT_EQ(Noun("CODE"), "ABC  ");
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(errors_.raised.empty());
}

TEST_F(VocabTextRunTest, VerbCallsAVerbWithArguments) {
    // MAIN comes first and calls DOUBLE before DOUBLE's block has been read.
    const std::string text =
        VerbBlock("MAIN", Line({"COPY", "21", "INPUT"}) + Line({"DOUBLE", "INPUT", "OUTPUT"}) +
                              Line({"DOUBLE", "OUTPUT", "TWICE"})) +
        "verb=DOUBLE\r\nnumber of objects=2\r\nname of object 1=VALUE\r\nprompt for object 1=Value\r\n"
        "name of object 2=RESULT\r\nprompt for object 2=Result\r\n" +
        Line({"ADD", "VALUE", "VALUE"}) + Line({"COPY", "SUM", "RESULT"}) + "\r\n";
    ASSERT_FALSE(Import(text)) << result_;
    EXPECT_EQ(Run("MAIN"), -1);
    EXPECT_EQ(Noun("INPUT"), "21");
    EXPECT_EQ(Noun("OUTPUT"), "42");
    EXPECT_EQ(Noun("TWICE"), "84");
    // The object names of DOUBLE are no nouns of the vocab.
    EXPECT_EQ(Find("VALUE"), 0u);
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(errors_.raised.empty());
}

TEST_F(VocabTextRunTest, RecordsInsertedIntoAUserFileComeBackInKeyOrder) {
    // The record file of the user file: typed records keyed by their first field.
    std::vector<BYTE> description(8192, 0);
    const std::string des = path("people.des");
    {
        FILE* f = std::fopen(des.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("page=1024\nkey=1\nposition=0\nlength=20\nsegment=n\n", f);
        std::fclose(f);
    }
    ASSERT_EQ(vdf_read_description(des.c_str(), description.data(), 8192), 0);
    ASSERT_EQ(CVdfEngine().Create(path("PEOPLE.VDF").c_str(), description.data(), 0), 0);

    const std::string fill = Line({"COPY", "\"C3", "CODE"}) + Line({"COPY", "\"carol", "NAME"}) +
                             Line({"INSERT", "CODE", "PEOPLE"}) + Line({"COPY", "\"A1", "CODE"}) +
                             Line({"COPY", "\"alice", "NAME"}) + Line({"INSERT", "CODE", "PEOPLE"}) +
                             Line({"COPY", "\"B2", "CODE"}) + Line({"COPY", "\"bob", "NAME"}) +
                             Line({"INSERT", "CODE", "PEOPLE"}) + Line({"CLOSE FILE", "PEOPLE"});
    // Read in key order while the file status says a record was found (this file does not end the
    // verb when none is), at most ten rounds.
    const std::string list =
        Line({"COPY", "\"", "ORDER"}) + Line({"COPY", "0", "ROUNDS"}) + Line({"GET FIRST", "PEOPLE"}) +
        Line({"LABEL", "MORE"}) + Line({"IF", "FILE STATUS", "\"=", "0"}) + "DO\r\n" +
        Line({"JOIN TEXTS", "ORDER", "NAME"}) + Line({"COPY", "TEXT PART ONE", "ORDER"}) +
        Line({"JOIN TEXTS", "ORDER", "\" "}) + Line({"COPY", "TEXT PART ONE", "ORDER"}) +
        Line({"ADD", "ROUNDS", "1"}) + Line({"COPY", "SUM", "ROUNDS"}) + Line({"GET NEXT", "PEOPLE"}) +
        Line({"IF", "ROUNDS", "\"<", "10"}) + "DO\r\n" + Line({"GO TO", "MORE"}) +
        "ELSE\r\nENDIF\r\nELSE\r\nENDIF\r\n";
    const std::string text = "file=PEOPLE\r\nshortname=PEOPLE\r\nbtrieve open mode=0\r\npagesize=1024\r\n"
                             "mock flag=16\r\nnumber of indexes=1\r\nsignificant length of index 1=20\r\n"
                             "PEOPLE INDEX\r\nCODE\r\nNAME\r\n\r\n" +
                             VerbBlock("FILL", fill) + VerbBlock("LIST", list);
    ASSERT_FALSE(Import(text)) << result_;

    EXPECT_EQ(Run("FILL"), -1);
    EXPECT_EQ(Run("LIST"), -1);
    EXPECT_EQ(Noun("ORDER"), "alice bob carol ");
    EXPECT_EQ(Noun("ROUNDS"), "3");
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(errors_.raised.empty());

    // The record file holds the three records.
    vdftest::Handle file;
    ASSERT_EQ(file.open(path("PEOPLE.VDF")), VDF_OK);
    EXPECT_EQ(file.recordCount(), 3u);
}

// A short name is the record file's name as written: "=" and "-" stay, and the verbs of the file
// reach the record file of that name.
TEST_F(VocabTextRunTest, ShortNamesAsWrittenReachTheirRecordFiles) {
    std::vector<BYTE> description(8192, 0);
    const std::string des = path("codes.des");
    {
        FILE* f = std::fopen(des.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("page=1024\nkey=1\nposition=0\nlength=20\nsegment=n\n", f);
        std::fclose(f);
    }
    ASSERT_EQ(vdf_read_description(des.c_str(), description.data(), 8192), 0);
    const struct {
        const char* item;
        const char* shortName;
    } cases[] = {{"EQUALS", "A=B"}, {"DASHED", "my-file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortName);
        const std::string file = path(std::string(c.shortName) + ".VDF");
        ASSERT_EQ(CVdfEngine().Create(file.c_str(), description.data(), 0), 0);
        const std::string text =
            std::string("file=") + c.item + "\r\nshortname=" + c.shortName +
            "\r\nmock flag=16\r\nnumber of indexes=1\r\nsignificant length of index 1=20\r\n" + c.item +
            " INDEX\r\n" + c.item + " CODE\r\n\r\n" +
            VerbBlock(std::string("FILL ") + c.item,
                      Line({"COPY", "\"K1", std::string(c.item) + " CODE"}) +
                          Line({"INSERT", std::string(c.item) + " CODE", c.item}) +
                          Line({"CLOSE FILE", c.item}));
        ASSERT_FALSE(Import(text)) << result_;
        EXPECT_EQ(Run(std::string("FILL ") + c.item), -1);
        EXPECT_TRUE(errors_.raised.empty());
        EXPECT_EQ(value_to_long(file_status_cell), 0);
        vdftest::Handle handle;
        ASSERT_EQ(handle.open(file), VDF_OK);
        EXPECT_EQ(handle.recordCount(), 1u);
    }
    EXPECT_TRUE(boxes_.boxes.empty());
}

} // namespace
