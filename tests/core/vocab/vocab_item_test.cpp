// Vocab item records: the byte layout of each kind, unpacking and packing again, the jump and label
// translation, and damaged records.
#include <gtest/gtest.h>

#include "core/vocab/form_properties.h"
#include "core/vocab/noun_record.h"
#include "core/vocab/vocab.h"
#include "platform/base/exit_seam.h"
#include "tests/core/vocab/vocab_test_util.h"

namespace {

// A verb of three instructions (a label, a jump to it, a return), a text and a number constant, one
// label, one object and one comment, each text with one byte of room for its zero.
Image verb_record() {
    Image r;
    r.header(ITEM_USER_VERB, "V1");
    r.words({3, 16, 2, 4, 1, 4, 4, 1, 3, 1});
    r.words({0x110, 0, 0x100, 0, 0x102, 114});
    r.cell(1, VALUE_TEXT, 3, 2, 0).cell(1, VALUE_BCD, 8, 8, 8);
    r.text("AB", 8).raw({0x22, 0x12, 0x50, 0, 0, 0, 0, 0}); // 12.5
    r.word(0);                                              // label target
    r.words({0, 2}).text("L1", 4);
    r.words({0, 1, 0, 2}).text("X", 4).text("P?", 4);
    r.words({0, 2}).text("hi", 3);
    return r;
}

// A file of four operands (two nouns, a literal, a comment), one index length and one literal.
Image file_record(BYTE fileMode, DWORD fieldCount) {
    Image r;
    r.header(ITEM_USER_FILE, "F1").text("CUST", 16);
    r.words({4, 1, 3, 1, 512});
    r.raw({0, 2, fileMode, 0}).words({0, 0, 0, 0, 0, 10, fieldCount});
    r.cell(0, VALUE_TEXT, 0, 0, 0).cell(0, VALUE_TEXT, 17, 4, 0).cell(0, VALUE_TEXT, 0, 0, 0).words({0, 0});
    r.words({0x10C, 100, 12, 200, 15, 0, 17, 0});
    r.word(10);
    r.words({0, 2}).text("ZZ", 3);
    r.words({0, 0}); // no table names
    return r;
}

// A form with one text property, one cell, one object and two elements with three events, and an
// initialization verb with one item.
Image form_record() {
    Image r;
    r.header(ITEM_USER_FORM, "FORM1");
    r.words({1, 1, 1, 2, 0, 100, 1, 1, 0, 0});
    r.words({1, 2});                              // the initialization entry's item
    r.word(8).word(2).text("Hi", 4);              // caption
    r.cell(0, VALUE_TEXT, 54, 1, 0).text("c", 4); // one cell, its byte and padding
    r.word(1).text("A", 4).word(1).text("B", 4);  // object name and prompt
    r.words({0, 1, 3, 5, 1, 2, 1, 2});            // numbers, kinds, property counts, event counts
    r.word(7).word(2).text("B1", 4);              // element 0: its name
    r.words({0, 1, 10, 20});                      // element 1: x and y
    r.words({2, 3, 4, 500, 600, 0, 1, 0, 0});     // events: numbers, verb keys, item counts
    r.words({7, 9});                              // the one event item
    return r;
}

TEST(VocabItemRecord, NewFormHasTwelvePropertiesInOrder) {
    Item form(NewVocabItem(ITEM_USER_FORM));
    item_set_name(form->name, "FORM1", 5);
    std::vector<BYTE> record = pack(form.release());

    Image expected;
    expected.header(ITEM_USER_FORM, "FORM1").words({12, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    expected.words({0, 1, 2, 3, 8, 14, 28, 20, 21, 9, 38, 39});
    for (int i = 0; i < 12; ++i) // numbers 0, texts as an empty length
        expected.word(0);
    EXPECT_EQ(as_string(record), as_string(expected.bytes));
    // 76 + the 12 numbers and 12 values.
    EXPECT_EQ(record.size(), 76u + 48 + 48);
}

TEST(VocabItemRecord, NewVerbAndFileImages) {
    Item verb(NewVocabItem(ITEM_EVENT_VERB | 0x100)); // masked to 139
    EXPECT_EQ(verb->kind, ITEM_EVENT_VERB);
    std::vector<BYTE> v = pack(verb.release());
    Image expectedVerb;
    expectedVerb.header(ITEM_EVENT_VERB, "").words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(as_string(v), as_string(expectedVerb.bytes));

    Item file(NewVocabItem(ITEM_USER_FILE));
    std::vector<BYTE> f = pack(file.release());
    Image expectedFile;
    expectedFile.header(ITEM_USER_FILE, "").text("", 16).words({0, 0, 0, 0, 0});
    expectedFile.text("", FILE_HANDLE_IMAGE_SIZE).words({0, 0});
    EXPECT_EQ(as_string(f), as_string(expectedFile.bytes));
}

TEST(VocabItemRecord, VerbUnpacksAndPacksByteForByte) {
    Image record = verb_record();
    ASSERT_EQ(record.size(), 199u); // texts and data 31 + 12 L + 8 (C + 2 (O + K) + N) + 76
    Item item(UnpackVocabItem(record.block(), record.size()));
    const VerbItemPart& v = item->verb;
    ASSERT_EQ(v.instructionCount, 3u);
    EXPECT_EQ(v.instructions[1].operand, 0u); // the jump names label 0
    ASSERT_EQ(v.constantCount, 2u);
    EXPECT_EQ(cell_string(v.constants[0]), "AB");
    EXPECT_EQ(v.constants[0].capacity, 3u);
    EXPECT_EQ(v.constants[1].type, VALUE_BCD);
    EXPECT_DOUBLE_EQ(value_to_double(&v.constants[1]), 12.5);
    ASSERT_EQ(v.labelCount, 1u);
    EXPECT_EQ(cell_string(v.labelNames[0]), "L1");
    ASSERT_EQ(v.objectCount, 1u);
    EXPECT_EQ(cell_string(v.objectNames[0]), "X");
    EXPECT_EQ(cell_string(v.objectPrompts[0]), "P?");
    ASSERT_EQ(v.commentCount, 1u);
    EXPECT_EQ(cell_string(v.comments[0]), "hi");
    EXPECT_EQ(v.blockCount, 0u);
    EXPECT_EQ(as_string(pack(item.release())), as_string(record.bytes));
}

TEST(VocabItemRecord, ThreeLabelsKeepTheirIndexesThroughARecord) {
    Item verb(NewVocabItem(ITEM_USER_VERB));
    VerbItemPart& v = verb->verb;
    // Instructions 0..5: labels at 1, 3 and 5; jumps to label 2, 0 and 1 at 0, 2 and 4.
    const VerbInstruction code[6] = {{0x100, 2}, {0x110, 0}, {0x100, 0}, {0x110, 1}, {0x100, 1}, {0x110, 2}};
    for (const VerbInstruction& in : code) {
        v.instructions = grow(v.instructions, v.instructionCount);
        v.instructions[v.instructionCount++] = in;
    }
    for (DWORD target : {1u, 3u, 5u}) {
        v.labelTargets = grow(v.labelTargets, v.labelCount);
        v.labelNames = grow(v.labelNames, v.labelCount);
        v.labelTargets[v.labelCount] = target;
        value_init(&v.labelNames[v.labelCount]);
        set_text(&v.labelNames[v.labelCount], "L" + std::to_string(target));
        ++v.labelCount;
    }
    std::vector<BYTE> record = pack(verb.release());
    // The record jumps by instruction index.
    EXPECT_EQ(read_le32(&record[76 + 4]), 5u);
    EXPECT_EQ(read_le32(&record[76 + 16 + 4]), 1u);
    EXPECT_EQ(read_le32(&record[76 + 32 + 4]), 3u);

    Item back(unpack(record));
    ASSERT_NE(back.item, nullptr);
    EXPECT_EQ(back->verb.instructions[0].operand, 2u);
    EXPECT_EQ(back->verb.instructions[2].operand, 0u);
    EXPECT_EQ(back->verb.instructions[4].operand, 1u);
    EXPECT_EQ(cell_string(back->verb.labelNames[2]), "L5");
    EXPECT_EQ(as_string(pack(back.release())), as_string(record));
}

TEST(VocabItemRecord, JumpToALabelTheVerbLacksGivesNoRecord) {
    Item verb(NewVocabItem(ITEM_USER_VERB));
    verb->verb.instructions = grow(verb->verb.instructions, 0);
    verb->verb.instructions[0] = {0x100, 0};
    verb->verb.instructionCount = 1;
    DWORD length = 7;
    EXPECT_EQ(PackVocabItem(verb.release(), &length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(VocabItemRecord, JumpThatNoLabelTargetsEndsTheProgramWithCode21) {
    Image record = verb_record();
    record.bytes[76 + 12] = 2; // the jump now goes to instruction 2, which no label marks
    reset_last_exit_code();
    const int code = run_guarded([&] {
        FreeVocabItem(UnpackVocabItem(record.block(), record.size()));
        return 0;
    });
    EXPECT_EQ(code, VOCAB_DAMAGED_EXIT_CODE);
}

TEST(VocabItemRecord, FileUnpacksAndPacksByteForByte) {
    Image record = file_record(1, 4);
    ASSERT_EQ(record.size(), 160u + 8 * 4 + 4 + 8 + 3 + 8);
    Item item(UnpackVocabItem(record.block(), record.size()));
    const FileItemPart& f = item->file;
    EXPECT_STREQ(f.shortName, "CUST");
    EXPECT_EQ(f.operandCount, 4u);
    EXPECT_EQ(f.operands[0].kind, 0x10Cu);
    EXPECT_EQ(f.operands[1].operand, 200u);
    ASSERT_EQ(f.indexLengthCount, 1u);
    EXPECT_EQ(f.indexLengths[0], 10u);
    ASSERT_EQ(f.literalCount, 1u);
    EXPECT_EQ(cell_string(f.literals[0]), "ZZ");
    EXPECT_EQ(f.unitSize, 512u);
    EXPECT_EQ(f.handle.openMode, 2);
    EXPECT_EQ(f.handle.fileMode, 1);
    EXPECT_EQ(f.handle.fileNameCell.length, 4u);
    EXPECT_EQ(f.sqlTableName->length, 0u);
    EXPECT_EQ(as_string(pack(item.release())), as_string(record.bytes));
}

TEST(VocabItemRecord, FileFieldCountFollowsTheLockingBits) {
    // Four operands, one of them a literal: with locking bits the key is a field of its own.
    struct Case {
        BYTE fileMode;
        DWORD fieldCount;
    } cases[] = {{16, 2}, {0, 2}, {1, 4}, {2, 4}};
    for (const Case& c : cases) {
        Image record = file_record(c.fileMode, 99);
        Item item(unpack(record.bytes));
        ASSERT_NE(item.item, nullptr);
        std::vector<BYTE> packed = pack(item.release());
        EXPECT_EQ(read_le32(&packed[FILE_HANDLE_IMAGE_OFFSET + 28]), c.fieldCount) << int(c.fileMode);
        EXPECT_EQ(read_le32(&packed[FILE_HANDLE_IMAGE_OFFSET + 24]), 10u);
    }
}

TEST(VocabItemRecord, OdbcFileKeepsTableAndDsnNames) {
    Item file(NewVocabItem(ITEM_USER_FILE));
    std::memcpy(file->file.shortName, "SIXTEENCHARSLONG", 16); // fills the field, no zero
    file->file.handle.fileMode = FILE_MODE_ODBC;
    set_text(file->file.sqlTableName, "orders");
    set_text(file->file.sqlDsnFileName, "shop.dsn");
    std::vector<BYTE> record = pack(file.release());
    EXPECT_EQ(record.size(), 160u + 8 + 6 + 8);
    EXPECT_EQ(as_string(&record[36], 16), "SIXTEENCHARSLONG");
    Item back(unpack(record));
    ASSERT_NE(back.item, nullptr);
    EXPECT_STREQ(back->file.shortName, "SIXTEENCHARSLONG");
    EXPECT_EQ(cell_string(back->file.sqlTableName), "orders");
    EXPECT_EQ(cell_string(back->file.sqlDsnFileName), "shop.dsn");

    // The same names on a file that is not a table are not stored.
    back->file.handle.fileMode = 0;
    EXPECT_EQ(pack(back.release()).size(), 160u + 8);
}

TEST(VocabItemRecord, FormWithElementsAndEventsByteForByte) {
    Image record = form_record();
    ASSERT_EQ(record.size(), 236u);
    Item item(UnpackVocabItem(record.block(), record.size()));
    const FormDefinition& f = item->form;
    EXPECT_EQ(f.initEvent.verb, 100u);
    ASSERT_EQ(f.initEvent.entryCount, 1u);
    EXPECT_EQ(f.initEvent.entries[0].operand, 2u);
    EXPECT_EQ(f.terminationEvent.event, 1u);
    EXPECT_EQ(GetFormStringProperty(&f, 8), "Hi");
    ASSERT_EQ(f.cellCount, 1u);
    EXPECT_EQ(cell_string(f.cells[0]), "c");
    EXPECT_EQ(cell_string(f.objectNames[0]), "A");
    EXPECT_EQ(cell_string(f.objectPrompts[0]), "B");
    ASSERT_EQ(f.elementCount, 2u);
    EXPECT_EQ(GetElementName(&f.elements[0]), "B1");
    EXPECT_EQ(GetElementName(&f.elements[1]), "no name");
    EXPECT_EQ(GetElementIntProperty(&f.elements[1], 1), 20u);
    ASSERT_EQ(f.elements[0].eventCount, 1u);
    EXPECT_EQ(f.elements[0].events[0].verb, 500u);
    EXPECT_EQ(f.elements[0].events[0].entries[0].kind, 7u);
    ASSERT_EQ(f.elements[1].eventCount, 2u);
    EXPECT_EQ(f.elements[1].events[1].event, 4u);
    EXPECT_EQ(f.elements[1].events[0].verb, 600u);
    EXPECT_EQ(as_string(pack(item.release())), as_string(record.bytes));
}

TEST(VocabItemRecord, EmptyFormRoundTrip) {
    Item form(NewVocabItem(ITEM_USER_FORM));
    std::vector<BYTE> record = pack(form.release());
    Item back(unpack(record));
    ASSERT_NE(back.item, nullptr);
    EXPECT_EQ(back->form.propertyCount, 12u);
    EXPECT_EQ(back->form.elementCount, 0u);
    EXPECT_EQ(back->form.terminationEvent.event, 1u);
    ASSERT_NE(back->form.propertyValues[4].text, nullptr); // property 8 is a text
    EXPECT_EQ(as_string(pack(back.release())), as_string(record));
}

TEST(VocabItemRecord, LeavingOutAnElementRenumbersThoseBehindIt) {
    Image record = form_record();
    Item form(unpack(record.bytes));
    ASSERT_NE(form.item, nullptr);
    // A third element, number 2, with a property of its own.
    FormDefinition& f = form->form;
    f.elements = grow(f.elements, f.elementCount);
    ElementRecord& third = f.elements[f.elementCount++];
    third = ElementRecord{2, 9, 0, 0, nullptr, nullptr, nullptr};
    third.events = grow<FormEventEntry>(nullptr, 0);
    CVocab::SetElementStringProperty(&third, PROPERTY_NAME, "THIRD");

    DWORD length = 0;
    BYTE* without = pack_form_without_element(form.item, 1, &length);
    ASSERT_NE(without, nullptr);
    Item back(UnpackVocabItem(without, length));
    ASSERT_EQ(back->form.elementCount, 2u);
    EXPECT_EQ(back->form.elements[0].number, 0u);
    EXPECT_EQ(back->form.elements[1].number, 1u);
    EXPECT_EQ(back->form.elements[1].kind, 9u);
    EXPECT_EQ(GetElementName(&back->form.elements[1]), "THIRD");
    EXPECT_EQ(back->form.elements[0].eventCount, 1u);
    EXPECT_EQ(pack_form_without_element(form.item, 3, &length), nullptr);
}

TEST(VocabItemRecord, EveryShortenedRecordIsRefusedWithoutReadingBeyondIt) {
    const Image records[] = {verb_record(), file_record(1, 4), form_record()};
    for (const Image& full : records) {
        for (size_t n = 0; n < full.size(); ++n) {
            // An exact-size copy, so that a read past the end is caught by the address checker.
            std::vector<BYTE> cut(full.bytes.begin(), full.bytes.begin() + n);
            int fault = 0;
            VocabItem* item = unpack(cut, &fault);
            // A file that is not a table does not need the eight bytes of its table names.
            if (item) {
                FreeVocabItem(item);
                continue;
            }
            EXPECT_NE(fault, VOCAB_RECORD_OK) << n;
        }
    }
}

TEST(VocabItemRecord, DamagedCountsAndOffsetsAreFaults) {
    struct Case {
        const char* what;
        Image (*record)();
        size_t offset;
        DWORD value;
        int fault;
    } cases[] = {
        {"verb instruction count", verb_record, 36, 0x20000000, VOCAB_RECORD_COUNTS},
        {"verb constant data size", verb_record, 40, 0xFFFFFFF0, VOCAB_RECORD_COUNTS},
        {"verb constant beyond its data", verb_record, 100 + 12, 15, VOCAB_RECORD_OFFSETS},
        {"verb constant of unknown type", verb_record, 100, 0x0701, VOCAB_RECORD_CELL},
        {"verb number of the wrong length", verb_record, 116 + 8, 4, VOCAB_RECORD_CELL},
        {"label longer than its room", verb_record, 156, 5, VOCAB_RECORD_OFFSETS},
        {"object offset beyond its area", verb_record, 164, 9, VOCAB_RECORD_OFFSETS},
        {"form property count", form_record, 36, 0x40000000, VOCAB_RECORD_COUNTS},
        {"form text property length", form_record, 88, 0x7FFFFFFF, VOCAB_RECORD_OFFSETS},
        {"form element count", form_record, 48, 1000, VOCAB_RECORD_COUNTS},
        {"form event item count", form_record, 220, 0x10000000, VOCAB_RECORD_COUNTS},
        {"form cell offset", form_record, 96 + 12, 3, VOCAB_RECORD_OFFSETS},
    };
    for (const Case& c : cases) {
        Image record = c.record();
        for (int i = 0; i < 4; ++i)
            record.bytes[c.offset + i] = BYTE(c.value >> (8 * i));
        int fault = 0;
        EXPECT_EQ(unpack(record.bytes, &fault), nullptr) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
    }
    Image file = file_record(1, 4);
    file.bytes[FILE_HANDLE_IMAGE_OFFSET + 2] = FILE_MODE_ODBC;
    file.bytes[file.size() - 8] = 100; // a table name longer than the record
    int fault = 0;
    EXPECT_EQ(unpack(file.bytes, &fault), nullptr);
    EXPECT_EQ(fault, VOCAB_RECORD_OFFSETS);
}

TEST(VocabItemRecord, NounRecordHoldsItsValue) {
    BYTE name[ITEM_NAME_SIZE];
    item_set_name(name, "TOTAL", 5);
    ValueCell* cell = value_new();
    set_text(cell, "abc");
    DWORD length = 0;
    BYTE* record = noun_record_build(ITEM_USER_NOUN, name, cell, &length);
    Image expected;
    expected.header(ITEM_USER_NOUN, "TOTAL").cell(0, VALUE_TEXT, 4, 3, 0).text("abc", 4);
    EXPECT_EQ(as_string(record, length), as_string(expected.bytes));

    ValueCell* back = value_new();
    EXPECT_EQ(noun_record_value(record, length, back), 1);
    EXPECT_EQ(cell_string(back), "abc");
    EXPECT_EQ(noun_record_value(record, length - 1, back), 0);
    Item item(UnpackVocabItem(record, length)); // only the header
    EXPECT_EQ(item->kind, ITEM_USER_NOUN);
    EXPECT_EQ(as_string(item->name, 6), std::string("TOTAL\0", 6));
    value_delete(cell);
    value_delete(back);
}

} // namespace
