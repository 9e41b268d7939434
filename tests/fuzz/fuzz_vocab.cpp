/*
 * Keeps the bytes of one empty vocab in memory and writes them over the scratch file at each
 * opening, so what one input changes there does not reach the next. The data files must be opened
 * first, as that step fills the bytes; after it, opening and closing the vocab pair up around an
 * input and share the program's vocab handle.
 */
#include "tests/fuzz/fuzz_vocab.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/vocab/vocab.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string& empty_vocab_bytes() {
    static std::string bytes;
    return bytes;
}

std::string vocab_path() {
    return fuzz_path(VOCAB_FILE_NAME);
}

} // namespace

void fuzz_open_data_files() {
    fuzz_quiet_boxes();
    g_app_settings.messageDir = OSTREL_DATA_DIR;
    g_app_settings.programDir = OSTREL_DATA_DIR;
    if (CMessageFile().Open() != 1 || !CStandardLookup().OpenStandardsFile())
        fuzz_fail("the message and standards files of the build cannot be opened");
    if (vocab_create_empty(vocab_path()) != 1) fuzz_fail("an empty vocab cannot be made");
    std::ifstream in(vocab_path(), std::ios::binary);
    empty_vocab_bytes().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void fuzz_open_empty_vocab() {
    const std::string& bytes = empty_vocab_bytes();
    fuzz_write_file(VOCAB_FILE_NAME, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    CVocab vocab;
    if (!vocab.Open(vocab_path(), 0)) fuzz_fail("the empty vocab does not open");
    set_vocab_handle(vocab.m_handle);
}

void fuzz_close_vocab() {
    // With no handle set the close is skipped, and clearing it afterwards keeps a second call from
    // closing the same handle twice.
    if (vocab_handle()) CloseVocab(vocab_handle());
    set_vocab_handle(nullptr);
}
