// The message file and the standards file are only read: their opens write nothing into them, so they
// open from a folder the user cannot write. A low file type (0 or 1) is taken as raised without being
// written back; a type above 3 is still refused, and a journal beside the file is reported, not replayed.
#include <cstring>

#include "core/records/vdf_engine.h"
#include "core/standards/standard_lookup.h"
#include "devtools/datafiles/data_builders.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/support/left_journal.h"

namespace {

using datafiles::message_record;
using datafiles::standard_record;

// One of the two files: how it is built, opened and read.
struct ProgramFile {
    const char* name;
    const char* fileName;
    int refusedExit;
    bool (*build)(const std::string& path);
    int (*open)();
    std::string (*read)();
    std::vector<BYTE> (*record)();
};

bool build_messages(const std::string& path) {
    std::string error;
    return datafiles::build_message_file(path, {message_record(100, "Plain hundred")}, &error);
}
bool build_standards(const std::string& path) {
    std::string error;
    return datafiles::build_standards_file(path, {standard_record("ADD", "PLUS", 14)}, &error);
}

const ProgramFile kFiles[] = {
    {"message file", "OLMSG.VDF", MESSAGE_EXIT_UNREADABLE, build_messages,
     [] { return CMessageFile().Open(); }, [] { return CMessageFile().GetText(100); },
     [] { return message_record(101, "Killed"); }},
    {"standards file", "OLSTD.VDF", STANDARDS_EXIT_CODE, build_standards,
     [] { return int(CStandardLookup().OpenStandardsFile()); },
     [] { return CStandardLookup().GetStandardName(14, 0); },
     [] { return standard_record("SUBTRACT", "MINUS", 15); }},
};

class ProgramFileReadOnly : public StoreTest {
protected:
    void Close() {
        CMessageFile().Close();
        CStandardLookup::CloseStandardsFile();
    }
    // Sets the file type (the low 14 bits of the header's flags word) in place.
    void SetType(const std::string& file, DWORD type) {
        std::string bytes = read_file(file);
        const DWORD flags = read_le32(reinterpret_cast<const BYTE*>(bytes.data()) + 4);
        BYTE word[4];
        write_le32(word, (flags & ~DWORD(VDF_FLAG_TYPE_MASK)) | type);
        bytes.replace(4, 4, reinterpret_cast<const char*>(word), 4);
        temp_.write(std::filesystem::path(file).filename().string(), bytes);
    }
};

TEST_F(ProgramFileReadOnly, LowTypesOpenWithoutBeingWrittenAndHighOnesAreRefused) {
    for (const ProgramFile& f : kFiles) {
        for (DWORD type : {0u, 1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::string(f.name) + ", type " + std::to_string(type));
            Close();
            const std::string file = path(f.fileName);
            std::filesystem::remove(file);
            ASSERT_TRUE(f.build(file));
            SetType(file, type);
            const std::string before = read_file(file);
            if (type > 3) {
                EXPECT_EQ(run_guarded([&] { return f.open(); }), f.refusedExit);
            } else {
                ASSERT_EQ(f.open(), 1);
                EXPECT_NE(f.read(), "");
            }
            Close();
            EXPECT_EQ(read_file(file), before);
        }
    }
}

// A journal that a writer killed in the middle of an insert left beside the file stays as it is, the file
// is read as it stands, and standard error says so.
TEST_F(ProgramFileReadOnly, AJournalBesideTheFileIsReportedAndLeftAsItIs) {
    for (const ProgramFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        Close();
        const std::string file = path(f.fileName);
        std::filesystem::remove(file);
        ASSERT_TRUE(f.build(file));
        ASSERT_TRUE(leave_whole_journal(file, f.record()));
        const std::string before = read_file(file), journal = read_file(vdf_journal_path(file));
        testing::internal::CaptureStderr();
        ASSERT_EQ(f.open(), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(f.read(), "");
        Close();
        EXPECT_NE(said.find(std::string(f.fileName) +
                            " is read as it stands: the journal beside it holds a change"),
                  std::string::npos)
            << said;
        EXPECT_EQ(read_file(file), before);
        EXPECT_EQ(read_file(vdf_journal_path(file)), journal);
    }
}

} // namespace
