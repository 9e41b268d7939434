// The merge dialog on the headless desktop: a source vocab merged with one clash answered in the duplicates
// dialog, the current vocab refused as its own source, and a missing source file.
#include "core/base/message_box.h"
#include "platform/framework/cwnd.h"
#include "tests/support/dialog_harness.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/host/tool_host.h"
#include "tools/vocabmark/merge_dlg.h"

namespace {

// A host whose working directory is the test's folder, where the current vocab lies.
class FolderHost : public ToolHost {
public:
    std::string folder;
    std::string WorkingDirectory() const override { return folder; }
};

class MergeDlgTest : public MarkingTest {
protected:
    void SetUp() override {
        MarkingTest::SetUp();
        desk.ProgramResources("marking.rct");
        // The folder must be filled in before the host is registered, so that whoever asks for the
        // working directory gets the test's own.
        host_.folder = path("");
        runtimeServices_.ToolHost(&host_);
        host_.SetStatusText("Ready");
    }

    DialogDesktop desk;
    FolderHost host_;
};

// Both vocabs hold a verb HELPER with a different body, which makes the one clash.
TEST_F(MergeDlgTest, AMarkedSourceVerbIsMergedWithOneClashAnsweredInTheDuplicatesDialog) {
    FileHandle* source = OpenSecond();
    ImportInto(source, VerbBlock("MAIN", Line({"HELPER"})) +
                           VerbBlock("HELPER", Line({"COPY", "\"source", "STATE"})));
    // The source is exported while it is still open; the dialog later opens the file by its path,
    // so the handle is closed first.
    const std::string expected = ExportOf(source, {"HELPER"});
    CloseSecond();
    ASSERT_FALSE(Import(VerbBlock("HELPER", Line({"COPY", "\"current", "MINE"})))) << result_;
    const std::string current = ExportOf(vocab(), {"HELPER"});
    boxes_.boxes.clear();

    std::string duplicateText, cancelText;
    CMergeDlg dialog;
    desk.script([&] {
        HWND d = GetActiveWindow();
        SetDlgItemText(d, IDC_MERGE_SOURCE, path("source.vdf").c_str());
        DialogDesktop::queue_click(GetDlgItem(d, IDC_MARK_INITIALIZE));
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        // After these two clicks the list shows the source's verbs, with HELPER at index 0 and
        // MAIN at index 1.
        DialogDesktop::queue_click(GetDlgItem(d, IDC_MERGE_MANUAL));
        DialogDesktop::queue_click(GetDlgItem(d, 444));
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        SendMessage(GetDlgItem(d, IDC_MARK_LIST), LB_SETSEL, TRUE, 1); // MAIN (after HELPER)
        // Only MAIN is selected, but marking follows its call to HELPER, and so the clash arises.
        DialogDesktop::queue_click(GetDlgItem(d, IDC_MARK_VOCAB));
    });
    // The merge runs inside this click and opens the duplicates dialog, which is therefore the
    // active window in the next two steps. The step after those finds the merge dialog active
    // again.
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDOK)); });
    // The duplicates dialog: rename the source to AIDE.
    desk.script([&] {
        HWND d = GetActiveWindow();
        duplicateText = dialog_text(d, IDC_DUPLICATE_TEXT);
        // The rename choice is clicked a step ahead, so it has been handled by the time the name
        // is typed.
        DialogDesktop::queue_click(GetDlgItem(d, IDC_DUPLICATE_RENAME_TO));
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        SetDlgItemText(d, IDC_DUPLICATE_NAME, "AIDE");
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        // Once the merge is done, the Cancel button's caption reads Close.
        cancelText = dialog_text(d, IDCANCEL);
        DialogDesktop::queue_click(GetDlgItem(d, IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(duplicateText,
              "An item of this name exists in both vocabs: HELPER\n\nIn the source vocab: verb with 0 "
              "objects\nIn the current vocab: verb with 0 objects");
    EXPECT_EQ(cancelText, "Close");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(ExportOf(vocab(), {"HELPER"}), current);
    // The copy must equal the source's HELPER except for its name, which stands once in the
    // heading ExportOf adds and once in the verb line. The lengths 8 and 11 cover "[HELPER]" and
    // "verb=HELPER".
    std::string renamed = expected;
    renamed.replace(renamed.find("[HELPER]"), 8, "[AIDE]");
    renamed.replace(renamed.find("verb=HELPER"), 11, "verb=AIDE");
    EXPECT_EQ(ExportOf(vocab(), {"AIDE"}), renamed);
    // The call inside the merged MAIN has to follow the rename; otherwise it would run the current
    // vocab's HELPER.
    EXPECT_NE(ExportOf(vocab(), {"MAIN"}).find("\r\nAIDE\r\n"), std::string::npos);
    EXPECT_EQ(host_.StatusText(), "Ready");
    EXPECT_TRUE(vocab_open_flag());
}

TEST_F(MergeDlgTest, TheCurrentVocabAndAMissingFileAreRefusedAsSources) {
    struct Case {
        std::string source;
        std::string box;
    };
    // The first path is the vocab already open in the test's folder; the second names a file that
    // was not created.
    const Case cases[] = {
        {path("olvocab.vdf"), "The source vocab is the current vocab; a vocab cannot be merged into itself."},
        {path("missing.vdf"), "The source vocab file does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Both cases share one fixture, so the first case's box must not count towards the second.
        boxes_.boxes.clear();
        // Starts false, so the later check passes only if the second step really ran and found the
        // button enabled, ready for another source.
        bool initializeEnabled = false;
        CMergeDlg dialog;
        desk.script([&] {
            HWND d = GetActiveWindow();
            SetDlgItemText(d, IDC_MERGE_SOURCE, c.source.c_str());
            DialogDesktop::queue_click(GetDlgItem(d, IDC_MARK_INITIALIZE));
        });
        desk.script([&] {
            HWND d = GetActiveWindow();
            initializeEnabled = IsWindowEnabled(GetDlgItem(d, IDC_MARK_INITIALIZE));
            DialogDesktop::queue_click(GetDlgItem(d, IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_TRUE(initializeEnabled);
        // A refused source must leave the current vocab flagged as open.
        EXPECT_TRUE(vocab_open_flag());
    }
}

} // namespace
