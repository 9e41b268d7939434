// The data files the build makes from data/messages.txt and data/standards.txt, and the empty
// vocab, open as the start-up opens them and hold what their sources say.
#include <filesystem>

#include "core/files/file_handle.h"
#include "core/vocab/vocab.h"
#include "devtools/datafiles/data_files.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// Opens the built data files through the program's own classes and compares them with the texts
// they were made from. The fixture points the message and program directories at the built files.
// Two tests parse a source text again and look up each of its entries, and the last opens a copy
// of the empty vocab.
class BuiltDataFilesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        g_app_settings.messageDir = test_data_dir();
        g_app_settings.programDir = test_data_dir();
    }
};

TEST_F(BuiltDataFilesTest, MessageFileHoldsEveryMessageOfTheCatalogue) {
    bool ok = false;
    const datafiles::MessageCatalogue catalogue =
        datafiles::parse_messages(datafiles::read_file(test_source_dir() + "/data/messages.txt", &ok));
    ASSERT_TRUE(ok);
    ASSERT_EQ(CMessageFile().Open(), 1);
    CMessageFile messages;
    for (const auto& [number, text] : catalogue.texts)
        EXPECT_EQ(messages.GetText(number), text) << number;
    // Reading the whole catalogue must not have raised a single box.
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(BuiltDataFilesTest, StandardsFileFindsEveryWordByNameShortFormAndNumber) {
    bool ok = false;
    const datafiles::StandardsList list =
        datafiles::parse_standards(datafiles::read_file(test_source_dir() + "/data/standards.txt", &ok));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
    for (const datafiles::Standard& s : list.standards) {
        // A new lookup for each word, so that no field is left over from the word before.
        CStandardLookup lookup;
        EXPECT_EQ(lookup.GetStandardName(s.number, 0), s.name);
        ASSERT_TRUE(lookup.SearchByName(s.name)) << s.name;
        EXPECT_EQ(lookup.m_number, s.number);
        EXPECT_EQ(lookup.m_kind, s.kind);
        ASSERT_TRUE(lookup.SearchByName(s.shortForm)) << s.shortForm;
        EXPECT_EQ(lookup.m_number, s.number);
        // A search by short form still reports the full name.
        EXPECT_EQ(lookup.m_name, s.name);
    }
}

TEST_F(BuiltDataFilesTest, EmptyVocabOpensWithTheHeaderLockKept) {
    // A copy, since the open keeps the header lock.
    std::filesystem::copy_file(test_data_dir() + "/OLVOCAB.VDF", path("olvocab.vdf"));
    CVocab vocab;
    // Mode 1 is the one that keeps the header lock.
    ASSERT_TRUE(vocab.Open(path("olvocab.vdf"), 1));
    EXPECT_EQ(GetVocabRecordCount(vocab.m_handle), 0u);
    CloseVocab(vocab.m_handle);
    EXPECT_TRUE(boxes_.boxes.empty());
}

} // namespace
