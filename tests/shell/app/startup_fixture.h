// A start of k5 in a scene of its own: a program folder with the message and standards files, a working
// folder with the settings file and the vocab, a registry of the scene, the headless desktop (k5's resources
// are linked into the shell's tests), and a recorder of every message box in order. Start() runs the
// application's InitInstance as the program does and gives the exit code the start-up ended with, or -1 when
// the program started.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/exit_program.h"
#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/config/serial_chars.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/standards/standard_lookup.h"
#include "core/util/utilities.h"
#include "core/values/standard_cells.h"
#include "core/vocab/vocab.h"
#include "platform/base/exit_seam.h"
#include "platform/base/paths.h"
#include "platform/dialog/message_box.h"
#include "platform/window/window.h"
#include "runtime/device/output_device.h"
#include "runtime/net/server_link.h"
#include "runtime/print/printer.h"
#include "shell/app/k5_app.h"
#include "shell/app/startup.h"
#include "shell/app/system_host.h"
#include "shell/program/program_services.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/message_catalogue.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace shelltest {

namespace fs = std::filesystem;

inline std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The text of a message as the catalogue holds it (language 0), with its escapes turned into bytes.
inline std::string message_text(long number) {
    const std::map<long, std::string>& texts = message_catalogue();
    const auto found = texts.find(number);
    return found != texts.end() ? found->second : std::string("(no message ") + std::to_string(number) + ")";
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { NewScene(); }
    void TearDown() override { EndScene(); }

    // A scene of its own for the next start: the folders with their files, the registry, the current folder
    // (the working folder) and the recorder of boxes.
    void NewScene() {
        root_ = fs::path(dir_.path()) / ("scene" + std::to_string(++scenes_));
        prog_ = root_ / "prog";
        work_ = root_ / "work";
        fs::create_directories(prog_);
        fs::create_directories(work_);
        const fs::path data = test_data_dir();
        fs::copy_file(data / "OLMSG.VDF", prog_ / "OLMSG.VDF");
        fs::copy_file(data / "OLSTD.VDF", prog_ / "OLSTD.VDF");
        fs::copy_file(data / "OLVOCAB.VDF", work_ / "OLVOCAB.VDF");
        write_file(work_ / "ostrel.des", "");
        setenv("OSTREL_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
        fs::current_path(work_);
        // The settings come back as the scene found them, its configuration freed first.
        runtime_config_free();
        settings_.emplace();
        boxes_.clear();
        set_message_box_responder([this](const MessageBoxInfo& box) {
            boxes_.push_back(box.text);
            return IDOK;
        });
        reset_last_exit_code();
    }

    // Puts back everything a start changed in the process.
    void EndScene() {
        if (app_ && app_->m_pMainWnd && app_->m_pMainWnd->m_hWnd) app_->m_pMainWnd->DestroyWindow();
        app_.reset();
        desk_.pump();
        if (CMessageFile::IsOpen()) CMessageFile().Close();
        CStandardLookup::CloseStandardsFile();
        if (vocab_handle()) CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
        runtime_config_free();
        settings_.reset();
        standard_nouns_reset();
        output_device_state() = OutputDeviceState{};
        print_engine_reset();
        server_links_reset();
        services_.reset();
        set_message_box_responder(nullptr);
    }

    // Runs InitInstance with `arguments` as the command line: the exit code the start-up ended the program
    // with, or -1 when the program started (InitInstance returned TRUE).
    int Start(const std::string& arguments = std::string()) {
        // The program's boxes, message service, system host and exit, as its entry puts them in place.
        services_.emplace();
        services_->MessageBoxes(&program_message_boxes())
            .SystemHost(&shell_system_host())
            .ExitProgram(exit_through_startup);
        app_ = std::make_unique<CK5App>();
        app_->m_strExecutablePath = (prog_ / "k5").c_str();
        app_->SetCurrentHandles((prog_ / "k5").c_str(), arguments.c_str());
        return run_guarded([&] { return app_->InitInstance() ? -1 : -2; });
    }
    // Ends a started program with `code` as the exit helper does; the code it unwound with.
    int Exit(int code) {
        return run_guarded([&]() -> int { CStartup().ExitProgram(code); });
    }

    static void SetRegistryInt(const char* section, const char* name, int value) {
        CUtilities().SetRegistryInt(section, name, value);
    }
    static void SetRegistryText(const char* section, const char* name, const char* value) {
        CUtilities().SetRegistryString(section, name, value);
    }
    // A registry integer, or -1 when it is not there.
    static int RegistryInt(const char* section, const char* name) {
        return CUtilities().GetRegistryInt(section, name, -1);
    }
    // The log the start-up named, "" before it did.
    std::string LogText() const {
        if (!app_ || app_->m_strLogPath.empty()) return std::string();
        return file_text(map_path(app_->m_strLogPath));
    }
    // The last line of the log that is not empty; "" when there is no log.
    std::string LogTail() const {
        std::string text = LogText();
        std::string last;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) last = line;
        }
        return last;
    }

    TempDir dir_;
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_ / "registry"};
    KeepCurrentDirectory cwd_;
    DialogDesktop desk_;
    fs::path root_, prog_, work_;
    std::unique_ptr<CK5App> app_;
    std::vector<std::string> boxes_;
    std::optional<ScopedSettings> settings_;
    // The program's services while a start is on.
    std::optional<ScopedServices> services_;

private:
    int scenes_ = 0;
};

} // namespace shelltest
