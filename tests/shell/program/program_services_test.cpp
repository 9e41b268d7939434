// The services the program puts in place at start-up, seen through the core and runtime parts that call them.
#include "shell/program/program_services.h"

#include <gtest/gtest.h>

#include "runtime/device/output_device.h"
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "tests/core/files/file_layer_test_util.h"
#include "tests/support/scoped_runtime_services.h"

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

namespace {

// The output device stands on the terminal, so the program puts its printer pass-through in the terminal's
// hooks: what the screen is given after ESC [ 5 i goes to the print file until ESC [ 4 i hands the rest back.
TEST(ProgramTerminalTest, TheScreensPrinterSequenceGoesToThePrintFile) {
    ScopedServices services;
    install_program_services();
    HeadlessTerminalView view(25, 80);
    TerminalCreate(&view, 25, 80, 0, 7);
    TempDir dir;
    const std::string file = dir / "print.prn";
    COutputDevice().OpenOutputFile(file);
    const std::string text = "A\x1b[5iPRINT\x1b[4iB";
    TerminalWrite(static_cast<int>(text.size()), reinterpret_cast<const BYTE*>(text.data()));
    COutputDevice().OpenOutputFile(std::string());
    const std::string row = view.RowText(0).substr(0, 3);
    TerminalDestroy();
    TerminalSetHooks(TerminalHooks{});
    EXPECT_EQ(read_file(file), "PRINT");
    EXPECT_EQ(row, "AB ");
    EXPECT_EQ(output_device_state().selector, OUTPUT_SCREEN);
}

} // namespace
