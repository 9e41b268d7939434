// List references over a real record file: the From and To keys as typed (numbers by atoi, texts with or
// without their quotes), the file's counts, a missing record file's status in red, the list limit, the
// printout, the remembered file and the path, and the record locks and the file let go on every way out:
// at the end, on the user's abort and on a record another handle holds locked.
#include "tools/lists/list_references_dlg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"
#include "core/util/utilities.h"
#include "platform/dialog/message_box.h"
#include "tests/support/keyed_user_file.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/lists/list_dialog_session.h"
#include "tools/lists/reference_listing.h"
#include "tools/lists/user_file_box.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/vocab_listing.h"

namespace {

using Texts = std::vector<std::string>;
// The two fields of a record, KEY and NAME in the imported file items. The callbacks given to
// insert_keyed_records fill f[0] and f[1], so this number and those items have to change together.
constexpr DWORD kFields = 2;
const std::string kCaption = "List References";

// A record of the record file KEYS held locked through a control block of its own, as another station would.
class HeldRecord {
public:
    // Reads the record by its key with a lock that does not wait, so a record locked elsewhere
    // comes back as a status instead of a hang. The cells of h_ are initialised before any text is
    // put into them, and keyNumber_ is set before h_ is pointed at it.
    explicit HeldRecord(const std::string& key) {
        value_init(&h_.keyCell);
        value_init(&h_.fileNameCell);
        value_init(&h_.itemNameCell);
        value_set_text(&h_.fileNameCell, std::string("KEYS"));
        keyNumber_ = value_new();
        value_set_int(keyNumber_, 0);
        h_.keyNumberCell = keyNumber_;
        key_ = value_new();
        value_set_text(key_, key);
        status = file_operation(&h_, key_,
                                FileRequest{VDF_OP_GET_EQUAL, FILE_SWITCH_KEY, FILE_POSITION_ON_KEY,
                                            FILE_VARIANT_LOCK_NO_WAIT | FILE_VARIANT_STATUS_ONLY});
    }
    // The close comes first, because h_ still points at keyNumber_ during it; the cells are freed
    // after that. Closing is also what gives the lock back, so the scope of the object is the time
    // the record is held.
    ~HeldRecord() {
        file_operation(&h_, nullptr, FileRequest{VDF_OP_CLOSE, 0, 0, FILE_VARIANT_STATUS_ONLY});
        value_delete(keyNumber_);
        value_delete(key_);
        value_free_buffer(&h_.keyCell);
        value_free_buffer(&h_.fileNameCell);
        value_free_buffer(&h_.itemNameCell);
    }
    // The destructor closes the handle and frees the cells, so a copy would do both a second time.
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;

    // The outcome of the lock attempt. The constructor asserts nothing, so a test has to compare
    // this with FILE_STATUS_OK before it relies on the record being held.
    int status = 0;

private:
    FileHandle h_{};
    // Owned here; h_.keyNumberCell is just a second pointer to the same cell.
    ValueCell* keyNumber_ = nullptr;
    ValueCell* key_ = nullptr;
};

// Runs the dialog over record files in a temporary directory. SetUp makes the record file and the
// vocabulary items for it, the static helpers work the controls as a user would, and
// ExpectFilesLetGo looks at the file layer while the dialog is still open.
class ListReferencesTest : public ListDialogTest {
protected:
    void SetUp() override {
        ListDialogTest::SetUp();
        // The directory is handed over before the record file is created in it, and the items are
        // imported last.
        files_ = std::make_unique<ScopedInternalRecordFiles>(dir_.path() + "/");
        // KEYS: three number keys, three texts and a text with a control character. LOCKING is the same
        // record file under automatic locking that does not wait; MISSING has no record file.
        ASSERT_TRUE(create_keyed_record_file(dir_.path() + "/", "KEYS"));
        // The text "0" stands beside the number keys to keep the two types apart. The last text is
        // B followed by the byte 1, which the listing shows as "B_A".
        const std::vector<std::string> texts = {"0", "ABC", "ABD", std::string("B\x01", 2)};
        // Out of order on purpose: the listing has to give 5, 12, 30, which is the order of the
        // index and not that of insertion.
        const int numbers[] = {30, 5, 12};
        ASSERT_EQ(insert_keyed_records("KEYS", kFields, 7,
                                       [&](int i, std::vector<ValueCell*>& f) {
                                           // Records 0 to 2 take the numbers; records 3 to 6 take
                                           // texts[0] to texts[3], so record 4 has the key "ABC".
                                           if (i < 3)
                                               value_set_int(f[0], numbers[i]);
                                           else
                                               value_set_text(f[0], texts[size_t(i - 3)]);
                                           value_set_text(f[1], "record " + std::to_string(i));
                                       }),
                  7);
        std::string text;
        // The first entry spells out std::tuple so that the list gets its element type from it;
        // the braced entries after it are converted to that type. LOCKING has the short name KEYS,
        // which is how it reaches the same records.
        for (const auto& [name, shortName, mode] :
             {std::tuple{"KEYS", "KEYS", 16}, {"LOCKING", "KEYS", 2}, {"MISSING", "MISSING", 16}})
            text += std::string("file=") + name + "\r\nshortname=" + shortName +
                    "\r\nbtrieve open mode=0\r\npagesize=1024\r\nmock flag=" + std::to_string(mode) +
                    "\r\nnumber of indexes=1\r\nsignificant length of index 1=20\r\nKEY\r\nNAME\r\n\r\n";
        ASSERT_FALSE(Import(text)) << result_;
        // Several tests expect no box at all or an exact list of them, so whatever the import left
        // is dropped here.
        boxes_.boxes.clear();
    }
    void TearDown() override {
        // The reverse of SetUp: the record files go before the base fixture they were set up on.
        files_.reset();
        ListDialogTest::TearDown();
    }

    // The file typed into the file box, taken when the box loses the focus.
    static void ChooseFile(HWND d, const std::string& name) {
        // Setting the text from code does not move the focus, so the notification the dialog waits
        // for is sent by hand. SendMessage returns after the dialog has handled it.
        SetDlgItemText(d, IDC_REFERENCES_FILE, name.c_str());
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_REFERENCES_FILE, CBN_KILLFOCUS),
                    LPARAM(GetDlgItem(d, IDC_REFERENCES_FILE)));
    }
    static void Type(HWND d, int edit, const std::string& text) {
        SetDlgItemText(d, edit, text.c_str());
        SendMessage(d, WM_COMMAND, MAKEWPARAM(edit, EN_KILLFOCUS), LPARAM(GetDlgItem(d, edit)));
    }
    // Both edits lose the focus before OK is pressed, so the dialog has completed their texts,
    // such as a missing closing quote, by the time it lists.
    static void List(HWND d, const std::string& from, const std::string& to) {
        Type(d, IDC_REFERENCES_FROM, from);
        Type(d, IDC_REFERENCES_TO, to);
        Click(d, IDOK);
    }
    // The references in the grid, and the running numbers beside them.
    static Texts References(CListReferencesDlg& dialog) {
        // Column 1 holds the references. Blank rows that fill up the grid are skipped, but a
        // status text shown in that column is returned like a reference, which the test of a held
        // record makes use of.
        Texts texts;
        GridControl* grid = dialog.m_grid.Grid();
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            if (!grid->Effective(1, r).text.empty()) texts.push_back(grid->Effective(1, r).text);
        return texts;
    }
    static Texts Numbers(CListReferencesDlg& dialog) {
        Texts texts;
        GridControl* grid = dialog.m_grid.Grid();
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            if (!grid->Effective(0, r).text.empty()) texts.push_back(grid->Effective(0, r).text);
        return texts;
    }
    // No record file is left open and no record lock left pending.
    static void ExpectFilesLetGo() {
        // Called from inside the dialog's session, so it shows that the listing itself closed its
        // file and not the end of the dialog.
        EXPECT_TRUE(file_layer_state().openFiles.empty());
        EXPECT_EQ(file_layer_state().pendingLockFile[0], nullptr);
    }

    // Declared before files_, so the directory is destroyed after the object that works in it.
    TempDir dir_;
    // A pointer, so that it can be made after the base SetUp and dropped before the base TearDown.
    std::unique_ptr<ScopedInternalRecordFiles> files_;
};

TEST_F(ListReferencesTest, FromAndToKeysChooseTheReferences) {
    // The order of the index: numbers by value, then texts, where "0" comes before the letters.
    const Texts all = {"5", "12", "30", "\"0\"", "\"ABC\"", "\"ABD\"", "\"B_A\""};
    struct Case {
        const char* what;
        std::string from, to;
        Texts references;
    };
    // A typed text is a number if atoi gives something other than 0. So "12abc" starts at 12,
    // while "0" is a text and passes over 5, 12 and 30. Texts lie after all numbers: From "A with
    // To 20 is an empty range, and To 20 alone ends after 12, since 30 is beyond it.
    const Case cases[] = {
        {"every record, numbers before texts", "", "", all},
        {"12 is a number", "12", "", {"12", "30", "\"0\"", "\"ABC\"", "\"ABD\"", "\"B_A\""}},
        {"0 is the text 0", "0", "", {"\"0\"", "\"ABC\"", "\"ABD\"", "\"B_A\""}},
        {"12abc is the number 12, To 30 the number 30", "12abc", "30", {"12", "30"}},
        {"a quoted text loses its quotes", "\"ABC", "\"ABD", {"\"ABC\"", "\"ABD\""}},
        {"trailing blanks go", "ABD   ", "", {"\"ABD\"", "\"B_A\""}},
        {"a number To over text keys lists nothing", "\"A", "20", {}},
        {"a number To ends the numbers", "", "20", {"5", "12"}},
    };
    // One dialog serves all the cases, so a listing also has to clear the rows of the one before:
    // the two rows of 12 and 30 follow a case of four.
    CListReferencesDlg dialog;
    Run(dialog, kCaption, [&](HWND d) {
        ChooseFile(d, "KEYS");
        EXPECT_EQ(Text(d, IDC_REFERENCES_SHORT_NAME), "KEYS");
        EXPECT_EQ(Text(d, IDC_REFERENCES_INDEX_COUNT), Message(MESSAGE_REFERENCES_INDEX_COUNT) + " 1");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            List(d, c.from, c.to);
            EXPECT_EQ(References(dialog), c.references);
            Texts numbers;
            // The running numbers start at 1 whatever the From key is, right-aligned in five
            // places: the first is four blanks and a 1.
            for (size_t i = 1; i <= c.references.size(); ++i) {
                char text[8];
                std::snprintf(text, sizeof text, "%5zu", i);
                numbers.push_back(text);
            }
            EXPECT_EQ(Numbers(dialog), numbers);
            // Seven references or fewer leave the grid at its starting height, with blank rows
            // below them.
            EXPECT_EQ(dialog.m_grid.Grid()->GetNumberRows(), REFERENCE_GRID_ROWS);
            // The count is that of the whole file, not of the range: it stays 7 even when nothing
            // is listed.
            EXPECT_EQ(Text(d, IDC_REFERENCES_RECORD_COUNT), Message(MESSAGE_REFERENCES_RECORD_COUNT) + "7");
            // Print is disabled when the dialog opens; a listing enables it, an empty one
            // included.
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_REFERENCES_PRINT)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDCANCEL)));
            ExpectFilesLetGo();
        }
        // Leaving From puts the closing quote of an opened text.
        Type(d, IDC_REFERENCES_FROM, "\"ABC");
        EXPECT_EQ(Text(d, IDC_REFERENCES_FROM), "\"ABC\"");
    });
    EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(BoxTexts());
}

TEST_F(ListReferencesTest, NamesThatCannotBeListedWarnAndAMissingRecordFileShowsItsStatus) {
    // A text to be found again at the end: the dialog shows its own status text while it is open
    // and has to put this one back.
    lists_.SetStatusText("editing");
    CListReferencesDlg dialog;
    Run(dialog, kCaption, [&](HWND d) {
        EXPECT_EQ(lists_.StatusText(), CMessageFile().GetText(MESSAGE_REFERENCES_STATUS));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_REFERENCES_PRINT)));
        struct Case {
            const char* name;
            LONG warning;
        };
        // One name for each reason to refuse: no such item, an item that is not a file, a file
        // without nouns, and a file of a kind the dialog does not list.
        const Case cases[] = {{"NOSUCH", MESSAGE_REFERENCES_NO_ITEM},
                              {"PRICE", MESSAGE_REFERENCES_NOT_A_FILE},
                              {"NOUNLESS", MESSAGE_REFERENCES_NO_NOUNS},
                              // Its locking byte (17) is beyond any file the layer can list.
                              {"CUSTOMERS", MESSAGE_REFERENCES_ODBC}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            boxes_.boxes.clear();
            // The text is set without the focus message that ChooseFile sends, so OK has to take
            // up the name itself, and exactly one warning may come of it.
            SetDlgItemText(d, IDC_REFERENCES_FILE, c.name);
            Click(d, IDOK);
            EXPECT_EQ(BoxTexts(), Texts{Message(c.warning)});
            EXPECT_EQ(SendDlgItemMessage(d, IDC_REFERENCES_INDEX, CB_GETCOUNT, 0, 0),
                      INDEX_COUNT_PLACEHOLDER);
            // With no usable file the index box holds placeholder entries and the count is a
            // question mark, so nothing remains of a name tried before.
            EXPECT_EQ(Text(d, IDC_REFERENCES_INDEX_COUNT), Message(MESSAGE_REFERENCES_INDEX_COUNT) + "?");
            EXPECT_TRUE(References(dialog).empty());
        }
        // The record file is missing: its status in red in the first row, the count unknown.
        boxes_.boxes.clear();
        ChooseFile(d, "MISSING");
        Click(d, IDOK);
        EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(BoxTexts());
        // The status takes the cell of the first reference, column 1 of row 0. That is why the
        // later listing of KEYS has to turn the same cell white again.
        const GridCell status = dialog.m_grid.Grid()->Effective(1, 0);
        EXPECT_EQ(status.text, g_runtime_config.file_status_texts[FILE_STATUS_NO_SUCH_FILE]);
        EXPECT_EQ(status.backColour, RGB(255, 0, 0));
        EXPECT_EQ(Text(d, IDC_REFERENCES_RECORD_COUNT), Message(MESSAGE_REFERENCES_RECORD_COUNT) + "?");
        // A file that could not be opened must leave no entry in the file layer either.
        ExpectFilesLetGo();
        // A listing after it clears the red.
        ChooseFile(d, "KEYS");
        List(d, "", "");
        EXPECT_EQ(dialog.m_grid.Grid()->Effective(1, 0).backColour, RGB(255, 255, 255));
        EXPECT_EQ(References(dialog).size(), 7u);
    });
    EXPECT_EQ(lists_.StatusText(), "editing");
}

TEST_F(ListReferencesTest, TheListStopsAtTheListLimit) {
    struct Case {
        int limit;
        size_t listed;
        Texts boxes;
    };
    // The warning depends on a record being left over, not on the limit being reached: with seven
    // records, a limit of 6 lists six and warns, while a limit of 7 lists all seven and stays
    // silent.
    const Case cases[] = {
        {3, 3, {Message(MESSAGE_LIST_LIMIT)}}, {7, 7, {}}, {6, 6, {Message(MESSAGE_LIST_LIMIT)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        lists_.listMaximum = c.limit;
        boxes_.boxes.clear();
        CListReferencesDlg dialog;
        Run(dialog, kCaption, [&](HWND d) {
            ChooseFile(d, "KEYS");
            List(d, "", "");
            EXPECT_EQ(References(dialog).size(), c.listed);
            // Stopping early at the limit is a way out of its own and has to close the file as the
            // end does.
            ExpectFilesLetGo();
        });
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

TEST_F(ListReferencesTest, ManyReferencesGrowTheGridAndPrintInRows) {
    // Far above the twenty records, so the limit plays no part here.
    lists_.listMaximum = 50000;
    ASSERT_TRUE(create_keyed_record_file(dir_.path() + "/", "MANY"));
    ASSERT_EQ(insert_keyed_records("MANY", kFields, 20,
                                   [](int i, std::vector<ValueCell*>& f) {
                                       char key[8];
                                       // Two digits keep the order of the texts equal to that of
                                       // the numbers; without the zero, K2 would sort after K19.
                                       std::snprintf(key, sizeof key, "K%02d", i);
                                       value_set_text(f[0], std::string(key));
                                       value_set_text(f[1], std::string("x"));
                                   }),
              20);
    ASSERT_FALSE(
        Import("file=MANY\r\nshortname=MANY\r\nbtrieve open mode=0\r\npagesize=1024\r\nmock flag=16\r\n"
               "number of indexes=1\r\nsignificant length of index 1=20\r\nKEY\r\nNAME\r\n\r\n"))
        << result_;
    CListReferencesDlg dialog;
    Run(dialog, kCaption,
        {[&](HWND d) {
             ChooseFile(d, "MANY");
             // K05 to K19 are 15 references, more than the grid starts with, so it grows to
             // exactly 15 rows and the last one, row 14 counted from 0, is current. The full
             // listing after it grows the grid further, to 20.
             List(d, "\"K05", "");
             EXPECT_EQ(dialog.m_grid.Grid()->GetNumberRows(), 15);
             EXPECT_EQ(References(dialog).size(), 15u);
             EXPECT_EQ(dialog.m_grid.Grid()->CurrentRow(), 14);
             List(d, "", "");
             EXPECT_EQ(dialog.m_grid.Grid()->GetNumberRows(), 20);
             EXPECT_EQ(dialog.m_grid.Grid()->CurrentRow(), 19);
             // Posted, so that this step can end before the print dialog appears; the next step
             // answers that dialog.
             Post(d, IDC_REFERENCES_PRINT);
         },
         PrintDialogOk(), [](HWND) {}});
    ASSERT_TRUE(print_.printed("Ostrel List References"));
    const std::string page = print_.pages("Ostrel List References").at(0);
    const Texts lines = PrintedLines("Ostrel List References");
    // Twenty rows of references and at least four lines of title, counts and headings.
    ASSERT_GE(lines.size(), 24u) << page;
    EXPECT_NE(lines[0].find("List References of MANY"), std::string::npos) << page;
    EXPECT_NE(page.find(Message(MESSAGE_REFERENCES_RECORD_COUNT) + "20"), std::string::npos) << page;
    EXPECT_NE(page.find("Index number"), std::string::npos) << page;
    EXPECT_NE(page.find("Reference"), std::string::npos) << page;
    // The heading lines, then one row per grid row: the running number and the reference.
    const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("\"K00\"") != std::string::npos;
    });
    // The rows are the last lines of the printout, with nothing after them. This is an ASSERT
    // because the loop below indexes from row: if "K00" were not found, the distance would be 0
    // and row[i] would run past the end.
    ASSERT_EQ(lines.end() - row, 20) << page;
    for (int i = 0; i < 20; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "K%02d", i);
        // Reading by blanks makes the check independent of the printed column widths; the
        // references contain no blanks themselves.
        std::istringstream fields(row[i]);
        int number = 0;
        std::string reference;
        fields >> number >> reference;
        EXPECT_EQ(number, i + 1) << row[i];
        EXPECT_EQ(reference, "\"" + std::string(key) + "\"") << row[i];
    }
}

TEST_F(ListReferencesTest, TheFileIsKeptHelpOpensAndTheStartWindowOpensOnTheExternalPath) {
    // Written before the dialog opens, with a current item of another name, to show that the
    // remembered file wins over the current item when the box is filled.
    CUtilities().SetKeyValue(KEY_REFERENCES_FILE, "KEYS", "", lists_.settingsPath);
    lists_.itemKind = 13;
    lists_.itemName = "LOCKING";
    lists_.internalPath = false;
    CListReferencesDlg dialog;
    Run(dialog, kCaption, [&](HWND d) {
        EXPECT_EQ(Text(d, IDC_REFERENCES_FILE), "KEYS");
        EXPECT_EQ(Text(d, IDC_REFERENCES_SHORT_NAME), "KEYS");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_REFERENCES_EXTERNAL), BST_CHECKED);
        // The file box lists the user files, the current one chosen.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_REFERENCES_FILE, CBN_DROPDOWN),
                    LPARAM(GetDlgItem(d, IDC_REFERENCES_FILE)));
        // If nothing were chosen this would be CB_ERR, the name below would stay empty and the
        // comparison would fail.
        const LRESULT chosen = SendDlgItemMessage(d, IDC_REFERENCES_FILE, CB_GETCURSEL, 0, 0);
        // CB_GETLBTEXT is given no size, so the buffer has to be longer than any name in the box.
        char name[64] = {};
        SendDlgItemMessage(d, IDC_REFERENCES_FILE, CB_GETLBTEXT, WPARAM(chosen), LPARAM(name));
        EXPECT_EQ(std::string(name), "LOCKING");
        // Counts the files of the whole vocabulary, so a file item added to SetUp or to the base
        // fixture changes it.
        EXPECT_EQ(SendDlgItemMessage(d, IDC_REFERENCES_FILE, CB_GETCOUNT, 0, 0), 5);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_REFERENCES_FILE, CBN_SELENDOK),
                    LPARAM(GetDlgItem(d, IDC_REFERENCES_FILE)));
        EXPECT_EQ(dialog.m_fileName, "LOCKING");
        // Help on the dialog opens the menu help at its topic.
        help_requests_clear();
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        SendMessage(d, WM_HELP, 0, LPARAM(&info));
        // An ASSERT here leaves just the lambda, which is enough to keep help_requests()[0] from
        // being read when the list is empty; the test goes on after Run.
        ASSERT_EQ(help_requests().size(), 1u);
        EXPECT_EQ(help_requests()[0].file, UTILITIES_HELP_FILE);
        EXPECT_EQ(help_requests()[0].context, 1103u);
        // No focus message follows, so the name that is saved is the one standing in the box when
        // the dialog ends.
        SetDlgItemText(d, IDC_REFERENCES_FILE, "MISSING");
    });
    EXPECT_EQ(Key(KEY_REFERENCES_FILE), "MISSING");
    lists_.internalPath = true;
    CListReferencesDlg again;
    Run(again, kCaption, [&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_REFERENCES_INTERNAL), BST_CHECKED);
        SetDlgItemText(d, IDC_REFERENCES_FILE, "");
    });
    EXPECT_EQ(Key(KEY_REFERENCES_FILE), "<none>");
}

TEST_F(ListReferencesTest, RecordLocksAndTheFileAreLetGoOnEveryWayOut) {
    // Turned on before the listing, so that reading through LOCKING takes record locks that can be
    // seen to be given back.
    g_runtime_config.internal_record_locking = 1;
    CListReferencesDlg dialog;
    Run(dialog, kCaption, [&](HWND d) {
        ChooseFile(d, "LOCKING");
        // To the end: every record can be locked by another afterwards.
        List(d, "", "");
        EXPECT_EQ(References(dialog).size(), 7u);
        ExpectFilesLetGo();
        // A lock attempt without waiting succeeds only if the listing has given the record back.
        // The second key is the last record read. Each holder closes its file before the next one
        // is made.
        for (const char* key : {"ABC", "B\x01"}) {
            HeldRecord other(key);
            EXPECT_EQ(other.status, FILE_STATUS_OK) << key;
        }
        // A record held by another: the listing stops there, the rows give way to the conflict in red.
        {
            // The inner block keeps the record held during the listing and lets it go before the
            // check that no file is open.
            HeldRecord other("ABC");
            ASSERT_EQ(other.status, FILE_STATUS_OK);
            List(d, "", "");
            // The keys 5, 12, 30 and "0" come before "ABC" and had been read by then; none of them
            // may remain beside the status text.
            EXPECT_EQ(References(dialog), Texts{g_runtime_config.file_status_texts[FILE_STATUS_CONFLICT]});
            EXPECT_EQ(dialog.m_grid.Grid()->Effective(1, 0).backColour, RGB(255, 0, 0));
            // The one open file is that of the holder itself; the listing has closed its own.
            ASSERT_EQ(file_layer_state().openFiles.size(), 1u);
            EXPECT_EQ(file_layer_state().pendingLockFile[0], nullptr);
        }
        ExpectFilesLetGo();
        // "0" is the record just before the conflict, so its lock shows whether the listing gave
        // back what it had passed.
        HeldRecord zero("0");
        EXPECT_EQ(zero.status, FILE_STATUS_OK);
    });
    EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(BoxTexts());
}

TEST_F(ListReferencesTest, AKeyPressAsksAndCancelStopsTheListing) {
    g_runtime_config.internal_record_locking = 1;
    boxes_.boxes.clear();
    // The answer is laid ready beforehand, because the question comes up in the middle of the
    // listing.
    boxes_.answers = {IDCANCEL};
    CListReferencesDlg dialog;
    Run(dialog, kCaption, [&](HWND d) {
        ChooseFile(d, "LOCKING");
        // Queued before List, since the listing runs inside the press of OK and has to find the
        // key waiting.
        DialogDesktop::queue_key('A');
        List(d, "", "");
        // Cancel leaves no partial list behind, yet Print is enabled as after any other listing.
        EXPECT_TRUE(References(dialog).empty());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_REFERENCES_PRINT)));
        ExpectFilesLetGo();
    });
    Texts asked;
    for (const auto& box : boxes_.boxes)
        asked.push_back(box.title);
    // Exactly one question: after Cancel the listing neither asks again nor shows another message.
    EXPECT_EQ(asked, Texts{"Abort Procedure"});
}

// Tests the conversion without a dialog: reference_key turns a typed text into a key cell and
// reference_text turns it back into what the grid shows, texts in quotes and numbers bare.
TEST(ReferenceKeys, TextsBecomeKeysAsTyped) {
    struct Case {
        std::string typed;
        bool present;
        int type;
        std::string shown;
    };
    // Blank input gives no key, and its type and shown text are then not compared. " 7" is the
    // number 7, as atoi skips leading blanks; "abc " loses its trailing blank; "0" becomes a text
    // because atoi gives 0 for it.
    const Case cases[] = {{"", false, VALUE_TEXT, ""},
                          {"   ", false, VALUE_TEXT, ""},
                          {"12", true, VALUE_INT, "12"},
                          {"12abc", true, VALUE_INT, "12"},
                          {"-3", true, VALUE_INT, "-3"},
                          {"0", true, VALUE_TEXT, "\"0\""},
                          {"\"ABC\"", true, VALUE_TEXT, "\"ABC\""},
                          {"abc ", true, VALUE_TEXT, "\"abc\""},
                          {" 7", true, VALUE_INT, "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ValueCell* key = value_new();
        // EXPECT and not ASSERT, so that the loop always reaches value_delete and the cell is
        // freed.
        EXPECT_EQ(reference_key(c.typed, key), c.present);
        if (c.present) {
            EXPECT_EQ(key->type, c.type);
            EXPECT_EQ(reference_text(key), c.shown);
        }
        value_delete(key);
    }
}

} // namespace
