// The data view's record-file mode over user files of a real vocab and their record files: the nouns as
// columns and the records along the index between the from and to keys for each kind of file, pages of 25
// with Next, All up to the list maximum, the items that cannot be listed, a file error as a red last row, and
// the file viewer's sessions that open it.
#include <gtest/gtest.h>

#include "core/util/utilities.h"
#include "files/host/files_dialogs.h"
#include "files/odbc/view_data_dlg.h"
#include "forms/creator/item_creator.h"
#include "forms/elements/list_view_verbs.h"
#include "platform/controls/list_view.h"
#include "tests/files/reading/user_file_fixture.h"
#include "tools/host/tool_host.h"
#include "tools/lists/file_viewer_dlg.h"

namespace {

using Rows = std::vector<std::string>;

// A test lowers listMaximum to make the list stop early. The default is far above the 60 records
// of the largest file here, so it does not limit the other tests. The colour is the one the file
// error test compares with.
class ListToolHost : public ToolHost {
public:
    int ListMaximum() const override { return listMaximum; }
    unsigned long RedColour() const override { return 0x0000C0; }
    int listMaximum = 50000;
};

class ViewDataFileTest : public UserFileTest {
protected:
    void SetUp() override {
        // The base class comes first, as the lines after it add to the desktop and services that
        // it provides.
        UserFileTest::SetUp();
        desk_.ProgramResources("odbc_viewer.rct");
        // The file viewer opens the data view through the services, as in the program.
        runtimeServices_.ToolHost(&host_).UserFileDialogs(&files_dialogs());
    }

    // Opens the data view on the file item's records.
    void Open(CViewDataDlg& view, const std::string& item, const std::string& from = "",
              const std::string& to = "", int external = 0) {
        // The fields are the dialog's input and have to be set before Create. Once the messages
        // are pumped, callers read the list and the warnings straight away.
        view.m_nMode = VIEW_DATA_MODE_RECORD_FILE;
        view.m_strFileName = item;
        view.m_strFrom = from;
        view.m_strTo = to;
        view.m_nIndexNumber = 0;
        view.m_bExternal = BYTE(external);
        // A fatal failure in a helper leaves just the helper, which is why callers wrap Open in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(view.Create(IDD_VIEW_DATA));
        view.ShowWindow(SW_SHOW);
        desk_.pump(view.m_hWnd);
    }
    HWND List(CViewDataDlg& view) { return GetDlgItem(view.m_hWnd, IDC_VIEW_DATA_LIST); }
    // The list's rows, each row's cells joined by "|".
    Rows ListRows(CViewDataDlg& view) {
        HWND list = List(view);
        const int columns = int(Columns(view).size());
        Rows rows;
        for (int r = 0; r < list_view_row_count(list); ++r) {
            std::string row;
            // At least one cell is read even when the list has no columns, so a row without them
            // still shows up as a row.
            for (int c = 0; c < std::max(columns, 1); ++c)
                row += (c ? "|" : "") + list_view_cell(list, r, c);
            rows.push_back(row);
        }
        return rows;
    }
    // Asks for column 0, 1, 2 and so on until the list refuses, which is the one way out of the
    // loop. A title longer than 63 characters would be cut off.
    Rows Columns(CViewDataDlg& view) {
        Rows titles;
        for (int c = 0;; ++c) {
            char text[64] = {};
            LVCOLUMN column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            if (!SendMessage(List(view), LVM_GETCOLUMN, WPARAM(c), LPARAM(&column))) return titles;
            titles.push_back(text);
        }
    }
    bool Enabled(CViewDataDlg& view, int id) { return IsWindowEnabled(GetDlgItem(view.m_hWnd, id)); }
    bool Visible(CViewDataDlg& view, int id) { return IsWindowVisible(GetDlgItem(view.m_hWnd, id)); }
    void Click(CViewDataDlg& view, int id) { desk_.click(GetDlgItem(view.m_hWnd, id), view.m_hWnd); }
    // The boxes pile up through a test until boxes_.Clear() is called, so a test with several
    // cases has to clear them between its cases.
    Rows Warnings() {
        Rows texts;
        for (const auto& box : boxes_.boxes)
            texts.push_back(box.text);
        return texts;
    }
    // Expected texts are loaded by number from the program's message file, so the tests do not
    // depend on the wording.
    static std::string Message(LONG number) { return CMessageFile().LoadText(number); }

    ListToolHost host_;
};

// Deliberately not in key order: a listing that gives A0, K1, K2, K3 must have followed the index
// and not the order of the records.
const std::vector<std::vector<std::string>> kCustomers = {
    {"K2", "Jones", "Leeds"}, {"K1", "Smith", "York"}, {"K3", "Brown", "Hull"}, {"A0", "Able", "Ayr"}};

// Records K00 to K<count - 1>, named N00 and so on.
std::vector<std::vector<std::string>> numbered(int count) {
    // The leading zero makes the order of the keys as text the same as the order of the numbers: 7
    // gives K07, N07, C07. This holds up to a count of 100, since K100 would sort before K11.
    std::vector<std::vector<std::string>> records;
    for (int i = 0; i < count; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        records.push_back({"K" + n, "N" + n, "C" + n});
    }
    return records;
}

TEST_F(ViewDataFileTest, TheNounsAreTheColumnsAndTheRecordsFollowTheIndexBetweenTheKeys) {
    struct Case {
        const char* what;
        int mock;
        const char* from;
        const char* to;
        Rows columns;
        Rows rows;
        // Has a default, so only the case of the empty file needs to name it.
        bool noRecords = false;
    } cases[] = {
        {"mock 16: the key-number noun gives no column",
         16,
         "",
         "",
         {"CU0 CODE", "CU0 NAME", "CU0 CITY"},
         {"A0|Able|Ayr", "K1|Smith|York", "K2|Jones|Leeds", "K3|Brown|Hull"}},
        {"from a key with leading blanks to a key",
         16,
         "  K1",
         "K2",
         {"CU1 CODE", "CU1 NAME", "CU1 CITY"},
         {"K1|Smith|York", "K2|Jones|Leeds"}},
        {"a quoted from key, no to key",
         16,
         "\"K2\"",
         "",
         {"CU2 CODE", "CU2 NAME", "CU2 CITY"},
         {"K2|Jones|Leeds", "K3|Brown|Hull"}},
        {"a to key before every record", 16, "", "0A", {"CU3 CODE", "CU3 NAME", "CU3 CITY"}, {}},
        {"mock 1: every noun a column, the key cell none",
         1,
         "",
         "",
         {"CU4 INDEX", "CU4 CODE", "CU4 NAME", "CU4 CITY"},
         {"i|A0|Able|Ayr", "i|K1|Smith|York", "i|K2|Jones|Leeds", "i|K3|Brown|Hull"}},
        {"mock 2 from its own key",
         2,
         "#K3",
         "",
         {"CU5 INDEX", "CU5 CODE", "CU5 NAME", "CU5 CITY"},
         {"i|K3|Brown|Hull"}},
        {"an empty file", 16, "", "", {"CU6 CODE", "CU6 NAME", "CU6 CITY"}, {}, true},
    };
    // Each case makes a file of its own, numbered by its place in the table, and the number is
    // part of the column titles: CU0 for the first, CU6 for the last. A case put in between shifts
    // the titles expected of all those after it.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [item, shortName] = CaseFileNames(n++);
        ASSERT_NO_FATAL_FAILURE(
            MakeFile(item, shortName, c.mock, c.noRecords ? decltype(kCustomers){} : kCustomers));
        CViewDataDlg view;
        ASSERT_NO_FATAL_FAILURE(Open(view, item, c.from, c.to));
        EXPECT_EQ(Columns(view), c.columns);
        // Both keys are included in the range: from "  K1" to "K2" gives K1 and K2.
        EXPECT_EQ(ListRows(view), c.rows);
        // In this mode the button with the id of Last carries another caption, taken from the
        // message file, and reads all the rest. First, Previous and OK are hidden.
        EXPECT_EQ(Text(view, IDC_VIEW_DATA_LAST), Message(56545));
        EXPECT_FALSE(Visible(view, IDC_VIEW_DATA_FIRST));
        EXPECT_FALSE(Visible(view, IDC_VIEW_DATA_PREVIOUS));
        EXPECT_FALSE(Visible(view, IDOK));
        // Fewer than 25 records: the end is reached, nothing more to read.
        EXPECT_FALSE(Enabled(view, IDC_VIEW_DATA_NEXT));
        EXPECT_FALSE(Enabled(view, IDC_VIEW_DATA_LAST));
        EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
        // The window must be gone before the file is opened again below, as that open checks that
        // the dialog has let go of it.
        view.DestroyWindow();
        // The dialog closed the file: another handle may open it.
        vdftest::Handle file;
        EXPECT_EQ(file.open(path(shortName + ".VDF")), 0);
    }
}

TEST_F(ViewDataFileTest, NextListsTwentyFiveMoreAndAllTheRestUpToTheListMaximum) {
    ASSERT_NO_FATAL_FAILURE(MakeFile("NUMBERS", "NUM", 16, numbered(60)));
    {
        CViewDataDlg view;
        // K00 to K54 are 55 records, so the list grows from 25 to 50 and then to 55 lines. Next
        // adds to the list here, whereas in the recordset mode it replaces the page.
        ASSERT_NO_FATAL_FAILURE(Open(view, "NUMBERS", "", "K54"));
        Rows rows = ListRows(view);
        ASSERT_EQ(rows.size(), 25u);
        EXPECT_EQ(rows.front(), "K00|N00|C00");
        EXPECT_EQ(rows.back(), "K24|N24|C24");
        EXPECT_TRUE(Enabled(view, IDC_VIEW_DATA_NEXT));
        Click(view, IDC_VIEW_DATA_NEXT);
        rows = ListRows(view);
        ASSERT_EQ(rows.size(), 50u);
        EXPECT_EQ(rows.back(), "K49|N49|C49");
        // Fifty lines are listed and K50 to K54 are still to come, so the button has to stay
        // enabled.
        EXPECT_TRUE(Enabled(view, IDC_VIEW_DATA_NEXT));
        // The to key ends the listing.
        Click(view, IDC_VIEW_DATA_NEXT);
        rows = ListRows(view);
        ASSERT_EQ(rows.size(), 55u);
        EXPECT_EQ(rows.back(), "K54|N54|C54");
        EXPECT_FALSE(Enabled(view, IDC_VIEW_DATA_NEXT));
        view.DestroyWindow();
    }
    {
        CViewDataDlg view;
        ASSERT_NO_FATAL_FAILURE(Open(view, "NUMBERS"));
        Click(view, IDC_VIEW_DATA_LAST);
        const Rows rows = ListRows(view);
        ASSERT_EQ(rows.size(), 60u);
        EXPECT_EQ(rows.back(), "K59|N59|C59");
        EXPECT_FALSE(Enabled(view, IDC_VIEW_DATA_NEXT));
        EXPECT_FALSE(Enabled(view, IDC_VIEW_DATA_LAST));
        view.DestroyWindow();
    }
    // A list maximum of 40: All stops there with the warning.
    host_.listMaximum = 40;
    CViewDataDlg view;
    ASSERT_NO_FATAL_FAILURE(Open(view, "NUMBERS"));
    Click(view, IDC_VIEW_DATA_LAST);
    EXPECT_EQ(ListRows(view).size(), 40u);
    EXPECT_EQ(Warnings(), Rows{Message(51212)});
    // Records K40 to K59 are left unread, yet the limit ends the listing just as the end of the
    // file does.
    EXPECT_FALSE(Enabled(view, IDC_VIEW_DATA_NEXT));
    view.DestroyWindow();
}

TEST_F(ViewDataFileTest, ItemsThatCannotBeListedAreNamedAndTheListStaysEmpty) {
    // Import gives false when it succeeds. If it does not, result_ is printed with the failure.
    ASSERT_FALSE(Import(VerbBlock("FILL", Line({"COPY", "\"x", "STATE"})))) << result_;
    ASSERT_NE(CItemCreator().CreateUserFile(vocab(), "NODEFS"), 0u);
    ASSERT_FALSE(Import("file=TABLE\r\nshortname=TAB\r\nmock flag=32\r\npagesize=512\r\nnumber of "
                        "indexes=1\r\nsignificant length of index 1=8\r\nTAB INDEX\r\nTAB CODE\r\n\r\n"))
        << result_;
    // Each kind of item has its own message: no such item, a verb, a user file without nouns, and
    // a file with mock flag 32. An empty name is answered like an unknown one.
    const std::pair<const char*, LONG> cases[] = {
        {"NOSUCHITEM", 55557}, {"FILL", 55558}, {"NODEFS", 55559}, {"TABLE", 56546}, {"", 55557}};
    for (const auto& [item, message] : cases) {
        SCOPED_TRACE(item);
        // Drops the warning of the case before, since exactly one is expected below.
        boxes_.Clear();
        CViewDataDlg view;
        ASSERT_NO_FATAL_FAILURE(Open(view, item));
        EXPECT_EQ(Warnings(), Rows{Message(message)});
        EXPECT_TRUE(ListRows(view).empty());
        EXPECT_TRUE(Columns(view).empty());
        // Next and All have nothing to read.
        Click(view, IDC_VIEW_DATA_NEXT);
        Click(view, IDC_VIEW_DATA_LAST);
        EXPECT_TRUE(ListRows(view).empty());
        view.DestroyWindow();
    }
}

TEST_F(ViewDataFileTest, AFileErrorIsTheLastRowInRed) {
    // The record file lies on the internal path only: the external class has none.
    ASSERT_NO_FATAL_FAILURE(MakeFile("CUSTOMERS", "CUST", 16, kCustomers));
    // The external path is set to a folder other than the one MakeFile wrote to, and the last
    // argument of Open selects it.
    g_runtime_config.external_file_path = dir_ + "/external/";
    CViewDataDlg view;
    ASSERT_NO_FATAL_FAILURE(Open(view, "CUSTOMERS", "", "", 1));
    const Rows rows = ListRows(view);
    ASSERT_EQ(rows.size(), 1u);
    // Only the first cell is compared. If the row has no "|", find returns npos and substr takes
    // the whole text. The status text is kept in the OEM character set and shown in the ANSI one.
    EXPECT_EQ(rows[0].substr(0, rows[0].find('|')), oem_to_ansi(g_runtime_config.file_status_texts[8]));
    // This is the text background of the whole list, and the value is the one ListToolHost gives
    // as its red.
    EXPECT_EQ(SendMessage(List(view), LVM_GETTEXTBKCOLOR, 0, 0), LRESULT(0x0000C0));
    for (int id : {IDC_VIEW_DATA_FIRST, IDC_VIEW_DATA_PREVIOUS, IDC_VIEW_DATA_NEXT, IDC_VIEW_DATA_LAST})
        EXPECT_FALSE(Enabled(view, id)) << id;
    EXPECT_TRUE(Warnings().empty());
    view.DestroyWindow();
    // On its internal path the same file lists.
    CViewDataDlg internal;
    ASSERT_NO_FATAL_FAILURE(Open(internal, "CUSTOMERS"));
    EXPECT_EQ(ListRows(internal).size(), 4u);
    // A new dialog starts without the red, so the colour belongs to the failed listing and does
    // not carry over.
    EXPECT_NE(SendMessage(List(internal), LVM_GETTEXTBKCOLOR, 0, 0), LRESULT(0x0000C0));
    internal.DestroyWindow();
}

TEST_F(ViewDataFileTest, TheListTakesTheWidthOfTheDialogAboveItsButtons) {
    ASSERT_NO_FATAL_FAILURE(MakeFile("CUSTOMERS", "CUST", 16, kCustomers));
    CViewDataDlg view;
    ASSERT_NO_FATAL_FAILURE(Open(view, "CUSTOMERS"));
    // Large, small and larger again, so that the layout has to shrink the list as well as stretch
    // it.
    for (const SIZE size : {SIZE{900, 700}, SIZE{400, 300}, SIZE{1200, 900}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        SetWindowPos(view.m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        RECT client{}, list{}, button{};
        GetClientRect(view.m_hWnd, &client);
        GetWindowRect(List(view), &list);
        GetWindowRect(GetDlgItem(view.m_hWnd, IDC_VIEW_DATA_NEXT), &button);
        // GetWindowRect gives screen coordinates, so the corner is converted before it is compared
        // with the dialog's origin.
        POINT corner{list.left, list.top};
        ScreenToClient(view.m_hWnd, &corner);
        EXPECT_EQ(corner.x, 0);
        EXPECT_EQ(corner.y, 0);
        // The width is compared with the client area and not with size.cx, which includes the
        // window's frame.
        EXPECT_EQ(list.right - list.left, client.right);
        // The height has an upper limit: even in a dialog 900 high the list takes no more than 398
        // pixels.
        EXPECT_LE(list.bottom - list.top, 398);
        // Both rectangles are in screen coordinates and can be compared as they are.
        EXPECT_LT(list.bottom, button.top);
    }
    view.DestroyWindow();
}

TEST_F(ViewDataFileTest, TheFileViewerOpensTheDataViewOnTheChosenFileIndexAndRange) {
    // Two resource files, as the file viewer and the data view it opens both appear in this
    // session.
    desk_.ProgramResources({"odbc_viewer.rct", "list_dialogs.rct"});
    ASSERT_NO_FATAL_FAILURE(MakeFile("NUMBERS", "NUM", 16, numbered(60)));
    // The remembered file was deleted since: the viewer shows its name and keeps View data.
    CUtilities().SetKeyValue(KEY_VIEWER_FILE, "GONE", "", host_.SettingsPath());
    Rows firstPage, nextPage, columns, goneRows;
    std::string goneIndexes;
    bool goneViewData = false;
    // Joins the first and third columns, the code and the city, and leaves out the name:
    // "K10|C10".
    auto view_rows = [](HWND view) {
        HWND list = GetDlgItem(view, IDC_VIEW_DATA_LIST);
        Rows rows;
        for (int r = 0; r < list_view_row_count(list); ++r)
            rows.push_back(list_view_cell(list, r, 0) + "|" + list_view_cell(list, r, 2));
        return rows;
    };
    desk_.script([&] {
        HWND d = GetActiveWindow();
        goneIndexes = std::to_string(SendDlgItemMessage(d, IDC_VIEWER_INDEX, CB_GETCOUNT, 0, 0));
        // The index list is empty for the deleted file, but the button must still be enabled,
        // because the next step depends on the data view opening and giving its warning.
        goneViewData = IsWindowEnabled(GetDlgItem(d, IDOK));
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    desk_.script([&] {
        HWND view = GetActiveWindow();
        goneRows = view_rows(view);
        DialogDesktop::queue_click(GetDlgItem(view, IDCANCEL));
    });
    desk_.script([&] {
        // The viewer stays; the file, a range and the index are chosen and viewed.
        HWND d = GetActiveWindow();
        SetDlgItemText(d, IDC_VIEWER_FILE, "NUMBERS");
        // Setting the text does not move the focus, so the notice that the combo sends on losing
        // it is sent by hand to make the viewer take up the new file.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_VIEWER_FILE, CBN_KILLFOCUS),
                    LPARAM(GetDlgItem(d, IDC_VIEWER_FILE)));
        // The leading blank is meant: the listing is still expected to start at K10.
        SetDlgItemText(d, IDC_VIEWER_FROM, " K10");
        SetDlgItemText(d, IDC_VIEWER_TO, "K40");
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    desk_.script([&] {
        HWND view = GetActiveWindow();
        firstPage = view_rows(view);
        DialogDesktop::queue_click(GetDlgItem(view, IDC_VIEW_DATA_NEXT));
    });
    desk_.script([&] {
        HWND view = GetActiveWindow();
        nextPage = view_rows(view);
        DialogDesktop::queue_click(GetDlgItem(view, IDCANCEL));
    });
    // Closing the data view returns to the viewer, which has to be closed too before DoModal can
    // return.
    desk_.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    CFileViewerDlg viewer;
    viewer.DoModal();
    EXPECT_FALSE(desk_.steps_left());

    EXPECT_EQ(goneIndexes, "0");
    EXPECT_TRUE(goneViewData);
    EXPECT_TRUE(goneRows.empty());
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings().front(), Message(55557));
    ASSERT_EQ(firstPage.size(), 25u);
    EXPECT_EQ(firstPage.front(), "K10|C10");
    EXPECT_EQ(firstPage.back(), "K34|C34");
    // The second page is added to the first: K10 to K40 are 31 records, 25 of them listed before
    // and 6 new.
    ASSERT_EQ(nextPage.size(), 31u);
    EXPECT_EQ(nextPage.back(), "K40|C40");
    // The name chosen in the session has replaced "GONE" as the remembered file.
    EXPECT_EQ(CUtilities().GetKeyValue(KEY_VIEWER_FILE, "", host_.SettingsPath()), "NUMBERS");
}

} // namespace
