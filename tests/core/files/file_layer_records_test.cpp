// Records and keys of the file layer: typed records built from the field nouns and taken apart
// again (damaged ones too), key preparation, record counts, clearing, closing every file, the
// external class and the keyed search.
#include "core/builtins/file_search.h"
#include "core/files/file_records.h"
#include "tests/core/files/file_layer_test_util.h"

namespace fltest {
namespace {

// Takes ints so that character literals and numbers can stand in one list; each is cut down to a
// byte on the way in.
std::vector<BYTE> bytes(std::initializer_list<int> list) {
    std::vector<BYTE> v;
    for (int b : list)
        v.push_back(BYTE(b));
    return v;
}

// One field as it should come out of a record. The value is compared with value_text of the cell,
// so the number 7 is written as "7", and a binary value may contain zero bytes.
struct Expect {
    BYTE type;
    std::string value; // text bytes, or the number as an integer
};

// Feeds hand-built records straight into the shared record buffer and takes them apart without
// opening a file. A text or number field is a type byte, a two-byte length with the high byte
// first, and the data: 0, 0, 2, 'h', 'i' is the text "hi". Three fields are always expected, so a
// record that runs out early must still give a value to the rest, namely an empty text.
TEST_F(FileLayerTest, RecordsAreTakenApartWithinTheirLength) {
    const BYTE* seven = text_to_bcd("7");
    struct Case {
        const char* what;
        std::vector<BYTE> record;
        std::vector<Expect> fields;
    };
    std::vector<BYTE> number = {1, 0, 8};
    number.insert(number.end(), seven, seven + 8);
    // Keeps only the first two of the eight number bytes. The field must still read as 7, which
    // holds only if the missing six bytes are taken as zeros and not from whatever follows in the
    // buffer.
    std::vector<BYTE> shortNumber = {1, 0, 2, seven[0], seven[1]};
    const Case cases[] = {
        {"text, number, binary",
         [&] {
             std::vector<BYTE> r = bytes({0, 0, 2, 'h', 'i'});
             r.insert(r.end(), number.begin(), number.end());
             // A binary field has a four-byte length, so its header is five bytes long: type 4,
             // length 3, then 9, 0, 9. The zero in the middle shows that the length decides where
             // the value ends, not a terminator.
             std::vector<BYTE> b = bytes({4, 0, 0, 0, 3, 9, 0, 9});
             r.insert(r.end(), b.begin(), b.end());
             return r;
         }(),
         {{VALUE_TEXT, "hi"}, {VALUE_BCD, "7"}, {VALUE_BINARY, std::string("\x09\x00\x09", 3)}}},
        {"fewer than three bytes left give empty texts",
         bytes({0, 0, 1, 'x', 0, 0}),
         {{VALUE_TEXT, "x"}, {VALUE_TEXT, ""}, {VALUE_TEXT, ""}}},
        {"a length past the record is cut at its end",
         bytes({0, 0, 1, 'x', 0, 0x40, 0, 'a', 'b'}),
         {{VALUE_TEXT, "x"}, {VALUE_TEXT, "ab"}, {VALUE_TEXT, ""}}},
        {"a binary field header cut short",
         bytes({0, 0, 0, 4, 0, 0, 0}),
         {{VALUE_TEXT, ""}, {VALUE_TEXT, ""}, {VALUE_TEXT, ""}}},
        {"a short number is filled with zeros, an empty one is 0",
         [&] {
             std::vector<BYTE> r = shortNumber;
             // A number field of length 0 is complete, so it reads as the number 0; the field
             // after it has no bytes left at all and becomes an empty text.
             std::vector<BYTE> z = bytes({1, 0, 0});
             r.insert(r.end(), z.begin(), z.end());
             return r;
         }(),
         {{VALUE_BCD, "7"}, {VALUE_BCD, "0"}, {VALUE_TEXT, ""}}},
        {"an empty record", {}, {{VALUE_TEXT, ""}, {VALUE_TEXT, ""}, {VALUE_TEXT, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserFile file("F", 3);
        // Old contents in each cell make an empty result meaningful: a field that was merely
        // skipped would still read "old".
        for (DWORD i = 0; i < 3; ++i)
            set_text(file.field(i), "old");
        // The filler 0x77 is the letter w and reaches well past the longest record here. A read
        // beyond the given length would therefore show up, for example as "abw" where "ab" is
        // expected.
        std::memset(g_runtime_config.record_buffer, 0x77, 64);
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!c.record.empty()) std::memcpy(g_runtime_config.record_buffer, c.record.data(), c.record.size());
        file_take_record_apart(file.get(), DWORD(c.record.size()));
        for (DWORD i = 0; i < 3; ++i) {
            EXPECT_EQ(file.field(i)->type, c.fields[i].type) << i;
            EXPECT_EQ(value_text(file.field(i)), c.fields[i].value) << i;
        }
    }
}

// A field without its cell still takes its field of the record, as building the record writes an empty
// text for it: the fields after it keep their own values.
TEST_F(FileLayerTest, AFieldWithoutACellKeepsTheFieldsAfterItInStep) {
    UserFile file("F", 3);
    // Three text fields of four bytes each. If the field without a cell did not use up its four
    // bytes, "y" would land in the third field instead of "z".
    const std::vector<BYTE> record = bytes({0, 0, 1, 'x', 0, 0, 1, 'y', 0, 0, 1, 'z'});
    std::memcpy(g_runtime_config.record_buffer, record.data(), record.size());
    ValueCell* second = file->fieldCells[1];
    set_text(second, "old");
    file->fieldCells[1] = nullptr;
    file_take_record_apart(file.get(), DWORD(record.size()));
    // The cell goes back before the checks and before the file object is destroyed, so neither
    // meets a null entry.
    file->fieldCells[1] = second;
    EXPECT_EQ(file.text(0), "x");
    EXPECT_EQ(file.text(1), "old");
    EXPECT_EQ(file.text(2), "z");
}

// Tests both sides of the record size limit: 3 + 17 = 20 bytes are accepted, 3 + 18 = 21 are
// refused with status 9 and its status text. The refused insert must also leave the record stored
// before it readable.
TEST_F(FileLayerTest, RecordsFillTheRecordSizeExactlyAndNoFurther) {
    makeOwnFile(internalPath("F.VDF"));
    g_runtime_config.record_size = 20;
    UserFile file("F", 1);
    // A text field takes 3 header bytes: 17 bytes of text fill the 20-byte record.
    const std::string fits(17, 'a'), over(18, 'b');
    set_text(file.field(0), fits);
    OwnCell k1(fits), k2(over);
    verb(116, k1.get(), file.get());
    EXPECT_EQ(status(), 0);
    set_text(file.field(0), over);
    verb(116, k2.get(), file.get());
    EXPECT_EQ(status(), 9);
    EXPECT_EQ(value_text(file_status_text_cell), "REFERENCE TOO LONG");
    // Emptied so that the text compared below can only come from the record read back.
    set_text(file.field(0), "");
    verb(74, k1.get(), file.get());
    EXPECT_EQ(file.text(0), fits);
}

// The two file systems differ: a binary key gets status 16 from both, but a binary field is
// refused only by the keyed file, while the own format stores it and returns it with its type.
TEST_F(FileLayerTest, BinaryKeysAndKeyedFileBinaryFieldsAreRefused) {
    makeOwnFile(internalPath("OWN.VDF"));
    g_runtime_config.external_file_manager = FILE_MANAGER_BTRIEVE;
    makeKeyedFile(externalPath("KEYED.BTR"));
    OwnCell binary;
    binary.get()->type = VALUE_BINARY;
    binary.get()->length = 2;
    value_fit_buffer(binary.get());
    OwnCell key("K001");

    UserFile own("OWN", 2);
    set_text(own.field(0), "K001");
    value_copy(binary.get(), own.field(1));
    verb(74, binary.get(), own.get());
    EXPECT_EQ(status(), 16);
    verb(116, key.get(), own.get()); // the own format stores binary fields
    EXPECT_EQ(status(), 0);
    // The field becomes a text here, so the binary type seen after the get must have come from the
    // stored record.
    set_text(own.field(1), "");
    verb(74, key.get(), own.get());
    EXPECT_EQ(own.field(1)->type, VALUE_BINARY);

    UserFile keyed("KEYED", 2);
    set_text(keyed.field(0), "K001");
    value_copy(binary.get(), keyed.field(1));
    verb(67, key.get(), keyed.get());
    EXPECT_EQ(status(), 16);
    verb(61, binary.get(), keyed.get());
    EXPECT_EQ(status(), 16);
    EXPECT_TRUE(errors_.raised.empty());
}

TEST_F(FileLayerTest, NumberKeysAreSearchedInTheFormTheFileKeeps) {
    // Text keys "12" and "13"; a number key is searched as the text of its integer value while
    // numeric references are off, and for keyed files always.
    for (BYTE system : {FILE_MANAGER_VDF, FILE_MANAGER_BTRIEVE}) {
        // The cast makes the trace print a number; a BYTE would be printed as a character.
        SCOPED_TRACE(int(system));
        g_runtime_config.internal_file_manager = system;
        g_runtime_config.vdf_numeric_refs = 0;
        // The key covers the field's text, not its header. With three header bytes the text starts
        // at the fourth byte, Btrieve counts key positions from 1, and two characters follow:
        // position 4, length 2, and a fixed part of 3 + 2 = 5 bytes.
        const std::vector<BYTE> spec =
            btrtest::file_spec(5, 1024, BTR_FILE_VARIABLE_LENGTH, {{{4, 2, 0, BTR_TYPE_STRING}}});
        if (system == FILE_MANAGER_VDF)
            makeOwnFile(internalPath("N.VDF"));
        else
            makeKeyedFile(internalPath("N.BTR"), spec);
        UserFile file("N", 1);
        for (const char* k : {"12", "13"}) {
            set_text(file.field(0), k);
            OwnCell key(k);
            verb(116, key.get(), file.get());
            ASSERT_EQ(status(), 0);
        }
        OwnCell number;
        // The fraction is dropped, not rounded: 12.7 must find "12". The record "13" is there so
        // that rounding up would find the wrong record rather than none.
        set_number(number.get(), "12.7");
        verb(74, number.get(), file.get());
        EXPECT_EQ(status(), 0);
        EXPECT_EQ(file.text(0), "12");
        EXPECT_EQ(file->keyCell.type, VALUE_TEXT);
        verb(275, nullptr, file.get());
    }
    // With numeric references on, a number key of a typed own-format file is a number.
    g_runtime_config.internal_file_manager = FILE_MANAGER_VDF;
    g_runtime_config.vdf_numeric_refs = 1;
    makeOwnFile(internalPath("M.VDF"));
    UserFile file("M", 1);
    OwnCell seven, sevenText("7");
    set_number(seven.get(), "7");
    set_number(file.field(0), "7");
    verb(116, seven.get(), file.get());
    ASSERT_EQ(status(), 0);
    // The text "7" and the number 7 are different keys in this file, so the text finds nothing
    // (status 1).
    verb(74, sevenText.get(), file.get());
    EXPECT_EQ(status(), 1);
    OwnCell sevenInt;
    // An integer cell does find the record, because key preparation turns it into the number form
    // the file keeps; the key cell then has type VALUE_BCD.
    value_set_int(sevenInt.get(), 7);
    verb(74, sevenInt.get(), file.get());
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(file->keyCell.type, VALUE_BCD);
    EXPECT_EQ(value_to_long(&file_layer_state().lastKeyCell), 7);
}

// Calls the key preparation directly, so no file has to exist. The file's key length is 6: "AB"
// either stays at 2 bytes or grows to 6 with four zero bytes. Mode 1 lengthens keys for the own
// format, whereas mode 0x12 does so for Btrieve and not for the own format.
TEST_F(FileLayerTest, ShortKeysAreLengthenedOnlyWhereTheFileAsksForIt) {
    struct Case {
        BYTE fileMode;
        BYTE system;
        DWORD length;
    };
    const Case cases[] = {
        {0, FILE_MANAGER_VDF, 2},        {1, FILE_MANAGER_VDF, 6},     {0x12, FILE_MANAGER_VDF, 2},
        {0x12, FILE_MANAGER_BTRIEVE, 6}, {0, FILE_MANAGER_BTRIEVE, 2},
    };
    for (const Case& c : cases) {
        UserFile file("F", 0, c.fileMode, 6);
        OwnCell key("AB");
        ASSERT_EQ(file_prepare_key(file.get(), key.get(), c.system), 0);
        EXPECT_EQ(file->keyCell.length, c.length) << int(c.fileMode) << " " << int(c.system);
        // Both strings are built with an explicit length, so the zero bytes take part in the
        // comparison instead of ending it.
        EXPECT_EQ(std::string(file->keyCell.buffer, file->keyCell.length),
                  std::string("AB\0\0\0\0", c.length));
    }
}

TEST_F(FileLayerTest, RecordCountOfBothFileSystems) {
    g_runtime_config.external_file_manager = FILE_MANAGER_BTRIEVE;
    makeOwnFile(internalPath("OWN.VDF"));
    makeKeyedFile(externalPath("KEYED.BTR"));
    UserFile own("OWN", 1), keyed("KEYED", 1);
    for (const char* k : {"A001", "B002", "C003"}) {
        OwnCell key(k);
        set_text(own.field(0), k);
        set_text(keyed.field(0), k);
        verb(116, key.get(), own.get());
        verb(67, key.get(), keyed.get());
    }
    // BYTE(0) gives both pairs the same type, which the braced list needs. The variant sends the
    // request to the class the file belongs to.
    for (auto [file, variant] :
         {std::pair{own.get(), BYTE(0)}, std::pair{keyed.get(), FILE_VARIANT_EXTERNAL}}) {
        // The count has no result parameter: it comes back in the file's own key cell, which
        // changes to an integer and loses the key it held.
        EXPECT_EQ(file_operation(file, nullptr,
                                 FileRequest{VDF_OP_RECORD_COUNT, 0, FILE_POSITION_NOWHERE, variant}),
                  0);
        EXPECT_EQ(file->keyCell.type, VALUE_INT);
        EXPECT_EQ(value_to_long(&file->keyCell), 3);
    }
}

// Fills a file with two indexes and small pages, clears it, and compares the header before and
// after: settings must be equal, counters and index roots must be zero.
TEST_F(FileLayerTest, ClearLeavesAnEmptyFileWithTheSameSettings) {
    makeOwnFile(internalPath("BIG.VDF"),
                "page=256\nkey=2\nposition=0\nlength=10\nsegment=n\nposition=0\nlength=12\nsegment=n\n");
    UserFile file("BIG", 2);
    for (int i = 0; i < 100; ++i) {
        const std::string k = "K" + std::to_string(1000 + i);
        set_text(file.field(0), k);
        set_text(file.field(1), "name " + std::to_string(i));
        OwnCell key(k);
        verb(116, key.get(), file.get());
        ASSERT_EQ(status(), 0);
    }
    // Read while the file is still open, since the header is reached through the engine block and
    // the clear closes the file.
    VdfHeader before = vdf_block_header(static_cast<VdfFileBlock*>(file->engineBlock));
    ASSERT_EQ(before.at(VDF_H_RECORD_COUNT), 100u);
    verb(40, nullptr, file.get());
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(file->fileFlags, 0); // closed; the next verb opens it again
    // This get has two jobs: status 1 shows that no record is left, and it opens the file again,
    // so that there is an engine block for reading the second header.
    verb(76, nullptr, file.get());
    EXPECT_EQ(status(), 1);
    VdfHeader after = vdf_block_header(static_cast<VdfFileBlock*>(file->engineBlock));
    for (DWORD w : {VDF_H_UNIT_SIZE, VDF_H_FLAGS, VDF_H_DATA_BYTES, VDF_H_PAGES_PER_BITMAP, VDF_H_INDEX_COUNT,
                    VDF_H_SEGMENT_COUNT, VDF_H_KEY_SPAN, VDF_H_MAX_KEY_LENGTH})
        EXPECT_EQ(after.at(w), before.at(w)) << w;
    for (DWORD w : {VDF_H_BITMAP_COUNT, VDF_H_PAGES_IN_USE, VDF_H_INDEX_UNITS, VDF_H_RECORD_COUNT})
        EXPECT_EQ(after.at(w), 0u) << w;
    for (DWORD i = 0; i < 2; ++i) {
        EXPECT_EQ(after.desc(i, VDF_D_ROOT_PAGE), 0u);
        EXPECT_EQ(after.desc(i, VDF_D_KEY_LENGTH), before.desc(i, VDF_D_KEY_LENGTH));
    }
}

TEST_F(FileLayerTest, ClearOfAKeyedFileKeepsItsSpecification) {
    g_runtime_config.external_file_manager = FILE_MANAGER_BTRIEVE;
    makeKeyedFile(externalPath("KEYED.BTR"));
    UserFile file("KEYED", 2);
    for (const char* k : {"A001", "B002"}) {
        OwnCell key(k);
        set_text(file.field(0), k);
        verb(67, key.get(), file.get());
    }
    verb(214, nullptr, file.get());
    EXPECT_EQ(status(), 0);
    verb(62, nullptr, file.get());
    EXPECT_EQ(status(), 1);
    // Asks Btrieve itself rather than the file layer. The Stat data begins with record length,
    // page size and index count, two bytes each, which must match the specification the file was
    // made from; the four-byte record count follows at offset 6.
    btrtest::Cursor c;
    ASSERT_EQ(c.open(externalPath("KEYED.BTR")), 0);
    ASSERT_EQ(c.plain(BTR_OP_STAT), 0);
    const std::vector<BYTE> spec = keyed_spec();
    EXPECT_EQ(std::vector<BYTE>(c.data, c.data + 6), std::vector<BYTE>(spec.begin(), spec.begin() + 6));
    EXPECT_EQ(read_le32(c.data + 6), 0u);
    c.close();
}

// Setting the path has to do more than reset the bookkeeping. The list of open files, the flags,
// the held keys and the pending lock are checked first, then the lock in the file itself.
TEST_F(FileLayerTest, ChangingAFilePathClosesEveryFileAndReleasesItsLocks) {
    UserFile file("F", 1, 1);
    HoldRecordOfNewFile(file);
    ASSERT_EQ(file->heldKeyCount, 1u);

    set_internal_file_path(dir_.path() + "/");
    EXPECT_TRUE(file_layer_state().openFiles.empty());
    EXPECT_EQ(file->fileFlags, 0);
    EXPECT_EQ(file->heldKeyCount, 0u);
    EXPECT_EQ(file_layer_state().pendingLockFile[0], nullptr);
    // Another descriptor can lock the record at once.
    vdftest::Handle other;
    ASSERT_EQ(other.open(internalPath("F.VDF")), 0);
    vdftest::Cell k("A001");
    std::vector<BYTE> data;
    // A lock left behind in the file would make this no-wait style check fail even though the
    // counters above are zero.
    EXPECT_EQ(other.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, k, 0, &data), 0);
}

// A verb's return value of 1 tells the caller to end. With file mode 1, get first and get next
// return 1 without raising an error when there is no record, while a get equal that finds nothing
// returns 0 and raises one. With mode 0 none of them does either.
TEST_F(FileLayerTest, VerbsThatEndTheCallingVerbOnNotFound) {
    makeOwnFile(internalPath("F.VDF"));
    for (BYTE mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        // The recorder is shared by both passes, so it is emptied to let each mode count its own
        // errors.
        errors_.raised.clear();
        UserFile file("F", 1, mode);
        EXPECT_EQ(verb(76, nullptr, file.get()), mode ? 1 : 0); // empty file
        EXPECT_EQ(verb(78, nullptr, file.get()), mode ? 1 : 0); // from nowhere
        EXPECT_TRUE(errors_.raised.empty());
        OwnCell key("X");
        EXPECT_EQ(verb(74, key.get(), file.get()), 0); // not found is an error here
        EXPECT_EQ(errors_.raised.size(), mode ? 1u : 0u);
    }
}

TEST_F(FileLayerTest, ExternalClassGoesToItsOwnFileSystem) {
    g_runtime_config.external_file_manager = FILE_MANAGER_BTRIEVE;
    makeKeyedFile(externalPath("KEYED.BTR"));
    UserFile file("KEYED", 2);
    for (const char* k : {"A001", "B002", "C003"}) {
        OwnCell key(k);
        set_text(file.field(0), k);
        set_text(file.field(1), std::string("x") + k);
        verb(67, key.get(), file.get());
        ASSERT_EQ(status(), 0);
    }
    EXPECT_EQ(file->fileFlags & FILE_FLAGS_SYSTEM_MASK, FILE_SYSTEM_BTRIEVE);
    struct Step {
        int verb;
        const char* key;
        int status;
        const char* code;
    };
    // The steps build on each other, so their order matters. 55 deletes A001, which is why the
    // following 61 gets status 1; 56 then deletes B002, so 62 finds C003 first. 50 with "A", a key
    // not in the file, only sets a position, and the next get from there reaches C003. A null code
    // means that the fields are not checked.
    const Step steps[] = {
        {62, "", 0, "A001"},     {64, "", 0, "B002"},      {65, "", 0, "B002"},      {63, "", 0, "C003"},
        {61, "A001", 0, "A001"}, {55, "A001", 0, nullptr}, {61, "A001", 1, nullptr}, {56, "", 0, nullptr},
        {62, "", 0, "C003"},     {50, "A", 0, nullptr},    {64, "", 0, "C003"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.verb);
        OwnCell key(s.key);
        // An empty key string in the table stands for a verb called without a key.
        verb(s.verb, *s.key ? key.get() : nullptr, file.get());
        EXPECT_EQ(status(), s.status);
        if (s.code) {
            EXPECT_EQ(file.text(0), s.code);
        }
    }
    set_text(file.field(1), "changed");
    verb(71, nullptr, file.get());
    EXPECT_EQ(status(), 0);
    OwnCell c003("C003");
    // Emptied so that "changed" must come from the updated record and not from the cell that was
    // just written.
    set_text(file.field(1), "");
    verb(61, c003.get(), file.get());
    EXPECT_EQ(file.text(1), "changed");
    verb(276, nullptr, file.get());
    EXPECT_EQ(file->fileFlags, 0);
    EXPECT_EQ(file->engineBlock, nullptr);
    // The external class never raises runtime errors.
    EXPECT_TRUE(errors_.raised.empty());
}

// With B and D in the file, "=" gives 1 if the key is there, and "<>" and "^" give 1 if it is not.
// For the ordering operators 1 means that no record lies on that side: nothing is above D, so ">
// D" gives 1, but D is above C, so "> C" gives 0. "<= B" gives 0 because B itself counts. A
// trailing blank in the operator is ignored.
TEST_F(FileLayerTest, KeyedSearchByOperator) {
    makeOwnFile(internalPath("F.VDF"));
    UserFile file("F", 1);
    for (const char* k : {"B", "D"}) {
        OwnCell key(k);
        set_text(file.field(0), k);
        verb(116, key.get(), file.get());
    }
    struct Case {
        const char* op;
        const char* key;
        int result;
    };
    const Case cases[] = {
        {"=", "B", 1}, {"=", "C", 0}, {"<>", "C", 1}, {"^", "B", 0},  {">", "D", 1},
        {">", "C", 0}, {"<", "B", 1}, {"<", "C", 0},  {"<=", "B", 0}, {"= ", "D", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.key);
        OwnCell op(c.op), key(c.key), own("kept");
        // The search must not disturb the file's current key, so a known text is put there first
        // and has to be unchanged afterwards.
        value_copy(own.get(), &file->keyCell);
        EXPECT_EQ(file_search_by_operator(key.get(), op.get(), file.get()), c.result);
        EXPECT_EQ(file.key(), "kept");
    }
}

} // namespace
} // namespace fltest

namespace fltest {
namespace {

// The file exists on disk, so nothing but the chosen file manager keeps the get from working. It
// must neither open the file nor set a status; only the operation counter moves on.
TEST_F(FileLayerTest, AClassWithoutAFileSystemLeavesEverythingAsItWas) {
    g_runtime_config.internal_file_manager = FILE_MANAGER_VASTORN;
    makeOwnFile(internalPath("F.VDF"));
    UserFile file("F", 1);
    // A planted value that differs from the 0 of success and the 1 of an empty file, so any status
    // set by the get would be noticed.
    file_layer_state().status = 2;
    const BYTE counter = file_layer_state().operationCounter;
    verb(76, nullptr, file.get());
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(file->fileFlags, 0);
    EXPECT_TRUE(file_layer_state().openFiles.empty());
    // The cast lets the expected value wrap like the counter: 255 + 1 is 256 as an int, but 0 as a
    // byte.
    EXPECT_EQ(file_layer_state().operationCounter, BYTE(counter + 1));
}

} // namespace
} // namespace fltest
