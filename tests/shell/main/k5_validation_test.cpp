// The real k5: the file maintenance commands from the menu. The form validation finds and fixes a wrong
// element field; the vocab validation lists the healthy headlines and logs them; a damaged file shows its
// check lines; the batch run of the system files gives three OK lines; a backup and a restore round-trip the
// vocab.
#include <gtest/gtest.h>

#include "core/vocab/vocab.h"
#include "shell/app/ide_commands.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

using namespace validatortest;

namespace {

// The log's lines, without their line ends.
std::vector<std::string> log_lines(const TempDir& work) {
    // Only text closed by "\r\n" counts as a line: a last line that lacks its line end is dropped,
    // and an empty log gives no lines.
    const std::string log = read_file(work / "ostrel.log");
    std::vector<std::string> lines;
    size_t from = 0;
    // The step of 2 passes both line end characters, so "A\r\nB\r\n" gives "A" and "B", and two
    // line ends in a row give an empty line between them.
    for (size_t end; (end = log.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(log.substr(from, end - from));
    return lines;
}

// True when `wanted` stand one after another in `lines`.
bool holds_run(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    // The lines must be neighbours and equal in full, spaces included; one line logged in between
    // makes the run fail to match.
    return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

// A vocab whose click verb names element 2 of its form, bound to element 3.
void make_vocab_with_wrong_element(const std::string& path) {
    // The vocab is written afresh, then its click verb's record is read, unpacked, renamed, packed
    // and put back under the same address, so only that item differs from the fixture's.
    const VocabAddresses a = make_vocab_file(path);
    CVocab opened;
    // A failed assertion in here returns from this helper alone; the test that called it goes on
    // to its next line.
    ASSERT_TRUE(opened.Open(path, 0));
    DWORD length = 0;
    BYTE* record = ReadPackedItem(opened.m_handle, a.clickVerb, &length);
    VocabItem* verb = UnpackVocabItem(record, length);
    event_verb_name(verb->name, a.form, 2, 2);
    record = PackVocabItem(verb, &length);
    ASSERT_EQ(UpdateItemRecord(opened.m_handle, a.clickVerb, record, length), 1);
    mem_free(record);
    // The vocab is closed before k5 starts, as k5 opens the same file from a process of its own.
    CloseVocab(opened.m_handle);
}

TEST(K5Validation, TheFileMaintenanceCommandsValidateBackUpRestoreAndFix) {
    TempDir work;
    prepare_program(work);
    // With this file in place the script has no start-up warning to answer, unlike the status bar
    // test, which starts without it.
    work.write("ostrel.des", "");
    make_vocab_with_wrong_element(work / "OLVOCAB.VDF");
    // The batch validation expects three files in the working folder, the vocab and these two. The
    // copy throws if a file of that name is there already.
    for (const char* name : {"OLMSG.VDF", "OLSTD.VDF"})
        std::filesystem::copy_file(test_data_dir() + "/" + name, work / name);
    make_typed_file(work / "damaged.vdf", 300, 600);
    const FileLayout layout(work / "damaged.vdf");
    // The first entry of the root page follows the page header, and its first word is the number
    // of a leaf. That word is written again one entry length further on, over the second entry's,
    // so two entries lead to one leaf. With entries of 12 bytes and a first leaf 5, the word at
    // root + 12 would become 5.
    const uint64_t root = layout.PageOffset(layout.Root()) + VDF_INDEX_PAGE_HEADER;
    const DWORD leaf = file_word(work / "damaged.vdf", root);
    patch_word(work / "damaged.vdf", root + layout.header.desc(0, VDF_D_ENTRY_LENGTH), leaf);

    auto command = [](UINT id) { return "menu id=" + std::to_string(id) + "\n"; };
    // The order matters: the form check reports one error, button 376 fixes it and the second
    // check reports none, all before the backup is taken. Each dialog is closed and seen to be
    // gone before the next command is sent. End and Shift+Home select the text already in the file
    // field, so the typed name replaces it.
    const std::string script =
        "advance 4000\n" + command(ID_FORM_VALIDATION) +
        "expect-window text=\"Form Validation\"\n"
        "click id=669 in=\"Form Validation\"\n"
        "type \"FORM1\"\n"
        "click id=375 in=\"Form Validation\"\n"
        "expect-text id=377 in=\"Form Validation\" \"Errors encountered: 1\"\n"
        "click id=376 in=\"Form Validation\"\n"
        "click id=375 in=\"Form Validation\"\n"
        "expect-text id=377 in=\"Form Validation\" \"Errors encountered: 0\"\n"
        "click id=2 in=\"Form Validation\"\n"
        "expect-gone text=\"Form Validation\"\n" +
        command(ID_VOCAB_VALIDATION) +
        "expect-window text=\"Vocab Validation\"\n"
        "click id=1 in=\"Vocab Validation\"\n"
        "expect-text id=653 in=\"Vocab Validation\" \"Vocab\"\n"
        "click id=2 in=\"Vocab Validation\"\n"
        "expect-gone text=\"Vocab Validation\"\n" +
        command(ID_FILE_VALIDATION) +
        "expect-window text=\"VDF File Validation\"\n"
        "click id=206 in=\"VDF File Validation\"\n"
        "key End Shift+Home\n"
        "type \"damaged.vdf\"\n"
        "click id=1 in=\"VDF File Validation\"\n"
        "expect-text id=653 in=\"VDF File Validation\" \"Data\"\n"
        "click id=2 in=\"VDF File Validation\"\n"
        "expect-gone text=\"VDF File Validation\"\n" +
        command(ID_BATCH_VALIDATION) +
        "expect-window text=\"VDF Batch Validation\"\n"
        "click id=1 in=\"VDF Batch Validation\"\n"
        "expect-text id=59393 \"Done!\"\n"
        "click id=2 in=\"VDF Batch Validation\"\n"
        "expect-gone text=\"VDF Batch Validation\"\n" +
        command(ID_VOCAB_BACKUP) +
        "expect-window text=\"Vocab Backup\"\n"
        "click id=1 in=\"Vocab Backup\"\n"
        "expect-window class=Static text=\"Your vocab has been successfully backed up.  No validation was "
        "performed.\"\n"
        "answer OK\n"
        "expect-gone text=\"Vocab Backup\"\n" +
        command(ID_VOCAB_RESTORE) +
        "expect-window text=\"Vocab Restore\"\n"
        "click id=1 in=\"Vocab Restore\"\n"
        "expect-window class=Static text=\"Are you sure that you want to overwrite your Vocab?\"\n"
        "answer OK\n"
        "expect-gone text=\"Vocab Restore\"\n"
        "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    // All the commands write to one log, read here after k5 has ended; each check below finds its
    // run of lines anywhere in it.
    const std::vector<std::string> log = log_lines(work);
    EXPECT_TRUE(holds_run(log, {"Event element id = 2 error 613"}));
    EXPECT_TRUE(holds_run(log, {"Event element id = 3", "Event verb definition count  = 0"}));
    EXPECT_TRUE(holds_run(log, {"Validation of " + work.path() + "/OLVOCAB.VDF", " ", "Validation of fcs OK",
                                "Validation of indexes OK", "Validation of data OK",
                                "Validation of dataunits OK", "Validation of bitmaps OK"}));
    // The file's name appears as it was typed, without a folder, and P1 is the leaf that the
    // patched entry repeats.
    EXPECT_TRUE(
        holds_run(log, {"Validation of damaged.vdf", " ", "Validation of fcs OK",
                        "Error.  Validation of indexes not OK", "Error 402  P1: " + std::to_string(leaf)}));
    size_t ok = 0;
    // The length test comes first because size() - 3 wraps round for a shorter line: "OK" has 2
    // characters, and compare would throw for a position past its end.
    for (const std::string& line : log)
        if (line.size() > 4 && line.compare(line.size() - 3, 3, "\tOK") == 0 &&
            line.find(" records\t") != std::string::npos)
            ++ok;
    EXPECT_EQ(ok, 3u);
    EXPECT_TRUE(holds_run(log, {" ", "Number of files validated 3", "Validation OK"}));
    // Nothing in the script changes the vocab after the restore, so the two files must agree byte
    // for byte.
    EXPECT_EQ(read_file(work / "Backups/OLVOCAB.VDF"), read_file(work / "OLVOCAB.VDF"));
}

using K5ValidationFromAVerb = VocabTextTest;

// Operation 201 of a verb opens the vocab validation as its command does; the verb goes on when it closes.
TEST_F(K5ValidationFromAVerb, OperationTwoHundredAndOneOpensTheVocabValidation) {
    // The COPY stands after the operation, so STATE gets its value only if the verb goes on once
    // the dialog has closed.
    const std::string text = VerbBlock("CHECK", Line({"SYSTEM OPERATION", "201", "0", "0", "0", "0", "0"}) +
                                                    Line({"COPY", "\"checked", "STATE"}));
    ASSERT_FALSE(Import(text)) << result_;
    TempDir work;
    give_vocab_to_k5(vocab_path_, work, "OSTRUN = CHECK\r\nWRITE NOUNS = YES\r\n");
    // No menu command is sent: the window must come from the verb that the settings name to run.
    // There is no quit step either, as the run ends by itself with exit code 30.
    const std::string script = "expect-window text=\"Vocab Validation\"\n"
                               "click id=1 in=\"Vocab Validation\"\n"
                               "expect-text id=653 in=\"Vocab Validation\" \"Vocab\"\n"
                               "click id=2 in=\"Vocab Validation\"\n"
                               "expect-exit 30\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    const std::vector<std::string> log = log_lines(work);
    EXPECT_TRUE(holds_run(log, {"Validation of fcs OK", "Validation of indexes OK", "Validation of data OK",
                                "Validation of dataunits OK", "Validation of bitmaps OK"}));
    // The noun is read from the vocab file that k5 left behind; if that cannot be opened, the test
    // stops here and does not read from a vocab that is not open.
    ASSERT_NO_FATAL_FAILURE(reopen_k5_vocab(work));
    EXPECT_EQ(Noun("STATE"), "checked");
}

} // namespace
