// The record-file tools as they open, with their texts and pictures: the unit viewer, the conversion to text
// and the recovery copy pass the layout check (tests/support/layout_check.h), their exit pictures inside
// their buttons' frames among the rest; the unit viewer's grid rows and headings are as tall as its font.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "files/recovery/recovery_copy_dlg.h"
#include "files/totext/file_to_text_dlg.h"
#include "files/validation/program_vocab.h"
#include "files/viewer/vdf_viewer_dlg.h"
#include "platform/framework/winapp.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/layout_check.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/host/tool_host.h"

using namespace validatortest;

namespace {

TEST(FileToolsLayout, EachToolIsLaidOutWithinItsControls) {
    TempDir temp;
    const std::string dir = temp.path();
    ScopedWorkingFolder folder{dir};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir};
    DialogDesktop desk;
    CWinApp app{"File tools layout test"};
    ToolHost host;
    AnsweredBoxes boxes;
    ScopedServices services;
    services.ToolHost(&host);
    desk.ProgramResources({"file_tools.rct", "stock_pictures.rct", "vocab_text.rct"});
    make_vocab_file(dir + "/olvocab.vdf");
    ASSERT_TRUE(reopen_program_vocab());
    struct Case {
        const char* name;
        UINT id;
        std::function<std::unique_ptr<CDialog>()> make;
    };
    const Case cases[] = {
        {"unit viewer", IDD_VDF_VIEWER, [] { return std::make_unique<CVdfViewerDlg>(); }},
        {"file to text", IDD_FILE_TO_TEXT, [] { return std::make_unique<CFileToTextDlg>(); }},
        {"recovery copy", IDD_RECOVERY_COPY, [] { return std::make_unique<CRecoveryCopyDlg>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDialog> dialog = c.make();
        ASSERT_TRUE(dialog->Create(c.id));
        dialog->ShowWindow(SW_SHOW);
        desk.pump(dialog->m_hWnd);
        layout_check::expect_dialog_laid_out(dialog->m_hWnd, c.id);
        if (c.id == IDD_VDF_VIEWER) {
            layout_check::expect_grid_fits(static_cast<CVdfViewerDlg*>(dialog.get())->m_grid.Grid());
        }
        dialog->DestroyWindow();
    }
    close_program_vocab();
}

} // namespace
