// The real k5 with the file viewer: a user file chosen by name, viewed from a From key along its index in the
// data view, 25 records and then the rest with Next; the chosen file is kept in the settings file.
#include <gtest/gtest.h>

#include <string>

#include "files/definitions/record_file_creation.h"
#include "files/odbc/view_data_dlg.h"
#include "shell/app/ide_commands.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tools/lists/file_viewer_dlg.h"

namespace {

std::string id(int control) {
    return "id=" + std::to_string(control);
}

// The line of a control of the data view in a dump of the window tree.
std::string control_line(const std::string& tree, int control) {
    const size_t view = tree.find("\"View Data\"");
    if (view == std::string::npos) return "no data view";
    const size_t at = tree.find(" " + id(control) + " ", view);
    if (at == std::string::npos) return "no control";
    return tree.substr(at, tree.find('\n', at) - at);
}

TEST_F(K5RunModeTest, TheFileViewerListsAFileFromAKeyInTheDataView) {
    TempDir work;
    ASSERT_FALSE(
        Import("file=NUMBERS\r\nshortname=NUM\r\nmock flag=16\r\npagesize=512\r\nnumber of indexes=1\r\n"
               "significant length of index 1=20\r\nNUM INDEX\r\nNUM CODE\r\nNUM NAME\r\n\r\n"))
        << result_;
    ASSERT_TRUE(CreateRecordFileForItem(vocab(), work.path() + "/", OemText("NUMBERS")));
    {
        vdftest::Handle file;
        ASSERT_EQ(file.open(work / "NUM.VDF"), 0);
        // K00 to K29: from K05 the first page holds 25 records and Next finds none after them.
        for (int i = 0; i < 30; ++i) {
            const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            ASSERT_EQ(file.insert(vdftest::typed_record(
                          {vdftest::text_field("K" + n), vdftest::text_field("N" + n)})),
                      0);
        }
    }
    ASSERT_NO_FATAL_FAILURE(PrepareRun(VerbBlock("UNUSED", Line({"COPY", "1", "N"})), work,
                                       "INTERNAL FILE PATH = " + work.path() + "/\r\n"));
    const std::string in = " in=\"File Viewer\"\n";
    const std::string script =
        "advance 4000\nmenu " + id(ID_FILE_VIEWER) + "\nexpect-window text=\"File Viewer\"\n" + "click " +
        id(IDC_VIEWER_FILE) + in + "type \"NUMBERS\"\n" + "click " + id(IDC_VIEWER_FROM) + in +
        "expect-text " + id(IDC_VIEWER_SHORT_NAME) + " \"NUM.VDF\"\n" + "type \"K05\"\n" + "click id=1" + in +
        "expect-window " + id(IDC_VIEW_DATA_LIST) + " in=\"View Data\"\n" + "dump " + (work / "first.txt") +
        "\nclick " + id(IDC_VIEW_DATA_NEXT) + " in=\"View Data\"\n" + "dump " + (work / "next.txt") +
        "\nclick id=2 in=\"View Data\"\n"
        "expect-gone text=\"View Data\"\n"
        "click id=2" +
        in + "expect-gone text=\"File Viewer\"\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    const std::string first = read_file(work / "first.txt"), next = read_file(work / "next.txt");
    // A full first page leaves Next on; Next then reaches the end. First and Previous are hidden.
    EXPECT_NE(control_line(first, IDC_VIEW_DATA_NEXT).find("visible enabled"), std::string::npos) << first;
    EXPECT_NE(control_line(first, IDC_VIEW_DATA_FIRST).find("hidden"), std::string::npos) << first;
    EXPECT_NE(control_line(first, IDC_VIEW_DATA_PREVIOUS).find("hidden"), std::string::npos) << first;
    EXPECT_NE(control_line(next, IDC_VIEW_DATA_NEXT).find("visible disabled"), std::string::npos) << next;
    EXPECT_NE(control_line(next, IDC_VIEW_DATA_LAST).find("visible enabled"), std::string::npos) << next;
    EXPECT_NE(read_file(work / "ostrel.des").find("View Files Filetoview = NUMBERS"), std::string::npos)
        << read_file(work / "ostrel.des");
}

} // namespace
