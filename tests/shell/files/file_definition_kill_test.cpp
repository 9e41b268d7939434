// The file definition dialog replacing an existing description and record file (OK to "File Exists"),
// killed before each step of putting the new pair in place: the next look (the engine opening the record
// file, the folder's cleaning) finds the old pair or the new one, never one of each.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/values/scoped_cell.h"
#include "files/dialogs/file_definition_dlg.h"
#include "tests/shell/files/file_dialog_fixture.h"
#include "tests/support/killed_child.h"

namespace fs = std::filesystem;

namespace {

using namespace session;
using Step = std::function<void(CFileDefinitionDlg&)>;

class FileDefinitionKillTest : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        answered_.answers = {};
        Define("CUSTOMER FILE", "2", [](CFileDefinitionDlg&) {});
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
        old_ = Pair();
        ASSERT_NE(old_, "-|-");
        CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
        vocab_ = read_file(dir_ / "olvocab.vdf");
    }

    // Runs the dialog to the end for a file of the short name "customer"; `beforeCreating` runs just
    // before the OK that makes the files.
    void Define(const std::string& longName, const std::string& indexes, const Step& beforeCreating) {
        CFileDefinitionDlg dialog;
        dialog.m_strClassPath = folder_;
        Session(dialog, std::vector<Step>{type(IDC_DEFINITION_LONG_NAME, longName), press(VK_RETURN),
                                          press(VK_RETURN), press(VK_RETURN),
                                          type(IDC_DEFINITION_INDEX_COUNT, indexes),
                                          type(IDC_DEFINITION_REGULAR_COUNT, "1"), press(VK_RETURN),
                                          beforeCreating, press(VK_RETURN), press(VK_ESCAPE)});
    }

    std::string Vdf() const { return folder_ + "customer.vdf"; }
    // The files of the folder, in name order, with what they hold.
    std::string Pair() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(files_.path()))
            if (entry.path().filename().string().find(".k5") == std::string::npos)
                names.insert(entry.path().filename().string());
        std::string pair;
        for (const std::string& name : names)
            pair += name + "=" + read_file(files_ / name) + "|";
        return pair.empty() ? "-|-" : pair;
    }
    std::string SideFiles() const { return replacement_side_files(files_.path()); }
    // The files as they were before the replacement: the old pair and the vocab without the new item.
    void PutBack() const {
        fs::remove_all(files_.path());
        fs::create_directories(files_.path());
        size_t from = 0;
        for (size_t end; (end = old_.find('|', from)) != std::string::npos; from = end + 1) {
            const std::string entry = old_.substr(from, end - from);
            const size_t cut = entry.find('=');
            files_.write(entry.substr(0, cut), entry.substr(cut + 1));
        }
        for (const char* side : {".journal", ".merge"})
            fs::remove(dir_ / (std::string("olvocab.vdf") + side));
        fs::remove(dir_ / "olvocab.vdf");
        dir_.write("olvocab.vdf", vocab_);
    }

    // The new definition in a child killed before its `killAt`th step from the OK that makes the files on.
    int DefineInChild(int killAt) {
        return run_killed_before_step(killAt, [&](const KillStep& step) {
            CVocab vocab;
            if (!vocab.Open(dir_ / "olvocab.vdf", 0)) return false;
            set_vocab_handle(vocab.m_handle);
            answered_.answers = {BOX_RESULT_OK};
            Define("CUSTOMER LIST", "3", [&](CFileDefinitionDlg&) { file_change_hook() = step; });
            return true;
        });
    }

    void OpenTheRecordFile() const {
        VdfHandle handle{};
        ScopedCell path;
        value_set_text(path.get(), Vdf());
        CVdfEngine engine;
        if (engine.Execute(&handle, path.get(), VDF_OP_OPEN, 0, nullptr, nullptr, 0) == VDF_OK)
            engine.Execute(&handle, nullptr, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
    }

    TempDir files_{memory_temp_parent()};
    const std::string folder_ = files_.path() + "/";
    std::string old_, vocab_;
};

TEST_F(FileDefinitionKillTest, AKillBeforeAnyStepLeavesTheOldPairOrTheNewOne) {
    PutBack();
    ASSERT_GT(DefineInChild(0), 0);
    const std::string whole = Pair();
    ASSERT_NE(whole, old_);
    ASSERT_EQ(SideFiles(), "");
    // Every kill until the pair is in place with nothing beside it; the vocab's import follows.
    int oldPairs = 0, newPairs = 0;
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        PutBack();
        ASSERT_EQ(DefineInChild(killAt), -1);
        if (Pair() == whole && SideFiles() == "") break;
        if (killAt % 2)
            OpenTheRecordFile();
        else
            file_remove_stale_scratches_in(files_.path());
        const std::string pair = Pair();
        ASSERT_TRUE(pair == old_ || pair == whole) << pair;
        oldPairs += pair == old_;
        newPairs += pair == whole;
        file_remove_stale_scratches_in(files_.path());
        EXPECT_EQ(Pair(), pair);
        EXPECT_EQ(SideFiles(), "");
        if (HasFailure()) return;
    }
    EXPECT_GT(oldPairs, 1);
    EXPECT_GT(newPairs, 1);
}

} // namespace
