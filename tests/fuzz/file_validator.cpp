// The record-file validator over any bytes: open, validate, count the nouns and close; then the steps one by
// one on a fresh open. Damage must end
// in check lines or a refused open; never in a crash, a read outside the file or a walk without end.
#include <cstdint>

#include "files/validation/file_validator.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_file("file.vdf", data, size);
    CFileValidator validator;
    if (validator.Open(path) == 0) {
        validator.Validate();
        validator.CountNouns();
        if (validator.IsValid() && validator.GetResultLine(0).empty()) fuzz_fail("a verdict without lines");
    }
    validator.Close();
    // The steps singly, as the validation dialog runs them: each whatever the one before found.
    CFileValidator steps;
    if (steps.Open(path) == 0) {
        steps.CheckControlUnit();
        steps.CheckIndexes();
        steps.CheckDataChain();
        steps.CheckDataUnits();
        steps.CompareBitmaps();
    }
    return 0;
}
