// File statuses: the mapping of the keyed interface's operations and statuses, the status cells,
// when a failure is a runtime error, and what damaged, missing and misnamed files give.
#include <filesystem>

#include "core/files/btrieve_binding.h"
#include "tests/core/files/file_layer_test_util.h"
#include "tests/support/scoped_settings.h"

namespace fltest {
namespace {

// Tables of cases call the file layer's functions and compare the results. The two mappings take a
// number and give a number; file_status_text and file_report_status instead read the status and
// raw status from the shared file_layer_state() and write global cells, so both values must be set
// before the call. DamagedFiles goes the whole way: it runs a verb on a user file and reads the
// outcome from the state, the cells, the recorded runtime errors and the handle. Its tests run
// once for either file system.
TEST(BtrieveBinding, OperationsAndLockBiasesMapAsTheInterfaceExpects) {
    struct Case {
        DWORD op;
        int expected; // -1: no operation
    };
    const Case cases[] = {
        {VDF_OP_CLOSE, 1},
        {VDF_OP_CREATE, 14},
        {VDF_OP_CREATE | VDF_WAIT, 314},
        {VDF_OP_DELETE, 4},
        {VDF_OP_GET_EQUAL, 5},
        {VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, 405},
        {VDF_OP_GET_EQUAL | VDF_NO_WAIT, 405},
        {VDF_OP_GET_GREATER | VDF_LOCK_WAIT_KEEP, 308},
        {VDF_OP_GET_GREATER_OR_EQUAL, 9},
        {VDF_OP_GET_LAST, 13},
        {VDF_OP_GET_LESS, 10},
        {VDF_OP_GET_LESS_OR_EQUAL, 11},
        {VDF_OP_GET_FIRST | VDF_LOCK_WAIT_KEEP, 312},
        {VDF_OP_INSERT, 2},
        {VDF_OP_OPEN, 0},
        {VDF_OP_RESET, 28},
        {VDF_OP_STAT, 15},
        {VDF_OP_UNLOCK, 27},
        {VDF_OP_UPDATE, 3},
        {VDF_OP_POSITION, 22},
        {VDF_OP_DESCRIPTION, -1},
        {VDF_OP_RECORD_COUNT, -1},
        {200, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // The operation is looked up by the code part alone, while the lock bias comes from the
        // whole value. GET_GREATER with LOCK_WAIT_KEEP gives operation 8 and bias 300, together
        // 308; LOCK_KEEP and NO_WAIT both give the bias 400.
        const WORD operation = btrieve_operation_of(c.op & VDF_OP_CODE_MASK);
        if (c.expected < 0)
            EXPECT_EQ(operation, BTRIEVE_NO_OPERATION);
        else
            EXPECT_EQ(operation + BtrieveLockBias(c.op), c.expected);
    }
}

TEST(BtrieveBinding, StatusesMapToFileStatuses) {
    struct Case {
        int btrieve;
        int status;
    };
    // Many statuses fold into few: 4 and 9 both become 1, 84 and 85 both become 3. Numbers as far
    // apart as -1, 6 and 150 end as 16, so after a 16 only the raw status tells what happened.
    const Case cases[] = {
        {0, 0},   {4, 1},   {9, 1},   {5, 2},   {11, 8},   {12, 8},   {13, 8},  {30, 8}, {18, 14},
        {99, 14}, {20, 13}, {21, 9},  {22, 9},  {29, 9},   {84, 3},   {85, 3},  {1, 16}, {2, 16},
        {3, 16},  {6, 16},  {80, 16}, {98, 16}, {100, 16}, {150, 16}, {-1, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(btrieve_file_status(c.btrieve), c.status) << c.btrieve;
}

TEST(FileStatusText, CellsTakeTheConfiguredTextAndTheRawStatusForSixteen) {
    ScopedSettings settings;
    g_runtime_config.file_status_texts[1] = "gone";
    struct Case {
        int status, raw;
        const char* text;
        LONG number;
    };
    // With status 16 the number cell takes the raw status, here 6. With status 8 the raw 12 is
    // dropped and the cell holds 8. Status 1 shows the text configured above.
    const Case cases[] = {
        {0, 0, "OK", 0}, {1, 4, "gone", 1}, {16, 6, "INTERNAL LOGIC ERROR", 6}, {8, 12, "NO SUCH FILE", 8}};
    for (const Case& c : cases) {
        file_layer_state().status = c.status;
        file_layer_state().rawStatus = c.raw;
        file_status_text();
        EXPECT_EQ(value_text(file_status_text_cell), c.text);
        EXPECT_EQ(file_status_cell->type, VALUE_INT);
        EXPECT_EQ(value_to_long(file_status_cell), c.number);
    }
}

TEST(FileReportStatus, RuntimeErrorOnlyForFilesThatAskForIt) {
    struct Case {
        const char* what;
        bool withFile;
        BYTE fileMode;
        BYTE variant;
        int status;
        bool error; // runtime error 5; otherwise the cells take the status
        bool cells;
    };
    // Mode 0 leads to the cells, modes 1 and 2 to a runtime error, but the external and
    // status-only variants lead to the cells even in mode 1. In a mode that asks for errors,
    // success and not found (1) touch neither, unless the variant makes not found an error. 0x11
    // has the low bits of mode 1 and acts like it.
    const Case cases[] = {
        {"mode 0 sets the cells", true, 0, 0, 3, false, true},
        {"mode 1 conflict", true, 1, 0, 3, true, false},
        {"mode 2 not found is no error", true, 2, 0, 1, false, false},
        {"mode 1 not found asked to be an error", true, 1, FILE_VARIANT_NOT_FOUND_ERROR, 1, true, false},
        {"mode 1 success sets nothing", true, 1, 0, 0, false, false},
        {"external class sets the cells", true, 1, FILE_VARIANT_EXTERNAL, 3, false, true},
        {"status only sets the cells", true, 1, FILE_VARIANT_STATUS_ONLY, 16, false, true},
        {"no file, internal", false, 0, 0, 16, true, false},
        {"no file, status only", false, 0, FILE_VARIANT_STATUS_ONLY, 16, false, true},
        {"mode 0x11 counts its low bits", true, 0x11, 0, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRuntimeErrorService errors;
        // An answer that does nothing lets file_report_status return after the error, so that the
        // checks below are reached.
        errors.answer = [](int, ValueCell*) {};
        ScopedCoreServices scoped;
        scoped.RuntimeErrors(&errors);
        UserFile file("F", 0, c.fileMode);
        // No row has the status -7, so a cell that still holds it was not written.
        value_set_int(file_status_cell, -7);
        file_layer_state().status = c.status;
        // The number cell takes the raw status for 16, so both are set alike and the last check
        // can compare with c.status whatever the row.
        file_layer_state().rawStatus = c.status;
        file_report_status(c.withFile ? file.get() : nullptr, nullptr, c.variant);
        ASSERT_EQ(errors.raised.size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_EQ(errors.raised[0].number, RUNTIME_ERROR_FILE);
            EXPECT_EQ(errors.raised[0].file, c.withFile ? file.get() : nullptr);
        }
        EXPECT_EQ(value_to_long(file_status_cell), c.cells ? c.status : -7);
    }
}

// Files that cannot be read as record files, files that are not there, and names that would leave
// the class's folder: statuses through the cells, or runtime error 5 for a file that asks for it.
class DamagedFiles : public FileLayerTest, public ::testing::WithParamInterface<BYTE> {};

TEST_P(DamagedFiles, GiveStatusesNotCrashes) {
    const BYTE system = GetParam();
    g_runtime_config.internal_file_manager = system;
    const std::string ext = system == FILE_MANAGER_VDF ? ".VDF" : ".BTR";
    dir_.write("BAD" + ext, std::string(3000, '\x5A'));
    dir_.write("SHORT" + ext, "\x00\x04\x00");
    dir_.write("EMPTY" + ext, "");
    struct Case {
        const char* name;
        int status;
    };
    // The same unreadable bytes give 16 from the own format but 8, like a missing file, from the
    // keyed interface. Names with a separator, a drive colon or a parent step, and the empty name,
    // give 16 in both systems, which sets them apart from a plain name that is not there.
    const Case cases[] = {
        {"BAD", system == FILE_MANAGER_VDF ? 16 : 8},
        {"SHORT", system == FILE_MANAGER_VDF ? 16 : 8},
        {"EMPTY", system == FILE_MANAGER_VDF ? 16 : 8},
        {"MISSING", 8},
        {"../OUT", 16},
        {"..", 16},
        // Two points inside a name are part of it.
        {"A..B", 8},
        {"a/b", 16},
        {"a\\b", 16},
        {"C:OUT", 16},
        {"", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both modes must end in the same status; they differ in how it is told, by the cell in
        // mode 0 and by a runtime error in mode 1.
        for (BYTE mode : {0, 1}) {
            errors_.raised.clear();
            value_set_int(file_status_cell, -1);
            // The handle is new and zeroed in each round, so the zero checks after the verb show
            // that a failed get leaves no trace of an open file in it.
            UserFile file(c.name, 1, mode);
            verb(76, nullptr, file.get());
            EXPECT_EQ(status(), c.status);
            EXPECT_EQ(file->fileFlags, 0);
            EXPECT_EQ(file->engineBlock, nullptr);
            EXPECT_EQ(file->positionState, 0);
            if (mode == 0) {
                EXPECT_TRUE(errors_.raised.empty());
                // For 16 the cell holds the engine's raw status, which is compared with the state
                // because it may differ between cases and systems.
                EXPECT_EQ(value_to_long(file_status_cell),
                          c.status == 16 ? file_layer_state().rawStatus : c.status);
            } else {
                ASSERT_EQ(errors_.raised.size(), 1u);
                EXPECT_EQ(errors_.raised[0].file, file.get());
            }
        }
    }
    EXPECT_TRUE(file_layer_state().openFiles.empty());
    // The failed gets must leave the damaged file byte for byte as it was.
    EXPECT_EQ(read_file(internalPath("BAD" + ext)), std::string(3000, '\x5A'));
    // Nothing was made outside the folder, or from a name with separators.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/../OUT" + ext));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/a"));
}

TEST_P(DamagedFiles, AClassPathThatClimbsOutIsRefused) {
    g_runtime_config.internal_file_manager = GetParam();
    dir_.mkdir("data");
    // The path leads back to the existing test folder, so it could be followed. No STOCK file is
    // there, and a plain miss would give 8; the 16 below therefore comes from the path itself.
    g_runtime_config.internal_file_path = dir_.path() + "/data/../";
    UserFile file("STOCK", 1);
    verb(76, nullptr, file.get());
    EXPECT_EQ(status(), 16);
    EXPECT_TRUE(errors_.raised.empty());
}

TEST_P(DamagedFiles, AKeyNumberTheFileDoesNotHaveKeepsTheRawStatus) {
    g_runtime_config.internal_file_manager = GetParam();
    if (GetParam() == FILE_MANAGER_VDF)
        makeOwnFile(internalPath("STOCK.VDF"));
    else
        makeKeyedFile(internalPath("STOCK.BTR"));
    UserFile file("STOCK", 1);
    // Both kinds of file are made with a single key, so key number 5 is out of range.
    file.setKeyNumber(5);
    OwnCell key("A001");
    verb(74, key.get(), file.get());
    EXPECT_EQ(status(), 16);
    // The engine's own status is 16; the keyed interface says "invalid key number" (6).
    EXPECT_EQ(value_to_long(file_status_cell), GetParam() == FILE_MANAGER_VDF ? 16 : 6);
}

// The name function gives the two runs readable names; without it the test library would number
// them.
INSTANTIATE_TEST_SUITE_P(BothFileSystems, DamagedFiles,
                         ::testing::Values(FILE_MANAGER_VDF, FILE_MANAGER_BTRIEVE),
                         [](const ::testing::TestParamInfo<BYTE>& info) {
                             return info.param == FILE_MANAGER_VDF ? std::string("OwnFormat")
                                                                   : std::string("KeyedInterface");
                         });

} // namespace
} // namespace fltest
