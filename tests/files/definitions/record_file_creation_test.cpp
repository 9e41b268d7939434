// Record files made from user file items: named as the runtime opens them and taking records through the
// file layer, the question before replacing, the refusal of short names that name no plain file, and old
// files that stay as they were whenever the new ones cannot be made whole (a refused description, a
// description or record file that cannot be written, a rename that fails).
#include <string>
#include <vector>

#include "core/builtins/file_verbs.h"
#include "core/records/vdf_engine.h"
#include "files/definitions/des_text.h"
#include "files/definitions/file_replacement.h"
#include "files/definitions/record_file_creation.h"
#include "tests/core/files/file_layer_test_util.h"
#include "tests/files/definitions/file_item_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using fltest::OwnCell;
using fltest::UserFile;

class RecordFileTest : public FileItemTest {
protected:
    bool Create(const std::string& name) {
        return CreateRecordFileForItem(vocab(), dir_ + "/", OemText(name));
    }
    std::string Contents(const std::string& name) const { return read_file(dir_ + "/" + name); }
    // The unit size in the header of a record file of the folder.
    DWORD UnitSize(const std::string& name) const {
        const std::string bytes = Contents(name);
        return bytes.size() >= 4 ? read_le32(reinterpret_cast<const BYTE*>(bytes.data())) : 0;
    }
};

TEST_F(RecordFileTest, AFileMadeFromAnItemOpensUnderTheRuntimesNameAndTakesRecords) {
    MakeFileItem("CUSTOMERS", {16, 512, {10, 8}, "Cust"});
    ASSERT_TRUE(Create("CUSTOMERS"));
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Cust.DES", "Cust.VDF"}));
    EXPECT_EQ(Contents("Cust.DES"), BuildDesTextForItem(vocab(), OemText("CUSTOMERS"), nullptr));
    EXPECT_EQ(UnitSize("Cust.VDF"), 512u);

    // The file layer opens the short name in the class folder and keys the records by their fields.
    g_runtime_config.internal_file_manager = FILE_MANAGER_VDF;
    g_runtime_config.record_size = 8192;
    g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
    {
        UserFile file("Cust", 3, 16);
        for (const char* id : {"B002", "A001"}) {
            OwnCell key(id);
            fltest::set_text(file.field(0), id);
            fltest::set_text(file.field(1), std::string("name ") + id);
            fltest::set_text(file.field(2), "x");
            fltest::verb(116, key.get(), file.get());
            EXPECT_EQ(fltest::status(), 0) << id;
        }
        OwnCell key("A001");
        fltest::set_text(file.field(1), "");
        fltest::verb(74, key.get(), file.get());
        EXPECT_EQ(fltest::status(), 0);
        EXPECT_EQ(file.text(1), "name A001");
        close_all_files();
    }
    mem_free(g_runtime_config.record_buffer);
    g_runtime_config.record_buffer = nullptr;
}

TEST_F(RecordFileTest, ExistingFilesAreReplacedOnlyWhenTheDeveloperAgrees) {
    MakeFileItem("ORDERS", {16, 256, {8}, "ORDERS"});
    temp_.write("ORDERS.VDF", "old record file");

    boxes_.answers = {BOX_RESULT_NO};
    EXPECT_FALSE(Create("ORDERS"));
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{Text(REPLACE_BOTH_FILES_QUESTION)});
    EXPECT_EQ(Listing(), std::vector<std::string>{"ORDERS.VDF"});
    EXPECT_EQ(Contents("ORDERS.VDF"), "old record file");

    boxes_.answers = {BOX_RESULT_YES};
    EXPECT_TRUE(Create("ORDERS"));
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{Text(REPLACE_BOTH_FILES_QUESTION)});
    EXPECT_EQ(Listing(), (std::vector<std::string>{"ORDERS.DES", "ORDERS.VDF"}));
    EXPECT_EQ(UnitSize("ORDERS.VDF"), 256u);
}

TEST_F(RecordFileTest, AFileOfAnotherCaseIsTheOneReplaced) {
    MakeFileItem("STOCK", {16, 256, {8}, "STOCK"});
    temp_.write("stock.vdf", "old record file");
    temp_.write("Stock.Des", "old description");
    boxes_.answers = {BOX_RESULT_YES};
    ASSERT_TRUE(Create("STOCK"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Stock.Des", "stock.vdf"}));
    EXPECT_EQ(UnitSize("stock.vdf"), 256u);
    EXPECT_EQ(Contents("Stock.Des"), BuildDesTextForItem(vocab(), OemText("STOCK"), nullptr));
}

TEST_F(RecordFileTest, ShortNamesThatNameNoPlainFileAreRefused) {
    for (const char* shortName : {"..", "SUB/X", "SUB\\X", "C:X"}) {
        SCOPED_TRACE(shortName);
        const std::string item = std::string("ITEM ") + shortName;
        MakeFileItem(item, {16, 256, {8}, shortName});
        EXPECT_FALSE(Create(item));
        const std::vector<std::string> texts = TakeBoxTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("no plain file name"), std::string::npos) << texts[0];
        EXPECT_EQ(Listing(), std::vector<std::string>{});
    }
}

// Every failure on the way leaves the old description and record file as they were, and nothing else.
TEST_F(RecordFileTest, AFailureOnTheWayKeepsTheOldFiles) {
    struct Case {
        const char* what;
        FileLayout layout;
        rlim_t sizeLimit; // 0: none
        LONG warning;
    };
    const Case cases[] = {
        {"the engine refuses a page size of 0", {16, 0, {8}, "OLD"}, 0, DES_BAD_KEYS_MESSAGE},
        {"the description cannot be written", {16, 256, {8}, "OLD"}, 10, DES_WRITE_FAILED_MESSAGE},
        {"the record file cannot be written", {16, 256, {8}, "OLD"}, 200, RECORD_FILE_NOT_CREATED_MESSAGE},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string item = "F" + std::to_string(n++);
        MakeFileItem(item, c.layout);
        temp_.write("OLD.DES", "old description");
        temp_.write("OLD.VDF", "old record file");
        boxes_.answers = {BOX_RESULT_YES};
        bool made = true;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.sizeLimit) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
            made = Create(item);
        }
        EXPECT_FALSE(made);
        EXPECT_EQ(TakeBoxTexts(),
                  (std::vector<std::string>{Text(REPLACE_BOTH_FILES_QUESTION), Text(c.warning)}));
        EXPECT_EQ(Listing(), (std::vector<std::string>{"OLD.DES", "OLD.VDF"}));
        EXPECT_EQ(Contents("OLD.DES"), "old description");
        EXPECT_EQ(Contents("OLD.VDF"), "old record file");
    }
}

TEST_F(RecordFileTest, ARenameThatFailsPutsTheFilesReplacedBeforeItBack) {
    MakeFileItem("KEPT", {16, 256, {8}, "KEPT"});
    temp_.write("KEPT.DES", "old description");
    // A folder of the record file's name cannot be replaced by a file.
    temp_.write("KEPT.VDF/inside", "x");
    boxes_.answers = {BOX_RESULT_YES};
    EXPECT_FALSE(Create("KEPT"));
    EXPECT_EQ(TakeBoxTexts(), (std::vector<std::string>{Text(REPLACE_BOTH_FILES_QUESTION),
                                                        Text(RECORD_FILE_NOT_CREATED_MESSAGE)}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"KEPT.DES", "KEPT.VDF"}));
    EXPECT_EQ(Contents("KEPT.DES"), "old description");
    EXPECT_EQ(Contents("KEPT.VDF/inside"), "x");
}

TEST_F(RecordFileTest, ARecordFileMadeFromADescriptionFileReplacesTheOldOneWhole) {
    temp_.write("plain.des", "page=256\r\nkey=1\r\nposition=0\r\nlength=8\r\nsegment=n\r\n");
    temp_.write("PLAIN.VDF", std::string(4096, 'x'));
    EXPECT_EQ(CreateRecordFileFromDes(dir_ + "/plain.des", dir_ + "/PLAIN.VDF"), 0);
    // The new file holds its header alone: nothing of the old file's bytes is left behind it.
    EXPECT_EQ(Contents("PLAIN.VDF").size(), 256u);

    temp_.write("big.des", "page=9000\r\nkey=1\r\nposition=0\r\nlength=8\r\nsegment=n\r\n");
    EXPECT_EQ(CreateRecordFileFromDes(dir_ + "/big.des", dir_ + "/BIG.VDF"), VDF_INVALID);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"PLAIN.VDF", "big.des", "plain.des"}));
}

} // namespace
