// The real k5 in a run mode: a working folder with the program, a vocab imported from vocab text and a
// settings file that names a verb or form to run.
#pragma once

#include <filesystem>
#include <string>

#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

class K5RunModeTest : public VocabTextTest {
protected:
    void PrepareRun(const std::string& vocabText, const TempDir& work, const std::string& settings) {
        ASSERT_FALSE(Import(vocabText)) << result_;
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        prepare_program(work);
        std::filesystem::copy_file(vocab_path_, work / "OLVOCAB.VDF",
                                   std::filesystem::copy_options::overwrite_existing);
        work.write("ostrel.des", settings);
    }
    // The vocab as the run left it, for Noun().
    void ReopenVocab(const TempDir& work) {
        CVocab reopened;
        ASSERT_TRUE(reopened.Open(work / "OLVOCAB.VDF", 0));
        set_vocab_handle(reopened.m_handle);
    }
};
