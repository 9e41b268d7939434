// The ODBC viewer on the headless desktop over a SQLite DSN file: the remembered DSN files, Connect listing
// the tables, Properties, and the data view paging a table of 30 rows as 25 and then 5 rows and "<NO ROW>".
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "files/odbc/bulk_recordset.h"
#include "files/odbc/odbc_viewer_dlg.h"
#include "files/odbc/view_data_dlg.h"
#include "forms/elements/list_view_verbs.h"
#include "platform/devices/help.h"
#include "platform/framework/winapp.h"
#include "tests/files/odbc/odbc_fixture.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tools/host/tool_host.h"

namespace {

// Returns a plain field from SettingsPath, so SetUp can point the program's settings at a file in
// the test's own source folder.
class SettingsToolHost : public ToolHost {
public:
    std::string SettingsPath() const override { return settings; }
    std::string settings;
};

// The buffer holds 1023 characters and the null. GetDlgItemText cuts off a longer text, so a
// comparison would see just its start.
std::string text_of(HWND dialog, int id) {
    char text[1024] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The lines come back in the combo's own order, so comparing the vector checks the order too.
// CB_GETLBTEXT takes no buffer size: an entry must stay within 511 characters and the null.
std::vector<std::string> combo_lines(HWND dialog, int id) {
    HWND combo = GetDlgItem(dialog, id);
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        SendMessage(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

class OdbcViewerTest : public OdbcTest {
protected:
    void SetUp() override {
        settings_.emplace();
        g_app_settings.messageDir = test_data_dir();
        g_app_settings.programDir = test_data_dir();
        g_app_settings.language = 0;
        // A fatal failure here ends SetUp and gtest skips the test body, but TearDown still runs.
        ASSERT_EQ(CMessageFile().Open(), 1);
        host_.settings = source_.Folder() / "ostrel.des";
        // The program's own boxes, which read the message file, and the desktop's responder.
        services_.MessageBoxes(nullptr);
        runtimeServices_.ToolHost(&host_);
        desk_.ProgramResources("odbc_viewer.rct");
        std::vector<std::string> statements = {"CREATE TABLE rows30 (id INTEGER PRIMARY KEY, body TEXT)",
                                               "CREATE TABLE other (x TEXT)"};
        // Row i holds the id i and the text "row" plus i, so 26 reads "26|row26" in the list.
        // Thirty rows fill one page of 25 and leave 5 for the second.
        for (int i = 1; i <= 30; ++i)
            statements.push_back("INSERT INTO rows30 VALUES (" + std::to_string(i) + ", 'row" +
                                 std::to_string(i) + "')");
        source_.Run(statements);
        set_message_box_responder([this](const MessageBoxInfo& box) {
            boxes_.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The responder captures this fixture's pointer, so it has to go before the fixture does.
        set_message_box_responder(nullptr);
        CMessageFile().Close();
        settings_.reset();
    }
    std::string Setting() { return CUtilities().GetKeyValue(ODBC_VIEW_ITEMS_KEY, "<none>", host_.settings); }

    SqliteSource source_;
    DialogDesktop desk_;
    CWinApp app_{"ODBC viewer test"};
    SettingsToolHost host_;
    // Optional, so that it lives from the start of SetUp, before g_app_settings is changed, until
    // TearDown.
    std::optional<ScopedSettings> settings_;
    // Hides the member of the same name in OdbcTest, so a test that wants the base's one must
    // write OdbcTest::boxes_. This one is filled by the responder set in SetUp.
    std::vector<std::string> boxes_;
    // Declared after host_ and so destroyed before it, which keeps the host alive while the
    // services hold its address.
    ScopedServices runtimeServices_;
};

// The steps are queued first and run during DoModal, one for each state of the windows: viewer,
// viewer connected, properties, viewer, data view, its second page, viewer. Each step copies what
// it needs into the locals and ends with the click that brings on the next state. The checks
// follow once DoModal has returned.
TEST_F(OdbcViewerTest, ConnectListsTheTablesAndTheDataViewPagesARowset) {
    // The last name has neither an extension nor a semicolon after it. The viewer is expected to
    // list the first two names and to drop this one when it writes the setting back.
    CUtilities().SetKeyValue(ODBC_VIEW_ITEMS_KEY, "A.DSN;B.DSN;C", "", host_.settings);
    std::vector<std::string> remembered, tables, firstPage, secondPage;
    std::string caption, chosen, properties, columns, connect;
    bool propertiesEnabled = true;
    desk_.script([&] {
        HWND d = GetActiveWindow();
        remembered = combo_lines(d, IDC_ODBC_SOURCE);
        char title[128] = {};
        GetWindowText(d, title, sizeof title);
        caption = title;
        chosen = text_of(d, IDC_ODBC_SOURCE);
        propertiesEnabled = IsWindowEnabled(GetDlgItem(d, IDC_ODBC_PROPERTIES));
        SetDlgItemText(d, IDC_ODBC_SOURCE, source_.Dsn().c_str());
        DialogDesktop::queue_click(GetDlgItem(d, IDC_ODBC_CONNECT));
    });
    desk_.script([&] {
        HWND d = GetActiveWindow();
        tables = combo_lines(d, IDC_ODBC_TABLE);
        // The -1 starts the search at the top of the list. The quotes belong to the text, as the
        // combo lists the names quoted.
        SendMessage(GetDlgItem(d, IDC_ODBC_TABLE), CB_SELECTSTRING, WPARAM(-1),
                    reinterpret_cast<LPARAM>("\"rows30\""));
        DialogDesktop::queue_click(GetDlgItem(d, IDC_ODBC_PROPERTIES));
    });
    desk_.script([&] {
        HWND info = GetActiveWindow();
        columns = text_of(info, 559);
        // Three answers joined into one string, so a single comparison checks them in the order
        // 567, 566, 564.
        properties = text_of(info, 567) + "|" + text_of(info, 566) + "|" + text_of(info, 564);
        connect = text_of(info, 556);
        DialogDesktop::queue_click(GetDlgItem(info, IDOK));
    });
    // With the properties closed the viewer is active again, and its OK opens the data view on the
    // table selected two steps earlier.
    desk_.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDOK)); });
    auto page = [](HWND view) {
        HWND list = GetDlgItem(view, IDC_VIEW_DATA_LIST);
        std::vector<std::string> rows;
        for (int r = 0; r < list_view_row_count(list); ++r)
            rows.push_back(list_view_cell(list, r, 0) + "|" + list_view_cell(list, r, 1));
        return rows;
    };
    desk_.script([&] {
        HWND view = GetActiveWindow();
        firstPage = page(view);
        DialogDesktop::queue_click(GetDlgItem(view, IDC_VIEW_DATA_NEXT));
    });
    desk_.script([&] {
        HWND view = GetActiveWindow();
        secondPage = page(view);
        DialogDesktop::queue_click(GetDlgItem(view, IDCANCEL));
    });
    desk_.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    COdbcViewerDlg viewer;
    EXPECT_EQ(viewer.DoModal(), IDCANCEL);
    EXPECT_FALSE(desk_.steps_left());

    EXPECT_EQ(caption, "ODBC Viewer");
    EXPECT_EQ(remembered, (std::vector<std::string>{"A.DSN", "B.DSN"}));
    EXPECT_EQ(chosen, "A.DSN");
    EXPECT_FALSE(propertiesEnabled);
    EXPECT_EQ(tables, (std::vector<std::string>{"\"rows30\"", "\"other\""}));
    EXPECT_EQ(columns, "2");
    // Scrolls, has transactions and, as the driver tells of the table's columns, can append.
    EXPECT_EQ(properties, "Yes|Yes|Yes");
    EXPECT_NE(connect.find("Database=" + source_.Folder() / "shop.db"), std::string::npos) << connect;
    ASSERT_EQ(firstPage.size(), 25u);
    EXPECT_EQ(firstPage[0], "1|row1");
    EXPECT_EQ(firstPage[24], "25|row25");
    ASSERT_EQ(secondPage.size(), 25u);
    EXPECT_EQ(secondPage[0], "26|row26");
    EXPECT_EQ(secondPage[4], "30|row30");
    for (size_t r = 5; r < secondPage.size(); ++r)
        EXPECT_EQ(secondPage[r], "<NO ROW>|<NO ROW>") << r;
    // The DSN file connected to comes first of the remembered ones.
    EXPECT_EQ(Setting(), source_.Dsn() + ";A.DSN;B.DSN;");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A bulk set whose second fetch fails as a rowset with a failed row does.
class RowErrorSet : public CDynamicBulkSet {
public:
    using CDynamicBulkSet::CDynamicBulkSet;

protected:
    // Each call counts as one fetch. The first goes on to the base class, the second throws
    // without asking it, and later ones go to the base class again.
    void CheckRowsetError(OdbcReturn code) override {
        if (++fetches_ == 2)
            throw CDBException(ROWSET_ROW_ERROR, "A row of the rowset could not be fetched.");
        CDynamicBulkSet::CheckRowsetError(code);
    }

private:
    int fetches_ = 0;
};

TEST_F(OdbcViewerTest, ARowsetThatFailsShowsTheErrorAndTheDataViewStaysOnItsRows) {
    // The boxes the program shows, by text.
    services_.MessageBoxes(&this->OdbcTest::boxes_);
    CDatabase db;
    COdbcLink link;
    ASSERT_TRUE(db.OpenEx(link.BuildConnectString(source_.Dsn())));
    RowErrorSet set(&db);
    // The order by id makes "row1" the first cell of the first page, which the checks rely on.
    set.Open(CRecordset::SNAPSHOT, "SELECT * FROM rows30 ORDER BY id", CRecordset::READ_ONLY);
    std::string firstCell, afterError;
    desk_.script([&] {
        HWND view = GetActiveWindow();
        firstCell = list_view_cell(GetDlgItem(view, IDC_VIEW_DATA_LIST), 0, 1);
        DialogDesktop::queue_click(GetDlgItem(view, IDC_VIEW_DATA_NEXT));
    });
    desk_.script([&] {
        HWND view = GetActiveWindow();
        // A page that had moved on would show "row26" here.
        afterError = list_view_cell(GetDlgItem(view, IDC_VIEW_DATA_LIST), 0, 1);
        DialogDesktop::queue_click(GetDlgItem(view, IDCANCEL));
    });
    CViewDataDlg view;
    view.m_nMode = VIEW_DATA_MODE_RECORDSET;
    view.SetRecordset(&set);
    EXPECT_EQ(view.DoModal(), IDCANCEL);
    EXPECT_FALSE(desk_.steps_left());
    EXPECT_EQ(firstCell, "row1");
    EXPECT_EQ(afterError, "row1");
    // Comparing the whole vector also proves that the error was shown once.
    EXPECT_EQ(this->OdbcTest::boxes_.texts,
              std::vector<std::string>{"A row of the rowset could not be fetched."});
}

TEST_F(OdbcViewerTest, F1OpensTheMenuHelpAtTheViewersTopic) {
    // The requests are kept outside the fixture, so those of earlier tests must go before the
    // count of one below can hold.
    help_requests_clear();
    desk_.script([&] {
        HWND d = GetActiveWindow();
        // The key is pressed in a child control, so the help has to find the dialog's topic from
        // there.
        SetFocus(GetDlgItem(d, IDC_ODBC_SOURCE));
        DialogDesktop::queue_key(VK_F1);
    });
    desk_.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    COdbcViewerDlg viewer;
    EXPECT_EQ(viewer.DoModal(), IDCANCEL);
    EXPECT_FALSE(desk_.steps_left());
    const std::vector<HelpRequest> requests = help_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].html);
    EXPECT_EQ(requests[0].file, "ostmenu.chm");
    EXPECT_EQ(requests[0].command, HH_HELP_CONTEXT);
    EXPECT_EQ(requests[0].context, 1304u);
}

} // namespace
