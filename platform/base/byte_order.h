// Fields in byte buffers: the one reader and writer of the 16-, 32- and 64-bit words that the file formats,
// records, resources and value images store. They are little-endian; the few big-endian ones (the lengths
// of typed record fields, the words of some picture formats) go through the `_be` forms. The pointers need
// not be aligned. The functions are inline (the record engine reads and writes its words through them on
// every page) and constexpr for byte pointers; the overloads for other pointers (char buffers) read the same
// bytes. The append forms add a field to the end of a growing buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

constexpr WORD read_le16(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

constexpr DWORD read_le32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

constexpr uint64_t read_le64(const BYTE* p) {
    return static_cast<uint64_t>(read_le32(p)) | (static_cast<uint64_t>(read_le32(p + 4)) << 32);
}

constexpr void write_le16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

constexpr void write_le32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

constexpr void write_le64(BYTE* p, uint64_t v) {
    write_le32(p, static_cast<DWORD>(v));
    write_le32(p + 4, static_cast<DWORD>(v >> 32));
}

constexpr WORD read_be16(const BYTE* p) {
    return static_cast<WORD>((p[0] << 8) | p[1]);
}

constexpr DWORD read_be32(const BYTE* p) {
    return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) |
           (static_cast<DWORD>(p[2]) << 8) | static_cast<DWORD>(p[3]);
}

constexpr void write_be16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v >> 8);
    p[1] = static_cast<BYTE>(v);
}

constexpr void write_be32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v >> 24);
    p[1] = static_cast<BYTE>(v >> 16);
    p[2] = static_cast<BYTE>(v >> 8);
    p[3] = static_cast<BYTE>(v);
}

inline WORD read_le16(const void* p) {
    return read_le16(static_cast<const BYTE*>(p));
}
inline DWORD read_le32(const void* p) {
    return read_le32(static_cast<const BYTE*>(p));
}
inline uint64_t read_le64(const void* p) {
    return read_le64(static_cast<const BYTE*>(p));
}
inline void write_le16(void* p, WORD v) {
    write_le16(static_cast<BYTE*>(p), v);
}
inline void write_le32(void* p, DWORD v) {
    write_le32(static_cast<BYTE*>(p), v);
}
inline void write_le64(void* p, uint64_t v) {
    write_le64(static_cast<BYTE*>(p), v);
}

inline void append_le16(std::vector<BYTE>* out, WORD v) {
    const size_t at = out->size();
    out->resize(at + 2);
    write_le16(out->data() + at, v);
}
inline void append_le32(std::vector<BYTE>* out, DWORD v) {
    const size_t at = out->size();
    out->resize(at + 4);
    write_le32(out->data() + at, v);
}
