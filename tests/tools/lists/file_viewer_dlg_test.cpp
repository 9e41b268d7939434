// The file viewer's View data: the file, the keys, the index and the path chosen go to the files library's
// data view through the runtime's services (the whole session with the real data view is in
// tests/files/tools/lists/).
#include "tools/lists/file_viewer_dlg.h"

#include "core/util/utilities.h"
#include "tests/tools/lists/list_dialog_session.h"
#include "tools/host/user_file_dialogs.h"

namespace {

// The data views the files library would open, recorded.
class RecordingFileDialogs : public UserFileDialogs {
public:
    void ViewUserFile(const UserFileView& view) override { views.push_back(view); }
    std::vector<UserFileView> views;
};

class FileViewerRequestTest : public ListDialogTest {
protected:
    void SetUp() override {
        ListDialogTest::SetUp();
        runtimeServices_.UserFileDialogs(&dialogs_);
    }
    RecordingFileDialogs dialogs_;
};

TEST_F(FileViewerRequestTest, ViewDataHandsOnTheChoices) {
    const struct {
        const char* what;
        const char* from;
        const char* to;
        int index;
        int path;
        bool external;
    } cases[] = {
        {"both keys along index 2 on the external path", "ADAMS", "\xC9VANS", 2, IDC_VIEWER_EXTERNAL, true},
        {"no keys along index 0 on the internal path", "", "", 0, IDC_VIEWER_INTERNAL, false},
    };
    CUtilities().SetKeyValue(KEY_VIEWER_FILE, "CUSTOMERS", "", lists_.settingsPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.views.clear();
        CFileViewerDlg dialog;
        Run(dialog, Message(56501), [&](HWND d) {
            SetDlgItemText(d, IDC_VIEWER_FROM, c.from);
            SetDlgItemText(d, IDC_VIEWER_TO, c.to);
            SendDlgItemMessage(d, IDC_VIEWER_INDEX, CB_SETCURSEL, c.index, 0);
            CheckRadioButton(d, IDC_VIEWER_INTERNAL, IDC_VIEWER_EXTERNAL, c.path);
            Click(d, IDOK);
            // The viewer stays open after the data view.
            EXPECT_TRUE(IsWindow(d));
        });
        ASSERT_EQ(dialogs_.views.size(), 1u);
        const UserFileView& view = dialogs_.views[0];
        EXPECT_EQ(view.fileName, "CUSTOMERS");
        EXPECT_EQ(view.from, c.from);
        EXPECT_EQ(view.to, c.to);
        EXPECT_EQ(view.indexNumber, c.index);
        EXPECT_EQ(view.external, c.external);
    }
}

} // namespace
