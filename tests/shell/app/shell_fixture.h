// What the shell's tests stand on: a headless desktop with the program's own resources, a registry and a
// current folder of the test's own, the message file the build made, an application object (without its
// start-up) with the tools' host that reaches it, and the boxes the program shows, recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/messages/message_file.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/run_interrupt.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"
#include "shell/app/tool_host.h"
#include "shell/program/program_services.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

// Every box the program shows: the message service's (title and text) and the plain ones (text only). A hook
// may act while a box is up, as the user reading it would.
struct ShownBoxes : MessageBoxService {
    struct Box {
        std::string title;
        std::string text;
    };
    int Show(const std::string& title, const std::string& text, UINT style) override {
        boxes.push_back({title, text});
        if (on_box) on_box(boxes.back());
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    int ShowPlain(const char* text) override { return Plain(text); }
    static int Plain(const char* text) {
        current->boxes.push_back({"", text});
        if (current->on_box) current->on_box(current->boxes.back());
        return 1;
    }

    std::vector<Box> boxes;
    std::function<void(const Box&)> on_box;
    static inline ShownBoxes* current = nullptr;
};

// `App` is the application object of the test: CK5App, or a class that watches some of its work.
template <class App = CK5App> class ShellTestOf : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.emplace();
        g_app_settings.messageDir = test_data_dir();
        ASSERT_EQ(CMessageFile().Open(), 1);
        ShownBoxes::current = &boxes_;
        services_.MessageBoxes(&boxes_);
        // The tools reach this application object as they reach the program's.
        services_.ToolHost(&shell_tool_host());
        // The commands open the options sheet and the START window, as the program's do.
        install_app_windows();
        app_.SetCurrentHandles("k5", "");
        app_.m_strLogPath = log_path().c_str();
        InterruptCounter = 0;
    }
    void TearDown() override {
        if (CMainFrame* frame = app_.MainFrame()) frame->DestroyWindow();
        CVerbInterpreter().Reset();
        if (CMessageFile::IsOpen()) CMessageFile().Close();
        runtime_config_free();
        ShownBoxes::current = nullptr;
        InterruptCounter = 0;
        settings_.reset();
    }

    // A main frame from resource 2, made the main window and shown as the application shows it.
    CMainFrame* MakeFrame(int show = SW_SHOWMAXIMIZED) {
        auto* frame = new CMainFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            ADD_FAILURE() << "the frame of resource 2 was not made";
            return nullptr;
        }
        app_.m_pMainWnd = frame;
        frame->ShowWithPlacement(show);
        frame->UpdateWindow();
        desk_.pump();
        return frame;
    }

    // Delivers everything waiting as the program's loop does: through the application's pre-translation (the
    // frame's accelerators among it) first.
    void PumpThroughApp() {
        MSG m;
        for (int guard = 0; guard < 100000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (m.message == WM_QUIT) break;
            if (app_.PreTranslateMessage(&m)) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    // The message file, open again after a shutdown closed it.
    static bool OpenMessages() { return CMessageFile::IsOpen() || CMessageFile().Open() == 1; }

    std::string log_path() const { return dir_ / "ostrel.log"; }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const auto& b : boxes_.boxes)
            texts.push_back(b.text);
        return texts;
    }

    TempDir dir_;
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_ / "registry"};
    KeepCurrentDirectory cwd_;
    bool in_dir_ = (std::filesystem::current_path(dir_.path()), true);
    DialogDesktop desk_;
    App app_;
    ShownBoxes boxes_;
    std::optional<ScopedSettings> settings_;
    ScopedServices services_;
};

using ShellTest = ShellTestOf<>;
