// What tests of dialogs over files share: the current folder moved to the test's folder for a scope (the
// dialogs name files relative to it), and the message boxes a dialog shows, answered from a list through the
// message-box seam.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/message_box.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/winapp.h"
#include "tests/support/scoped_services.h"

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

// A box as the seam was asked for it.
struct SeamBox {
    HWND owner = nullptr;
    std::string title;
    std::string text;
    UINT style = 0;
};

// While it lives, it is the program's message-box service: every box is kept (its text in `shown`, the whole
// box in `boxes`; a plain box with the program's name and the style AfxMessageBox gives it) and answered with
// the next of `answers`, OK when none is left. A box that reaches the platform without passing the seam fails
// the test.
class AnsweredBoxes : public MessageBoxService {
public:
    AnsweredBoxes() {
        Install();
        set_message_box_responder([](const MessageBoxInfo& box) {
            ADD_FAILURE() << "a box passed by the message-box service: " << box.text;
            return (box.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
        });
    }
    ~AnsweredBoxes() override { set_message_box_responder(nullptr); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    // Puts it in place again, after a fixture's set-up put other boxes there.
    void Install() { services_.MessageBoxes(this); }

    int Show(const std::string& title, const std::string& text, UINT style) override {
        return ShowOwned(nullptr, title, text, style);
    }
    int ShowOwned(HWND owner, const std::string& title, const std::string& text, UINT style) override {
        boxes.push_back({owner, title, text, style});
        shown.push_back(text);
        if (answers.empty()) return IDOK;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    int ShowPlain(const char* text) override {
        return Show(AfxGetAppName(), text, MB_OK | MB_ICONEXCLAMATION);
    }
    // A waiting box is kept as the others; a wait that its check does not end at once is answered with the
    // next of `answers` (Cancel when none is left).
    int ShowWaiting(const std::string& title, const std::string& text, UINT style, UINT,
                    const std::function<int()>& check) override {
        boxes.push_back({nullptr, title, text, style});
        shown.push_back(text);
        if (const int ended = check()) return ended;
        if (answers.empty()) return IDCANCEL;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    // Each box as "TITLE: TEXT".
    std::vector<std::string> TitledTexts() const {
        std::vector<std::string> texts;
        for (const SeamBox& box : boxes)
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }
    void Clear() {
        shown.clear();
        boxes.clear();
    }

    std::vector<std::string> shown;
    std::vector<SeamBox> boxes;
    std::vector<int> answers;

private:
    ScopedCoreServices services_;
};
