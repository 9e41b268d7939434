// The services the program puts in place at start-up, seen through the core parts that call them.
#include "shell/program/program_services.h"

#include <gtest/gtest.h>

#include "tests/core/files/file_layer_test_util.h"

namespace fltest {

using ProgramServicesTest = FileLayerTest;

TEST_F(ProgramServicesTest, AChangeOfFilePathClosesTheOpenUserFilesAndReleasesTheirLocks) {
    services_.CloseUserFiles(nullptr);
    install_program_services();
    UserFile file("F", 1, 1);
    HoldRecordOfNewFile(file);
    ASSERT_FALSE(file_layer_state().openFiles.empty());
    ASSERT_EQ(file->heldKeyCount, 1u);

    set_internal_file_path(dir_.path() + "/");
    EXPECT_TRUE(file_layer_state().openFiles.empty());
    EXPECT_EQ(file->heldKeyCount, 0u);
}

} // namespace fltest
