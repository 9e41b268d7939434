// What a benchmark of a development tool's dialog stands on: a temporary folder as the working folder, the
// message and standards files of the build open, the headless display, every message box answered OK and a
// new empty vocab open as the program's. All of it goes, the folder too, with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/vocab/vocab.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "platform/startup/platform_services.h"

class BenchHeadlessDesk {
public:
    explicit BenchHeadlessDesk(const std::string& name) {
        std::string pattern = "/tmp/" + name + "-XXXXXX";
        dir_ = mkdtemp(pattern.data());
        std::filesystem::current_path(dir_);
        g_app_settings.messageDir = OSTREL_DATA_DIR;
        g_app_settings.programDir = OSTREL_DATA_DIR;
        CMessageFile().Open();
        CStandardLookup().OpenStandardsFile();
        install_platform_services();
        display_open(DisplayKind::Headless, 1024, 768);
        set_message_box_responder([](const MessageBoxInfo&) { return IDOK; });
        vocab_create_empty(dir_ + "/olvocab.vdf");
        CVocab vocab;
        vocab.Open(dir_ + "/olvocab.vdf", 0);
        set_vocab_handle(vocab.m_handle);
    }
    ~BenchHeadlessDesk() {
        CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
        display_close();
        CStandardLookup::CloseStandardsFile();
        CMessageFile().Close();
        std::filesystem::remove_all(dir_);
    }
    BenchHeadlessDesk(const BenchHeadlessDesk&) = delete;
    BenchHeadlessDesk& operator=(const BenchHeadlessDesk&) = delete;

    const std::string& Folder() const { return dir_; }

private:
    std::string dir_;
};
