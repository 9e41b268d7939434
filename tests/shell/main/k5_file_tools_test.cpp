// The real k5 with the record-file tools of the development menu: a user file converted to text, the first
// page of a vocab item viewed by name and type in the unit viewer, one byte of it patched and saved, and the
// recovery copy of a damaged file copying exactly the records the damage leaves sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/vocab/vocab.h"
#include "files/dialogs/create_file_dlg.h"
#include "files/recovery/recovery_copy_dlg.h"
#include "files/totext/file_to_text_dlg.h"
#include "files/viewer/vdf_viewer_dlg.h"
#include "shell/app/ide_commands.h"
#include "shell/start/start_dlg.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

std::string id(int control) {
    return "id=" + std::to_string(control);
}
std::string menu(UINT command) {
    return "menu id=" + std::to_string(command) + "\n";
}
std::string expect_text(int control, const std::string& text) {
    return "expect-text " + id(control) + " \"" + text + "\"\n";
}

class K5FileToolsTest : public VocabTextTest {
protected:
    void Prepare(const std::string& vocabText) {
        ASSERT_FALSE(Import(vocabText)) << result_;
        verb_ = Find("FILL");
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        prepare_program(work_);
        std::filesystem::copy_file(vocab_path_, work_ / "OLVOCAB.VDF",
                                   std::filesystem::copy_options::overwrite_existing);
        work_.write("ostrel.des", "WRITE NOUNS = YES\r\n");
    }
    TempDir work_;
    DWORD verb_ = 0;
};

TEST_F(K5FileToolsTest, TextOfAFileTheFirstPageOfAVerbPatchedAndARecoveryCopy) {
    auto fill = [](const char* code, const char* name) {
        return Line({"COPY", std::string("\"") + code, "CUS CODE"}) +
               Line({"COPY", std::string("\"") + name, "CUS NAME"}) +
               Line({"INSERT", "CUS CODE", "CUSTOMERFILE"});
    };
    const std::string text =
        "file=CUSTOMERFILE\r\nshortname=CUST\r\nmock flag=16\r\npagesize=512\r\nnumber of indexes=1\r\n"
        "significant length of index 1=20\r\nCUS INDEX\r\nCUS CODE\r\nCUS NAME\r\n\r\n" +
        VerbBlock("FILL", fill("K2", "Jones") + fill("K1", "Smith") + fill("K3", "Brown") +
                              Line({"CLOSE FILE", "CUSTOMERFILE"}));
    ASSERT_NO_FATAL_FAILURE(Prepare(text));
    ASSERT_NE(verb_, 0u);

    // A damaged typed file: the second page of one long record points back elsewhere.
    const std::string damaged = work_ / "old.vdf";
    validatortest::make_typed_file(damaged, 120, 600);
    {
        const validatortest::FileLayout layout(damaged);
        DWORD address = 0, second = 0;
        ASSERT_TRUE(layout.LongRecord(&address, &second));
        validatortest::patch_word(damaged, layout.PageOffset(second) + VDF_P_PREV, second);
    }
    const std::string before = read_file(damaged);

    const std::string script =
        "advance 4000\n" + menu(ID_GO_TO_START) + "expect-window " + id(START_LINE_INPUTS[0]) + "\n" +
        "type \"CREATE FILE\"\n" + "key Enter\n" + "click " + id(IDC_CREATE_RECORD_NAME) + "\n" +
        "type \"CUSTOMERFILE\"\n" + "key Tab\n" + "click id=1\n" + "key Escape\n" + "expect-gone " +
        id(IDC_CREATE_RECORD_NAME) + "\n" + "expect-window " + id(START_LINE_INPUTS[1]) + "\n" +
        "type \"FILL\"\n" + "key Enter\n" + "expect-window " + id(START_LINE_INPUTS[2]) + "\n" +
        "key Escape\n" + "expect-gone " + id(START_LINE_INPUTS[2]) + "\n" +
        // File to Text.
        menu(ID_FILE_TO_TEXT) + "click " + id(IDC_TO_TEXT_NAME) + "\n" + "type \"CUSTOMERFILE\"\n" +
        "click " + id(IDC_TO_TEXT_INITIALIZE) + "\n" +
        expect_text(IDC_TO_TEXT_TARGET, "Name of the target file: customer.txt") +
        expect_text(IDC_TO_TEXT_COUNT, "Number of records in the file: 3") + "click id=1\n" +
        expect_text(IDC_TO_TEXT_WRITTEN, "Number of records written: 3") + "key Escape\n" + "expect-gone " +
        id(IDC_TO_TEXT_INITIALIZE) + "\n" +
        // The unit viewer: the verb's first page, by name and type; its name's first byte patched.
        menu(ID_VDF_VIEWER) + "expect-text " + id(IDC_VIEWER_FILE) + " \"olvocab.vdf\"\n" + "click " +
        id(IDC_VIEWER_KIND) + "\n" + "key Down\n" + "key Down\n" + "key Enter\n" + "click " +
        id(IDC_VIEWER_UNIT) + "\n" + "key End\n" + "key Shift+Home\n" + "type \"" + std::to_string(verb_) +
        "\"\n" + "click id=1\n" + expect_text(IDC_VIEWER_ITEM_NAME, "Item name: FILL") +
        expect_text(IDC_VIEWER_ITEM_TYPE, "Item type: Userverb") +
        expect_text(IDC_VIEWER_UNIT_DEC, "Unit number (dec): " + std::to_string(verb_)) + "click " +
        id(IDC_VIEWER_GRID) + " at=55,37\n" + "click " + id(IDC_VIEWER_EDIT) + "\n" + "type \"47\"\n" +
        "key Enter\n" + "click " + id(IDC_VIEWER_SAVE_EDIT) + "\n" +
        expect_text(IDC_VIEWER_ITEM_NAME, "Item name: GILL") + "click id=2\n" + "expect-gone " +
        id(IDC_VIEWER_GRID) + "\n" +
        // The recovery copy of the damaged file.
        menu(ID_RECOVERY_COPY) + "click " + id(IDC_RECOVERY_SOURCE) + "\n" + "type \"old.vdf\"\n" +
        "key Tab\n" + expect_text(IDC_RECOVERY_TO_COPY, "Number of records to copy 121") + "click " +
        id(IDC_RECOVERY_DESTINATION) + "\n" + "type \"new.vdf\"\n" + "key Tab\n" + "click id=1\n" +
        expect_text(IDC_RECOVERY_COPIED, "Number of records copied 120") + "click id=2\n" + "expect-gone " +
        id(IDC_RECOVERY_SOURCE) + "\n" + "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work_, script, &errors), 0) << errors;
    EXPECT_EQ(read_file(work_ / "customer.txt"), "K1;Smith\r\nK2;Jones\r\nK3;Brown\r\n");
    // The patched byte is in the vocab file, which k5 opened again after the viewer.
    const std::string vocab = read_file(work_ / "OLVOCAB.VDF");
    const VdfHeader header = validatortest::FileLayout(work_ / "OLVOCAB.VDF").header;
    const uint64_t at = vdf_unit_of_page(verb_, header.pagesPerBitmap()) * header.unitSize() + 16;
    ASSERT_GT(vocab.size(), at);
    EXPECT_EQ(vocab[at], 'G');
    EXPECT_EQ(read_file(damaged), before);
    vdftest::Handle copy;
    ASSERT_EQ(copy.open(work_ / "new.vdf"), 0);
    EXPECT_EQ(copy.recordCount(), 120u);
}

} // namespace

// The program ended while the unit viewer shows a unit of a file: the file is closed on the way out, while
// the record engine is still there.
TEST(K5UnitViewer, EndingTheProgramWhileAUnitIsShownClosesItsFileCleanly) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    std::string errors;
    EXPECT_EQ(run_k5(work,
                     "advance 4000\n" + menu(ID_VDF_VIEWER) + "click id=1\n" +
                         expect_text(IDC_VIEWER_UNIT_SIZE, "Unit size: 256") + "quit 0\n",
                     &errors),
              0)
        << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
}
