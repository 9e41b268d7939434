// Healthy record files for the validator's tests, built through the record engine and the vocab store,
// and the byte patches that damage them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/records/vdf_check.h"
#include "core/records/vdf_engine.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/noun_record.h"
#include "core/vocab/vocab.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/core/vocab/vocab_test_util.h"

namespace validatortest {

// Typed records keyed by their first field (8 bytes), unit size 256.
inline const char* kTypedDescription = "page=256\nkey=1\nposition=0\nlength=8\nsegment=n\n";

// The key of typed record i: a text of 8 characters that sorts by i.
inline std::string typed_key(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "K%07d", i);
    return key;
}

// A typed file of `count` records: each its key, a number and a text whose length runs from 1 to
// `longest` bytes (records past 244 bytes take more than one page). With records, the record of key "abcde"
// is a text field of 5 bytes and a number field: 19 bytes in all.
inline void make_typed_file(const std::string& path, int count, int longest) {
    TempDir dir;
    vdftest::create_file(dir, "t.vdf", kTypedDescription);
    std::rename((dir / "t.vdf").c_str(), path.c_str());
    vdftest::Handle file;
    ASSERT_EQ(file.open(path), 0);
    for (int i = 0; i < count; ++i) {
        const std::string payload(size_t(1 + i * 37 % longest), char('a' + i % 26));
        ASSERT_EQ(file.insert(vdftest::typed_record({vdftest::text_field(typed_key(i)),
                                                     vdftest::number_field(std::to_string(i).c_str()),
                                                     vdftest::text_field(payload)})),
                  0);
    }
    if (count > 0) {
        ASSERT_EQ(
            file.insert(vdftest::typed_record({vdftest::text_field("abcde"), vdftest::number_field("7")})),
            0);
    }
}

// The record addresses of a vocab made by make_vocab_file.
struct VocabAddresses {
    DWORD noun = 0;
    DWORD verb = 0;
    DWORD file = 0;
    DWORD form = 0;
    DWORD initVerb = 0;
    DWORD clickVerb = 0; // bound to event 2 of the form's element 3
};

inline DWORD insert_item(FileHandle* vocab, VocabItem* item) {
    DWORD length = 0;
    BYTE* record = PackVocabItem(item, &length);
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(InsertItemRecord(vocab, record, length), 1);
    ValueCell* name = value_new();
    vocab_name_key(name, record + 4, ITEM_NAME_SIZE);
    DWORD address = 0, kind = 0;
    EXPECT_EQ(SearchItemUnit(vocab, name, &address, &kind), 1);
    value_delete(name);
    mem_free(record);
    return address;
}

inline VocabItem* named_item(DWORD kind, const std::string& name) {
    VocabItem* item = NewVocabItem(kind);
    item_set_name(item->name, name.data(), name.size());
    return item;
}

inline VocabItem* event_verb(DWORD form, DWORD element, DWORD event) {
    VocabItem* verb = NewVocabItem(ITEM_EVENT_VERB);
    event_verb_name(verb->name, form, element, event);
    return verb;
}

// The form FORM1: four elements, the last with event 2 bound to `clickVerb`; `initVerb` as its
// initialisation verb.
inline VocabItem* four_element_form(DWORD initVerb, DWORD clickVerb) {
    VocabItem* form = named_item(ITEM_USER_FORM, "FORM1");
    FormDefinition& f = form->form;
    f.initEvent.verb = initVerb;
    for (DWORD i = 0; i < 4; ++i) {
        f.elements = grow(f.elements, i);
        f.elements[i] = ElementRecord{i, 3, 0, 0, nullptr, nullptr, grow<FormEventEntry>(nullptr, 0)};
        CVocab::SetElementStringProperty(&f.elements[i], PROPERTY_NAME, "E" + std::to_string(i));
    }
    f.elementCount = 4;
    ElementRecord& last = f.elements[3];
    last.events = grow(last.events, 0);
    last.events[0] = FormEventEntry{2, clickVerb, 0, grow<VerbInstruction>(nullptr, 0)};
    last.eventCount = 1;
    return form;
}

// A vocab with a noun, a verb and a file that name the noun, and a form with its initialisation verb and
// one element event verb, all consistent. The program's vocab handle is left closed.
inline VocabAddresses make_vocab_file(const std::string& path) {
    VocabAddresses a;
    EXPECT_EQ(vocab_create_empty(path), 1);
    CVocab opened;
    EXPECT_TRUE(opened.Open(path, 0));
    FileHandle* vocab = opened.m_handle;

    BYTE field[ITEM_NAME_SIZE];
    item_set_name(field, "COUNTER", 7);
    ValueCell* cell = value_new();
    DWORD length = 0;
    BYTE* record = noun_record_build(ITEM_USER_NOUN, field, cell, &length);
    EXPECT_EQ(InsertItemRecord(vocab, record, length), 1);
    mem_free(record);
    value_delete(cell);
    ValueCell* key = value_new();
    vocab_name_key(key, field, ITEM_NAME_SIZE);
    DWORD kind = 0;
    EXPECT_EQ(SearchItemUnit(vocab, key, &a.noun, &kind), 1);
    value_delete(key);

    VocabItem* verb = named_item(ITEM_USER_VERB, "COUNT");
    verb->verb.instructions = grow(verb->verb.instructions, 0);
    verb->verb.instructions[0] = VerbInstruction{KindNoun, a.noun};
    verb->verb.instructionCount = 1;
    a.verb = insert_item(vocab, verb);

    VocabItem* file = named_item(ITEM_USER_FILE, "PEOPLE");
    file->file.operands = grow(file->file.operands, 0);
    file->file.operands[0] = VerbInstruction{KindNoun, a.noun};
    file->file.operandCount = 1;
    a.file = insert_item(vocab, file);

    // The form first, so that its event verbs can carry its address; then the form again with them.
    a.form = insert_item(vocab, four_element_form(0, 0));
    a.initVerb = insert_item(vocab, event_verb(a.form, EVENT_OF_FORM, FORM_EVENT_INITIALIZATION));
    a.clickVerb = insert_item(vocab, event_verb(a.form, 3, 2));
    record = PackVocabItem(four_element_form(a.initVerb, a.clickVerb), &length);
    EXPECT_EQ(UpdateItemRecord(vocab, a.form, record, length), 1);
    mem_free(record);
    CloseVocab(vocab);
    return a;
}

// The header words and unit placement of a file, for patching it.
struct FileLayout {
    VdfHeader header;
    VdfCheckReport report;

    explicit FileLayout(const std::string& path) {
        EXPECT_EQ(vdf_check_file(path.c_str(), &report), 0);
        header = report.header;
    }
    DWORD U() const { return header.unitSize(); }
    uint64_t PageOffset(DWORD page) const {
        return vdf_unit_of_page(page, header.pagesPerBitmap()) * header.unitSize();
    }
    // The leaf pages of index 0 from the leftmost, and the root.
    DWORD Root(DWORD index = 0) const { return header.desc(index, VDF_D_ROOT_PAGE); }
    // A record address whose data takes more than one page, and its second page.
    bool LongRecord(DWORD* address, DWORD* second) const {
        for (const auto& [page, role] : report.roles)
            if (role.kind == VdfPageRole::DATA && role.record != page) {
                *address = role.record;
                *second = page;
                return true;
            }
        return false;
    }
};

inline std::vector<BYTE> read_bytes(const std::string& path, uint64_t offset, size_t count) {
    const std::string all = read_file(path);
    std::vector<BYTE> out(count, 0);
    for (size_t i = 0; i < count && offset + i < all.size(); ++i)
        out[i] = BYTE(all[offset + i]);
    return out;
}

inline void patch_bytes(const std::string& path, uint64_t offset, const std::vector<BYTE>& bytes) {
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, long(offset), SEEK_SET), 0);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

inline void patch_word(const std::string& path, uint64_t offset, DWORD value) {
    std::vector<BYTE> bytes(4);
    write_le32(bytes.data(), value);
    patch_bytes(path, offset, bytes);
}

inline DWORD file_word(const std::string& path, uint64_t offset) {
    return read_le32(read_bytes(path, offset, 4).data());
}

} // namespace validatortest
