// The real k5 exports a form with the verbs and files it uses through Export Items as Text, and a second k5,
// in a fresh working folder with an empty vocab, imports that text through Import Items from Text and
// exports it again: both texts are the fixture's golden text, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/textdlg/export_vocab_dlg.h"
#include "tools/textdlg/import_vocab_dlg.h"

namespace {

std::string fixture(const std::string& name) {
    return read_file(test_source_dir() + "/tests/tools/vocabtext/fixtures/" + name);
}

// The script steps that export `item` into the destination the dialog proposes, "vocab.txt"; `answer` answers
// the question asked when that file holds text already.
std::string export_steps(const std::string& item, const std::string& answer) {
    return "menu id=" + std::to_string(ID_EXPORT_VOCAB) +
           "\n"
           "expect-text id=" +
           std::to_string(IDC_EXPORT_FILE) +
           " \"vocab.txt\"\n"
           "click id=" +
           std::to_string(IDC_EXPORT_ITEM) +
           "\n"
           "type \"" +
           item +
           "\"\n"
           "click id=1\n" +
           (answer.empty() ? "" : "answer " + answer + "\n") + "expect-text id=59393 \"" + EXPORT_DONE_TEXT +
           "\"\n"
           "click id=2\n"
           "expect-gone id=" +
           std::to_string(IDC_EXPORT_ITEM) + "\n";
}

class K5VocabTextTest : public VocabTextTest {};

TEST_F(K5VocabTextTest, AFormExportedImportedIntoAFreshFolderAndExportedAgainGivesTheSameText) {
    const std::string golden = fixture("export_shop_golden.txt");
    ASSERT_FALSE(golden.empty());
    ASSERT_FALSE(Import(fixture("menu_form.txt") + fixture("export_program.txt") + fixture("shop_form.txt")))
        << result_;
    CloseVocab(vocab());
    set_vocab_handle(nullptr);

    // The first folder holds the fixture's vocab.
    TempDir first;
    prepare_program(first);
    std::filesystem::copy_file(vocab_path_, first / "OLVOCAB.VDF",
                               std::filesystem::copy_options::overwrite_existing);
    first.write("ostrel.des", "");
    std::string errors;
    // The splash window goes after its four seconds.
    EXPECT_EQ(run_k5(first, "advance 4000\n" + export_steps("SHOP", "") + "quit 0\n", &errors), 0) << errors;
    EXPECT_EQ(read_file(first / "vocab.txt"), golden);

    // The second starts with an empty vocab and the text beside it.
    TempDir second;
    prepare_program(second);
    second.write("ostrel.des", "");
    second.write("vocab.txt", read_file(first / "vocab.txt"));
    const std::string import = "menu id=" + std::to_string(ID_IMPORT_VOCAB) +
                               "\n"
                               "click id=" +
                               std::to_string(IDC_IMPORT_FILE) +
                               "\n"
                               "type \"vocab.txt\"\n"
                               "key Tab\n"
                               "click id=1\n"
                               "expect-text id=59393 \"" +
                               IMPORT_DONE_TEXT +
                               "\"\n"
                               "click id=2\n"
                               "expect-gone id=" +
                               std::to_string(IDC_IMPORT_FILE) + "\n";
    // The second export goes to the same file and replaces the text there (No).
    EXPECT_EQ(run_k5(second, "advance 4000\n" + import + export_steps("SHOP", "No") + "quit 0\n", &errors), 0)
        << errors;
    EXPECT_EQ(read_file(second / "vocab.txt"), golden);
}

} // namespace
