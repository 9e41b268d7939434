// What a benchmark that imports and runs vocab texts stands on: a temporary folder for its vocabs, the
// message and standards files of the build opened as the program opens them, and the message boxes its
// work would show, counted and answered with their default button. The settings and the services go back,
// and the folder goes, with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/vocab/vocab.h"
#include "tests/support/scoped_runtime_services.h"

class CountedBoxes : public MessageBoxService {
public:
    int Show(const std::string&, const std::string&, UINT style) override {
        ++shown;
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    int shown = 0;
};

class BenchProgramFiles {
public:
    BenchProgramFiles() {
        char folder[] = "/tmp/ostrel-bench-XXXXXX";
        if (mkdtemp(folder)) folder_ = folder;
        g_app_settings.messageDir = OSTREL_DATA_DIR;
        g_app_settings.programDir = OSTREL_DATA_DIR;
        services_.MessageBoxes(&boxes);
        ready_ = !folder_.empty() && CMessageFile().Open() == 1 && CStandardLookup().OpenStandardsFile();
    }
    ~BenchProgramFiles() {
        g_app_settings = saved_;
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    BenchProgramFiles(const BenchProgramFiles&) = delete;
    BenchProgramFiles& operator=(const BenchProgramFiles&) = delete;

    // False when the folder or the data files could not be had.
    bool Ready() const { return ready_; }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    CountedBoxes boxes;

private:
    const AppSettings saved_ = g_app_settings;
    std::string folder_;
    bool ready_ = false;
    ScopedServices services_;
};

// A new empty vocab, open as the program's.
inline bool open_fresh_vocab(const BenchProgramFiles& files, const std::string& name) {
    if (FileHandle* open = vocab_handle()) CloseVocab(open);
    set_vocab_handle(nullptr);
    CVocab vocab;
    if (vocab_create_empty(files.Path(name)) != 1 || !vocab.Open(files.Path(name), 0)) return false;
    set_vocab_handle(vocab.m_handle);
    return true;
}

inline void close_vocab() {
    if (FileHandle* open = vocab_handle()) CloseVocab(open);
    set_vocab_handle(nullptr);
}
