// New vocab items written by the item creator into a real vocab file: their exact records, their
// record addresses, the short names of new files, and the name checks of the START window.
#include "forms/creator/item_creator.h"

#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/vocab/form_properties.h"
#include "tests/core/vocab/open_vocab_fixture.h"
#include "tests/core/vocab/vocab_test_util.h"
#include "tests/support/scoped_settings.h"

namespace {

using ItemCreatorTest = OpenVocabTest;

// Each record is compared byte for byte with an image put together by hand, so a change in field
// order or width shows up here even where reading the item back would still work.
TEST_F(ItemCreatorTest, NewNounVerbAndEventVerbRecords) {
    CItemCreator creator;
    DWORD noun = 0;
    {
        ScopedSettings settings;
        g_runtime_config.math_float = 1; // the noun is BCD zero whatever the number form
        noun = creator.CreateUserNoun(vocab(), "COUNTER");
    }
    const DWORD verb = creator.CreateUserVerb(vocab(), "MAIN");
    // The noun's record address is the first part of the event verb's key, so the noun has to
    // exist before the event verb is created.
    const DWORD event = creator.CreateEventVerb(vocab(), {noun, EVENT_OF_FORM, FORM_EVENT_TERMINATION});

    Image nounRecord;
    nounRecord.header(ITEM_USER_NOUN, "COUNTER").cell(0, VALUE_BCD, 8, 8, 0);
    // The two calls form one range, which needs both to return the same buffer; BCD_SIZE bytes of
    // zero then follow the noun's cell.
    nounRecord.bytes.insert(nounRecord.bytes.end(), long_to_bcd(0), long_to_bcd(0) + BCD_SIZE);
    EXPECT_EQ(Record(noun), nounRecord.bytes);
    EXPECT_EQ(nounRecord.size(), size_t(NEW_NOUN_RECORD_SIZE));

    Image verbRecord;
    verbRecord.header(ITEM_USER_VERB, "MAIN").words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Record(verb), verbRecord.bytes);
    EXPECT_EQ(verbRecord.size(), size_t(NEW_VERB_RECORD_SIZE));

    Image eventRecord;
    // An event verb is keyed by its noun, event class and event number. These three words follow
    // the type directly, where the other two records have their name.
    eventRecord.word(ITEM_EVENT_VERB).words({noun, EVENT_OF_FORM, FORM_EVENT_TERMINATION}).text("", 20);
    eventRecord.words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Record(event), eventRecord.bytes);

    // Looking the names up gives the addresses that the create calls returned, so the items are
    // also entered under their names.
    EXPECT_EQ(Find("COUNTER"), noun);
    EXPECT_EQ(Find("MAIN"), verb);
    EXPECT_NE(noun, verb);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ItemCreatorTest, NewFileRecordHasTheDefaultLayout) {
    const DWORD file = CItemCreator().CreateUserFile(vocab(), "ORDER LINES.DAT");
    Image expected;
    // The name has 15 characters and its blank and dot become underscores; the field of 16 bytes
    // leaves one for the closing zero.
    expected.header(ITEM_USER_FILE, "ORDER LINES.DAT").text("ORDER_LINES_DAT", 16);
    expected.words({0, 1, 0, 0, 256});
    expected.raw({0, 0, 16, 0}).text("", 20).word(8).text("", 12).words({255, 0});
    expected.cell(1, VALUE_TEXT, 16, 15, 0).cell(1, VALUE_TEXT, 32, 15, 0);
    expected.words({0, 0, 8});
    ASSERT_EQ(expected.size(), size_t(NEW_FILE_RECORD_SIZE));
    EXPECT_EQ(Record(file), expected.bytes);

    // Reading the record back ties bare numbers of the image to their fields: 256 is the unit
    // size, 16 the file mode and 8 the single index length.
    Item item(Read(file));
    ASSERT_NE(item.item, nullptr);
    EXPECT_STREQ(item->file.shortName, "ORDER_LINES_DAT");
    EXPECT_EQ(item->file.unitSize, 256u);
    EXPECT_EQ(item->file.handle.fileMode, 16);
    ASSERT_EQ(item->file.indexLengthCount, 1u);
    EXPECT_EQ(item->file.indexLengths[0], 8u);
    EXPECT_EQ(item->file.operandCount, 0u);
}

// In these cases what is neither letter nor digit becomes an underscore, and the result is cut to
// 16 characters: CUSTOMER ADDRESSES has 18 and loses its last two. Path separators, dots and
// colons go the same way, so no result can name another directory.
TEST(ShortFileNameTest, ShortFileNamesArePlainFileNames) {
    const struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"ORDER LINES.DAT", "ORDER_LINES_DAT"},
        {"CUSTOMER ADDRESSES", "CUSTOMER_ADDRESS"},
        {"STOCK", "STOCK"},
        {"../../etc/passwd", "______etc_passwd"},
        {"C:\\DATA\\X", "C__DATA_X"},
        {"K\x81NDEN", "K_NDEN"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortFileNameOf(c.name), c.shortName) << c.name;
}

TEST_F(ItemCreatorTest, NewFormHasTheTwelvePropertiesOfANewForm) {
    const DWORD form = CItemCreator().CreateUserForm(vocab(), "ORDERS");
    EXPECT_EQ(Find("ORDERS"), form);
    Item item(Read(form));
    ASSERT_NE(item.item, nullptr);
    const FormDefinition& f = item->form;
    // The order counts as well as the set: 28 stands before 20, and the loop compares position by
    // position. The count is asserted first because the loop relies on twelve entries.
    const DWORD numbers[] = {0, 1, 2, 3, 8, 14, 28, 20, 21, 9, 38, 39};
    ASSERT_EQ(f.propertyCount, 12u);
    for (DWORD i = 0; i < 12; ++i)
        EXPECT_EQ(f.propertyNumbers[i], numbers[i]) << i;
    EXPECT_EQ(f.objectCount, 0u);
    EXPECT_EQ(f.elementCount, 0u);
    // Both events are present from the start with their event number, while their verb stays 0.
    EXPECT_EQ(f.initEvent.event, FORM_EVENT_INITIALIZATION);
    EXPECT_EQ(f.initEvent.verb, 0u);
    EXPECT_EQ(f.terminationEvent.event, FORM_EVENT_TERMINATION);
    EXPECT_EQ(f.terminationEvent.verb, 0u);
}

// Only a verb called MAIN exists, yet the file check refuses the name too: a name is taken
// whatever kind of item holds it.
TEST_F(ItemCreatorTest, NameChecksRefuseATakenNameWithAWarning) {
    CItemCreator().CreateUserVerb(vocab(), "MAIN");
    EXPECT_TRUE(CheckVerbNameFree(vocab(), "OTHER"));
    EXPECT_TRUE(CheckFileNameFree(vocab(), "OTHER"));
    EXPECT_TRUE(boxes_.boxes.empty());

    const struct {
        bool (*check)(FileHandle*, const std::string&);
        LONG message;
    } cases[] = {{CheckVerbNameFree, 99}, {CheckFileNameFree, 117}};
    for (const auto& c : cases) {
        // Clearing first makes the count of one box belong to this check alone.
        boxes_.boxes.clear();
        EXPECT_FALSE(c.check(vocab(), "MAIN"));
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].text, CMessageFile().LoadText(c.message));
        EXPECT_EQ(boxes_.boxes[0].style & BOX_ICON_MASK, BOX_ICON_WARNING);
    }
}

} // namespace
