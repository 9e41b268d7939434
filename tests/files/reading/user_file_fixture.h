// User files of a real vocab with their record files, for the dialogs that list a file's records: the
// runtime's record buffer and internal file path set to the test's folder, which is also the current one, and
// a file item of the fields CODE, NAME and CITY made from vocab text with the records a test gives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "files/definitions/record_file_creation.h"
#include "platform/framework/winapp.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_settings.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

class UserFileTest : public VocabTextTest {
protected:
    void SetUp() override {
        VocabTextTest::SetUp();
        boxes_.Install();
        settings_.emplace();
        g_runtime_config.internal_file_path = dir_ + "/";
        // The runtime's record buffer, which the file layer reads records into.
        g_runtime_config.record_size = 8192;
        g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
        folder_ = std::make_unique<ScopedWorkingFolder>(dir_);
    }
    void TearDown() override {
        folder_.reset();
        close_all_files();
        mem_free(g_runtime_config.record_buffer);
        settings_.reset();
        VocabTextTest::TearDown();
    }

    // A file item of mock flag `mock` with the fields CODE, NAME and CITY (their nouns named after the short
    // name) and its record file holding the records given (each its three texts). `shortKeys` writes the keys
    // of a mock 1 or 2 file as they are, shorter than the index, as another program may have written them.
    void MakeFile(const std::string& item, const std::string& shortName, int mock,
                  const std::vector<std::vector<std::string>>& records, bool shortKeys = false) {
        std::string text = "file=" + item + "\r\nshortname=" + shortName +
                           "\r\nmock flag=" + std::to_string(mock) +
                           "\r\npagesize=512\r\nnumber of indexes=1\r\nsignificant length of index 1=20\r\n";
        for (const char* field : {" INDEX", " CODE", " NAME", " CITY"})
            text += shortName + field + "\r\n";
        ASSERT_FALSE(Import(text + "\r\n")) << result_;
        ASSERT_TRUE(CreateRecordFileForItem(vocab(), dir_ + "/", OemText(item)));
        vdftest::Handle file;
        ASSERT_EQ(file.open(path(shortName + ".VDF")), 0);
        for (const auto& r : records) {
            std::vector<vdftest::Field> fields;
            // A file of mock flag 1 or 2 keeps its key as its first field, before the index noun.
            if (mock == 1 || mock == 2) {
                // Its keys are written as the file layer writes them: lengthened to the index's 20 bytes.
                std::string key = "#" + r[0];
                if (!shortKeys) key.resize(20, ' ');
                fields.push_back(vdftest::text_field(key));
                fields.push_back(vdftest::text_field("i"));
            }
            for (const std::string& value : r)
                fields.push_back(vdftest::text_field(value));
            ASSERT_EQ(file.insert(vdftest::typed_record(fields)), 0);
        }
    }
    // The item and short names of the file of case `n` of a table of cases, each case a file of its own.
    static std::pair<std::string, std::string> CaseFileNames(int n) {
        return {"CUSTOMER" + std::string(1, char('A' + n)), "CU" + std::to_string(n)};
    }
    std::string Text(CDialog& dialog, int id) const {
        char text[512] = {};
        GetDlgItemText(dialog.m_hWnd, id, text, sizeof text);
        return text;
    }
    std::optional<ScopedSettings> settings_;
    std::unique_ptr<ScopedWorkingFolder> folder_;
    DialogDesktop desk_;
    CWinApp app_{"User file test"};
    AnsweredBoxes boxes_;
};
