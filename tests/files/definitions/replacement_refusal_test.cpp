// The files library's replacements of an existing file (the Create dialog's record file made from a
// description, a recovery copy made anew over an existing destination, a conversion to text over an
// existing text file) are refused while another process has the file open: the file stays byte for byte,
// no scratch file is left, and the refusal names the file. Once the other has closed it, each goes through.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "core/records/vdf_engine.h"
#include "files/definitions/file_replacement.h"
#include "files/definitions/record_file_creation.h"
#include "files/recovery/recovery_copy.h"
#include "files/totext/file_to_text.h"
#include "platform/base/file_replace.h"
#include "platform/base/lowfile.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/support/file_held_elsewhere.h"

namespace {

struct Replacement {
    const char* name;
    const char* target;
    // Replaces the target in `dir`: 0 when done, else the refusal's status, with its text in *said.
    std::function<int(const TempDir& dir, std::string* said)> replace;
};

const Replacement kReplacements[] = {
    {"record file from a description", "T.VDF",
     [](const TempDir& dir, std::string*) {
         dir.write("t.des", "page=256\r\nkey=1\r\nposition=0\r\nlength=8\r\nsegment=n\r\n");
         return CreateRecordFileFromDes(dir / "t.des", dir / "T.VDF");
     }},
    {"recovery copy made anew", "T.VDF",
     [](const TempDir& dir, std::string* said) {
         validatortest::make_typed_file(dir / "SOURCE.VDF", 20, 40);
         const RecoveryCopyResult result =
             recovery_copy(dir / "SOURCE.VDF", dir / "T.VDF", 0, false, nullptr);
         *said = result.message;
         return result.copied ? 0 : 1;
     }},
    {"text of a record file", "T.VDF",
     [](const TempDir& dir, std::string*) {
         TextTarget text;
         if (!text.Begin(dir / "T.VDF") || !text.Append("a;b\r\n")) return EIO;
         return text.Commit();
     }},
};

TEST(ReplacementRefusal, AFileAnotherProgramHasOpenStaysAsItIs) {
    for (const Replacement& r : kReplacements) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        const std::string target = dir / r.target;
        validatortest::make_typed_file(target, 5, 30);
        const std::string before = read_file(target);
        std::string said;
        {
            FileHeldElsewhere other([&] { return vdf_open_shared(target.c_str(), _O_RDWR) >= 0; });
            ASSERT_TRUE(other.Holding());
            EXPECT_NE(r.replace(dir, &said), 0);
            EXPECT_EQ(read_file(target), before);
            EXPECT_FALSE(std::filesystem::exists(target + FILE_SCRATCH_SUFFIX));
            if (!said.empty()) {
                EXPECT_EQ(said, replacement_refused_text(target, EBUSY));
            }
        }
        EXPECT_EQ(r.replace(dir, &said), 0) << said;
        EXPECT_NE(read_file(target), before);
    }
    EXPECT_EQ(replacement_refused_text("T.VDF", EBUSY),
              "T.VDF is open in another program: it has not been replaced, and nothing has been changed.");
}

} // namespace
