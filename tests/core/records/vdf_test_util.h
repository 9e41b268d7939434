// Helpers of the record file tests: description texts written to real files, headers built
// from them, and files created and opened through the engine.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/records/vdf_check.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "platform/base/lowfile.h"
#include "tests/support/temp_dir.h"
#include <cstring>

#include "core/files/file_handle.h"
#include "core/values/bcd.h"
#include "core/values/value_cell.h"

// The helpers live in their own namespace: other test folders have helpers of the same names.
namespace vdftest {

// The vocab's description text.
inline const char* kVocabDescription =
    "nouns=n\r\npage=256\r\nkey=2\r\nposition=5\r\nlength=32\r\nsegment=n\r\n"
    "position=1\r\nlength=1\r\nsegment=y\r\nposition=5\r\nlength=32\r\nsegment=n\r\n";

// Walks the file at `path` with the check and fails the test at every problem and leftover it
// finds; the report is left in *report when one is given.
inline void expect_sound_file(const std::string& path, VdfCheckReport* report = nullptr) {
    VdfCheckReport own;
    if (!report) report = &own;
    ASSERT_EQ(vdf_check_file(path.c_str(), report), 0);
    for (const std::string& p : report->problems)
        ADD_FAILURE() << p;
    for (const std::string& l : report->leftovers)
        ADD_FAILURE() << "left over: " << l;
}

// A test's name from a text naming its case: the text's letters and digits, everything else as "_".
inline std::string test_name_of(const std::string& text) {
    std::string name;
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Reads a description text written to `dir` into a header buffer; returns the reader's result.
inline int read_description_text(const TempDir& dir, const std::string& text, std::vector<BYTE>* buffer,
                                 DWORD bufferSize = 8192) {
    dir.write("file.des", text);
    buffer->assign(bufferSize, 0xEE);
    return vdf_read_description((dir / "file.des").c_str(), buffer->data(), bufferSize);
}

// The header image in a header buffer.
inline VdfHeader header_of_buffer(const std::vector<BYTE>& buffer) {
    VdfHeader h;
    const DWORD U = read_le32(buffer.data() + VDF_PREFIX_SIZE);
    vdf_header_from_bytes(&h, buffer.data() + VDF_PREFIX_SIZE, U);
    return h;
}

// Creates a record file from a description text; fails the test when that does not work.
inline void create_file(const TempDir& dir, const std::string& name, const std::string& description) {
    std::vector<BYTE> buffer;
    ASSERT_EQ(read_description_text(dir, description, &buffer), 0);
    CVdfEngine engine;
    ASSERT_EQ(engine.Create((dir / name).c_str(), buffer.data(), 0), 0);
}

// An open block, closed at the end of the scope.
class OpenFile {
public:
    explicit OpenFile(const std::string& path, bool checkType = true) {
        CVdfEngine engine;
        block_ = engine.Open(path.c_str(), checkType, &status_);
    }
    ~OpenFile() {
        if (block_) CVdfEngine().CloseBlock(block_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    VdfFileBlock* block() const { return block_; }
    VdfFileBlock* operator->() const { return block_; }
    int status() const { return status_; }

private:
    VdfFileBlock* block_ = nullptr;
    int status_ = 0;
};

// The bytes of one unit of a file.
inline std::vector<BYTE> unit_bytes(const std::string& path, uint64_t unit, DWORD unitSize, DWORD units = 1) {
    std::string all = read_file(path);
    std::vector<BYTE> out(size_t(units) * unitSize, 0);
    const uint64_t at = unit * unitSize;
    for (size_t i = 0; i < out.size() && at + i < all.size(); ++i)
        out[i] = BYTE(all[at + i]);
    return out;
}

// A key of `K` bytes from a text, zero padded.
inline std::vector<BYTE> text_key(const std::string& text, DWORD K) {
    std::vector<BYTE> key(K, 0);
    for (size_t i = 0; i < text.size() && i < K; ++i)
        key[i] = BYTE(text[i]);
    return key;
}

// A key or path cell on the stack.
class Cell {
public:
    Cell() {
        std::memset(&cell_, 0, sizeof cell_);
        value_init(&cell_);
        value_set_empty_text(&cell_);
    }
    explicit Cell(const std::string& text) : Cell() { setText(text); }
    ~Cell() { value_free_buffer(&cell_); }
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    void setText(const std::string& text) {
        cell_.type = VALUE_TEXT;
        cell_.length = DWORD(text.size());
        value_fit_buffer(&cell_);
        std::memcpy(cell_.buffer, text.data(), text.size());
    }
    void setNumber(const char* number) {
        cell_.type = VALUE_BCD;
        cell_.length = 8;
        value_fit_buffer(&cell_);
        std::memcpy(cell_.buffer, text_to_bcd(number), 8);
    }
    std::string text() const { return std::string(cell_.buffer, cell_.length); }
    ValueCell* get() { return &cell_; }
    ValueCell* operator->() { return &cell_; }

private:
    ValueCell cell_;
};

// A zero-filled file handle, closed at the end of the scope when still open.
struct Handle {
    FileHandle h;
    Handle() { std::memset(&h, 0, sizeof h); }
    ~Handle() {
        if (h.engineBlock) {
            Cell none;
            CVdfEngine().Execute(&h, none.get(), VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    VdfFileBlock* block() const { return static_cast<VdfFileBlock*>(h.engineBlock); }
    int open(const std::string& path, DWORD op = VDF_OP_OPEN) {
        Cell name(path);
        return CVdfEngine().Execute(&h, name.get(), op, 0, nullptr, nullptr, 0);
    }
    int close() {
        Cell none;
        return CVdfEngine().Execute(&h, none.get(), VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
    }
    int run(DWORD op, ValueCell* key = nullptr, DWORD keyNumber = 0, void* data = nullptr,
            DWORD* length = nullptr, BYTE networkLocking = 0) {
        return CVdfEngine().Execute(&h, key, op, keyNumber, data, length, networkLocking);
    }
    int insert(const std::vector<BYTE>& record, BYTE networkLocking = 0) {
        DWORD length = DWORD(record.size());
        return run(VDF_OP_INSERT, nullptr, 0, const_cast<BYTE*>(record.data()), &length, networkLocking);
    }
    int update(const std::vector<BYTE>& record, BYTE networkLocking = 0) {
        DWORD length = DWORD(record.size());
        return run(VDF_OP_UPDATE, nullptr, 0, const_cast<BYTE*>(record.data()), &length, networkLocking);
    }
    // A get into a buffer of `size` bytes; the record (as long as it was read) in *record.
    int get(DWORD op, Cell& key, DWORD keyNumber, std::vector<BYTE>* record, DWORD size = 4096,
            BYTE networkLocking = 0) {
        record->assign(size, 0);
        DWORD length = size;
        const int status = run(op, key.get(), keyNumber, record->data(), &length, networkLocking);
        if (status == 0) record->resize(length);
        return status;
    }
    int del(Cell& key, DWORD keyNumber = 0, BYTE networkLocking = 0) {
        return run(VDF_OP_DELETE, key.get(), keyNumber, nullptr, nullptr, networkLocking);
    }
    DWORD recordCount() {
        BYTE count[4];
        run(VDF_OP_RECORD_COUNT, nullptr, 0, count);
        return read_le32(count);
    }
};

// Typed records: fields of a tag, a big-endian length and the bytes.
struct Field {
    BYTE tag;
    std::vector<BYTE> bytes;
};
inline Field text_field(const std::string& text) {
    return {VDF_TAG_TEXT, std::vector<BYTE>(text.begin(), text.end())};
}
inline Field number_field(const char* number) {
    const BYTE* n = text_to_bcd(number);
    return {VDF_TAG_NUMBER, std::vector<BYTE>(n, n + 8)};
}
inline std::vector<BYTE> typed_record(const std::vector<Field>& fields) {
    std::vector<BYTE> r;
    for (const Field& f : fields) {
        r.push_back(f.tag);
        r.push_back(BYTE(f.bytes.size() >> 8));
        r.push_back(BYTE(f.bytes.size()));
        r.insert(r.end(), f.bytes.begin(), f.bytes.end());
    }
    return r;
}

} // namespace vdftest

using namespace vdftest;
