// The real k5 makes record files: the Create command writes the description and record file of a mock-16
// file item, which a verb run from the START window then opens and fills; the definition wizard makes a new
// file item with its nouns and files; "Empty vocab file" replaces the vocab, with which k5 goes on; and a
// description and record file whose replacement was killed half way are put in place by k5's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/vocab/vocab.h"
#include "files/dialogs/create_file_dlg.h"
#include "files/dialogs/file_definition_dlg.h"
#include "platform/base/file_replace.h"
#include "shell/app/ide_commands.h"
#include "shell/start/start_dlg.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/killed_child.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

std::string id(int control) {
    return "id=" + std::to_string(control);
}
std::string menu(UINT command) {
    return "menu id=" + std::to_string(command) + "\n";
}
std::string status_is(LONG message) {
    return "expect-text id=59393 \"" + CMessageFile().LoadText(message) + "\"\n";
}

class K5FileCreationTest : public VocabTextTest {
protected:
    void Prepare(const std::string& vocabText) {
        ASSERT_FALSE(Import(vocabText)) << result_;
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        prepare_program(work_);
        std::filesystem::copy_file(vocab_path_, work_ / "OLVOCAB.VDF",
                                   std::filesystem::copy_options::overwrite_existing);
        work_.write("ostrel.des", "WRITE NOUNS = YES\r\n");
    }
    void ReopenVocab() {
        CVocab reopened;
        ASSERT_TRUE(reopened.Open(work_ / "OLVOCAB.VDF", 0));
        set_vocab_handle(reopened.m_handle);
    }
    TempDir work_;
};

TEST_F(K5FileCreationTest, CreateMakesTheRecordFileOfAFileItemThatAVerbThenFills) {
    const std::string text =
        "file=CUSTOMERS\r\nshortname=CUST\r\nmock flag=16\r\npagesize=512\r\nnumber of indexes=1\r\n"
        "significant length of index 1=20\r\nCUS INDEX\r\nCUS CODE\r\nCUS NAME\r\n\r\n" +
        VerbBlock("FILL", Line({"COPY", "\"K1", "CUS CODE"}) + Line({"COPY", "\"Smith", "CUS NAME"}) +
                              Line({"INSERT", "CUS CODE", "CUSTOMERS"}) + Line({"COPY", "\"", "CUS NAME"}) +
                              Line({"GET", "CUS CODE", "CUSTOMERS"}) + Line({"COPY", "CUS NAME", "STATE"}) +
                              Line({"CLOSE FILE", "CUSTOMERS"}));
    ASSERT_NO_FATAL_FAILURE(Prepare(text));
    // The START window's word for the command opens the Create dialog on the file-item choice.
    const std::string script =
        "advance 4000\n" + menu(ID_GO_TO_START) + "expect-window " + id(START_LINE_INPUTS[0]) + "\n" +
        "type \"CREATE FILE\"\n" + "key Enter\n" + "click " + id(IDC_CREATE_RECORD_NAME) + "\n" +
        "type \"CUSTOMERS\"\n" + "key Tab\n" + "expect-text " + id(IDC_CREATE_DESCRIPTION) +
        " \"CUST.VDF\"\n" + "click id=1\n" + status_is(56613) + "key Escape\n" + "expect-gone " +
        id(IDC_CREATE_RECORD_NAME) + "\n" + "expect-window " + id(START_LINE_INPUTS[1]) + "\n" +
        "type \"FILL\"\n" + "key Enter\n" + "expect-text " + id(START_LINE_INPUTS[1]) + " \"FILL\"\n" +
        "expect-window " + id(START_LINE_INPUTS[2]) + "\n" + "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work_, script, &errors), 0) << errors;
    EXPECT_TRUE(std::filesystem::exists(work_ / "CUST.DES"));
    const std::string record = read_file(work_ / "CUST.VDF");
    ASSERT_GE(record.size(), 4u);
    EXPECT_EQ(read_le32(reinterpret_cast<const BYTE*>(record.data())), 512u);
    ASSERT_NO_FATAL_FAILURE(ReopenVocab());
    EXPECT_EQ(Noun("STATE"), "Smith");
}

TEST_F(K5FileCreationTest, TheWizardMakesAFileItemAndAnEmptyVocabReplacesTheVocab) {
    ASSERT_NO_FATAL_FAILURE(Prepare(VerbBlock("OLD", Line({"COPY", "\"x", "STATE"}))));
    const std::string next = "click text=\"" + CMessageFile().LoadText(56662) + "\" class=Button\n";
    const std::string script =
        "advance 4000\n" + menu(ID_CREATE_FILE) + "expect-window " + id(IDC_CREATE_GENERATOR) + "\n" +
        "click id=1\n" + "expect-window " + id(IDC_DEFINITION_LONG_NAME) + "\n" + "type \"ORDER FILE\"\n" +
        next + next + next + "click " + id(IDC_DEFINITION_INDEX_COUNT) + "\n" + "type \"1\"\n" + "click " +
        id(IDC_DEFINITION_REGULAR_COUNT) + "\n" + "type \"2\"\n" + next + next + "expect-text " +
        id(IDC_DEFINITION_PROMPT) + " \"" + CMessageFile().LoadText(56680) + "\"\n" + "key Escape\n" +
        "expect-gone " + id(IDC_DEFINITION_LONG_NAME) + "\n" + "key Escape\n" + "idle\n" +
        menu(ID_CREATE_FILE) + "click " + id(IDC_CREATE_EMPTY_VOCAB) + "\n" + "click id=1\n" + "answer OK\n" +
        status_is(56611) + "key Escape\n" + menu(ID_GO_TO_START) + "expect-window " +
        id(START_LINE_INPUTS[0]) + "\n" + "type \"OLD\"\n" + "key Enter\n" +
        "answer OK\n" + // the name is no longer known
        "expect-window " + id(START_LINE_INPUTS[1]) + "\n" + "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work_, script, &errors), 0) << errors;
    // The wizard's files, and the vocab that k5 went on with: empty, as it was made.
    EXPECT_TRUE(std::filesystem::exists(work_ / "order-fi.DES"));
    EXPECT_TRUE(std::filesystem::exists(work_ / "order-fi.VDF"));
    ASSERT_NO_FATAL_FAILURE(ReopenVocab());
    EXPECT_EQ(GetVocabRecordCount(vocab()), 0u);
}

} // namespace

// A Create of a file item killed once the record of its set was whole, before its renames: k5's start
// finishes the set in its working folder, so the new description and record file are in place together, with
// nothing left beside them.
TEST(K5FileCreationStartTest, TheStartFinishesAPairWhoseReplacementWasKilled) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    auto put_old = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(work.path()))
            if (entry.path().filename().string().rfind("LOGF.", 0) == 0)
                std::filesystem::remove(entry.path());
        work.write("LOGF.DES", "the old description");
        work.write("LOGF.VDF", "the old record file with its records");
    };
    auto killed_create = [&](int killAt) {
        return run_killed_before_step(killAt, [&](const KillStep& step) {
            FileReplacement des(work / "LOGF.DES"), record(work / "LOGF.VDF");
            if (des.Begin() || record.Begin()) return false;
            file_change_hook() = step;
            if (write_all(des.Fd(), "new", 3) || write_all(record.Fd(), "new", 3)) return false;
            FileSet set;
            set.Replace(&des);
            set.Replace(&record);
            return set.Commit() == 0;
        });
    };
    put_old();
    const int steps = killed_create(0);
    ASSERT_GT(steps, 0);
    // The last kill before the description is renamed into place.
    int killAt = steps;
    for (; killAt > 0; --killAt) {
        put_old();
        ASSERT_EQ(killed_create(killAt), -1);
        if (read_file(work / "LOGF.DES") == "the old description") break;
    }
    ASSERT_GT(killAt, 0);
    ASSERT_TRUE(std::filesystem::exists(work / ("LOGF.DES" + std::string(FILE_SET_SUFFIX))));

    std::string errors;
    EXPECT_EQ(run_k5(work, "quit 0\n", &errors), 0) << errors;
    EXPECT_EQ(read_file(work / "LOGF.DES"), "new");
    EXPECT_EQ(read_file(work / "LOGF.VDF"), "new");
    for (const auto& entry : std::filesystem::directory_iterator(work.path()))
        EXPECT_EQ(entry.path().filename().string().find(".k5"), std::string::npos) << entry.path();
}
