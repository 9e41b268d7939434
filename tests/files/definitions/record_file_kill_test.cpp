// Create Record File for a file item, answered Yes to replacing both files, killed before each of its steps
// (every write and every name it makes, renames or removes): the next look at the files (the engine opening
// the record file, the engine reading the description, the start's cleaning of the folder) finds the old
// description with the old record file and its 50 records, byte for byte, or the new pair, never one of each.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/values/scoped_cell.h"
#include "files/definitions/record_file_creation.h"
#include "tests/files/definitions/file_item_fixture.h"
#include "tests/support/keyed_user_file.h"
#include "tests/support/killed_child.h"

namespace fs = std::filesystem;

namespace {

class RecordFileKillTest : public FileItemTest {
protected:
    void SetUp() override {
        FileItemTest::SetUp();
        // Two items of one short name: the old pair is made for the first, the new one for the second.
        MakeFileItem("OLD LOG", {16, 512, {8}, "LOGF"});
        MakeFileItem("LOG", {16, 1024, {8, 4}, "LOGF"});
        ASSERT_TRUE(CreateRecordFileForItem(vocab(), folder_, OemText("OLD LOG")));
        {
            ScopedInternalRecordFiles files(folder_);
            ASSERT_EQ(insert_keyed_records("LOGF", 2, 50,
                                           [](int i, std::vector<ValueCell*>& cells) {
                                               value_set_text(cells[0], "K" + std::to_string(100 + i));
                                               value_set_text(cells[1], "entry " + std::to_string(i));
                                           }),
                      50);
        }
        old_ = Pair();
        ASSERT_EQ(RecordCount(), 50);
        // Each child opens the vocab for itself.
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        const int steps = CreateInChild(0);
        ASSERT_GT(steps, 0);
        steps_ = steps;
        new_ = Pair();
        ASSERT_NE(new_, old_);
        ASSERT_EQ(SideFiles(), "");
    }

    std::string Des() const { return folder_ + "LOGF.DES"; }
    std::string Vdf() const { return folder_ + "LOGF.VDF"; }
    std::string Pair() const {
        return (fs::exists(Des()) ? read_file(Des()) : "-") + "|" +
               (fs::exists(Vdf()) ? read_file(Vdf()) : "-");
    }
    void PutOldPair() const {
        fs::remove_all(files_.path());
        fs::create_directories(files_.path());
        const size_t cut = old_.find('|');
        files_.write("LOGF.DES", old_.substr(0, cut));
        files_.write("LOGF.VDF", old_.substr(cut + 1));
    }
    std::string SideFiles() const { return replacement_side_files(files_.path()); }

    // The records of the record file as the engine counts them, or -1 when it does not open.
    int RecordCount() const {
        VdfHandle handle{};
        ScopedCell path;
        value_set_text(path.get(), Vdf());
        CVdfEngine engine;
        if (engine.Execute(&handle, path.get(), VDF_OP_OPEN, 0, nullptr, nullptr, 0) != VDF_OK) return -1;
        BYTE count[4] = {};
        const int status = engine.Execute(&handle, nullptr, VDF_OP_RECORD_COUNT, 0, count, nullptr, 0);
        engine.Execute(&handle, nullptr, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        return status == VDF_OK ? int(read_le32(count)) : -1;
    }

    // Creates the new pair in a child killed before its `killAt`th step: -1 when it was.
    int CreateInChild(int killAt) {
        return run_killed_before_step(killAt, [&](const KillStep& step) {
            CVocab opened;
            if (!opened.Open(vocab_path_, 0)) return false;
            set_vocab_handle(opened.m_handle);
            boxes_.answers = {BOX_RESULT_YES};
            file_change_hook() = step;
            vdf_state().beforeUnitWrite = step;
            return CreateRecordFileForItem(vocab(), folder_, OemText("LOG"));
        });
    }

    TempDir files_{memory_temp_parent()};
    const std::string folder_ = files_.path() + "/";
    std::string old_, new_;
    int steps_ = 0;
};

TEST_F(RecordFileKillTest, AKillBeforeAnyStepLeavesTheOldPairOrTheNewOne) {
    struct Look {
        const char* what;
        std::function<void()> look;
    };
    const Look looks[] = {
        {"the engine opens the record file", [&] { RecordCount(); }},
        {"the engine reads the description",
         [&] {
             std::vector<BYTE> block(DES_HEADER_BLOCK_SIZE);
             read_des_header(Des(), &block);
         }},
        {"the start cleans the folder", [&] { file_remove_stale_scratches_in(files_.path()); }},
    };
    int newPairs = 0;
    for (const Look& look : looks) {
        for (int killAt = 1; killAt <= steps_; ++killAt) {
            SCOPED_TRACE(std::string(look.what) + ", killed before step " + std::to_string(killAt) + " of " +
                         std::to_string(steps_));
            PutOldPair();
            ASSERT_EQ(CreateInChild(killAt), -1);
            look.look();
            const std::string pair = Pair();
            ASSERT_TRUE(pair == old_ || pair == new_) << "a description of one pair beside the other's file";
            newPairs += pair == new_;
            if (pair == old_) {
                EXPECT_EQ(RecordCount(), 50);
            }
            // Whatever the look left beside the files goes with the folder's cleaning, the pair unchanged.
            file_remove_stale_scratches_in(files_.path());
            EXPECT_EQ(Pair(), pair);
            EXPECT_EQ(SideFiles(), "");
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(newPairs, 0);
    EXPECT_LT(newPairs, steps_ * int(std::size(looks)));
}

} // namespace
