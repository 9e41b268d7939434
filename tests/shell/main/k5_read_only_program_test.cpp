// The real k5 installed for all users: the program in bin/ and OLMSG.VDF and OLSTD.VDF in share/ostrel/ of a
// prefix that the user cannot write (root's, modes 0755 and 0644, or a read-only mount), the vocab, the
// settings and the log in the user's own working folder. "k5 EDIT" starts the development environment and
// ends normally, and nothing in the program folder is made, changed or removed, not even when a journal that
// a killed writer left lies beside the message file: that one is reported on standard error and left as it
// is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/values/bcd.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/left_journal.h"
#include "tests/support/unwritable_folder.h"

namespace {

// Every file of a folder with its bytes (the program itself, hundreds of megabytes, by its size and time).
std::map<std::string, std::string> contents_of(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        files[name] = name == "k5" ? std::to_string(entry.file_size()) + " bytes of " +
                                         std::to_string(entry.last_write_time().time_since_epoch().count())
                                   : read_file(entry.path().string());
    }
    return files;
}

// The record of a message that a killed writer was inserting: its number, then its text.
std::vector<BYTE> message_record(LONG number, const std::string& text) {
    std::vector<BYTE> record = {VDF_TAG_NUMBER, 0, BCD_SIZE};
    const BYTE* bcd = long_to_bcd(number);
    record.insert(record.end(), bcd, bcd + BCD_SIZE);
    record.insert(record.end(), {VDF_TAG_TEXT, BYTE(text.size() >> 8), BYTE(text.size())});
    record.insert(record.end(), text.begin(), text.end());
    return record;
}

class K5ReadOnlyProgramTest : public ::testing::TestWithParam<std::tuple<Unwritable, bool>> {};

TEST_P(K5ReadOnlyProgramTest, EditStartsAndEndsAndLeavesTheProgramFolderAsItWas) {
    const Unwritable way = std::get<0>(GetParam());
    const bool journal = std::get<1>(GetParam());
    const std::string unavailable = unwritable_unavailable(way);
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    // The layout `cmake --install` makes in a prefix: the program in bin/, its own files in share/ostrel/.
    TempDir root;
    open_to_everyone(root.path());
    root.mkdir("prefix/bin");
    root.mkdir("prefix/share/ostrel");
    root.mkdir("work");
    const std::string prefix = root / "prefix", bin = prefix + "/bin", data = prefix + "/share/ostrel";
    const std::string work = root / "work";
    std::error_code ec;
    std::filesystem::create_hard_link(k5_path(), bin + "/k5", ec);
    if (ec) std::filesystem::copy_file(k5_path(), bin + "/k5");
    for (const char* name : {"OLMSG.VDF", "OLSTD.VDF", "OLVOCAB.VDF"})
        std::filesystem::copy_file(test_data_dir() + "/" + name, data + "/" + name);
    if (journal) {
        ASSERT_TRUE(leave_whole_journal(data + "/OLMSG.VDF", message_record(99999, "killed")));
    }
    // The user's working folder holds a copy of the empty vocab and the settings file.
    std::filesystem::copy_file(data + "/OLVOCAB.VDF", work + "/OLVOCAB.VDF");
    root.write("work/ostrel.des", "");
    root.write("work/script.txt", "advance 4000\nexpect-window id=59392\nmenu id=57665\n");
    hand_to_runner(way, work);
    const auto programBefore = contents_of(bin), dataBefore = contents_of(data);
    SealedFolder sealedProgram(bin), sealedData(data);

    ScopedEnv script("OSTREL_SCRIPT", work + "/script.txt");
    ScopedEnv display("OSTREL_DISPLAY", "headless");
    ScopedEnv registry("OSTREL_REGISTRY_DIR", work + "/registry");
    ScopedEnv home("HOME", work);
    ScopedEnv cache("XDG_CACHE_HOME", work + "/cache");
    const int status = run_unwritable(way, prefix, {bin + "/k5", "EDIT"}, work, work + "/stdout.txt",
                                      work + "/stderr.txt", 120);
    const std::string errors = read_file(work + "/stderr.txt");
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(contents_of(bin), programBefore);
    EXPECT_EQ(contents_of(data), dataBefore);
    const std::string log = read_file(work + "/ostrel.log");
    EXPECT_NE(log.find("Ostrel started."), std::string::npos) << log;
    EXPECT_EQ(errors.find("OLMSG.VDF is read as it stands: the journal beside it holds a change") !=
                  std::string::npos,
              journal)
        << errors;
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<Unwritable, bool>>& info) {
    std::string name =
        std::get<0>(info.param) == Unwritable::AnotherUsersFolder ? "AnotherUsersFolder" : "ReadOnlyMount";
    return name + (std::get<1>(info.param) ? "WithAJournalBesideTheMessageFile" : "");
}

INSTANTIATE_TEST_SUITE_P(Ways, K5ReadOnlyProgramTest,
                         ::testing::Combine(::testing::Values(Unwritable::AnotherUsersFolder,
                                                              Unwritable::ReadOnlyMount),
                                            ::testing::Bool()),
                         case_name);

} // namespace
