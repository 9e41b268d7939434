// Helpers of the file-layer tests: a folder of user files with the configuration pointed at it,
// user files built as the interpreter builds them (a FileHandle with its field cells), and the
// record files of both file systems made on disk.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/base/runtime_error.h"
#include "core/builtins/file_verbs.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/values/bcd.h"
#include "core/values/standard_cells.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/btrieve_helpers.h"
#include "tests/support/scoped_services.h"
#include "tests/support/scoped_settings.h"

namespace fltest {

inline void set_text(ValueCell* cell, const std::string& text) {
    cell->type = VALUE_TEXT;
    cell->length = DWORD(text.size());
    value_fit_buffer(cell);
    if (!text.empty()) std::memcpy(cell->buffer, text.data(), text.size());
}

inline void set_number(ValueCell* cell, const char* number) {
    cell->type = VALUE_BCD;
    cell->length = 8;
    value_fit_buffer(cell);
    std::memcpy(cell->buffer, text_to_bcd(number), 8);
}

// A cell's value as a text: texts as they are, numbers as their integer value.
inline std::string value_text(const ValueCell* cell) {
    if (cell->type == VALUE_TEXT || cell->type == VALUE_BINARY)
        return std::string(cell->buffer, cell->length);
    return std::to_string(value_to_long(cell));
}

// A value cell of its own.
class OwnCell {
public:
    OwnCell() {
        std::memset(&cell_, 0, sizeof cell_);
        value_init(&cell_);
        value_set_empty_text(&cell_);
    }
    explicit OwnCell(const std::string& text) : OwnCell() { set_text(&cell_, text); }
    ~OwnCell() { value_free_buffer(&cell_); }
    OwnCell(const OwnCell&) = delete;
    OwnCell& operator=(const OwnCell&) = delete;
    ValueCell* get() { return &cell_; }

private:
    ValueCell cell_;
};

// A user file as the interpreter builds it: short name, record-locking mode, key number cell and
// one cell per field noun. When it ends while open, every user file is closed.
class UserFile {
public:
    UserFile(const std::string& shortName, DWORD fields, BYTE fileMode = 0, DWORD minimumKeyLength = 0) {
        std::memset(&h_, 0, sizeof h_);
        for (ValueCell* c : {&h_.keyCell, &h_.fileNameCell, &h_.itemNameCell}) {
            value_init(c);
            value_set_empty_text(c);
        }
        set_text(&h_.fileNameCell, shortName);
        set_text(&h_.itemNameCell, shortName);
        h_.fileMode = fileMode;
        h_.minimumKeyLength = minimumKeyLength;
        keyNumber_ = std::make_unique<OwnCell>();
        value_set_int(keyNumber_->get(), 0);
        h_.keyNumberCell = keyNumber_->get();
        for (DWORD i = 0; i < fields; ++i)
            fields_.push_back(std::make_unique<OwnCell>());
        pointers_.resize(fields);
        for (DWORD i = 0; i < fields; ++i)
            pointers_[i] = fields_[i]->get();
        h_.fieldCount = fields;
        h_.fieldCells = pointers_.data();
    }
    ~UserFile() {
        // The interpreter closes every user file before it lets go of their handles.
        const std::vector<FileHandle*>& open = file_layer_state().openFiles;
        if (std::find(open.begin(), open.end(), &h_) != open.end()) close_all_files();
        for (ValueCell* c : {&h_.keyCell, &h_.fileNameCell, &h_.itemNameCell})
            value_free_buffer(c);
    }
    UserFile(const UserFile&) = delete;
    UserFile& operator=(const UserFile&) = delete;

    FileHandle* get() { return &h_; }
    FileHandle* operator->() { return &h_; }
    ValueCell* field(DWORD i) { return pointers_[i]; }
    std::string text(DWORD i) { return value_text(pointers_[i]); }
    std::string key() { return value_text(&h_.keyCell); }
    void setKeyNumber(LONG n) { value_set_int(keyNumber_->get(), n); }

private:
    FileHandle h_;
    std::unique_ptr<OwnCell> keyNumber_;
    std::vector<std::unique_ptr<OwnCell>> fields_;
    std::vector<ValueCell*> pointers_;
};

// Typed own-format file with one index over its first field.
inline const char* kOwnDescription = "page=1024\nkey=1\nposition=0\nlength=20\nsegment=n\n";

// Keyed-interface file whose records are typed records: one string key over the bytes of the first
// field, whose values are exactly four characters long.
inline std::vector<BYTE> keyed_spec() {
    return btrtest::file_spec(7, 1024, BTR_FILE_VARIABLE_LENGTH, {{{4, 4, 0, BTR_TYPE_STRING}}});
}

// Runs a file verb by standard number with its operands.
inline int verb(int number, ValueCell* key, FileHandle* file) {
    const FileVerbRow* row = file_verb_row(number);
    EXPECT_NE(row, nullptr) << number;
    return file_verb_run(row, key, file);
}

inline int status() {
    return file_layer_state().status;
}

// A folder for user files, the configuration aimed at it with a record buffer, and runtime errors
// recorded (and gone on from) instead of ending the program.
class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.emplace();
        g_runtime_config.internal_file_path = dir_.path() + "/";
        g_runtime_config.external_file_path = dir_.path() + "/ext/";
        dir_.mkdir("ext");
        g_runtime_config.internal_file_manager = FILE_MANAGER_VDF;
        g_runtime_config.external_file_manager = FILE_MANAGER_VDF;
        g_runtime_config.internal_record_locking = 1;
        g_runtime_config.external_record_locking = 1;
        g_runtime_config.record_size = 8192;
        g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
        errors_.answer = [](int, ValueCell*) {};
        services_.RuntimeErrors(&errors_);
        // A change of file path closes the user files, as in the program.
        services_.CloseUserFiles(close_all_files);
    }
    void TearDown() override {
        close_all_files();
        EXPECT_TRUE(file_layer_state().openFiles.empty());
        mem_free(g_runtime_config.record_buffer);
        settings_.reset();
    }

    std::string internalPath(const std::string& name) const { return dir_ / name; }
    std::string externalPath(const std::string& name) const { return dir_ / ("ext/" + name); }

    // Makes an empty record file of either file system.
    void makeOwnFile(const std::string& path, const char* description = kOwnDescription) {
        std::vector<BYTE> buffer;
        dir_.write("file.des", description);
        buffer.assign(8192, 0);
        ASSERT_EQ(vdf_read_description((dir_ / "file.des").c_str(), buffer.data(), 8192), 0);
        ASSERT_EQ(CVdfEngine().Create(path.c_str(), buffer.data(), 0), 0);
    }
    // Makes the own-format file F.VDF of the one-field file `file`, writes the record "A001" and reads it
    // back locked: the file is open and holds the record's key.
    void HoldRecordOfNewFile(UserFile& file) {
        makeOwnFile(internalPath("F.VDF"));
        OwnCell key("A001");
        set_text(file.field(0), "A001");
        verb(116, key.get(), file.get());
        verb(74, key.get(), file.get()); // locks the record
    }
    void makeKeyedFile(const std::string& path, std::vector<BYTE> spec = keyed_spec()) {
        ASSERT_EQ(btrtest::create_file(path, spec), BTR_OK);
    }

    TempDir dir_;
    ScriptedRuntimeErrorService errors_;
    ScopedCoreServices services_;
    std::optional<ScopedSettings> settings_;
};

} // namespace fltest
