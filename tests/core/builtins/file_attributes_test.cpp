// The file-attribute built-ins over real files: header words of record files, statistics of keyed
// files, size and time of any file, and the names of user file items in a real vocab.
#include <sys/stat.h>
#include <utime.h>

#include "core/builtins/file_attributes.h"
#include "core/files/btrieve_binding.h"
#include "core/vocab/vocab.h"
#include "devtools/datafiles/data_builders.h"
#include "tests/core/files/file_layer_test_util.h"
#include "tests/core/vocab/store_test_support.h"

namespace fltest {
namespace {

// Adds a message file and an open, empty vocab to the store fixture, so that the verbs can look up
// file items and show messages with known texts.
class FileAttributes : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        std::string error;
        // These texts are what boxTexts() later returns, so the expectations in the tests must
        // match them word for word.
        ASSERT_TRUE(datafiles::build_message_file(path("OLMSG.VDF"),
                                                  {datafiles::message_record(51203, "Error"),
                                                   datafiles::message_record(52111, "no record manager"),
                                                   datafiles::message_record(52112, "no such file item"),
                                                   datafiles::message_record(52113, "not a file")},
                                                  &error))
            << error;
        ASSERT_EQ(CMessageFile().Open(), 1);
        ASSERT_EQ(vocab_create_empty(path("olvocab.vdf")), 1);
        CVocab vocab;
        ASSERT_TRUE(vocab.Open(path("olvocab.vdf"), 0));
        // The local CVocab ends with this function, so its handle is passed on here; insertItem
        // reaches the vocab through vocab_handle(), and TearDown closes it.
        set_vocab_handle(vocab.m_handle);
    }
    void TearDown() override {
        // TearDown also runs when an assertion has stopped SetUp early, hence the test for a
        // handle. The vocab is closed before the base fixture takes down what lies beneath it.
        if (vocab_handle()) CloseVocab(vocab_handle());
        StoreTest::TearDown();
    }

    // The attribute `selector` of `name` as the result cell holds it.
    std::string get(int selector, const std::string& name, BYTE* type = nullptr) {
        OwnCell sel, file(name), result;
        value_set_int(sel.get(), selector);
        // The marker text makes a verb that leaves the result cell alone visible: an unknown
        // selector must clear the cell to "", not keep "untouched".
        set_text(result.get(), "untouched");
        verb_get_file_attributes(sel.get(), file.get(), result.get());
        if (type) *type = result.get()->type;
        return value_text(result.get());
    }
    void set(int selector, const std::string& item, const std::string& value) {
        OwnCell sel, name(item), text(value);
        value_set_int(sel.get(), selector);
        verb_set_file_attributes(sel.get(), name.get(), text.get());
    }
    // Stores an item the way the vocab holds it: filled in, packed into a record, then inserted.
    // The short name and file mode count only for file items. The SQL names are set on every file
    // item, ODBC or not, so an empty answer for a plain file shows that the verb goes by the file
    // mode and not by an empty field.
    void insertItem(DWORD kind, const std::string& name, const std::string& shortName, BYTE fileMode) {
        VocabItem* item = NewVocabItem(kind);
        item_set_name(item->name, name.data(), name.size());
        if (kind == ITEM_USER_FILE) {
            std::memcpy(item->file.shortName, shortName.data(), shortName.size());
            item->file.handle.fileMode = fileMode;
            set_text(item->file.sqlTableName, "orders");
            set_text(item->file.sqlDsnFileName, "shop.dsn");
        }
        DWORD length = 0;
        BYTE* record = PackVocabItem(item, &length);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(InsertItemRecord(vocab_handle(), record, length), 1);
        mem_free(record);
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ScriptedBoxes::Box& b : boxes_.boxes)
            texts.push_back(b.text);
        return texts;
    }
};

// Selector 1 gives the number of records, while 2 and 3 give back the key=2 and page=512 of the
// description the file is created from.
TEST_F(FileAttributes, RecordFileHeaderWords) {
    TempDir dir;
    vdftest::create_file(
        dir, "R.VDF", "page=512\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=8\nsegment=n\n");
    {
        // The inner block ends the handle's life before the verb opens the same file.
        vdftest::Handle h;
        ASSERT_EQ(h.open(dir / "R.VDF"), 0);
        for (int i = 1; i <= 3; ++i)
            ASSERT_EQ(h.insert(vdftest::typed_record({vdftest::number_field(std::to_string(i).c_str()),
                                                      vdftest::text_field("n" + std::to_string(i))})),
                      0);
    }
    // This file exists but holds no valid header, so it answers -16 where a missing file answers
    // -8. Failures thus arrive in the same cell as the counts, told apart by their sign.
    dir.write("BAD.VDF", std::string(600, '\x33'));
    BYTE type = 0;
    EXPECT_EQ(get(1, dir / "R.VDF", &type), "3");
    EXPECT_EQ(type, VALUE_INT);
    EXPECT_EQ(get(2, dir / "R.VDF"), "2");
    EXPECT_EQ(get(3, dir / "R.VDF"), "512");
    EXPECT_EQ(get(1, dir / "MISSING.VDF"), "-8");
    EXPECT_EQ(get(1, dir / "BAD.VDF"), "-16");
}

TEST_F(FileAttributes, KeyedFileStatistics) {
    TempDir dir;
    const std::string file = (dir / "K.BTR");
    // Selectors 101 to 103 give the number of records, the number of keys and the page size. The
    // third key has to allow duplicates because both records below carry CCCC in it.
    ASSERT_EQ(btrtest::create_file(file, btrtest::file_spec(12, 2048, 0,
                                                            {{{1, 4, 0, BTR_TYPE_STRING}},
                                                             {{5, 4, 0, BTR_TYPE_STRING}},
                                                             {{9, 4, BTR_KEY_DUPLICATES, BTR_TYPE_STRING}}})),
              BTR_OK);
    btrtest::Cursor c;
    ASSERT_EQ(c.open(file), BTR_OK);
    ASSERT_EQ(c.write(BTR_OP_INSERT, "AAAABBBBCCCC"), BTR_OK);
    ASSERT_EQ(c.write(BTR_OP_INSERT, "DDDDEEEECCCC"), BTR_OK);
    ASSERT_EQ(c.close(), BTR_OK);
    EXPECT_EQ(get(101, file), "2");
    EXPECT_EQ(get(102, file), "3");
    EXPECT_EQ(get(103, file), "2048");
    // The statistics of a selector the verb does not pass: the file is opened and closed, and 0.
    EXPECT_EQ(btrieve_file_statistic(file, 104), 0);
    EXPECT_EQ(get(104, file), "");
    // A missing keyed file answers with the positive status 12, not with a negative code as
    // selector 1 does.
    EXPECT_EQ(get(101, (dir / "NONE.BTR")), "12");
    EXPECT_EQ(get(101, ""), "0");
    // The one message belongs to the empty name; the missing file and selector 104 add none.
    EXPECT_EQ(plain(), std::vector<std::string>{"Filename is missing. Function aborted."});
}

TEST_F(FileAttributes, SizeAndTimeOfAnyFile) {
    TempDir dir;
    dir.write("data.txt", "12345");
    struct tm when = {};
    when.tm_year = 2001 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    when.tm_sec = 7;
    // With -1, mktime works out daylight saving itself, so the local hour 5 comes back as 05.
    // Months count from 0 in struct tm, so 2 reads as 03 in the result.
    when.tm_isdst = -1;
    struct utimbuf times = {mktime(&when), mktime(&when)};
    ASSERT_EQ(utime((dir / "data.txt").c_str(), &times), 0);
    EXPECT_EQ(get(201, dir / "data.txt"), "5");
    BYTE type = 0;
    EXPECT_EQ(get(202, dir / "data.txt", &type), "2001 03 04 05 06 07");
    EXPECT_EQ(type, VALUE_TEXT);
    EXPECT_EQ(get(201, dir / "none"), "0");
    // Without a file the answer is the int32 0 instead of a text, so the type tells a missing file
    // from a real time.
    EXPECT_EQ(get(202, dir / "none", &type), "0");
    EXPECT_EQ(type, VALUE_INT);
    EXPECT_EQ(get(77, dir / "data.txt", &type), "");
    EXPECT_EQ(type, VALUE_TEXT);
}

TEST_F(FileAttributes, NamesOfFileItemsAreReadAndRenamed) {
    insertItem(ITEM_USER_FILE, "CUSTOMERS", "CUST", 1);
    insertItem(ITEM_USER_FILE, "ORDERS", "ORD", FILE_MODE_ODBC);
    insertItem(ITEM_USER_VERB, "MAIN", "", 0);
    EXPECT_EQ(get(51, "CUSTOMERS"), "CUST");
    EXPECT_EQ(get(52, "CUSTOMERS"), ""); // not an ODBC table
    EXPECT_EQ(get(52, "ORDERS"), "orders");
    EXPECT_EQ(get(53, "ORDERS"), "shop.dsn");
    EXPECT_TRUE(boxes_.boxes.empty());

    // A short name keeps its first 16 characters; a name of exactly 16 fills the field.
    set(51, "CUSTOMERS", "ABCDEFGHIJKLMNOPQR");
    // The 18 characters given are cut after P, the 16th.
    EXPECT_EQ(get(51, "CUSTOMERS"), "ABCDEFGHIJKLMNOP");
    set(51, "ORDERS", "0123456789ABCDEF");
    EXPECT_EQ(get(51, "ORDERS"), "0123456789ABCDEF");
    // A short name that fills its whole field must leave the item's other names as they were.
    EXPECT_EQ(get(52, "ORDERS"), "orders");
    set(52, "ORDERS", "orders2024");
    set(53, "ORDERS", "other.dsn");
    EXPECT_EQ(get(52, "ORDERS"), "orders2024");
    EXPECT_EQ(get(53, "ORDERS"), "other.dsn");
    set(52, "CUSTOMERS", "ignored"); // only ODBC tables have SQL names
    set(99, "CUSTOMERS", "ignored");
    // Neither a SQL name for a plain file nor the unknown selector 99 changes the item, and both
    // are ignored without a message.
    EXPECT_EQ(get(51, "CUSTOMERS"), "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(plain().empty());

    // Missing items and items of another kind.
    EXPECT_EQ(get(51, "NOBODY"), "");
    EXPECT_EQ(get(51, "MAIN"), "");
    set(51, "NOBODY", "X");
    set(51, "MAIN", "X");
    // The four calls on unusable items leave three messages, so one of them fails silently; the
    // reads still give an empty text.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"no such file item", "no such file item", "not a file"}));
}

} // namespace
} // namespace fltest
