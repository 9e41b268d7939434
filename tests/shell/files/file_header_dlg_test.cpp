// The file header dialog as a table of (item, what the developer does) -> item: the fields shown for each
// mock flag, what OK stores for the flag chosen, the key count that changes at once, the open mode kept in
// its low byte, a flag the list does not offer, and ODBC names longer than the vocab keeps.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/vocab/vocab_internal.h"
#include "core/vocab/vocab_item.h"
#include "files/dialogs/file_header_dlg.h"
#include "platform/base/paths.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/devices/help.h"
#include "platform/framework/control_wrappers.h"
#include "shell/program/program_services.h"
#include "tests/shell/app/shell_fixture.h"
#include "tests/shell/files/file_dialog_fixture.h"
#include "tools/editor/editor_dialogs.h"

namespace {

using namespace session;

// Runs the modal file header dialog on a vocab item with scripted steps and compares what the item
// holds afterwards. File is a plain copy of the item's fields: make_item builds a real item from
// one, the dialog edits that item in place through m_pItem, and file_of reads it back. Steps go
// into desk_ before the dialog opens, because the modal call returns only once the dialog is
// closed, so one of the steps has to close it. Expectations inside a step see the live controls,
// those after the call see the stored item.
struct File {
    File() = default;
    File(BYTE mock, std::string shortName_, BYTE open, DWORD page, std::vector<DWORD> keys_,
         std::string dsn_ = "", std::string table_ = "")
        : mockFlag(mock), shortName(std::move(shortName_)), openMode(open), pageSize(page),
          keys(std::move(keys_)), dsn(std::move(dsn_)), table(std::move(table_)) {}
    BYTE mockFlag = 16;
    std::string shortName = "CUST";
    BYTE openMode = 0;
    DWORD pageSize = 256;
    std::vector<DWORD> keys = {8};
    std::string dsn;
    std::string table;
};

// The caller takes over the new item. The short name is copied without a length check, so it must
// be shorter than the shortName field: file_of reads it back up to the first zero.
VocabItem* make_item(const File& f) {
    VocabItem* item = NewVocabItem(ITEM_USER_FILE);
    FileItemPart& p = item->file;
    std::memset(p.shortName, 0, sizeof p.shortName);
    std::memcpy(p.shortName, f.shortName.data(), f.shortName.size());
    p.handle.fileMode = f.mockFlag;
    p.handle.openMode = f.openMode;
    p.unitSize = f.pageSize;
    // Release whatever array the new item came with before its pointer is overwritten below.
    item_array_free(p.indexLengths);
    // Count and array are set together, since file_of copies indexLengthCount entries from
    // indexLengths.
    p.indexLengthCount = DWORD(f.keys.size());
    p.indexLengths = item_array<DWORD>(p.indexLengthCount);
    for (size_t i = 0; i < f.keys.size(); ++i)
        p.indexLengths[i] = f.keys[i];
    value_set_text(p.sqlDsnFileName, f.dsn);
    value_set_text(p.sqlTableName, f.table);
    return item;
}

// Takes the length from the cell, not from a terminator. A cell without a buffer gives an empty
// text, provided its length is 0.
std::string cell(const ValueCell* c) {
    return std::string(c->buffer ? c->buffer : "", c->length);
}

File file_of(const VocabItem* item) {
    const FileItemPart& p = item->file;
    File f;
    f.mockFlag = p.handle.fileMode;
    f.shortName = p.shortName;
    f.openMode = p.handle.openMode;
    f.pageSize = p.unitSize;
    // The sizes are copied, so the result stays valid after the item is gone.
    f.keys.assign(p.indexLengths, p.indexLengths + p.indexLengthCount);
    f.dsn = cell(p.sqlDsnFileName);
    f.table = cell(p.sqlTableName);
    return f;
}

// The table test compares these texts, not the structs, so a field added to File goes unchecked
// until it is added here too. A default File gives "mock 16, short 'CUST', open 0, page 256, keys
// 8 , dsn '', table ''".
std::string show(const File& f) {
    std::string keys;
    for (DWORD k : f.keys)
        keys += std::to_string(k) + " ";
    return "mock " + std::to_string(f.mockFlag) + ", short '" + f.shortName + "', open " +
           std::to_string(f.openMode) + ", page " + std::to_string(f.pageSize) + ", keys " + keys +
           ", dsn '" + f.dsn + "', table '" + f.table + "'";
}

using Step = std::function<void(CFileHeaderDlg&)>;

// The developer's actions, each one step of the modal loop.
Step choose(int flag) {
    // Finds the row by its item data, because row and flag are different numbers. A flag that is
    // not in the list leaves the selection as it was, yet the notification below is still sent.
    return [flag](CFileHeaderDlg& d) {
        CComboBox* list = &d.m_mockFlagList;
        for (int i = 0; i < list->GetCount(); ++i)
            if (int(list->GetItemData(i)) == flag) list->SetCurSel(i);
        // Selecting a row from code sends no CBN_SELCHANGE, so the dialog would not react without
        // this message.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HEADER_MOCK_FLAG, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list->m_hWnd));
    };
}
// Puts a text into a field as a paste would, without leaving it.
Step put(int id, const std::string& text) {
    // Setting the text by message also gets round the length limit an edit control puts on typing,
    // which lets a 253-character name reach OK.
    return [id, text](CFileHeaderDlg& d) { d.SetDlgItemText(id, text.c_str()); };
}
// The line counts from 0, so select_key(0) picks "Key 1". As with the combo box, the selection
// change has to be announced by hand.
Step select_key(int line) {
    return [line](CFileHeaderDlg& d) {
        CListBox* list = &d.m_keySizeList;
        list->SetCurSel(line);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HEADER_KEY_SIZES, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list->m_hWnd));
    };
}
// Looks at the dialog as it is at that step.
Step look(std::function<void(CFileHeaderDlg&)> check) {
    // The check needs a step of its own: type and press merely queue input, and its effect can be
    // seen no earlier than the next pass of the loop.
    return check;
}

std::vector<std::string> key_lines(CFileHeaderDlg& d) {
    CListBox* list = &d.m_keySizeList;
    std::vector<std::string> lines;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        lines.push_back(static_cast<LPCSTR>(text));
    }
    return lines;
}

// Stands on ShellTest, not on FileDialogTest: the dialog gets its item by pointer, so no vocab
// file has to be opened here.
class FileHeaderDlgTest : public ShellTest {
protected:
    // Runs the dialog on the item with the steps (the last one closes it) and gives the item afterwards.
    File Run(const File& before, const std::vector<Step>& steps) {
        // Declared before the dialog and so destroyed after it, as the dialog keeps a bare pointer
        // to the item.
        ScopedVocabItem item(make_item(before));
        CFileHeaderDlg dialog;
        dialog.m_strCaption = "CUSTOMERS (file)";
        dialog.m_pItem = item.get();
        for (const Step& step : steps)
            desk_.script([&dialog, step] { step(dialog); });
        dialog.DoModal();
        // A step left over means the dialog closed too early and later checks did not run. For the
        // refused 253-character name this also proves that OK kept the dialog open, since the Esc
        // step after it still ran.
        EXPECT_FALSE(desk_.steps_left());
        return file_of(item.get());
    }
};

// Builds a list line as the dialog shows it, counted from 1 and with a tab before the size: key(2,
// 0) is "Key 2", tab, "0".
std::string key(int n, int size) {
    return "Key " + std::to_string(n) + "\t" + std::to_string(size);
}

TEST_F(FileHeaderDlgTest, WhatTheDeveloperDoesIsWhatTheItemHoldsAfterwards) {
    const std::string dsn40(40, 'd');
    struct Case {
        const char* what;
        File before;
        std::vector<Step> steps;
        File after;
        // Rows that leave this out also assert that no message box came up.
        size_t boxes = 0;
    };
    // The open mode 5 differs from the 9 typed in the first row, so the 5 expected afterwards
    // shows that a field hidden by the switch to flag 16 is not stored.
    File mock1(1, "ORD", 5, 256, {8});
    File mock16(16, "CUST", 0, 256, {8});
    File mock3(3, "ODD", 7, 512, {4, 4});
    const Case cases[] = {
        {"mock 1 switched to 16 stores short name, page size and key sizes, not the open mode",
         mock1,
         {look([](CFileHeaderDlg& d) {
              EXPECT_FALSE(enabled(d, IDC_HEADER_KEY_COUNT));
              EXPECT_TRUE(shown(d, IDC_HEADER_OPEN_MODE));
              EXPECT_FALSE(enabled(d, IDC_HEADER_KEY_SIZES));
          }),
          type(IDC_HEADER_OPEN_MODE, "9"), choose(16), look([](CFileHeaderDlg& d) {
              EXPECT_TRUE(enabled(d, IDC_HEADER_KEY_COUNT));
              EXPECT_FALSE(shown(d, IDC_HEADER_OPEN_MODE));
              EXPECT_TRUE(shown(d, IDC_HEADER_KEY_SIZE));
          }),
          type(IDC_HEADER_SHORT_NAME, "ORDERS"), type(IDC_HEADER_PAGE_SIZE, "1024"), select_key(0),
          type(IDC_HEADER_KEY_SIZE, "12"), press(VK_RETURN)},
         {16, "ORDERS", 5, 1024, {12}}},
        {"16 switched to 32 stores the two names, not the page size typed before",
         mock16,
         {type(IDC_HEADER_PAGE_SIZE, "2048"), choose(32), look([](CFileHeaderDlg& d) {
              EXPECT_TRUE(shown(d, IDC_HEADER_DSN));
              EXPECT_FALSE(shown(d, IDC_HEADER_SHORT_NAME));
              EXPECT_FALSE(shown(d, IDC_HEADER_KEY_COUNT));
          }),
          type(IDC_HEADER_DSN, dsn40), type(IDC_HEADER_TABLE_NAME, "ITEMS"), press(VK_RETURN)},
         {32, "CUST", 0, 256, {8}, dsn40, "ITEMS"}},
        {"a key count of 3 shows sizes 8, 0, 0 and stays in the item after Esc",
         mock16,
         {type(IDC_HEADER_KEY_COUNT, "3"), look([](CFileHeaderDlg& d) {
              // The old size 8 stays and the added keys start at 0. The Tab that ends type()
              // leaves the field, and by then the item itself has changed, which is why Esc does
              // not take it back.
              EXPECT_EQ(key_lines(d), (std::vector<std::string>{key(1, 8), key(2, 0), key(3, 0)}));
          }),
          press(VK_ESCAPE)},
         {16, "CUST", 0, 256, {8, 0, 0}}},
        {"a key count of 0 empties the list and OK stores no sizes",
         {16, "CUST", 0, 256, {8, 6}},
         {type(IDC_HEADER_KEY_COUNT, "0"),
          look([](CFileHeaderDlg& d) { EXPECT_EQ(key_lines(d), std::vector<std::string>{}); }),
          press(VK_RETURN)},
         {16, "CUST", 0, 256, {}}},
        {"an open mode of -1 is shown as -1, one of 300 is stored as 44",
         {0, "RAW", 0xFF, 256, {8}},
         {look([](CFileHeaderDlg& d) {
              // The byte 0xFF is shown as a signed number, hence -1. The 300 typed next is 256 +
              // 44, so 44 remains in the byte.
              CString text;
              d.GetDlgItemText(IDC_HEADER_OPEN_MODE, text);
              EXPECT_STREQ(static_cast<LPCSTR>(text), "-1");
              EXPECT_FALSE(shown(d, IDC_HEADER_PAGE_SIZE));
          }),
          type(IDC_HEADER_OPEN_MODE, "300"), press(VK_RETURN)},
         {0, "RAW", 44, 256, {8}}},
        {"a flag the list does not offer selects nothing and OK leaves the item alone",
         mock3,
         {look([](CFileHeaderDlg& d) { EXPECT_EQ(d.m_mockFlagList.GetCurSel(), -1); }), press(VK_RETURN)},
         mock3},
        {"a DSN name longer than 252 is refused and nothing is stored",
         {32, "CUST", 0, 256, {8}, "old.dsn", "OLD"},
         {put(IDC_HEADER_DSN, std::string(253, 'x')), press(VK_RETURN), press(VK_ESCAPE)},
         {32, "CUST", 0, 256, {8}, "old.dsn", "OLD"},
         1},
        {"a table name of 252 is kept whole",
         {32, "CUST", 0, 256, {8}, "a.dsn", "T"},
         {put(IDC_HEADER_TABLE_NAME, std::string(252, 't')), press(VK_RETURN)},
         {32, "CUST", 0, 256, {8}, "a.dsn", std::string(252, 't')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box list grows over the whole test, so it is emptied to count this row's boxes
        // alone.
        boxes_.boxes.clear();
        EXPECT_EQ(show(Run(c.before, c.steps)), show(c.after));
        EXPECT_EQ(boxes_.boxes.size(), c.boxes);
    }
}

TEST_F(FileHeaderDlgTest, TheCaptionAndTheListComeFromTheItemAndTheMessages) {
    ScopedVocabItem item(make_item({2, "ORD", 0, 256, {10}}));
    CFileHeaderDlg dialog;
    dialog.m_strCaption = "ORDERS (file)";
    dialog.m_pItem = item.get();
    desk_.script([&] {
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_STREQ(static_cast<LPCSTR>(caption), "ORDERS (file)");
        CComboBox* list = &dialog.m_mockFlagList;
        // Makes sure there is a row for each index the loop below reads.
        ASSERT_EQ(list->GetCount(), MOCK_FLAG_CHOICES);
        for (int i = 0; i < MOCK_FLAG_CHOICES; ++i) {
            CString text;
            list->GetLBText(i, text);
            EXPECT_EQ(static_cast<LPCSTR>(text), CMessageFile().LoadText(MOCK_FLAG_NAME_MESSAGES[i]));
        }
        // Row 2, not flag 2: the two happen to agree here, but not for flags such as 16 and 32.
        EXPECT_EQ(list->GetCurSel(), 2);
        // The Cancel button is hidden, yet the Esc queued below still closes the dialog.
        EXPECT_FALSE(shown(dialog, IDCANCEL));
        EXPECT_EQ(key_lines(dialog), std::vector<std::string>{key(1, 10)});
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    dialog.DoModal();
}

// The item editor's header command on a user file opens this dialog through the services the program puts in
// place, on the item and with the editor's caption.
TEST_F(FileHeaderDlgTest, TheItemEditorOpensItThroughTheProgramsServices) {
    install_program_services();
    ScopedVocabItem item(make_item({2, "ORD", 0, 256, {10}}));
    std::string caption;
    int mockFlag = -1;
    // EditHeader creates the dialog itself, so the step has no object to work on and goes through
    // the active window. It copies out what it reads, because the window is gone once EditHeader
    // returns.
    desk_.script([&] {
        HWND d = GetActiveWindow();
        char text[64] = {};
        GetWindowText(d, text, sizeof text);
        caption = text;
        mockFlag = int(SendDlgItemMessage(d, IDC_HEADER_MOCK_FLAG, CB_GETCURSEL, 0, 0));
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    // Expected to be true although the dialog is left with Esc.
    EXPECT_TRUE(editor_dialogs().EditHeader(nullptr, item.get(), "ORDERS (file)"));
    EXPECT_FALSE(desk_.steps_left());
    EXPECT_EQ(caption, "ORDERS (file)");
    EXPECT_EQ(mockFlag, 2);
}

// The browse button puts the DSN file chosen into its field, and F1 opens the menu help at the dialog's
// topic.
TEST_F(FileHeaderDlgTest, TheDsnFileIsBrowsedForAndF1OpensTheHelp) {
    dir_.write("sales.dsn", "[ODBC]\r\nDRIVER=x\r\n");
    const std::string path = dir_ / "sales.dsn";
    help_requests_clear();
    const File after = Run(File(32, "", 0, 256, {8}), {click(IDC_HEADER_BROWSE),
                                                       [&](CFileHeaderDlg&) {
                                                           // The click has opened the file chooser by now, so
                                                           // the active window is the chooser and the header
                                                           // dialog passed in is not used. OK is posted, not
                                                           // sent, so this step returns before the chooser
                                                           // closes.
                                                           HWND open = GetActiveWindow();
                                                           SetDlgItemText(open, edt1, path.c_str());
                                                           PostMessage(open, WM_COMMAND, IDOK, 0);
                                                       },
                                                       press(VK_F1), press(VK_RETURN)});
    // The path was entered in the host's form, but the item is expected to hold the Windows form.
    EXPECT_EQ(after.dsn, windows_path(path));
    const std::vector<HelpRequest> asked = help_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].file, "ostmenu.chm");
    EXPECT_EQ(asked[0].context, 1008u);
}

} // namespace
