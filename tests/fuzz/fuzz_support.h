// What the fuzz targets share: a scratch folder of this process for the files that a reader opens by
// name, message boxes that answer themselves without a word, and the guard that turns the program's
// fatal end (the exit helper) into a return, as the program's own top does.
//
// A target is one LLVMFuzzerTestOneInput. Built with OSTREL_FUZZ it links libFuzzer; otherwise it links
// replay_main.cpp, which runs it once over every file of its seed corpus (tests/fuzz/<target>/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/values/value_cell.h"

// The folder of this process's scratch files, made at the first call and removed when the process ends.
const std::string& fuzz_scratch_dir();

// `name` in the scratch folder.
std::string fuzz_path(const std::string& name);

// Writes the bytes as the file `name` of the scratch folder (replacing it) and returns its path.
std::string fuzz_write_file(const std::string& name, const uint8_t* data, size_t size);

// Boxes of the message service answer with their default button and plain boxes with OK; beeps are
// silent. Nothing is written to standard error.
void fuzz_quiet_boxes();

// Runs `body`; returns the exit code when the program's fatal end was reached, else -1.
int fuzz_guarded(const std::function<void()>& body);

// A finding that is not a crash of its own (a broken round trip): prints the reason and aborts, so that
// the fuzzer keeps the input.
[[noreturn]] void fuzz_fail(const char* what);

// A value cell of the heap owned by a scope, as the program's fatal end unwinds through the targets.
struct CellDeleter {
    void operator()(ValueCell* cell) const { value_delete(cell); }
};
using CellPtr = std::unique_ptr<ValueCell, CellDeleter>;
