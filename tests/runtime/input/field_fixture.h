// What the field editor tests stand on: a headless terminal, a scripted key source that records where the
// caret stood each time a key was asked for, and a message-box service that counts beeps.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "platform/base/exit_seam.h"
#include "runtime/device/output_device.h"
#include "runtime/input/field_editors.h"
#include "runtime/terminal/terminal_keys.h"
#include "tests/core/values/value_test_util.h"
#include "tests/runtime/terminal/terminal_fixture.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"

// Function keys as the terminal queues them.
constexpr int KEY_F2 = 0x3C1F;
constexpr int KEY_F7 = 0x411F;
constexpr int KEY_F8 = 0x421F;

// The keys a test types; running out of them ends the editor through the exit seam (code 99), so that a
// field that never ends fails the test instead of hanging it.
struct ScriptedKeys {
    static std::deque<int>& keys() {
        static std::deque<int> k;
        return k;
    }
    // The caret's screen row and column at each wait.
    static std::vector<std::pair<int, int>>& carets() {
        static std::vector<std::pair<int, int>> c;
        return c;
    }
    static HeadlessTerminalView*& view() {
        static HeadlessTerminalView* v = nullptr;
        return v;
    }
    static int Wait() {
        if (view()) carets().emplace_back(view()->CaretRow(), view()->CaretColumn());
        if (keys().empty()) {
            ADD_FAILURE() << "the editor asked for more keys than the test typed";
            exit_unwind(99);
        }
        const int key = keys().front();
        keys().pop_front();
        return key;
    }
    static int Poll() { return keys().empty() ? -1 : Wait(); }
};

class BeepCounter : public MessageBoxService {
public:
    int Show(const std::string&, const std::string&, UINT style) override {
        return box_default_result(style);
    }
    void Beep(int forced, UINT) override { (forced ? forcedBeeps : beeps)++; }
    int beeps = 0;
    int forcedBeeps = 0;
};

class FieldTest : public TerminalTest {
protected:
    void SetUp() override {
        static const TerminalKeySource source{&ScriptedKeys::Wait, &ScriptedKeys::Poll};
        TerminalSetKeySource(&source);
        services_.MessageBoxes(&beeps_);
        ScriptedKeys::keys().clear();
        ScriptedKeys::carets().clear();
    }
    void TearDown() override {
        ScriptedKeys::view() = nullptr;
        TerminalSetKeySource(nullptr);
        output_device_state().selector = OUTPUT_SCREEN;
        g_app_settings.lowerToUpper = 0;
        TerminalTest::TearDown();
    }
    void StartTerminal(int rows = 25, int columns = 80) {
        Start(rows, columns);
        ScriptedKeys::view() = view_.get();
    }
    static void Type(const std::vector<int>& keys) { ScriptedKeys::keys().assign(keys.begin(), keys.end()); }
    // A printable text as keys.
    static std::vector<int> Keys(const std::string& text) {
        std::vector<int> keys;
        for (char c : text)
            keys.push_back(static_cast<BYTE>(c));
        return keys;
    }
    // The view's row without the blanks at its end.
    std::string Shown(int row) const {
        std::string text = view_->RowText(row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    BeepCounter beeps_;
    ScopedSettings config_;
    ScopedServices services_;
};
