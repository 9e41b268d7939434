// Helpers of the record file tests: description texts written to real files, headers built
// from them, and files created and opened through the engine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "platform/base/lowfile.h"
#include "tests/platform/temp_dir.h"

// The vocab's description text.
inline const char* kVocabDescription = "nouns=n\r\npage=256\r\nkey=2\r\nposition=5\r\nlength=32\r\nsegment=n\r\n"
                                       "position=1\r\nlength=1\r\nsegment=y\r\nposition=5\r\nlength=32\r\nsegment=n\r\n";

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
    const DWORD U = vdf_get32(buffer.data() + VDF_PREFIX_SIZE);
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
    for (size_t i = 0; i < out.size() && at + i < all.size(); ++i) out[i] = BYTE(all[at + i]);
    return out;
}

// A key of `K` bytes from a text, zero padded.
inline std::vector<BYTE> text_key(const std::string& text, DWORD K) {
    std::vector<BYTE> key(K, 0);
    for (size_t i = 0; i < text.size() && i < K; ++i) key[i] = BYTE(text[i]);
    return key;
}
