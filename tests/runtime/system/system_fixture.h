// What the tests of the system and window built-ins stand on: a headless desktop with a virtual clock,
// a host that records what the built-ins ask of the application, recorded message boxes (the message
// service's and the plain ones), a folder of the test's own as the working directory with its settings
// file, and cells that the test owns.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "platform/devices/help.h"
#include "platform/devices/sound.h"
#include "runtime/host/interp_services.h"
#include "runtime/system/system_host.h"
#include "tests/runtime/system/cell_pool.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

class RecordingSystemHost : public SystemHost {
public:
    ApplicationFacts Facts() override { return facts; }
    void SetMainTitle(const std::string& oemText) override { calls.push_back("title " + oemText); }
    void SetHelpFileName(const std::string& name) override { calls.push_back("help file " + name); }
    void ShowHelpContext(DWORD context) override { calls.push_back("help " + std::to_string(context)); }
    std::vector<ProgramMenuRow>* ProgramMenu() override { return &menu; }
    void RunCommand(UINT command) override { calls.push_back("command " + std::to_string(command)); }
    HWND MainWindow() override { return mainWindow; }
    CWnd* CurrentFormWindow() override { return formWindow; }

    ApplicationFacts facts;
    std::vector<std::string> calls;
    std::vector<ProgramMenuRow> menu;
    HWND mainWindow = nullptr;
    CWnd* formWindow = nullptr;
};

// The interpreter's host: pumps counted, status texts kept.
class PumpCounter : public InterpreterHost {
public:
    void PumpAppMessages() override { ++pumps; }
    void SetStatusText(const std::string& oemText) override { statusTexts.push_back(oemText); }
    int pumps = 0;
    std::vector<std::string> statusTexts;
};

// The message service's boxes and the plain ones, in order ("title|text" and "|text").
class SystemBoxes : public MessageBoxService {
public:
    int Show(const std::string& title, const std::string& text, UINT style) override {
        shown.push_back(title + "|" + text);
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    int ShowPlain(const char* text) override { return Plain(text); }
    static int Plain(const char* text) {
        current->shown.push_back(std::string("|") + text);
        return 1;
    }
    std::vector<std::string> shown;
    static inline SystemBoxes* current = nullptr;
};

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.emplace();
        g_app_settings.messageDir = test_data_dir();
        ASSERT_EQ(CMessageFile().Open(), 1);
        SystemBoxes::current = &boxes_;
        services_.MessageBoxes(&boxes_).SystemHost(&host_).InterpreterHost(&pump_);
        host_.facts.workingDir = dir_.path() + "/";
        g_app_settings.settingsPath = dir_ / "ostrel.des";
        sound_events_clear();
        help_requests_clear();
    }
    void TearDown() override {
        SystemBoxes::current = nullptr;
        if (CMessageFile::IsOpen()) CMessageFile().Close();
        settings_.reset();
    }

    ValueCell* text(const std::string& value) { return cells_.text(value); }
    ValueCell* number(LONG value) { return cells_.number(value); }
    static std::string text_of(const ValueCell* cell) { return CellPool::text_of(cell); }

    DialogDesktop desktop_;
    TempDir dir_;
    RecordingSystemHost host_;
    PumpCounter pump_;
    SystemBoxes boxes_;
    ScopedServices services_;

private:
    std::optional<ScopedSettings> settings_;
    CellPool cells_;
};
