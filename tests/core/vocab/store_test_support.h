// Test support of the message file, the standards file and the vocab store: a fresh folder per
// test that is the message and program folder, a scripted message-box service, and the application
// settings put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "platform/base/exit_seam.h"
#include "tests/support/scoped_services.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/temp_dir.h"

// Records every box and beep; answers boxes with the next scripted answer, else the default button.
class ScriptedBoxes : public MessageBoxService {
public:
    struct Box {
        std::string title;
        std::string text;
        UINT style;
    };
    struct BeepCall {
        int forced;
        UINT sound;
    };
    int Show(const std::string& title, const std::string& text, UINT style) override {
        boxes.push_back({title, text, style});
        if (answers.empty()) return box_default_result(style);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void Beep(int forced, UINT sound) override { beeps.push_back({forced, sound}); }

    std::vector<Box> boxes;
    std::vector<BeepCall> beeps;
    std::vector<int> answers;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.emplace();
        g_app_settings.messageDir = dir_;
        g_app_settings.programDir = dir_;
        g_app_settings.language = 0;
        g_app_settings.messageNumbers = 0;
        services_.MessageBoxes(&boxes_);
        plain().clear();
        reset_last_exit_code();
    }
    void TearDown() override {
        CMessageFile().Close();
        CStandardLookup::CloseStandardsFile();
        settings_.reset();
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    static std::vector<std::string>& plain() {
        static std::vector<std::string> texts;
        return texts;
    }
    static int record_plain(const char* text) {
        plain().push_back(text);
        return 1;
    }

    TempDir temp_;
    const std::string dir_ = temp_.path();
    std::optional<ScopedSettings> settings_;
    // The scripted boxes, with the plain ones recorded.
    struct StoreBoxes : ScriptedBoxes {
        int ShowPlain(const char* text) override { return record_plain(text); }
    };
    StoreBoxes boxes_;
    ScopedCoreServices services_;
};
