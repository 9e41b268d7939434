// The boxes of the file tools' dialogs go through the message-box seam: a scripted service sees each with
// the dialog as its owner, the program's name as its title where the dialog gives none, and its buttons and
// icon; the platform's message box is never reached past it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/recovery/recovery_copy_dlg.h"
#include "files/validation/program_vocab.h"
#include "files/validation/validation_dlg.h"
#include "platform/framework/winapp.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/temp_dir.h"
#include "tools/host/tool_host.h"

namespace {

// Public, as the table's cases reach it through a reference.
class DialogBoxesSeamTest : public ::testing::Test {
public:
    void SetUp() override {
        services_.ToolHost(&host_);
        desk_.ProgramResources({"file_tools.rct", "validation.rct"});
    }
    // Makes and shows a dialog of the template `id`, `before` done to it first; kept until the test ends.
    template <class Dialog> Dialog& Open(UINT id, const std::function<void(Dialog&)>& before = {}) {
        auto dialog = std::make_unique<Dialog>();
        Dialog& made = *dialog;
        if (before) before(made);
        EXPECT_TRUE(made.Create(id));
        made.ShowWindow(SW_SHOW);
        desk_.pump(made.m_hWnd);
        dialogs_.push_back(std::move(dialog));
        return made;
    }
    void Click(CDialog& dialog, int id) { desk_.click(GetDlgItem(dialog.m_hWnd, id), dialog.m_hWnd); }

    TempDir temp_;
    ScopedWorkingFolder folder_{temp_.path()};
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", temp_.path()};
    DialogDesktop desk_;
    CWinApp app_{"Seam test"};
    ToolHost host_;
    AnsweredBoxes boxes_;
    std::vector<std::unique_ptr<CDialog>> dialogs_;
    ScopedServices services_;
};

TEST_F(DialogBoxesSeamTest, TheDialogsBoxesReachTheScriptedService) {
    struct Case {
        const char* name;
        // Provokes the box; returns the window that should own it (null: the active window).
        std::function<HWND(DialogBoxesSeamTest&)> provoke;
        const char* title;
        const char* text;
        UINT style;
    };
    const Case cases[] = {
        {"a recovery copy without a source",
         [](DialogBoxesSeamTest& t) {
             CRecoveryCopyDlg& dialog = t.Open<CRecoveryCopyDlg>(IDD_RECOVERY_COPY);
             dialog.SendMessage(WM_COMMAND, IDOK, 0);
             return dialog.m_hWnd;
         },
         "Seam test", "You must supply the name of the source file", MB_OK},
        {"a recovery copy onto its own source",
         [](DialogBoxesSeamTest& t) {
             CRecoveryCopyDlg& dialog = t.Open<CRecoveryCopyDlg>(IDD_RECOVERY_COPY);
             SetDlgItemText(dialog.m_hWnd, IDC_RECOVERY_SOURCE, "same.vdf");
             SetDlgItemText(dialog.m_hWnd, IDC_RECOVERY_DESTINATION, "same.vdf");
             dialog.SendMessage(WM_COMMAND, IDOK, 0);
             return dialog.m_hWnd;
         },
         "Seam test", "You cannot copy a file to itself", MB_OK},
        {"a recovery copy's destination question, cancelled",
         [](DialogBoxesSeamTest& t) {
             t.temp_.write("dest.vdf", "x");
             t.boxes_.answers = {IDCANCEL};
             CRecoveryCopyDlg& dialog = t.Open<CRecoveryCopyDlg>(IDD_RECOVERY_COPY);
             SetDlgItemText(dialog.m_hWnd, IDC_RECOVERY_SOURCE, "source.vdf");
             SetDlgItemText(dialog.m_hWnd, IDC_RECOVERY_DESTINATION, "dest.vdf");
             dialog.SendMessage(WM_COMMAND, IDOK, 0);
             EXPECT_EQ(t.boxes_.boxes.size(), 1u); // cancelled, the copy does not begin
             return dialog.m_hWnd;
         },
         "Error",
         "The file you have choosen as Destination already exists.\nYes deletes existing file\nNo data will "
         "be "
         "appended to existing file",
         MB_YESNOCANCEL | MB_ICONERROR | MB_SYSTEMMODAL},
        {"the validator's missing file",
         [](DialogBoxesSeamTest& t) {
             CValidationDlg& dialog = t.Open<CValidationDlg>(
                 IDD_VALIDATION, [](CValidationDlg& d) { d.m_nMode = VALIDATION_MODE_FILE; });
             SetDlgItemText(dialog.m_hWnd, IDC_VALIDATION_FILE, "missing.vdf");
             t.Click(dialog, IDOK);
             return dialog.m_hWnd;
         },
         "Seam test", "missing.vdf  Cannot find the file.", MB_OK},
        {"the plain box of a vocab not opened again",
         [](DialogBoxesSeamTest&) {
             EXPECT_FALSE(reopen_program_vocab_or_say());
             return HWND(nullptr);
         },
         "Seam test", "Error in opening vocab again", MB_OK | MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        const HWND owner = c.provoke(*this);
        ASSERT_FALSE(boxes_.boxes.empty());
        const SeamBox& box = boxes_.boxes.back();
        EXPECT_EQ(box.owner, owner);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.style, c.style);
        // The case's dialogs go before the next case, so that no field of theirs loses the focus in it.
        for (const auto& dialog : dialogs_)
            dialog->DestroyWindow();
        dialogs_.clear();
    }
}

} // namespace
