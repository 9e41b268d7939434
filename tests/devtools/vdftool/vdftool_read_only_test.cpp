// vdftool on a record file it cannot write (a message file in a program folder installed for all users):
// list and get read it as it stands, check walks it, and none of them makes, changes or removes anything
// in its folder. A journal that a killed writer left beside it is reported and left as it is, and nothing
// is reclaimed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "devtools/datafiles/data_builders.h"
#include "devtools/vdftool/vdftool.h"
#include "tests/devtools/vdftool/vdftool_run.h"
#include "tests/support/left_journal.h"
#include "tests/support/unwritable_folder.h"

namespace {

std::map<std::string, std::string> contents_of(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = read_file(entry.path().string());
    return files;
}

class VdftoolReadOnly : public ::testing::TestWithParam<std::tuple<Unwritable, bool>> {};

TEST_P(VdftoolReadOnly, ListGetAndCheckReadTheFileAsItStands) {
    const Unwritable way = std::get<0>(GetParam());
    const bool journal = std::get<1>(GetParam());
    const std::string unavailable = unwritable_unavailable(way);
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    TempDir root;
    open_to_everyone(root.path());
    root.mkdir("program");
    root.mkdir("run");
    const std::string program = root / "program", run = root / "run", file = program + "/OLMSG.VDF";
    std::error_code ec;
    std::filesystem::create_hard_link(vdftool_program(), run + "/vdftool", ec);
    if (ec) std::filesystem::copy_file(vdftool_program(), run + "/vdftool");
    std::string error;
    ASSERT_TRUE(datafiles::build_message_file(
        file, {datafiles::message_record(100, "Hundred"), datafiles::message_record(200, "Two hundred")},
        &error))
        << error;
    if (journal) {
        ASSERT_TRUE(leave_whole_journal(file, datafiles::message_record(300, "Killed")));
    }
    hand_to_runner(way, run);
    const auto before = contents_of(program);
    SealedFolder sealed(program);

    const std::string pending = "OLMSG.VDF cannot be written and is read as it stands: the journal beside it";
    const std::string leftover = "left over: the journal beside the file holds a change cut short";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;  // a line the output holds
        std::string err;  // a line standard error holds (with the journal)
        std::string none; // what no line of the output begins with
    };
    const Case cases[] = {
        {"list", {"list", file}, 0, "100\tHundred\n200\tTwo hundred\n", pending, "300"},
        {"get", {"get", file, "0", "200"}, 0, "200\tTwo hundred\n", pending, ""},
        {"check",
         {"check", file},
         journal ? VDFTOOL_CHECK_LEFTOVERS : VDFTOOL_CHECK_SOUND,
         journal ? leftover : "2 records",
         "",
         ""},
        {"check --reclaim",
         {"check", "--reclaim", file},
         journal ? VDFTOOL_CHECK_LEFTOVERS : VDFTOOL_CHECK_SOUND,
         journal ? "left over: nothing reclaimed: the file cannot be written" : "2 records",
         "",
         "reclaimed:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = {run + "/vdftool"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const int status = run_unwritable(way, program, argv, run, run + "/out.txt", run + "/err.txt");
        const std::string out = read_file(run + "/out.txt"), err = read_file(run + "/err.txt");
        EXPECT_EQ(status, c.status) << out << err;
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        if (!c.none.empty()) {
            EXPECT_EQ(("\n" + out).find("\n" + c.none), std::string::npos) << out;
        }
        if (!c.err.empty()) {
            EXPECT_EQ(err.find(c.err) != std::string::npos, journal) << err;
        }
        EXPECT_EQ(contents_of(program), before);
    }
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<Unwritable, bool>>& info) {
    std::string name =
        std::get<0>(info.param) == Unwritable::AnotherUsersFolder ? "AnotherUsersFolder" : "ReadOnlyMount";
    return name + (std::get<1>(info.param) ? "WithAJournalBesideTheFile" : "");
}

INSTANTIATE_TEST_SUITE_P(Ways, VdftoolReadOnly,
                         ::testing::Combine(::testing::Values(Unwritable::AnotherUsersFolder,
                                                              Unwritable::ReadOnlyMount),
                                            ::testing::Bool()),
                         case_name);

} // namespace
