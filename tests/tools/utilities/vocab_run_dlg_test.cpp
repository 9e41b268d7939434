// A session with the Run dialog: the first use, a verb run, the lists of each kind, the last run of each kind
// and what the settings file keeps.
#include "tools/utilities/vocab_run_dlg.h"

#include "platform/controls/controls.h"
#include "tests/tools/utilities/dialog_session.h"

namespace {

class VocabRunDlgTest : public DialogSessionTest {
protected:
    // Runs the dialog with `steps` run inside it (the dialog's window their argument); its result.
    int Run(CVocabRunDlg& dialog, std::function<void(HWND)> steps) {
        // The step must be set up before DoModal, which returns only once the dialog has closed.
        // For the same reason the steps have to end the dialog themselves, here by queueing Escape
        // or Return.
        Step([steps] { steps(ui_find_window(nullptr, "Run")); });
        return int(dialog.DoModal());
    }
    // Counts the entries in the drop-down part. The text in the edit field is not among them.
    static int Entries(HWND dialog) {
        return int(SendDlgItemMessage(dialog, IDC_RUN_NAME, CB_GETCOUNT, 0, 0));
    }
    static std::string Entry(HWND dialog, int i) {
        // CB_GETLBTEXT takes no buffer size, so the array must hold the longest entry and its
        // closing zero, and the index must be a valid one.
        char text[64] = {};
        SendDlgItemMessage(dialog, IDC_RUN_NAME, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        return text;
    }
};

// The blocks share one settings file and build on each other: each makes a new dialog that starts
// from what the earlier runs saved, so their order matters.
TEST_F(VocabRunDlgTest, ASessionRemembersTheLastRunOfEachKind) {
    // Needed for the second block, where "price" has to come out as "PRICE".
    g_app_settings.lowerToUpper = 1;
    {
        SCOPED_TRACE("first use: Forms, one empty entry; Cancel writes and runs nothing");
        CVocabRunDlg dialog;
        EXPECT_EQ(Run(dialog,
                      [](HWND d) {
                          ASSERT_NE(d, nullptr);
                          EXPECT_EQ(IsDlgButtonChecked(d, IDC_RUN_FORMS), BST_CHECKED);
                          EXPECT_EQ(IsDlgButtonChecked(d, IDC_RUN_VERBS), BST_UNCHECKED);
                          EXPECT_EQ(Entries(d), 1);
                          EXPECT_EQ(Entry(d, 0), "");
                          DialogDesktop::queue_key(VK_ESCAPE);
                      }),
                  IDCANCEL);
        EXPECT_EQ(dialog.m_runName, "");
        EXPECT_EQ(Key(KEY_LAST_RUN_TYPE), "<none>");
    }
    {
        SCOPED_TRACE("Verbs: the list holds every verb; a name typed in lower case runs in capitals");
        CVocabRunDlg dialog;
        EXPECT_EQ(Run(dialog,
                      [](HWND d) {
                          // BM_CLICK notifies the dialog as a user's click does. CheckDlgButton
                          // would change the button without a notice, and the dialog would not
                          // switch kinds.
                          SendDlgItemMessage(d, IDC_RUN_VERBS, BM_CLICK, 0, 0);
                          // Opening the drop-down is what fills the list: until then it holds one
                          // entry, the last name run. It is closed again so that the Return queued
                          // below goes to the dialog and not to the open list.
                          SendDlgItemMessage(d, IDC_RUN_NAME, CB_SHOWDROPDOWN, TRUE, 0);
                          SendDlgItemMessage(d, IDC_RUN_NAME, CB_SHOWDROPDOWN, FALSE, 0);
                          EXPECT_EQ(Entries(d), 6);
                          EXPECT_EQ(Entry(d, 0), "B");
                          EXPECT_EQ(Entry(d, 5), "PRICE");
                          SetDlgItemText(d, IDC_RUN_NAME, "price");
                          DialogDesktop::queue_key(VK_RETURN);
                      }),
                  IDOK);
        EXPECT_EQ(dialog.m_runName, "PRICE");
        EXPECT_EQ(Key(KEY_LAST_RUN_TYPE), "Verb");
        EXPECT_EQ(Key(KEY_LAST_VERB_RUN), "PRICE");
        // Each kind has its own key, so running a verb leaves the form's key unwritten.
        EXPECT_EQ(Key(KEY_LAST_FORM_RUN), "<none>");
    }
    {
        SCOPED_TRACE("after running PRICE: Verbs with PRICE; Forms offers the last form; forms are listed");
        CVocabRunDlg dialog;
        EXPECT_EQ(Run(dialog,
                      [](HWND d) {
                          EXPECT_EQ(IsDlgButtonChecked(d, IDC_RUN_VERBS), BST_CHECKED);
                          // One entry, not six: the list has not been opened in this dialog yet.
                          EXPECT_EQ(Entries(d), 1);
                          EXPECT_EQ(Entry(d, 0), "PRICE");
                          EXPECT_EQ(Text(d, IDC_RUN_NAME), "PRICE");
                          SendDlgItemMessage(d, IDC_RUN_FORMS, BM_CLICK, 0, 0);
                          // Changing the kind replaces the entry with the last form run. No form
                          // has run so far, so it is empty.
                          EXPECT_EQ(Entries(d), 1);
                          EXPECT_EQ(Entry(d, 0), "");
                          SendDlgItemMessage(d, IDC_RUN_NAME, CB_SHOWDROPDOWN, TRUE, 0);
                          SendDlgItemMessage(d, IDC_RUN_NAME, CB_SHOWDROPDOWN, FALSE, 0);
                          // The count is 1 before and after opening, so the entry's text tells the
                          // two states apart: empty before, ORDERS now.
                          EXPECT_EQ(Entries(d), 1);
                          EXPECT_EQ(Entry(d, 0), "ORDERS");
                          DialogDesktop::queue_key(VK_ESCAPE);
                      }),
                  IDCANCEL);
    }
    {
        SCOPED_TRACE("another run type starts on Forms with the last form run");
        // The type is neither "Form" nor "Verb", and the dialog falls back to Forms.
        CUtilities().SetKeyValue(KEY_LAST_RUN_TYPE, "Macro", "", host_.settingsPath);
        CUtilities().SetKeyValue(KEY_LAST_FORM_RUN, "ORDERS", "", host_.settingsPath);
        CVocabRunDlg dialog;
        Run(dialog, [](HWND d) {
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_RUN_FORMS), BST_CHECKED);
            EXPECT_EQ(Text(d, IDC_RUN_NAME), "ORDERS");
            // Return with the name untouched runs the name offered.
            DialogDesktop::queue_key(VK_RETURN);
        });
        EXPECT_EQ(dialog.m_runName, "ORDERS");
        EXPECT_EQ(Key(KEY_LAST_RUN_TYPE), "Form");
        // PRICE dates from the second block; running a form does not disturb it.
        EXPECT_EQ(Key(KEY_LAST_VERB_RUN), "PRICE");
    }
    // A dialog that did not open would leave its step waiting, and its checks would have been
    // skipped unseen.
    EXPECT_FALSE(print_.desk.steps_left());
    EXPECT_TRUE(BoxTexts().empty());
}

// A name is raised to capitals in the ANSI code page, as every other window of the system raises it: an
// accented letter too.
TEST_F(VocabRunDlgTest, ANameTypedInLowerCaseRunsInCapitalsOfItsCodePage) {
    g_app_settings.lowerToUpper = 1;
    CVocabRunDlg dialog;
    EXPECT_EQ(Run(dialog,
                  [](HWND d) {
                      SendDlgItemMessage(d, IDC_RUN_VERBS, BM_CLICK, 0, 0);
                      // E9 is a small e with an acute accent in code page 1252 and C9 its capital.
                      // Raising only a to z would leave E9 as it is. The hex escape ends at the s,
                      // which is not a hex digit.
                      SetDlgItemText(d, IDC_RUN_NAME, "pr\xE9s");
                      DialogDesktop::queue_key(VK_RETURN);
                  }),
              IDOK);
    EXPECT_EQ(dialog.m_runName, "PR\xC9S");
    EXPECT_EQ(Key(KEY_LAST_VERB_RUN), "PR\xC9S");
}

} // namespace
