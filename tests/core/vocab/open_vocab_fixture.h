// A fresh vocab in a temporary folder, opened as the program's vocab, with the message and standards
// files the build makes opened from the build's data folder. Boxes are recorded by the scripted
// box service of StoreTest.
#pragma once

#include <string>

#include "core/base/memory.h"
#include "core/files/file_handle.h"
#include "core/vocab/vocab.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/support/test_paths.h"

class OpenVocabTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        g_app_settings.messageDir = test_data_dir();
        g_app_settings.programDir = test_data_dir();
        ASSERT_EQ(CMessageFile().Open(), 1);
        ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
        vocab_path_ = path("olvocab.vdf");
        ASSERT_EQ(vocab_create_empty(vocab_path_), 1);
        CVocab vocab;
        ASSERT_TRUE(vocab.Open(vocab_path_, 0));
        set_vocab_handle(vocab.m_handle);
    }
    void TearDown() override {
        if (vocab_handle()) CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
        StoreTest::TearDown();
    }

    FileHandle* vocab() { return vocab_handle(); }

    // The whole record at an address, or an empty vector.
    std::vector<BYTE> Record(DWORD address) {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab(), address, &length);
        std::vector<BYTE> bytes;
        if (record) bytes.assign(record, record + length);
        mem_free(record);
        return bytes;
    }
    // The item at an address, unpacked (the caller frees it), or nullptr.
    VocabItem* Read(DWORD address) {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab(), address, &length);
        return record ? UnpackVocabItem(record, length) : nullptr;
    }
    // The address of the item of that name, 0 when there is none.
    DWORD Find(const std::string& name) {
        CVocab accessor;
        return accessor.SearchItem(vocab(), name) ? accessor.m_words[1] : 0;
    }
    DWORD KindOf(const std::string& name) {
        CVocab accessor;
        return accessor.SearchItem(vocab(), name) ? accessor.m_words[4] : 0;
    }

    std::string vocab_path_;
};
