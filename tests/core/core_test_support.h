// Shared test support of the core tests: a fresh folder per test (also holding the registry),
// recorded plain message boxes and whole-file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "platform/base/file_rewrite.h"
#include "tests/support/scoped_services.h"
#include "tests/support/temp_dir.h"

class CoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        boxes().clear();
        services_.MessageBoxes(&plainBoxes_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string contents(const std::string& name) const {
        std::string s;
        read_whole_file(path(name), &s);
        return s;
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    static std::vector<std::string>& boxes() {
        static std::vector<std::string> b;
        return b;
    }
    static int record_box(const char* text) {
        boxes().push_back(text);
        return 1;
    }
    // The plain boxes recorded; a fixture that answers more of the seam derives its boxes from these.
    struct RecordedPlainBoxes : MessageBoxService {
        int ShowPlain(const char* text) override { return record_box(text); }
    };

    TempDir temp_;
    const std::string dir_ = temp_.path();
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", temp_ / "registry"};
    RecordedPlainBoxes plainBoxes_;
    ScopedCoreServices services_;
};
