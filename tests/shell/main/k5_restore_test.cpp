// The real k5: Vocab Restore takes only a backup the program could open as its vocab. A backup of random
// bytes, a cut one, one whose index is damaged and a sound record file that is no vocab are each refused
// with a box; the working vocab stays byte for byte and is open again afterwards. A sound backup is put in
// place.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/vocab/vocab.h"
#include "shell/app/ide_commands.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"

using namespace validatortest;

namespace {

const std::string kRefused =
    "The vocab backup Backups/OLVOCAB.VDF is damaged or is no vocab.  It has not been "
    "restored; your vocab has not been changed.";

// Bytes that are no record file: a fixed pseudo-random run.
std::string random_bytes(size_t count) {
    std::string bytes(count, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Opens Vocab Restore and answers its question with OK, then the box `box` when one is given; then opens
// the vocab validation, which needs the vocab open again, to show the program still has it.
std::string restore_script(const std::string& box) {
    std::string script =
        "advance 4000\nmenu id=" + std::to_string(ID_VOCAB_RESTORE) +
        "\n"
        "expect-window text=\"Vocab Restore\"\n"
        "click id=1 in=\"Vocab Restore\"\n"
        "expect-window class=Static text=\"Are you sure that you want to overwrite your Vocab?\"\n"
        "answer OK\n";
    if (!box.empty()) script += "expect-window class=Static text=\"" + box + "\"\nanswer OK\n";
    return script + "expect-gone text=\"Vocab Restore\"\nmenu id=" + std::to_string(ID_VOCAB_VALIDATION) +
           "\n"
           "expect-window text=\"Vocab Validation\"\n"
           "click id=1 in=\"Vocab Validation\"\n"
           "expect-text id=653 in=\"Vocab Validation\" \"Vocab\"\n"
           "click id=2 in=\"Vocab Validation\"\n"
           "expect-gone text=\"Vocab Validation\"\n"
           "quit 0\n";
}

void prepare(const TempDir& work) {
    prepare_program(work);
    work.write("ostrel.des", "");
    make_vocab_file(work / "OLVOCAB.VDF");
    for (const char* name : {"OLMSG.VDF", "OLSTD.VDF"})
        std::filesystem::copy_file(test_data_dir() + "/" + name, work / name);
    std::filesystem::create_directory(work / "Backups");
}

// A backup the program could not open, as each case makes it beside a sound vocab.
struct RefusedBackup {
    const char* name;
    void (*make)(const TempDir& work);
};
const RefusedBackup kRefusedBackups[] = {
    {"random bytes", [](const TempDir& work) { work.write("Backups/OLVOCAB.VDF", random_bytes(20000)); }},
    {"cut in half",
     [](const TempDir& work) {
         const std::string whole = read_file(work / "OLVOCAB.VDF");
         work.write("Backups/OLVOCAB.VDF", whole.substr(0, whole.size() / 2));
     }},
    {"damaged index",
     [](const TempDir& work) {
         const std::string backup = work / "Backups/OLVOCAB.VDF";
         std::filesystem::copy_file(work / "OLVOCAB.VDF", backup);
         const FileLayout layout(backup);
         const uint64_t root = layout.PageOffset(layout.Root()) + VDF_INDEX_PAGE_HEADER;
         patch_word(backup, root + layout.header.desc(0, VDF_D_ENTRY_LENGTH), 0x7FFFFFF0);
     }},
    {"a record file that is no vocab",
     [](const TempDir& work) { make_typed_file(work / "Backups/OLVOCAB.VDF", 30, 60); }},
};

// Each backup is a test of its own, so that no test runs long.
class K5RefusedBackup : public ::testing::TestWithParam<RefusedBackup> {};

TEST_P(K5RefusedBackup, IsRefusedAndTheVocabStays) {
    TempDir work;
    prepare(work);
    GetParam().make(work);
    const std::string vocab = read_file(work / "OLVOCAB.VDF");
    const std::string backup = read_file(work / "Backups/OLVOCAB.VDF");
    std::string errors;
    EXPECT_EQ(run_k5(work, restore_script(kRefused), &errors), 0) << errors;
    EXPECT_EQ(read_file(work / "OLVOCAB.VDF"), vocab);
    EXPECT_EQ(read_file(work / "Backups/OLVOCAB.VDF"), backup);
    EXPECT_FALSE(std::filesystem::exists(work / "OLVOCAB.VDF.tmp"));
}

INSTANTIATE_TEST_SUITE_P(K5Restore, K5RefusedBackup, ::testing::ValuesIn(kRefusedBackups),
                         [](const ::testing::TestParamInfo<RefusedBackup>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += *c == ' ' ? '_' : *c;
                             return name;
                         });

TEST(K5Restore, ASoundBackupReplacesTheVocab) {
    TempDir work;
    prepare(work);
    make_vocab_file(work / "Backups/OLVOCAB.VDF");
    // The working vocab differs from the backup: it is empty.
    std::filesystem::remove(work / "OLVOCAB.VDF");
    ASSERT_EQ(vocab_create_empty(work / "OLVOCAB.VDF"), 1);
    const std::string backup = read_file(work / "Backups/OLVOCAB.VDF");
    ASSERT_NE(read_file(work / "OLVOCAB.VDF"), backup);
    std::string errors;
    EXPECT_EQ(run_k5(work, restore_script(""), &errors), 0) << errors;
    EXPECT_EQ(read_file(work / "OLVOCAB.VDF"), backup);
}

} // namespace
