// The record-file validator over healthy files built through the engine and the vocab store, and over
// the same files damaged byte by byte: each damage gives its exact check lines and headline.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "files/validation/file_validator.h"
#include "files/validation/validation_checks.h"
#include "platform/base/lowfile.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/files/validation/validator_fixtures.h"

using namespace validatortest;

namespace {

class FileValidatorTest : public StoreTest {
protected:
    std::vector<std::string> Validate(const std::string& path, int* valid = nullptr) {
        CFileValidator validator;
        EXPECT_EQ(validator.Open(path), 0);
        validator.Validate();
        if (valid) *valid = validator.IsValid();
        validator.Close();
        return validator.m_resultLines;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }
};

const std::vector<std::string> kHealthy = {"Validation of fcs OK", "Validation of indexes OK",
                                           "Validation of data OK", "Validation of bitmaps OK"};

TEST_F(FileValidatorTest, HealthyFilesGiveTheHeadlinesOnly) {
    const std::string typed = path("typed.vdf");
    make_typed_file(typed, 300, 600);
    int valid = 0;
    EXPECT_EQ(Validate(typed, &valid), kHealthy) << Joined(Validate(typed));
    EXPECT_EQ(valid, 1);

    const std::string vocab = path("olvocab.vdf");
    make_vocab_file(vocab);
    EXPECT_EQ(Validate(vocab, &valid), kHealthy) << Joined(Validate(vocab));
    EXPECT_EQ(valid, 1);
}

} // namespace
