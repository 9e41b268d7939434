// The list standards dialog: the words of a language with the English ones where the language has a gap,
// the English list, the two orders, the prefix search, help at the English number, and the printout.
#include "tools/lists/list_standards_dlg.h"

#include <optional>

#include "core/config/app_settings.h"
#include "core/standards/standard_lookup.h"
#include "devtools/datafiles/data_builders.h"
#include "platform/devices/help.h"
#include "tests/support/scoped_settings.h"
#include "tests/tools/lists/list_dialog_session.h"
#include "tools/lists/standard_entries.h"

namespace {

using datafiles::standard_record;
using Texts = std::vector<std::string>;

class ListStandardsTest : public ListDialogTest {
protected:
    void SetUp() override {
        ListDialogTest::SetUp();
        std::string error;
        // English 0 to 3; language 2 lacks number 1; language 8 has its own records.
        ASSERT_TRUE(datafiles::build_standards_file(
            path("OLSTD.VDF"),
            {standard_record("INPUT NUMBER", "INNUM", 0), standard_record("ADD", "PLUS", 1),
             standard_record("ABS", "ABSV", 2), standard_record("WRITE", "WRTOUT", 3),
             standard_record("2EINGABE", "2EIN", 200000), standard_record("2ABSOLUT", "2ABSW", 200002),
             standard_record("2SCHREIBEN", "2SCHR", 200003), standard_record("8ACHT", "8A", 800000)},
            &error))
            << error;
        settings_.emplace();
        g_app_settings.programDir = path("");
        ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
    }
    void TearDown() override {
        CStandardLookup::CloseStandardsFile();
        settings_.reset();
        ListDialogTest::TearDown();
    }
    static Texts Names(const StandardListing& listing) {
        Texts texts;
        for (const StandardEntry& e : listing.entries)
            texts.push_back(std::to_string(e.number) + " " + e.name + "/" + e.abbreviation);
        return texts;
    }
    static Texts Entries(HWND d) {
        Texts texts;
        const int count = int(SendDlgItemMessage(d, IDC_STANDARDS_LIST, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            SendDlgItemMessage(d, IDC_STANDARDS_LIST, LB_GETTEXT, i, LPARAM(text));
            texts.push_back(text);
        }
        return texts;
    }
    static int Selected(HWND d) { return int(SendDlgItemMessage(d, IDC_STANDARDS_LIST, LB_GETCURSEL, 0, 0)); }

    std::optional<ScopedSettings> settings_;
};

TEST_F(ListStandardsTest, EachLanguageListsItsWordsWithTheEnglishInItsGaps) {
    const struct {
        int language;
        Texts entries;
    } cases[] = {
        {0, {"0 INPUT NUMBER/INNUM", "1 ADD/PLUS", "2 ABS/ABSV", "3 WRITE/WRTOUT"}},
        // The gap at 1 is the English word; the numbering goes on at 200002.
        {2, {"0 EINGABE/EIN", "1 ADD/PLUS", "2 ABSOLUT/ABSW", "3 SCHREIBEN/SCHR"}},
        // Language 8 reads its own keys 800000 + n.
        {8, {"0 ACHT/A", "1 ADD/PLUS", "2 ABS/ABSV", "3 WRITE/WRTOUT"}},
        // A language without records lists the English words.
        {5, {"0 INPUT NUMBER/INNUM", "1 ADD/PLUS", "2 ABS/ABSV", "3 WRITE/WRTOUT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const StandardListing listing = list_standards(c.language);
        EXPECT_EQ(Names(listing), c.entries);
        EXPECT_EQ(listing.errorStatus, 0);
    }
    // Without a standards file nothing is listed.
    CStandardLookup::CloseStandardsFile();
    EXPECT_TRUE(list_standards(0).entries.empty());
}

TEST_F(ListStandardsTest, ASessionSortsSearchesHelpsAndPrints) {
    g_app_settings.language = 2;
    lists_.SetStatusText("editing");
    CListStandardsDlg dialog;
    Run(dialog, Message(55501),
        {[&](HWND d) {
             EXPECT_EQ(Entries(d), (Texts{"ABSOLUT\tABSW", "ADD\tPLUS", "EINGABE\tEIN", "SCHREIBEN\tSCHR"}));
             EXPECT_EQ(Text(d, IDC_STANDARDS_COUNT), Message(MESSAGE_STANDARDS_COUNT) + "4");
             EXPECT_EQ(lists_.StatusText(), CMessageFile().GetText(MESSAGE_STANDARDS_STATUS));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_STANDARDS_ENGLISH)));
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_STANDARDS_SEARCH)));
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_STANDARDS_SEARCH_UPPER)));
             // A prefix selects the first entry that begins with it, whatever its case; no match keeps it.
             SetDlgItemText(d, IDC_STANDARDS_SEARCH, "sch");
             EXPECT_EQ(Selected(d), 3);
             SetDlgItemText(d, IDC_STANDARDS_SEARCH, "ZZ");
             EXPECT_EQ(Selected(d), 3);
             // Help opens the reference help at the English number, also for a word of the language.
             help_requests_clear();
             Click(d, IDC_STANDARDS_HELP);
             ASSERT_EQ(help_requests().size(), 1u);
             EXPECT_EQ(help_requests()[0].file, STANDARDS_HELP_FILE);
             EXPECT_EQ(help_requests()[0].context, 3u);
             // By abbreviation, in English: the abbreviation first, sorted by it.
             CheckRadioButton(d, IDC_STANDARDS_BY_NAME, IDC_STANDARDS_BY_ABBREVIATION,
                              IDC_STANDARDS_BY_ABBREVIATION);
             Click(d, IDC_STANDARDS_BY_ABBREVIATION);
             CheckDlgButton(d, IDC_STANDARDS_ENGLISH, BST_CHECKED);
             Click(d, IDOK);
             EXPECT_EQ(Entries(d), (Texts{"ABSV\tABS", "INNUM\tINPUT NUMBER", "PLUS\tADD", "WRTOUT\tWRITE"}));
             Post(d, IDC_STANDARDS_PRINT);
         },
         PrintDialogOk(), [](HWND) {}});
    // Cancel puts the status text back.
    EXPECT_EQ(lists_.StatusText(), "editing");
    ASSERT_TRUE(print_.printed("Ostrel List Standards"));
    const Texts lines = PrintedLines("Ostrel List Standards");
    ASSERT_EQ(lines.size(), 6u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("List Standards"), std::string::npos);
    EXPECT_NE(lines[1].find("ABSV"), std::string::npos);
    EXPECT_NE(lines[1].find("ABS"), std::string::npos);
    EXPECT_NE(lines[5].find(Message(MESSAGE_STANDARDS_COUNT) + "4"), std::string::npos);
    EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(BoxTexts());
}

TEST_F(ListStandardsTest, EnglishIsFixedForLanguageZeroAndTheUpperCaseSearchShows) {
    g_app_settings.lowerToUpper = 1;
    CListStandardsDlg dialog;
    Run(dialog, Message(55501), [&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_STANDARDS_ENGLISH), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_STANDARDS_ENGLISH)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_STANDARDS_SEARCH_UPPER)));
        SetDlgItemText(d, IDC_STANDARDS_SEARCH_UPPER, "WR");
        EXPECT_EQ(Selected(d), 3);
        // Without a selection Show help warns.
        SendDlgItemMessage(d, IDC_STANDARDS_LIST, LB_SETCURSEL, WPARAM(-1), 0);
        Click(d, IDC_STANDARDS_HELP);
        EXPECT_EQ(BoxTexts(), Texts{Message(MESSAGE_STANDARDS_CHOOSE)});
    });
}

} // namespace
