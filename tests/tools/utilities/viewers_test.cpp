// Sessions with the viewers: the log with its size, deleted and made anew; the settings file without Delete;
// and the unpacked item by name and by unit number.
#include <filesystem>

#include "core/config/app_settings.h"
#include "platform/controls/list_view.h"
#include "tests/tools/utilities/dialog_session.h"
#include "tools/utilities/view_file_dlg.h"
#include "tools/utilities/view_unpacked_item_dlg.h"
#include "tools/utilities/vocab_items.h"

namespace {

// Runs the file viewer and the unpacked item viewer as modal dialogs and checks them from inside
// their own loops. Run queues a step, then opens the dialog; the step finds the window by its
// caption, does the test's work and queues Escape, so that DoModal returns. Message boxes take
// their replies from boxes_.answers and leave their texts in boxes_.boxes. What a viewer shows is
// settled before it opens, through the log path in g_app_settings, the host's settings path or the
// dialog's mode.
class ViewersTest : public DialogSessionTest {
protected:
    // Runs the dialog with `steps` run inside it against its window (found by its caption).
    void Run(CDialog& dialog, const char* caption, std::function<void(HWND)> steps) {
        // Queued first, because DoModal does not return until the dialog closes. Caption and steps
        // are captured by value, as the step is stored and runs later.
        Step([caption, steps] {
            HWND d = ui_find_window(nullptr, caption);
            ASSERT_NE(d, nullptr);
            steps(d);
            // Queued rather than sent, so the dialog closes from its own loop after the step has
            // returned. A fatal check inside steps leaves only steps, and this line still closes
            // the dialog.
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        dialog.DoModal();
        // A step still waiting means that the dialog never ran it, and its checks would have been
        // skipped unnoticed.
        EXPECT_FALSE(print_.desk.steps_left());
    }
};

TEST_F(ViewersTest, TheLogShowsItsSizeAndIsStartedAnewOnDelete) {
    g_app_settings.logPath = path("ostrel.log");
    // Binary mode keeps the file at exactly 1200 + 34 = 1234 bytes. The temporary stream closes at
    // the end of the statement, before the viewer reads the file.
    std::ofstream(g_app_settings.logPath, std::ios::binary) << std::string(1200, 'x') + std::string(34, 'y');
    CViewFileDlg dialog;
    Run(dialog, "View File", [this](HWND d) {
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_TEXT).size(), 1234u);
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_SIZE), Message(MESSAGE_LOG_SIZE) + "1234");
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_HEADER), Message(55174));
        // Replies are used in order: the first press of Delete is cancelled, the second confirmed.
        boxes_.answers = {IDCANCEL, IDOK};
        SendMessage(d, WM_COMMAND, IDC_VIEW_FILE_DELETE, 0); // cancelled: nothing changes
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_SIZE), Message(MESSAGE_LOG_SIZE) + "1234");
        SendMessage(d, WM_COMMAND, IDC_VIEW_FILE_DELETE, 0);
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_TEXT), Message(MESSAGE_LOG_DELETED));
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_SIZE), "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_VIEW_FILE_DELETE)));
    });
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].title, Message(MESSAGE_LOG_DELETE_CAPTION));
    EXPECT_EQ(boxes_.boxes[0].text, Message(MESSAGE_LOG_DELETE_QUESTION));
    // The new log holds the one entry, without a line end; the viewer shows it and its size.
    const std::string started = Message(MESSAGE_LOG_STARTED);
    EXPECT_EQ(read_file(g_app_settings.logPath), started);
    // A new dialog is needed to see the new log, since the first one shows the deleted message in
    // place of the text.
    CViewFileDlg again;
    Run(again, "View File", [&](HWND d) {
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_TEXT), started);
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_SIZE), Message(MESSAGE_LOG_SIZE) + std::to_string(started.size()));
    });
}

// A log that cannot be deleted says so; its text, size and Delete stay.
TEST_F(ViewersTest, ALogThatCannotBeDeletedStaysAsShown) {
    g_app_settings.logPath = path("ostrel.log");
    std::ofstream(g_app_settings.logPath) << "entry\r\n";
    CViewFileDlg dialog;
    Run(dialog, "View File", [this](HWND d) {
        // The file goes away behind the open viewer, which has already loaded it, so the delete
        // that follows has to fail.
        std::filesystem::remove(g_app_settings.logPath);
        SendMessage(d, WM_COMMAND, IDC_VIEW_FILE_DELETE, 0);
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_TEXT), "entry\r\n");
        // Five letters and the two characters of the line end make 7.
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_SIZE), Message(MESSAGE_LOG_SIZE) + "7");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_VIEW_FILE_DELETE)));
    });
    EXPECT_FALSE(std::filesystem::exists(g_app_settings.logPath));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{Message(MESSAGE_LOG_DELETE_QUESTION),
                                        "The log file " + g_app_settings.logPath + " cannot be deleted."}));
}

TEST_F(ViewersTest, AMissingLogAndTheSettingsFileOfferNoDelete) {
    // No file is made at this path. The viewer shows a message in place of the text and keeps
    // Delete visible but disabled.
    g_app_settings.logPath = path("missing.log");
    CViewFileDlg log;
    Run(log, "View File", [](HWND d) {
        EXPECT_EQ(Text(d, IDC_VIEW_FILE_TEXT), Message(MESSAGE_LOG_EMPTY));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_VIEW_FILE_DELETE)));
    });
    // The second round covers an empty settings file, which shows a message instead of a blank
    // text.
    for (const std::string& contents : {std::string("OSTRUN = PRICE\r\n"), std::string()}) {
        SCOPED_TRACE(contents);
        // Opening for output truncates, so the second round leaves nothing of the first one's
        // contents.
        std::ofstream(host_.settingsPath, std::ios::binary) << contents;
        CViewFileDlg settings;
        // Set before the dialog opens. The sessions above leave the mode alone and get the log.
        settings.m_mode = VIEW_FILE_SETTINGS;
        Run(settings, "View File", [&](HWND d) {
            EXPECT_EQ(Text(d, IDC_VIEW_FILE_TEXT),
                      contents.empty() ? Message(MESSAGE_SETTINGS_EMPTY) : contents);
            EXPECT_EQ(Text(d, IDC_VIEW_FILE_HEADER), Message(55175));
            // Hidden here, where the missing log only had Delete disabled.
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_VIEW_FILE_DELETE)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_VIEW_FILE_SIZE)));
        });
    }
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ViewersTest, AnItemUnpacksByNameAndByUnitNumber) {
    // A known text to start from, so that the last check can tell whether closing the dialog put
    // the old status back.
    host_.SetStatusText("before");
    ScopedVocabItem orders = read_vocab_item(vocab(), Find("ORDERS"));
    const DWORD clicked = orders->form.elements[0].events[0].verb;
    CViewUnpackedItemDlg dialog;
    Run(dialog, "View Unpacked Item", [&](HWND d) {
        HWND list = GetDlgItem(d, IDC_UNPACKED_LIST);
        EXPECT_EQ(host_.StatusText(), UNPACKED_STATUS_TEXT);
        auto count = [list] { return int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); };
        // By name: the unit number is shown; pressing UP again rebuilds the list.
        SetDlgItemText(d, IDC_UNPACKED_NAME, "PRICE");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(Text(d, IDC_UNPACKED_UNIT), std::to_string(Find("PRICE")));
        // The rows of PRICE: 1 for the type, 5 counts, a separator, the object count, 4 for two
        // prompts and two names, a separator and 14 definitions, 27 in all.
        EXPECT_EQ(count(), 27);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        // A list filled again without being emptied first would hold 54.
        EXPECT_EQ(count(), 27);
        // By unit number: an event verb shows its name, " - " and its form.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_UNPACKED_UNIT, EN_KILLFOCUS),
                    LPARAM(GetDlgItem(d, IDC_UNPACKED_UNIT)));
        SetDlgItemText(d, IDC_UNPACKED_UNIT, std::to_string(clicked).c_str());
        SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(Text(d, IDC_UNPACKED_NAME), "OK (Button clicked) - ORDERS");
        // The event verb has no objects and 4 definitions: 1 + 5 + 1 + 1 + 1 + 4 = 13.
        EXPECT_EQ(count(), 13);
        // A unit number at which no item record starts, and an unknown name, unpack nothing.
        boxes_.boxes.clear();
        // A number well past the record count, so no item can start there.
        SetDlgItemText(d, IDC_UNPACKED_UNIT, std::to_string(GetVocabRecordCount(vocab()) + 100).c_str());
        SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{UNPACKED_NO_ITEM_AT_UNIT_TEXT});
        // A failed lookup leaves the rows of the last item in place.
        EXPECT_EQ(count(), 13);
        // Sent by hand, as the edit would notify its parent when it loses the focus. It empties
        // the unit number, and the next OK goes by the name.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_UNPACKED_NAME, EN_KILLFOCUS),
                    LPARAM(GetDlgItem(d, IDC_UNPACKED_NAME)));
        EXPECT_EQ(Text(d, IDC_UNPACKED_UNIT), "");
        SetDlgItemText(d, IDC_UNPACKED_NAME, "NOSUCH");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        // The list was not cleared since the unit number failed, so only its last entry belongs to
        // this step.
        EXPECT_EQ(BoxTexts().back(), UNPACKED_NOT_FOUND_TEXT);
        EXPECT_EQ(count(), 13);
    });
    EXPECT_EQ(host_.StatusText(), "before");
}

} // namespace
