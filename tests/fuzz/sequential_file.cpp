// The sequential input file: a file of any bytes opened as the input file and read text by text, each of
// at most a count that changes from read to read, with the receive terminator on or off, until the end of
// the file; then read whole. Every read takes at least one byte or reports the end, the texts never hold
// more bytes than the file, and the whole file reads back byte for byte. The first byte of the input
// chooses the terminator (0: off), the second the counts; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/config/serial_chars.h"
#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"
#include "runtime/dosfiles/sequential_files.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_vocab.h"

namespace {

CellPtr text_cell(const std::string& text) {
    CellPtr cell(value_new());
    value_set_text(cell.get(), text.data(), DWORD(text.size()));
    return cell;
}

LONG error_code() {
    return value_to_long(error_code_cell);
}

void read_texts(BYTE count_seed, size_t file_size) {
    const CellPtr result(value_new()), count(value_new());
    size_t taken = 0;
    for (size_t reads = 0;; ++reads) {
        if (reads > file_size + 1) fuzz_fail("reading the input file never reaches its end");
        // Counts from 1 to 64, and some not positive (the default of 2048).
        const LONG wanted = LONG((count_seed + reads * 7) % 70) - 5;
        value_set_int(count.get(), wanted);
        verb_read_file_counted(count.get(), result.get());
        if (error_code() == SEQUENTIAL_END_OF_FILE) break;
        if (error_code() != SEQUENTIAL_OK) fuzz_fail("a read of the input file failed");
        const size_t length = result->length;
        if (LONG(length) != value_to_long(length_cell)) fuzz_fail("the length noun differs from the text");
        if (length > size_t(wanted > 0 ? wanted : 2048)) fuzz_fail("a text longer than the count");
        taken += length;
        if (taken > file_size) fuzz_fail("the texts hold more bytes than the file");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("OSTREL_REGISTRY_DIR", fuzz_scratch_dir().c_str(), 1);
    fuzz_open_data_files();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    receive_term_char = SerialChar{BYTE(data[0] != 0), data[0]};
    const BYTE count_seed = data[1];
    const std::string path = fuzz_write_file("input.txt", data + 2, size - 2);
    const CellPtr name = text_cell(path);

    verb_open_input_file(name.get());
    if (error_code() != SEQUENTIAL_OK) fuzz_fail("the input file does not open");
    read_texts(count_seed, size - 2);
    verb_close_input_file();

    const CellPtr whole(value_new());
    verb_read_entire_file(name.get(), whole.get());
    if (error_code() != SEQUENTIAL_OK) fuzz_fail("the whole file does not read");
    const std::string read = whole->length ? std::string(whole->buffer, whole->length) : std::string();
    if (read != std::string(reinterpret_cast<const char*>(data + 2), size - 2))
        fuzz_fail("the whole file reads back other bytes");
    receive_term_char = SerialChar{};
    return 0;
}
