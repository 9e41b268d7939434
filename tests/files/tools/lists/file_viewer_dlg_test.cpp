// The file viewer: the remembered file and path, the file list from the vocab, the index list of a user file
// and the placeholder of another item, View data opening the files library's data view, and the choices kept
// on closing.
#include "tools/lists/file_viewer_dlg.h"

#include "core/util/utilities.h"
#include "files/host/files_dialogs.h"
#include "files/odbc/view_data_dlg.h"
#include "forms/elements/list_view_verbs.h"
#include "tests/tools/lists/list_dialog_session.h"

namespace {

using Texts = std::vector<std::string>;

class FileViewerTest : public ListDialogTest {
protected:
    void SetUp() override {
        ListDialogTest::SetUp();
        runtimeServices_.UserFileDialogs(&files_dialogs());
    }

    static Texts Items(HWND d, int id) {
        Texts texts;
        const int count = int(SendDlgItemMessage(d, id, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            SendDlgItemMessage(d, id, CB_GETLBTEXT, i, LPARAM(text));
            texts.push_back(text);
        }
        return texts;
    }
    static void Choose(CFileViewerDlg& dialog, HWND d, const std::string& name) {
        SetDlgItemText(d, IDC_VIEWER_FILE, name.c_str());
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_VIEWER_FILE, CBN_KILLFOCUS),
                    LPARAM(GetDlgItem(d, IDC_VIEWER_FILE)));
        EXPECT_EQ(dialog.m_fileName, name);
    }
};

TEST_F(FileViewerTest, ASessionChoosesFilesAndKeepsTheChoices) {
    CUtilities().SetKeyValue(KEY_VIEWER_FILE, "CUSTOMERS", "", lists_.settingsPath);
    lists_.itemKind = 13;
    lists_.itemName = "nounless";
    CFileViewerDlg dialog;
    Run(dialog, Message(56501),
        {[&](HWND d) {
             // The remembered file is chosen at once: its three indexes and its short name.
             EXPECT_EQ(Text(d, IDC_VIEWER_FILE), "CUSTOMERS");
             EXPECT_EQ(Items(d, IDC_VIEWER_INDEX), (Texts{" 0", " 1", " 2"}));
             EXPECT_EQ(Text(d, IDC_VIEWER_INDEX_COUNT), Message(MESSAGE_VIEWER_INDEX_COUNT) + " 3");
             EXPECT_EQ(Text(d, IDC_VIEWER_SHORT_NAME), "CUST.VDF");
             EXPECT_EQ(IsDlgButtonChecked(d, IDC_VIEWER_INTERNAL), BST_CHECKED);
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_VIEWER_PROPERTIES)));
             // The file list holds the user files, the current one chosen.
             SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_VIEWER_FILE, CBN_DROPDOWN),
                         LPARAM(GetDlgItem(d, IDC_VIEWER_FILE)));
             EXPECT_EQ(Items(d, IDC_VIEWER_FILE), (Texts{"CUSTOMERS", "NOUNLESS"}));
             EXPECT_EQ(SendDlgItemMessage(d, IDC_VIEWER_FILE, CB_GETCURSEL, 0, 0), 1);
             // Another kind of item: the warning, 30 indexes counted as "?", View data off.
             Choose(dialog, d, "PRICE");
             EXPECT_EQ(BoxTexts(), Texts{Message(MESSAGE_VIEWER_NOT_A_FILE)});
             EXPECT_EQ(Items(d, IDC_VIEWER_INDEX).size(), 30u);
             EXPECT_EQ(Text(d, IDC_VIEWER_INDEX_COUNT), Message(MESSAGE_VIEWER_INDEX_COUNT) + "?");
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
             // A name the vocab lacks changes nothing.
             boxes_.boxes.clear();
             Choose(dialog, d, "NOSUCH");
             EXPECT_TRUE(boxes_.boxes.empty());
             EXPECT_EQ(Items(d, IDC_VIEWER_INDEX).size(), 30u);
             // Back to the file; View data opens the data view on it.
             Choose(dialog, d, "CUSTOMERS");
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
             Post(d, IDOK);
         },
         [&](HWND) {
             // The file is an ODBC table (mock flag 17): the data view names the viewer to use and lists
             // nothing.
             HWND view = ui_find_window(nullptr, Message(56550).c_str());
             ASSERT_NE(view, nullptr);
             EXPECT_EQ(BoxTexts(), Texts{Message(56546)});
             EXPECT_EQ(list_view_row_count(GetDlgItem(view, IDC_VIEW_DATA_LIST)), 0);
             Post(view, IDCANCEL);
         },
         [&](HWND d) {
             // The file viewer stays open with its choices.
             EXPECT_EQ(Text(d, IDC_VIEWER_FILE), "CUSTOMERS");
             CheckRadioButton(d, IDC_VIEWER_INTERNAL, IDC_VIEWER_EXTERNAL, IDC_VIEWER_EXTERNAL);
         }});
    EXPECT_EQ(Key(KEY_VIEWER_FILE), "CUSTOMERS");
    EXPECT_EQ(Key(KEY_VIEWER_PATH), "1");

    // Closing on Internal removes the path key; an empty file box removes the file key.
    CFileViewerDlg again;
    Run(again, Message(56501), [&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_VIEWER_EXTERNAL), BST_CHECKED);
        CheckRadioButton(d, IDC_VIEWER_INTERNAL, IDC_VIEWER_EXTERNAL, IDC_VIEWER_INTERNAL);
        SetDlgItemText(d, IDC_VIEWER_FILE, "");
        boxes_.boxes.clear();
        // View data without a file warns.
        again.m_fileName.clear();
        Click(d, IDOK);
        EXPECT_EQ(BoxTexts(), Texts{Message(MESSAGE_VIEWER_NO_FILE)});
    });
    EXPECT_EQ(Key(KEY_VIEWER_PATH), "<none>");
    EXPECT_EQ(Key(KEY_VIEWER_FILE), "<none>");
}

} // namespace
