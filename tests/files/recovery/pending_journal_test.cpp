// The recovery copy and the validator over a file whose writer was killed in the middle of an update,
// after its journal was whole: both see the file as the next opener will (every committed record, the
// update's record in its new form), and neither writes the file or its journal. A journal that is there
// and cannot be read, or what lies in its place and is no journal, is named, and nothing is copied past it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "core/records/vdf_journal.h"
#include "files/recovery/recovery_copy.h"
#include "files/validation/file_validator.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/support/bounded_child.h"
#include "tests/support/things_in_place.h"

using namespace validatortest;

namespace {

constexpr int kRecords = 300;
constexpr DWORD kTotal = kRecords + 1; // with the record of key "abcde"
constexpr int kUpdated = 150;

// The new form of the updated record: its payload grows from one page to four.
std::vector<BYTE> new_record() {
    return vdftest::typed_record({vdftest::text_field(typed_key(kUpdated)), vdftest::number_field("42"),
                                  vdftest::text_field(std::string(900, 'N'))});
}

// Runs the update of record kUpdated; `beforeWrite` hears every unit write (the journal's first).
int run_update(const std::string& path, const std::function<void()>& beforeWrite) {
    vdftest::Handle h;
    if (h.open(path) != VDF_OK) return 1;
    vdftest::Cell key(typed_key(kUpdated));
    std::vector<BYTE> record;
    if (h.get(VDF_OP_GET_EQUAL, key, 0, &record) != VDF_OK) return 2;
    vdf_state().beforeUnitWrite = beforeWrite;
    const int status = h.update(new_record());
    vdf_state().beforeUnitWrite = nullptr;
    return status;
}

// The records of `path` through the engine, in key order.
std::vector<std::vector<BYTE>> engine_records(const std::string& path) {
    std::vector<std::vector<BYTE>> records;
    vdftest::Handle h;
    EXPECT_EQ(h.open(path), VDF_OK);
    vdftest::Cell key;
    std::vector<BYTE> record;
    for (int status = h.get(VDF_OP_GET_FIRST, key, 0, &record); status == VDF_OK;
         status = h.get(VDF_OP_GET_GREATER, key, 0, &record))
        records.push_back(record);
    return records;
}

class PendingJournalTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
    // The source as it was before the update, and the writes the update makes.
    void SetUp() override {
        make_typed_file(Path("fresh.vdf"), kRecords, 200);
        before_ = read_file(Path("fresh.vdf"));
        dir_.write("count.vdf", before_);
        ASSERT_EQ(run_update(Path("count.vdf"), [this] { ++writes_; }), VDF_OK);
        expected_ = engine_records(Path("count.vdf"));
        ASSERT_EQ(expected_.size(), size_t(kTotal));
    }
    TempDir dir_;
    std::string before_;
    int writes_ = 0;
    std::vector<std::vector<BYTE>> expected_;
};

TEST_F(PendingJournalTest, CopyAndValidationSeeTheFileAsItsNextOpener) {
    // Write 1 is the journal's; a kill before it leaves the file as it was, later ones a whole journal
    // and a file that holds some of its units.
    ASSERT_GT(writes_, 2);
    const std::vector<std::vector<BYTE>> old = engine_records(Path("fresh.vdf"));
    for (int stop = 1; stop <= writes_; ++stop) {
        SCOPED_TRACE("killed before write " + std::to_string(stop) + " of " + std::to_string(writes_));
        const std::string source = Path("s.vdf");
        std::filesystem::remove(vdf_journal_path(source));
        dir_.write("s.vdf", before_);
        vdftest::ChildProcess writer([&](int, int) {
            int left = stop;
            return run_update(source, [&] {
                if (--left == 0) raise(SIGKILL);
            });
        });
        ASSERT_TRUE(writer.started());
        EXPECT_EQ(writer.wait(), -1);
        const std::string file = read_file(source), journal = read_file(vdf_journal_path(source));
        const std::vector<std::vector<BYTE>>& opened = stop > 1 ? expected_ : old;

        // The copy holds every record the opener finds, the update's in the form the opener finds.
        const std::string copy = Path("copy.vdf");
        std::filesystem::remove(copy);
        const RecoveryCopyResult result = recovery_copy(source, copy, 0, false, nullptr);
        EXPECT_TRUE(result.copied) << result.message;
        EXPECT_EQ(result.counts.good, kTotal);
        EXPECT_TRUE(engine_records(copy) == opened) << "the copy holds other records than the opener finds";
        vdftest::expect_sound_file(copy);

        CFileValidator validator;
        ASSERT_EQ(validator.Open(source), 0);
        validator.Validate();
        EXPECT_EQ(validator.IsValid(), 1) << ::testing::PrintToString(validator.m_resultLines);
        EXPECT_EQ(validator.GetRecordCount(), kTotal);
        validator.Close();

        // Neither wrote the file or its journal; the opener then finds what both saw.
        EXPECT_EQ(read_file(source), file);
        EXPECT_EQ(read_file(vdf_journal_path(source)), journal);
        EXPECT_TRUE(engine_records(source) == opened) << "the opener finds other records";
        if (HasFailure()) return;
    }
}

TEST_F(PendingJournalTest, AJournalThatCannotBeReadIsNamed) {
    const std::string source = Path("s.vdf");
    dir_.write("s.vdf", before_);
    // A journal that no open reaches: a link that leads to itself.
    ASSERT_EQ(symlink(vdf_journal_path(source).c_str(), vdf_journal_path(source).c_str()), 0);
    const std::string file = read_file(source);

    const RecoveryCopyResult result = recovery_copy(source, Path("copy.vdf"), 0, false, nullptr);
    EXPECT_FALSE(result.copied);
    // The note says what lies where the journal belongs, by its path.
    EXPECT_EQ(result.message, vdf_journal_unreadable_note(source) + ".");
    EXPECT_NE(result.message.find(vdf_journal_path(source) + ", where its journal belongs, is a link"),
              std::string::npos)
        << result.message;
    EXPECT_FALSE(std::filesystem::exists(Path("copy.vdf")));

    CFileValidator validator;
    ASSERT_EQ(validator.Open(source), 0);
    validator.Validate();
    EXPECT_EQ(validator.IsValid(), 0);
    EXPECT_EQ(validator.GetResultLine(0), vdf_journal_unreadable_note(source));
    validator.Close();
    EXPECT_EQ(read_file(source), file);
}

// What lies where the journal belongs and is no journal (a FIFO that nobody writes would hold the readers'
// look at the journal for ever): the copy and the validation end at once, name the path and what is there,
// and leave the file and the thing as they were.
TEST(PendingJournalPlace, WhatIsNoJournalInItsPlaceIsNamedByTheCopyAndTheValidation) {
    std::vector<Thing> things(std::begin(kNotRegularThings), std::end(kNotRegularThings));
    things.push_back({kOtherFile.name, kOtherFile.kind, "a file that is not a journal"});
    for (const Thing& thing : things) {
        SCOPED_TRACE(thing.name);
        TempDir dir;
        const std::string source = dir / "s.vdf";
        make_typed_file(source, 20, 40);
        const std::string place = vdf_journal_path(source);
        ASSERT_TRUE(put_thing(thing.kind, place, dir / "elsewhere"));
        const std::string file = read_file(source), look = look_of_thing(place);
        const std::string named = place + ", where its journal belongs, is " + thing.words + ":";

        const BoundedOutcome copy = run_bounded([&] {
            const RecoveryCopyResult result = recovery_copy(source, dir / "copy.vdf", 0, false, nullptr);
            std::fprintf(stderr, "%s\n", result.message.c_str());
            return result.copied ? 1 : 0;
        });
        ASSERT_TRUE(copy.ended) << "the copy is not back after 10 seconds";
        EXPECT_EQ(copy.status, 0);
        EXPECT_EQ(copy.said, vdf_journal_unreadable_note(source) + ".\n");
        EXPECT_NE(copy.said.find(named), std::string::npos) << copy.said;
        EXPECT_FALSE(std::filesystem::exists(dir / "copy.vdf"));

        const BoundedOutcome validation = run_bounded([&] {
            CFileValidator validator;
            if (validator.Open(source) != 0) return 2;
            validator.Validate();
            std::fprintf(stderr, "%s\n", validator.GetResultLine(0).c_str());
            return validator.IsValid();
        });
        ASSERT_TRUE(validation.ended) << "the validation is not back after 10 seconds";
        EXPECT_EQ(validation.status, 0);
        EXPECT_NE(validation.said.find(named), std::string::npos) << validation.said;

        EXPECT_EQ(read_file(source), file);
        EXPECT_EQ(look_of_thing(place), look);
    }
}

} // namespace
