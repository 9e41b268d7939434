// User file items resolved to the FileHandles that file built-ins receive: the key number, the
// field nouns, the names, ODBC tables, and the items that cannot be loaded.
#include <cstdio>

#include "core/config/runtime_config.h"
#include "core/files/file_handle.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr DWORD STD_FILE_VERB = 21, ROW_FILE_VERB = 16; // a file verb, stood in for to see its handle

// Borrowed pointers in call order. The tests look at them before EndRun resets the interpreter.
std::vector<FileHandle*> g_files;

// Returning 0 lets the run go on, so a second use in the same verb is recorded too.
int see_file(FileHandle* file) {
    g_files.push_back(file);
    return 0;
}

// With see_file in place of the file verb, these tests examine the handle the interpreter builds
// from a file item without any real file being opened.
class InterpFilesTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        g_files.clear();
        // The vocab is new for each test, so these keys come out as 0x400, 0x500 and 0x600.
        k = vocab.Add(VerbAssembler::NumberNoun("INDEX", 2));
        f1 = vocab.Add(VerbAssembler::TextNoun("NAME", "n"));
        f2 = vocab.Add(VerbAssembler::TextNoun("CITY", "c"));
    }
    // Runs a verb that hands the file to a file verb twice, keeping the caches for a look.
    int UseFile(DWORD file) {
        // Two uses in one run show whether the second is served from the cache: the tests compare
        // the two handles and count the record reads.
        VerbAssembler v;
        v.Builtin(STD_FILE_VERB).Operand(KindFile, file);
        v.Builtin(STD_FILE_VERB).Operand(KindFile, file);
        return RunKeepingCaches(vocab.Add(v.Record()));
    }
    // Gives the noun's cell itself, so that tests can compare addresses. A fresh interpreter
    // object will do because the caches belong to the process-wide state.
    ValueCell* Noun(DWORD key) { return CVerbInterpreter().GetNoun(&vocab, key); }

    ScopedBuiltinHandler file_{ROW_FILE_VERB, builtin_handler<&see_file>};
    DWORD k = 0, f1 = 0, f2 = 0;
};

TEST_F(InterpFilesTest, KeyNumberAndFieldsFromTheOperandList) {
    struct Case {
        const char* name;
        BYTE fileMode;
        std::function<std::vector<FileOperand>(DWORD k, DWORD f1, DWORD f2)> operands;
        DWORD literals;
        long fieldCount; // written over the stored one when not -1
        // True when the handle has a key number cell of its own holding 0, false when it points at
        // the cell of the first noun operand.
        bool keyNumberGenerated;
        std::vector<DWORD> fields; // 0 stands for the file's own key cell
    };
    const Case cases[] = {
        {"key number noun, then fields",
         0,
         [](DWORD k, DWORD f1, DWORD f2) {
             return std::vector<FileOperand>{{KindNoun, k}, {KindNoun, f1}, {KindNoun, f2}};
         },
         0,
         -1,
         false,
         {f1, f2}},
        {"locking files number their index from 0 and take their key as field 0",
         1,
         [](DWORD, DWORD f1, DWORD f2) {
             // No operand is spent on a key number here, so both nouns are fields. With the key
             // cell in front, two operands give three fields.
             return std::vector<FileOperand>{{KindNoun, f1}, {KindNoun, f2}};
         },
         0,
         -1,
         true,
         {0, f1, f2}},
        {"comments name no noun",
         16,
         [](DWORD k, DWORD f1, DWORD f2) {
             // Five operands hold three nouns. The first is the key number, which leaves the two
             // fields that the count written below states.
             return std::vector<FileOperand>{
                 {KindComment, 0}, {KindNoun, k}, {KindComment, 1}, {KindNoun, f1}, {KindNoun, f2}};
         },
         0,
         2,
         false,
         {f1, f2}},
        {"literals of the item are no fields",
         0,
         [](DWORD k, DWORD f1, DWORD) {
             return std::vector<FileOperand>{{KindNoun, k}, {KindLiteral, 0}, {KindNoun, f1}};
         },
         1,
         -1,
         false,
         {f1}},
        {"standard nouns as fields",
         0,
         [](DWORD k, DWORD, DWORD) {
             return std::vector<FileOperand>{{KindNoun, k}, {KindStandardNoun, STD_SUM}};
         },
         0,
         -1,
         false,
         {STD_SUM | 0x80000000u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_files.clear();
        std::vector<BYTE> record =
            FileRecord("CUSTOMERS", "CUSTOMER", c.fileMode, c.operands(k, f1, f2), c.literals);
        if (c.fieldCount >= 0) {
            DWORD n = static_cast<DWORD>(c.fieldCount);
            // FileRecord takes no field count, so a case that needs a particular one overwrites
            // the four bytes at offset 100 of the packed record.
            std::memcpy(record.data() + 100, &n, 4);
        }
        DWORD file = vocab.Add(record);
        // Reads are counted as a difference from here, so only those made by the run matter.
        int reads = vocab.reads[file];
        EXPECT_EQ(UseFile(file), RUN_DONE);
        ASSERT_EQ(g_files.size(), 2u);
        FileHandle* h = g_files[0];
        EXPECT_EQ(g_files[1], h);
        EXPECT_EQ(vocab.reads[file] - reads, 1);
        EXPECT_EQ(h->fileFlags, 0);
        EXPECT_EQ(h->fileMode, c.fileMode);
        EXPECT_EQ(cell_text(&h->fileNameCell), "CUSTOMER");
        EXPECT_EQ(cell_text(&h->itemNameCell), "CUSTOMERS");
        EXPECT_EQ(h->keyCell.type, VALUE_TEXT);
        if (c.keyNumberGenerated) {
            EXPECT_EQ(h->keyNumberCell->type, VALUE_INT);
            EXPECT_EQ(value_to_long(h->keyNumberCell), 0);
        } else {
            // The same address, not just an equal value: the handle shares the noun's cell, so a
            // verb that changes the noun changes the key number the file sees.
            EXPECT_EQ(h->keyNumberCell, Noun(k));
        }
        // A fatal check, because the loop below indexes fieldCells by the expected count.
        ASSERT_EQ(h->fieldCount, c.fields.size());
        for (size_t i = 0; i < c.fields.size(); ++i) {
            DWORD f = c.fields[i];
            // The high bit marks a standard noun and the low 16 bits carry its number: 0x80000081
            // gives 129, which is STD_SUM. Keys from the vocab are small enough to leave that bit
            // clear.
            ValueCell* want = f == 0              ? &h->keyCell
                              : (f & 0x80000000u) ? LookupStandardNoun(f & 0xFFFF)
                                                  : Noun(f);
            EXPECT_EQ(h->fieldCells[i], want) << i;
        }
        // The lookup goes from the handle back to its key, so it has to come before EndRun empties
        // the caches.
        CVerbInterpreter in;
        EXPECT_EQ(in.FindItemKey(KindFile, h), file);
        EndRun();
    }
}

TEST_F(InterpFilesTest, OdbcTableNamesTheTableAndTheDsnFile) {
    DWORD file = vocab.Add(FileRecord("ORDERS", "ORD", FILE_MODE_ODBC, {{KindNoun, k}, {KindNoun, f1}}, 0,
                                      "ORDER_TABLE", "shop.dsn"));
    EXPECT_EQ(UseFile(file), RUN_DONE);
    ASSERT_FALSE(g_files.empty());
    // The name is made of the table and the DSN file joined by a semicolon; the short name ORD
    // does not appear in it.
    EXPECT_EQ(cell_text(&g_files[0]->fileNameCell), "ORDER_TABLE;shop.dsn");
    EXPECT_EQ(g_files[0]->fieldCount, 1u);
    EndRun();
}

// A file item that cannot be loaded gives no handle: the run stops, and the cache keeps no entry
// for it, so a later use reads it again.
TEST_F(InterpFilesTest, FilesThatCannotBeLoaded) {
    struct Case {
        const char* name;
        std::vector<BYTE> record;
    };
    // No item is added under 0x7FFF00. In mode 0 it stands first, as the key number; in mode 1 the
    // first operand is already a field, so it stands second as another field.
    const Case cases[] = {
        {"no operands", FileRecord("F", "F", 0, {})},
        {"key number noun missing", FileRecord("F", "F", 0, {{KindNoun, 0x7FFF00}, {KindNoun, f1}})},
        {"field noun missing", FileRecord("F", "F", 1, {{KindNoun, f1}, {KindNoun, 0x7FFF00}})},
        {"more fields than operands", FileRecord("F", "F", 0, {{KindNoun, k}, {KindNoun, f1}})},
        {"a verb, not a file", VerbAssembler("F").Record()},
        {"operand list beyond the record", FileRecord("F", "F", 0, {{KindNoun, k}, {KindNoun, f1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> record = c.record;
        std::string name = c.name;
        // The damage is chosen by the case's name, so renaming a case here means changing these
        // comparisons as well.
        if (name == "more fields than operands") {
            DWORD n = 5;
            std::memcpy(record.data() + 100, &n, 4);
        }
        if (name == "operand list beyond the record") {
            DWORD n = 1000;
            // Offset 52 receives an operand count of 1000, while the record holds only two
            // operands.
            std::memcpy(record.data() + 52, &n, 4);
        }
        DWORD file = vocab.Add(record);
        host.stops.clear();
        // Each of the two uses stops once. The host answers true while the count is above 0, so 2
        // covers both stops and the verb reaches its end.
        host.continueCount = 2;
        g_files.clear();
        int reads = vocab.reads[file];
        EXPECT_EQ(UseFile(file), RUN_DONE);
        EXPECT_TRUE(g_files.empty());
        EXPECT_EQ(host.stops.size(), 2u);
        // Two reads, against one for a file that loads: the failed first use left nothing for the
        // second to find.
        EXPECT_EQ(vocab.reads[file] - reads, 2);
        const SortedPointerSet& files = interpreter_state().fileCache;
        for (DWORD i = 0; i < files.count; ++i)
            EXPECT_EQ(files.values[i], 0u);
        EndRun();
    }
}

TEST_F(InterpFilesTest, ReverseLookupOfNounsAndStandardNouns) {
    VerbAssembler v;
    v.Builtin(STD_NOTE).Noun(f1);
    EXPECT_EQ(RunKeepingCaches(vocab.Add(v.Record())), RUN_DONE);
    CVerbInterpreter in;
    EXPECT_EQ(in.FindItemKey(KindNoun, Noun(f1)), f1);
    // The kind decides where the cell is looked for. The sum cell is unknown as a user noun,
    // giving 0, but is found as a standard noun.
    EXPECT_EQ(in.FindItemKey(KindNoun, sum_cell), 0u);
    EXPECT_EQ(in.FindItemKey(KindStandardNoun, sum_cell), STD_SUM);
    EXPECT_EQ(in.FindItemKey(KindStandardNoun, cursor_row_cell), STD_CURSOR_ROW);
    EXPECT_EQ(in.FindItemKey(KindFile, sum_cell), 0u);
    EndRun();
}

} // namespace

namespace {

// A user file item used by file verbs through the interpreter: the handle it builds serves the
// file layer on a real record file, and the reset closes the file again.
class InterpFileVerbsTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        g_runtime_config.internal_file_path = dir_ + "/";
        g_runtime_config.internal_file_manager = FILE_MANAGER_VDF;
        g_runtime_config.record_size = 8192;
        // The buffer has to be as large as the record_size set above.
        g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
        // An own-format file with one index over its first field.
        std::string des = dir_ + "/stock.des";
        FILE* f = std::fopen(des.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Describes one key over the first 20 bytes of the record. The file is closed before it is
        // read back, so that the text has reached the disk.
        std::fputs("page=1024\nkey=1\nposition=0\nlength=20\nsegment=n\n", f);
        std::fclose(f);
        std::vector<BYTE> header(8192, 0);
        ASSERT_EQ(vdf_read_description(des.c_str(), header.data(), 8192), 0);
        // The file must exist before a verb uses it. Its base name is the short name that the test
        // gives its file item.
        ASSERT_EQ(CVdfEngine().Create((dir_ + "/STOCK.VDF").c_str(), header.data(), 0), 0);
    }
    // The settings go back in InterpTest's tear-down, the record buffer among them.
    void TearDown() override {
        // Taken first, because the base tear-down restores the settings and with them the old
        // pointer. The memory is freed last, after the interpreter's reset is done with the file.
        BYTE* buffer = g_runtime_config.record_buffer;
        InterpTest::TearDown();
        mem_free(buffer);
    }
    // Must stay declared before dir_, which is initialized from its path.
    TempDir temp_;
    const std::string dir_ = temp_.path();
};

TEST_F(InterpFileVerbsTest, InsertAndGetThroughTheFileItem) {
    DWORD index = vocab.Add(VerbAssembler::NumberNoun("INDEX", 0));
    DWORD code = vocab.Add(VerbAssembler::TextNoun("CODE", ""));
    DWORD name = vocab.Add(VerbAssembler::TextNoun("NAME", ""));
    DWORD file = vocab.Add(
        FileRecord("STOCK ITEMS", "STOCK", 0, {{KindNoun, index}, {KindNoun, code}, {KindNoun, name}}));
    constexpr DWORD STD_INSERT = 116, STD_GET = 74, STD_GET_FIRST = 76;
    VerbAssembler v;
    // B002 goes in before A001, so that get-first can only give "anchor" by following the index
    // and not the order of insertion.
    v.Builtin(STD_COPY).Text("B002").Noun(code);
    v.Builtin(STD_COPY).Text("bolt").Noun(name);
    v.Builtin(STD_INSERT).Noun(code).Operand(KindFile, file);
    v.Builtin(STD_COPY).Text("A001").Noun(code);
    v.Builtin(STD_COPY).Text("anchor").Noun(name);
    v.Builtin(STD_INSERT).Noun(code).Operand(KindFile, file);
    // NAME still holds "anchor" from the second insert. Clearing it shows that the "bolt" noted
    // next was read from the file.
    v.Builtin(STD_COPY).Text("").Noun(name);
    v.Builtin(STD_GET).Text("B002").Operand(KindFile, file);
    v.Builtin(STD_NOTE).Noun(name);
    v.TestReturn(STD_GET_FIRST).Operand(KindFile, file); // found: goes on
    v.Builtin(STD_NOTE).Noun(name);
    ScopedBuiltinHandler real(ROW_TRUTH, nullptr); // the real get-first, not the fixture's stand-in
    EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
    EXPECT_EQ(trace(), (std::vector<std::string>{"bolt", "anchor"}));
    EXPECT_EQ(file_layer_state().status, 0);
    // The reset closed the file.
    EXPECT_TRUE(file_layer_state().openFiles.empty());
}

} // namespace
