// The standards file: names by number and language, numbers by name and short form, and the files
// the lookup refuses.
#include <cstring>

#include "core/records/vdf_engine.h"
#include "devtools/datafiles/data_builders.h"
#include "tests/core/vocab/store_test_support.h"

namespace {

using datafiles::standard_record;

// Starts every test with an open standards file of six records, each given as name, short form and
// number. Language 2's word for standard 14 is stored under number 200014, that is 2 * 100000 +
// 14, with the digit 2 in front of both its names. The lookup hands the names out without that
// digit.
class StandardLookupTest : public StoreTest {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a file that was
    // not built or not opened.
    void SetUp() override {
        StoreTest::SetUp();
        std::string error;
        ASSERT_TRUE(datafiles::build_standards_file(
            path("OLSTD.VDF"),
            {standard_record("INPUT NUMBER", "INNUM", 0), standard_record("ADD", "PLUS", 14),
             standard_record("WRITE", "WRTOUT", 11), standard_record("GO TO", "GOTO", 80),
             standard_record("2ADDIEREN", "2ADD", 200014), standard_record("CLEAR SCREEN", "CLS", 107)},
            &error))
            << error;
        // The file is opened through a temporary object, and the tests then look words up through
        // objects of their own. The open file therefore belongs to the class and not to one lookup
        // object.
        ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
    }
};

// A language without a record for the number falls back to the plain record. A number without any
// record gives an empty name.
TEST_F(StandardLookupTest, NamesByNumberWithTheLanguageFallback) {
    CStandardLookup lookup;
    EXPECT_EQ(lookup.GetStandardName(14, 0), "ADD");
    EXPECT_EQ(lookup.GetStandardName(14, 2), "ADDIEREN");
    EXPECT_EQ(lookup.GetStandardName(0, 2), "INPUT NUMBER"); // no language-2 record: the plain one
    EXPECT_EQ(lookup.GetStandardName(5, 0), "");
    ValueCell* name = value_new();
    ValueCell* second = value_new();
    // The second cell receives the short form: "2ADD" arrives as "ADD" for language 2, and the
    // plain record gives "PLUS". Both cells belong to the caller, who frees them.
    EXPECT_EQ(lookup.ReadStandard(14, name, second, 2), 1);
    EXPECT_EQ(std::string(second->buffer, second->length), "ADD");
    EXPECT_EQ(lookup.ReadStandard(14, name, second, 0), 1);
    EXPECT_EQ(std::string(second->buffer, second->length), "PLUS");
    // The second cell may be null when the caller does not need the short form.
    EXPECT_EQ(lookup.ReadStandard(421, name, nullptr, 1), 0);
    value_delete(name);
    value_delete(second);
}

// SearchByName takes no language argument; it uses the one in g_app_settings, so each case sets
// that before it searches.
TEST_F(StandardLookupTest, SearchByNameShortFormAndLanguage) {
    struct Case {
        int language;
        const char* word;
        bool found;
        LONG number;
        LONG kind;
        const char* name;
    } cases[] = {
        {0, "INNUM", true, 0, 7, "INPUT NUMBER"},        // a short form
        {0, "INPUT NUMBER", true, 0, 7, "INPUT NUMBER"}, // a long name: index 0 only
        {0, "WRITE", true, 11, 7, "WRITE"},              // five letters that are only a full name
        {0, "GOTO", true, 80, 0, "GO TO"},
        {0, "CLS", true, 107, 7, "CLEAR SCREEN"},
        {2, "ADD", true, 14, 7, "ADDIEREN"}, // the language's own word first
        {2, "ADDIEREN", true, 14, 7, "ADDIEREN"},
        {2, "WRITE", true, 11, 7, "WRITE"}, // no variant: the plain word
        {0, "NOTHING", false, 0, 0, "NOTHING"},
    };
    for (const Case& c : cases) {
        g_app_settings.language = c.language;
        CStandardLookup lookup;
        EXPECT_EQ(lookup.SearchByName(c.word), c.found) << c.word;
        // The name is checked before misses are skipped, because a miss leaves the searched word
        // itself in m_name.
        EXPECT_EQ(lookup.m_name, c.name) << c.word;
        if (!c.found) continue;
        EXPECT_EQ(lookup.m_number, c.number) << c.word;
        EXPECT_EQ(lookup.m_kind, c.kind) << c.word;
        // The message quotes the word as typed and not the record's name: a search for CLS names
        // CLS, although m_name then holds CLEAR SCREEN.
        EXPECT_EQ(lookup.m_message, std::string("The item ") + c.word + " already exists in the Vocab");
    }
    CStandardLookup lookup;
    EXPECT_FALSE(lookup.SearchByName(std::string(33, 'A')));
    EXPECT_EQ(lookup.m_message, "search OK");

    ValueCell* word = value_new();
    // The length is set first because value_fit_buffer gets nothing but the cell to size the
    // buffer by; the copy needs that room.
    word->length = 4;
    value_fit_buffer(word);
    std::memcpy(word->buffer, "PLUS", 4);
    // Both start at -1, a value no record here has, so a result that was not written shows.
    LONG number = -1, kind = -1;
    g_app_settings.language = 0;
    EXPECT_TRUE(standard_find_by_name(word, &number, &kind));
    EXPECT_EQ(number, 14);
    // The cell is input and output at once: PLUS goes in and the full name ADD comes back in it.
    EXPECT_EQ(std::string(word->buffer, word->length), "ADD");
    value_delete(word);
}

// By the pattern of 200014, language 30000 would need the number 3000000014 for standard 14, which
// is beyond the 2147483647 a signed 32-bit number can hold. Such a search has to end at the plain
// record or at an empty name.
TEST_F(StandardLookupTest, LanguagesAndNumbersBeyondTheKeyRangeAreLookedUpSafely) {
    struct Case {
        LONG number;
        int language;
        const char* name;
    } cases[] = {
        {14, 30000, "ADD"}, // no such language: the plain record
        {14, 2147483647, "ADD"},
        {2147483647, 1, ""}, // no such standard in any language
        {-2147483647 - 1, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStandardLookup().GetStandardName(c.number, c.language), c.name)
            << c.number << " " << c.language;
    g_app_settings.language = 2147483647;
    CStandardLookup lookup;
    EXPECT_TRUE(lookup.SearchByName("ADD"));
    EXPECT_EQ(lookup.m_number, 14);
}

TEST_F(StandardLookupTest, WordsAreReadFromTheFileOnceUntilItIsOpenedAgain) {
    // A reference, so it follows the counter as units are read; afterFirst below is a copy and
    // keeps the earlier count.
    const uint64_t& unitsRead = vdf_state().io.unitsRead;
    CStandardLookup lookup;
    EXPECT_EQ(lookup.GetStandardName(14, 2), "ADDIEREN");
    EXPECT_TRUE(lookup.SearchByName("CLS"));
    EXPECT_FALSE(lookup.SearchByName("NOWORD"));
    const uint64_t afterFirst = unitsRead;
    EXPECT_EQ(lookup.GetStandardName(14, 2), "ADDIEREN");
    EXPECT_TRUE(lookup.SearchByName("CLS"));
    EXPECT_EQ(lookup.m_number, 107);
    EXPECT_FALSE(lookup.SearchByName("NOWORD"));
    // Found names, found words and the miss are all answered from memory the second time, without
    // one more unit read.
    EXPECT_EQ(unitsRead, afterFirst);
    // A file opened again is read again.
    CStandardLookup::CloseStandardsFile();
    std::string error;
    // The new file gives number 14 another name and has no record for language 2 and none for CLS,
    // so any answer kept from the old file would show.
    ASSERT_TRUE(
        datafiles::build_standards_file(path("OLSTD.VDF"), {standard_record("SUM", "PLUS", 14)}, &error))
        << error;
    ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
    // The lookup object is older than the new file and still answers from it; language 2 falls
    // back to the plain SUM.
    EXPECT_EQ(lookup.GetStandardName(14, 2), "SUM");
    EXPECT_FALSE(lookup.SearchByName("CLS"));
}

// A missing file makes the open return false after one message box, while a file of another kind
// under the same name ends the program.
TEST_F(StandardLookupTest, MissingAndForeignFilesAreRefused) {
    CStandardLookup::CloseStandardsFile();
    std::filesystem::remove(path("OLSTD.VDF"));
    EXPECT_FALSE(CStandardLookup().OpenStandardsFile());
    EXPECT_EQ(boxes_.boxes.size(), 1u); // message 51002, whose text is empty while no message file is open

    std::string error;
    ASSERT_TRUE(datafiles::build_message_file(path("OLSTD.VDF"), {}, &error)) << error;
    // run_guarded turns the program's exit into a return value, so the exit code can be compared
    // here.
    EXPECT_EQ(run_guarded([] { return int(CStandardLookup().OpenStandardsFile()); }), STANDARDS_EXIT_CODE);
    EXPECT_EQ(CStandardLookup().GetStandardName(14, 0), "");
}

} // namespace
