// The real k5 exports an item with the verbs and files it uses through Export Items as Text, and a second k5,
// in a fresh working folder with an empty vocab, imports that text through Import Items from Text and
// exports it again: both texts are the same, byte for byte (a form: the fixture's golden text; a verb that
// calls an empty verb and makes calls of other lengths than its helper's objects).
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

// The script steps that import "vocab.txt" through Import Items from Text.
std::string import_steps() {
    return "menu id=" + std::to_string(ID_IMPORT_VOCAB) +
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
}

class K5VocabTextTest : public VocabTextTest {
protected:
    // Exports `item` of the fixture's vocab in a first k5; a second k5, in a fresh working folder with an
    // empty vocab and that text beside it, imports the text and exports `item` again into the same file,
    // replacing the text there (No). The two texts.
    void ExportImportExport(const std::string& item, std::string* first, std::string* second) {
        CloseVocab(vocab());
        set_vocab_handle(nullptr);

        TempDir one;
        prepare_program(one);
        std::filesystem::copy_file(vocab_path_, one / "OLVOCAB.VDF",
                                   std::filesystem::copy_options::overwrite_existing);
        one.write("ostrel.des", "");
        std::string errors;
        // The splash window goes after its four seconds.
        EXPECT_EQ(run_k5(one, "advance 4000\n" + export_steps(item, "") + "quit 0\n", &errors), 0) << errors;
        *first = read_file(one / "vocab.txt");

        TempDir two;
        prepare_program(two);
        two.write("ostrel.des", "");
        two.write("vocab.txt", *first);
        EXPECT_EQ(
            run_k5(two, "advance 4000\n" + import_steps() + export_steps(item, "No") + "quit 0\n", &errors),
            0)
            << errors;
        *second = read_file(two / "vocab.txt");
    }
};

TEST_F(K5VocabTextTest, AFormExportedImportedIntoAFreshFolderAndExportedAgainGivesTheSameText) {
    const std::string golden = fixture("export_shop_golden.txt");
    ASSERT_FALSE(golden.empty());
    ASSERT_FALSE(Import(fixture("menu_form.txt") + fixture("export_program.txt") + fixture("shop_form.txt")))
        << result_;
    std::string first, second;
    ExportImportExport("SHOP", &first, &second);
    EXPECT_EQ(first, golden);
    EXPECT_EQ(second, golden);
}

// A verb that calls a verb never given a line, and calls its helper with fewer and with more arguments than
// the helper has objects (as the editor leaves such calls when a verb's objects change): the text holds no
// block for the empty verb and every call as it stands, imports without a box and exports as the very same
// text.
TEST_F(K5VocabTextTest, AnEmptyCalledVerbAndShortCallsExportTheSameTextAfterTheirImport) {
    const std::string caller = VerbBlock("CALLER", Line({"NEVER DEFINED"}) + Line({"HELPER", "A"}) +
                                                       Line({"HELPER", "A", "B", "C"}));
    const std::string helper = "verb=HELPER\r\nnumber of objects=2\r\nprompt for object 1=first\r\n"
                               "name of object 1=X\r\nprompt for object 2=second\r\nname of object 2=Y\r\n" +
                               Line({"ADD", "X", "Y"}) + "\r\n";
    ASSERT_FALSE(Import(caller + helper)) << result_;
    std::string first, second;
    ExportImportExport("CALLER", &first, &second);
    EXPECT_EQ(first, caller + helper);
    EXPECT_EQ(second, caller + helper);
}

} // namespace
