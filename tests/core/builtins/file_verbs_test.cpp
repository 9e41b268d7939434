// The file verbs as a script of verb calls against real files of both file systems: the same
// steps, the same outcomes, whether the class of user files is served by the record engine or by
// the keyed-file interface.
#include "tests/core/files/file_layer_test_util.h"

namespace fltest {
namespace {

// One verb call: the key argument (empty for none), field values set before the call ("" leaves
// them), and what must hold afterwards.
struct Step {
    int verb;
    const char* key;
    const char* code; // fields before the call (insert, update)
    const char* name;
    const char* qty;
    int status;
    const char* expectCode; // first field after the call; nullptr: not checked
    const char* expectName;
    const char* expectQty;
    int state; // position state after the call; -1: not checked
};

const Step kScript[] = {
    // Three records in, one duplicate refused.
    {116, "B002", "B002", "bolt", "20", 0, nullptr, nullptr, nullptr, 3},
    {116, "A001", "A001", "anchor", "10", 0, nullptr, nullptr, nullptr, 3},
    {116, "C003", "C003", "cable", "30", 0, nullptr, nullptr, nullptr, 3},
    {116, "A001", "A001", "again", "11", 2, nullptr, nullptr, nullptr, 0},
    // First, next to the end and past it.
    {76, "", "", "", "", 0, "A001", "anchor", "10", 3},
    {78, "", "", "", "", 0, "B002", "bolt", "20", 3},
    {78, "", "", "", "", 0, "C003", "cable", "30", 3},
    {78, "", "", "", "", 1, "C003", "cable", "30", 0},
    // Forward from nowhere stays not found.
    {78, "", "", "", "", 1, nullptr, nullptr, nullptr, 0},
    // Last, then backward from where a get stands reads the same record again.
    {77, "", "", "", "", 0, "C003", "cable", "30", 3},
    {79, "", "", "", "", 0, "C003", "cable", "30", 3},
    // Position backward onto the key, then backward reads the record before it.
    {24, "", "", "", "", 0, "C003", "cable", "30", 2},
    {79, "", "", "", "", 0, "B002", "bolt", "20", 3},
    // Get by key and update it in place.
    {74, "A001", "", "", "", 0, "A001", "anchor", "10", 3},
    {120, "", "A001", "anchor-x", "12", 0, nullptr, nullptr, nullptr, 3},
    {74, "A001", "", "", "", 0, "A001", "anchor-x", "12", 3},
    // Position before a key that is not there; forward finds the next one.
    {20, "B", "", "", "", 0, nullptr, nullptr, nullptr, 2},
    {78, "", "", "", "", 0, "B002", "bolt", "20", 3},
    // Position last, backward: the last record. Position first, forward: the first.
    {22, "", "", "", "", 0, nullptr, nullptr, nullptr, 4},
    {79, "", "", "", "", 0, "C003", "cable", "30", 3},
    {21, "", "", "", "", 0, nullptr, nullptr, nullptr, 1},
    {78, "", "", "", "", 0, "A001", "anchor-x", "12", 3},
    // Delete by key; then it is not found.
    {39, "B002", "", "", "", 0, nullptr, nullptr, nullptr, 2},
    {74, "B002", "", "", "", 1, nullptr, nullptr, nullptr, 0},
    {39, "B002", "", "", "", 1, nullptr, nullptr, nullptr, 0},
    // Delete the first record; the first is now the last one left.
    {41, "", "", "", "", 0, nullptr, nullptr, nullptr, 2},
    {76, "", "", "", "", 0, "C003", "cable", "30", 3},
    // Clear: nothing is left, and the file can be filled again.
    {40, "", "", "", "", 0, nullptr, nullptr, nullptr, -1},
    {76, "", "", "", "", 1, nullptr, nullptr, nullptr, 0},
    {116, "D004", "D004", "drill", "40", 0, nullptr, nullptr, nullptr, 3},
    {76, "", "", "", "", 0, "D004", "drill", "40", 3},
    {275, "", "", "", "", 0, nullptr, nullptr, nullptr, -1},
};

class FileVerbScript : public FileLayerTest, public ::testing::WithParamInterface<BYTE> {};

TEST_P(FileVerbScript, VerbsReadAndWriteRealFiles) {
    const BYTE system = GetParam();
    g_runtime_config.internal_file_manager = system;
    if (system == FILE_MANAGER_VDF)
        makeOwnFile(internalPath("STOCK.VDF"));
    else
        makeKeyedFile(internalPath("STOCK.BTR"));

    UserFile file("STOCK", 3);
    int line = 0;
    for (const Step& step : kScript) {
        SCOPED_TRACE("step " + std::to_string(line++) + ": verb " + std::to_string(step.verb));
        if (*step.code) {
            set_text(file.field(0), step.code);
            set_text(file.field(1), step.name);
            set_number(file.field(2), step.qty);
        }
        OwnCell key(step.key);
        EXPECT_EQ(verb(step.verb, *step.key ? key.get() : nullptr, file.get()), 0);
        EXPECT_EQ(status(), step.status);
        // A file of record-locking mode 0 reports through the file-status cells.
        EXPECT_EQ(value_to_long(file_status_cell), step.status);
        EXPECT_EQ(value_text(file_status_text_cell), g_runtime_config.file_status_texts[step.status]);
        if (step.expectCode) {
            EXPECT_EQ(file.text(0), step.expectCode);
            EXPECT_EQ(file.text(1), step.expectName);
            EXPECT_EQ(file.text(2), step.expectQty);
            EXPECT_EQ(file.key(), step.expectCode);
            EXPECT_EQ(value_text(&file_layer_state().lastKeyCell), step.expectCode);
        }
        if (step.state >= 0) {
            EXPECT_EQ(file->positionState, step.state);
        }
    }
    EXPECT_EQ(file->fileFlags & FILE_FLAGS_SYSTEM_MASK, FILE_SYSTEM_NONE);
    EXPECT_TRUE(errors_.raised.empty());
}

INSTANTIATE_TEST_SUITE_P(BothFileSystems, FileVerbScript,
                         ::testing::Values(FILE_MANAGER_VDF, FILE_MANAGER_BTRIEVE),
                         [](const ::testing::TestParamInfo<BYTE>& info) {
                             return info.param == FILE_MANAGER_VDF ? std::string("OwnFormat")
                                                                   : std::string("KeyedInterface");
                         });

} // namespace
} // namespace fltest
