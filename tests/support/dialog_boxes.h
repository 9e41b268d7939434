// What tests of dialogs over files share: the current folder moved to the test's folder for a scope (the
// dialogs name files relative to it), and the message boxes a dialog shows, answered from a list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialog/message_box.h"

class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(saved_); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path saved_;
};

// While it lives, every box is kept (its text in `shown`) and answered with the next of `answers`, OK when
// none is left.
class AnsweredBoxes {
public:
    AnsweredBoxes() {
        set_message_box_responder([this](const MessageBoxInfo& box) {
            shown.push_back(box.text);
            if (answers.empty()) return IDOK;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    ~AnsweredBoxes() { set_message_box_responder(nullptr); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    std::vector<std::string> shown;
    std::vector<int> answers;
};
