// The real k5 in run mode: a working folder with the program, a vocab imported from vocab text and a
// settings file that names the item to run.
#pragma once

#include <filesystem>
#include <string>

#include "core/vocab/vocab.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

// Closes the test's vocab and puts it, as OLVOCAB.VDF, in the working folder `work` with the program and the
// settings file `settings`.
inline void give_vocab_to_k5(const std::string& vocabPath, const TempDir& work, const std::string& settings) {
    if (FileHandle* open = vocab_handle()) CloseVocab(open);
    set_vocab_handle(nullptr);
    prepare_program(work);
    std::filesystem::copy_file(vocabPath, work / "OLVOCAB.VDF",
                               std::filesystem::copy_options::overwrite_existing);
    work.write("ostrel.des", settings);
}

// The vocab as the program left it in the working folder `work`, open as the test's.
inline void reopen_k5_vocab(const TempDir& work) {
    CVocab reopened;
    ASSERT_TRUE(reopened.Open(work / "OLVOCAB.VDF", 0));
    set_vocab_handle(reopened.m_handle);
}

// A working folder with the program, a vocab imported from vocab text and a settings file that names a verb
// to run.
class K5RunModeTest : public VocabTextTest {
protected:
    void PrepareRun(const std::string& vocabText, const TempDir& work, const std::string& settings) {
        ASSERT_FALSE(Import(vocabText)) << result_;
        give_vocab_to_k5(vocab_path_, work, settings);
    }
    // The vocab as the run left it, for Noun().
    void ReopenVocab(const TempDir& work) { reopen_k5_vocab(work); }
};
