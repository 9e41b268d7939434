// The vocab backup and restore killed before each of their steps. A backup changes the backup and its
// previous generation as one: the next look finds the old backup with the older one, or the new backup with
// the old one as the previous. A restore replaces the vocab together with the journal of a merge that was cut
// short beside it: the next open finds the old vocab (the merge then finished into it) or the backup as it
// was, never the backup with the old vocab's merge carried out on it.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/config/app_settings.h"
#include "core/vocab/merge_journal.h"
#include "core/vocab/vocab.h"
#include "files/validation/program_vocab.h"
#include "files/validation/vocab_backup_dlg.h"
#include "platform/framework/winapp.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/killed_child.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tools/host/tool_host.h"

namespace fs = std::filesystem;
using namespace validatortest;

namespace {

class SettingsHost : public ToolHost {
public:
    std::string SettingsPath() const override { return settings; }
    std::string settings;
};

class VocabBackupKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.emplace();
        g_app_settings.messageDir = test_data_dir();
        g_app_settings.programDir = test_data_dir();
        g_app_settings.language = 0;
        g_app_settings.logPath = Path("ostrel.log");
        host_.settings = Path("ostrel.des");
        services_.ToolHost(&host_);
        desk_.ProgramResources({"validation.rct", "tool_pictures.rct", "stock_pictures.rct"});
        make_vocab_file(Path("olvocab.vdf"));
        fs::create_directory(Path("Backups"));
    }
    void TearDown() override {
        if (vocab_handle()) close_program_vocab();
        CMessageFile().Close();
        settings_.reset();
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Runs the dialog in `mode` to its OK in a child killed before its `killAt`th step: -1 when it was.
    int DialogInChild(int mode, int killAt) {
        return run_killed_before_step(killAt, [&](const KillStep& step) {
            if (!reopen_program_vocab()) return false;
            CVocabBackupDlg dialog;
            dialog.m_nMode = mode;
            if (!dialog.Create(IDD_VOCAB_BACKUP)) return false;
            dialog.ShowWindow(SW_SHOW);
            desk_.pump(dialog.m_hWnd);
            boxes_.answers = {IDOK};
            file_change_hook() = step;
            desk_.click(GetDlgItem(dialog.m_hWnd, IDOK), dialog.m_hWnd);
            return true;
        });
    }

    // The names beside the files that replacements make, in `folder`.
    std::string SideFiles(const std::string& folder) const {
        std::set<std::string> sorted;
        for (const auto& entry : fs::directory_iterator(Path(folder)))
            if (entry.path().filename().string().find(".k5") != std::string::npos)
                sorted.insert(entry.path().filename().string());
        std::string names;
        for (const std::string& name : sorted)
            names += name + " ";
        return names;
    }

    // Whether the working vocab, as the program opens it, holds an item of that name.
    bool VocabHolds(const std::string& name) {
        CVocab vocab;
        EXPECT_TRUE(vocab.Open(Path("olvocab.vdf"), 0));
        if (!vocab.m_handle) return false;
        CVocab search;
        const bool found = search.SearchItem(vocab.m_handle, name);
        CloseVocab(vocab.m_handle);
        return found;
    }

    TempDir temp_{memory_temp_parent()};
    const std::string dir_ = temp_.path();
    ScopedWorkingFolder folder_{dir_};
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_};
    DialogDesktop desk_;
    CWinApp app_{"Vocab backup kill test"};
    SettingsHost host_;
    AnsweredBoxes boxes_;
    std::optional<ScopedSettings> settings_;
    ScopedServices services_;
};

TEST_F(VocabBackupKillTest, ABackupKilledAtAnyStepKeepsOneWholeGeneration) {
    const std::string vocab = read_file(Path("olvocab.vdf"));
    auto put_back = [&] {
        fs::remove_all(Path("Backups"));
        temp_.write("Backups/OLVOCAB.VDF", "the first backup");
        temp_.write("Backups/OLVOCAB.BAK", "the backup before it");
    };
    auto state = [&] {
        return read_file(Path("Backups/OLVOCAB.VDF")) + "|" + read_file(Path("Backups/OLVOCAB.BAK"));
    };
    const std::string before = "the first backup|the backup before it";
    const std::string after = vocab + "|the first backup";
    put_back();
    const int steps = DialogInChild(BACKUP_MODE_BACKUP, 0);
    ASSERT_GT(steps, 0);
    ASSERT_EQ(state(), after);
    ASSERT_EQ(SideFiles("Backups"), "");
    int afters = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt) + " of " + std::to_string(steps));
        put_back();
        ASSERT_EQ(DialogInChild(BACKUP_MODE_BACKUP, killAt), -1);
        // The next look: a restore reading the backup, or a program's start cleaning the folder.
        if (killAt % 2)
            file_remove_stale_scratch(Path("Backups/OLVOCAB.VDF"));
        else
            file_remove_stale_scratches_in(Path("Backups"));
        const std::string seen = state();
        ASSERT_TRUE(seen == before || seen == after) << seen;
        afters += seen == after;
        file_remove_stale_scratches_in(Path("Backups"));
        EXPECT_EQ(state(), seen);
        EXPECT_EQ(SideFiles("Backups"), "");
    }
    EXPECT_GT(afters, 0);
    EXPECT_LT(afters, steps);
}

TEST_F(VocabBackupKillTest, ARestoreKilledAtAnyStepNeverCarriesTheOldVocabsMergeOutOnTheBackup) {
    ASSERT_EQ(vocab_create_empty(Path("Backups/OLVOCAB.VDF")), 1);
    const std::string backup = read_file(Path("Backups/OLVOCAB.VDF"));
    const std::string vocab = read_file(Path("olvocab.vdf"));
    // A merge into the working vocab that was cut short: its journal inserts the verb MERGED.
    MergeJournal merge;
    MergeJournalItem item;
    item.action = MERGE_ITEM_INSERT;
    item.sourcePosition = 1;
    item.key = "MERGED";
    DWORD length = 0;
    BYTE* record = PackVocabItem(named_item(ITEM_USER_VERB, "MERGED"), &length);
    item.record.assign(record, record + length);
    mem_free(record);
    merge.items.push_back(item);
    const std::string journal = merge_journal_path(Path("olvocab.vdf"));
    {
        MergeJournalHold hold;
        ASSERT_TRUE(merge_journal_write(journal, merge, &hold));
    }
    const std::string pending = read_file(journal);
    auto put_back = [&] {
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("olvocab.vdf", 0) == 0) fs::remove(entry.path());
        temp_.write("olvocab.vdf", vocab);
        temp_.write(fs::path(journal).filename().string(), pending);
    };
    // Restored whole: the backup as it was, without the merge.
    put_back();
    const int steps = DialogInChild(BACKUP_MODE_RESTORE, 0);
    ASSERT_GT(steps, 0);
    EXPECT_EQ(read_file(Path("olvocab.vdf")), backup);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(VocabHolds("MERGED"));
    int restored = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt) + " of " + std::to_string(steps));
        put_back();
        ASSERT_EQ(DialogInChild(BACKUP_MODE_RESTORE, killAt), -1);
        // The next open of the vocab finishes what it finds: the replacement, then a merge.
        const bool old = VocabHolds("COUNT");
        restored += !old;
        EXPECT_EQ(VocabHolds("MERGED"), old) << "the merge belongs to the old vocab only";
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(read_file(Path("Backups/OLVOCAB.VDF")), backup);
        file_remove_stale_scratches_in(dir_);
        EXPECT_EQ(SideFiles("."), "");
        if (HasFailure()) return;
    }
    EXPECT_GT(restored, 0);
    EXPECT_LT(restored, steps);
}

} // namespace
