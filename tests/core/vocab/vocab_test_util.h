// Helpers of the vocab tests: records written word by word, cells of items set from texts, and
// items freed with the test.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/values/bcd.h"
#include "core/vocab/vocab_item.h"

// A record image written field by field, little-endian.
struct Image {
    std::vector<BYTE> bytes;
    Image& word(DWORD v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(BYTE(v >> (8 * i)));
        return *this;
    }
    Image& words(std::initializer_list<DWORD> vs) {
        for (DWORD v : vs)
            word(v);
        return *this;
    }
    // `text` followed by zeros up to `size` bytes.
    Image& text(const std::string& t, size_t size) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        bytes.insert(bytes.end(), size - t.size(), 0);
        return *this;
    }
    Image& raw(std::initializer_list<BYTE> bs) {
        bytes.insert(bytes.end(), bs);
        return *this;
    }
    Image& header(DWORD kind, const std::string& name) { return word(kind).text(name, ITEM_NAME_SIZE); }
    // A stored cell image: the four bytes, capacity, length and buffer word.
    Image& cell(BYTE fixed, BYTE type, DWORD capacity, DWORD length, DWORD offset) {
        return raw({fixed, type, 0, 0}).words({capacity, length, offset});
    }
    size_t size() const { return bytes.size(); }
    // A copy in a block of the core allocator, as the vocab store hands records over.
    BYTE* block() const {
        BYTE* b = static_cast<BYTE*>(mem_alloc(bytes.size()));
        std::memcpy(b, bytes.data(), bytes.size());
        return b;
    }
};

inline std::string as_string(const BYTE* p, size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}
inline std::string as_string(const std::vector<BYTE>& v) {
    return as_string(v.data(), v.size());
}
inline std::string cell_string(const ValueCell& c) {
    return std::string(c.buffer, c.length);
}
inline std::string cell_string(const ValueCell* c) {
    return std::string(c->buffer, c->length);
}

// Makes an array cell (as NewVocabItem's arrays hold them) a text.
inline void set_text(ValueCell* cell, const std::string& text) {
    cell->type = VALUE_TEXT;
    cell->length = DWORD(text.size());
    value_fit_buffer(cell);
    std::memcpy(cell->buffer, text.data(), text.size());
}
inline void set_bcd(ValueCell* cell, const char* number) {
    cell->type = VALUE_BCD;
    cell->length = VALUE_NUMBER_LENGTH;
    value_fit_buffer(cell);
    std::memcpy(cell->buffer, text_to_bcd(number), BCD_SIZE);
}

// An item freed with the test.
struct Item {
    VocabItem* item;
    explicit Item(VocabItem* i = nullptr) : item(i) {}
    ~Item() { FreeVocabItem(item); }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    VocabItem* operator->() { return item; }
    VocabItem* release() {
        VocabItem* i = item;
        item = nullptr;
        return i;
    }
};

// Packs (which frees the item) and returns the record's bytes.
inline std::vector<BYTE> pack(VocabItem* item) {
    DWORD length = 0;
    BYTE* record = PackVocabItem(item, &length);
    std::vector<BYTE> out;
    if (record) out.assign(record, record + length);
    mem_free(record);
    return out;
}

// Unpacks a copy of the bytes; nullptr and the fault on a damaged record.
inline VocabItem* unpack(const std::vector<BYTE>& bytes, int* fault = nullptr) {
    VocabItem* item = nullptr;
    int f = vocab_record_unpack(bytes.data(), bytes.size(), &item);
    if (fault) *fault = f;
    return item;
}

// Grows an array of the core allocator by one element.
template <typename T> T* grow(T* array, DWORD count) {
    return static_cast<T*>(mem_resize(array, sizeof(T) * (count + 1), sizeof(T) * count));
}
