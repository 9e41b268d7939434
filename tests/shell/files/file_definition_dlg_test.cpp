// Sessions of the file definition dialog: the whole way from the long name to the new file item with its
// nouns, description and record file; the short name cut out of a path; counts corrected into 1 to 20; a
// description the engine refuses; and the refusals of names and lengths that would make a broken file.
#include <string>
#include <vector>

#include "files/definitions/record_file_creation.h"
#include "files/dialogs/file_definition_dlg.h"
#include "tests/shell/files/file_dialog_fixture.h"

namespace {

using namespace session;
using Step = std::function<void(CFileDefinitionDlg&)>;

// Clicks a row of the field list, then types a name and (where given) a length into the row editor.
Step edit_row(int row, const std::string& name, const char* length = nullptr) {
    // The step runs long after this function has returned, so the name is captured by value. The
    // length is captured as a bare pointer and must outlive the session, which the string literals
    // passed here do.
    return [row, name, length](CFileDefinitionDlg& d) {
        // Selecting a row in code sends no click, so the NM_CLICK that the dialog answers is sent
        // by hand. SendMessage returns only after the dialog has handled it, so the header may
        // live on the stack.
        d.m_fieldList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMHDR header{d.m_fieldList.m_hWnd, UINT_PTR(IDC_DEFINITION_FIELDS), NM_CLICK};
        d.SendMessage(WM_NOTIFY, IDC_DEFINITION_FIELDS, reinterpret_cast<LPARAM>(&header));
        d.SetDlgItemText(IDC_DEFINITION_FIELD_NAME, name.c_str());
        // Setting the text does not move the focus, so the dialog is told by hand that the field
        // was left.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFINITION_FIELD_NAME, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_DEFINITION_FIELD_NAME)->m_hWnd));
        // Null leaves the length field alone, which differs from typing an empty length.
        if (!length) return;
        d.SetDlgItemText(IDC_DEFINITION_FIELD_LENGTH, length);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFINITION_FIELD_LENGTH, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_DEFINITION_FIELD_LENGTH)->m_hWnd));
    };
}

// Joins columns 1 and 2 of each row as name/length, so a row without a length ends in a slash, as
// in "CUS KEY/".
std::vector<std::string> rows(CFileDefinitionDlg& d) {
    std::vector<std::string> names;
    for (int i = 0; i < d.m_fieldList.GetItemCount(); ++i)
        names.push_back(std::string(static_cast<LPCSTR>(d.m_fieldList.GetItemText(i, 1))) + "/" +
                        static_cast<LPCSTR>(d.m_fieldList.GetItemText(i, 2)));
    return names;
}

class FileDefinitionDlgTest : public FileDialogTest {
protected:
    void Run(const std::vector<Step>& steps) {
        CFileDefinitionDlg dialog;
        // Set before the session starts, because the dialog builds the record file's path from it:
        // the short name customer becomes int/customer.VDF.
        dialog.m_strClassPath = dir_ / "int/";
        Session(dialog, steps);
    }
    // The steps up to the field list: long name, short name as offered, first letters as offered, counts.
    static std::vector<Step> UpToTheFields(const std::string& longName, const std::string& indexes,
                                           const std::string& regular) {
        // The first three Returns accept the long name, the short name and the letters, the last
        // one the counts. Both counts must lie within 1 to 20: a corrected count holds the dialog
        // at that step, and the steps after it would then run too early.
        return {type(IDC_DEFINITION_LONG_NAME, longName),
                press(VK_RETURN),
                press(VK_RETURN),
                press(VK_RETURN),
                type(IDC_DEFINITION_INDEX_COUNT, indexes),
                type(IDC_DEFINITION_REGULAR_COUNT, regular),
                press(VK_RETURN)};
    }
};

TEST_F(FileDefinitionDlgTest, TheWizardMakesTheFileItemItsNounsAndItsFiles) {
    std::vector<Step> steps = {
        type(IDC_DEFINITION_LONG_NAME, "CUSTOMER FILE"),
        press(VK_RETURN),
        [&](CFileDefinitionDlg& d) {
            EXPECT_EQ(text(d, IDC_DEFINITION_SHORT_NAME), "customer");
            EXPECT_FALSE(enabled(d, IDC_DEFINITION_LONG_NAME));
            EXPECT_EQ(text(d, IDC_DEFINITION_PROMPT), Text(56665));
        },
        press(VK_RETURN),
        [&](CFileDefinitionDlg& d) {
            // Return turned the bare short name into the full path of the record file, still in
            // the same field.
            EXPECT_EQ(text(d, IDC_DEFINITION_SHORT_NAME), dir_ / "int/customer.VDF");
            EXPECT_EQ(text(d, IDC_DEFINITION_LETTERS), "CUS");
        },
        press(VK_RETURN),
        type(IDC_DEFINITION_INDEX_COUNT, "2"),
        type(IDC_DEFINITION_REGULAR_COUNT, "1"),
        press(VK_RETURN),
        [&](CFileDefinitionDlg& d) {
            EXPECT_EQ(d.m_nStep, DEFINITION_STEP_FIELDS);
            // The list holds one key row, then the index rows, then the regular rows: 1 + 2 + 1 =
            // 4 here. The key and the data noun start without a length, and the wizard accepts
            // them so.
            EXPECT_EQ(rows(d), (std::vector<std::string>{"CUS KEY/", "CUS NUMBER/5", "CUS INDEX NOUN 2/30",
                                                         "CUS DATA NOUN 1/"}));
        },
        edit_row(3, "CUS CITY"),
        press(VK_RETURN),
        [&](CFileDefinitionDlg& d) {
            EXPECT_FALSE(enabled(d, IDOK));
            EXPECT_EQ(text(d, IDC_DEFINITION_PROMPT), Text(56680));
        },
        press(VK_ESCAPE)};
    Run(steps);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    // The last Return has already made the item, so the Escape that closes the dialog does not
    // take it back.
    EXPECT_EQ(item_kind(ItemKind("CUSTOMER FILE")), ITEM_USER_FILE);
    for (const char* noun : {"CUS KEY", "CUS NUMBER", "CUS INDEX NOUN 2", "CUS CITY"})
        EXPECT_EQ(item_kind(ItemKind(noun)), ITEM_USER_NOUN) << noun;
    EXPECT_EQ(Listing("int"), (std::vector<std::string>{"customer.DES", "customer.VDF"}));
    const std::string record = read_file(dir_ / "int/customer.VDF");
    // Stops the test before the four-byte read below could run past the end of a short file.
    ASSERT_GE(record.size(), 4u);
    EXPECT_EQ(read_le32(reinterpret_cast<const BYTE*>(record.data())), 256u);
}

TEST_F(FileDefinitionDlgTest, TheShortNameIsCutOutOfAPathAndAnExistingFileIsReplacedOnlyOnOk) {
    // The path typed below is cut to ORDERS, which meets this file and brings up the question. Its
    // content shows at the end whether Cancel kept it.
    dir_.write("int/ORDERS.VDF", "old");
    answered_.answers = {BOX_RESULT_CANCEL};
    Run({type(IDC_DEFINITION_LONG_NAME, "MY FILE"), press(VK_RETURN),
         type(IDC_DEFINITION_SHORT_NAME, "C:\\TMP\\ORDERS.TXT"), press(VK_RETURN),
         [&](CFileDefinitionDlg& d) {
             // Cancel to the question: the step is taken again.
             EXPECT_EQ(d.m_nStep, DEFINITION_STEP_SHORT_NAME);
             EXPECT_EQ(text(d, IDC_DEFINITION_SHORT_NAME), "");
         },
         type(IDC_DEFINITION_SHORT_NAME, "a/b"), press(VK_RETURN),
         type(IDC_DEFINITION_SHORT_NAME, "LONGSHORTNAME"), press(VK_RETURN),
         [&](CFileDefinitionDlg& d) {
             EXPECT_EQ(d.m_nStep, DEFINITION_STEP_FIRST_LETTERS);
             // LONGSHORTNAME has 13 characters; the first 8 are kept and the wizard goes on after
             // a message, whereas a/b was refused outright.
             EXPECT_EQ(d.m_strShortName, "LONGSHOR");
             // The long name MY FILE has only two letters before its blank, so two are offered
             // instead of three.
             EXPECT_EQ(text(d, IDC_DEFINITION_LETTERS), "MY");
         },
         press(VK_ESCAPE)});
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 3u);
    // The boxes come in the order of the names typed: the question about ORDERS, the refusal of
    // a/b, the notice that the long one was cut.
    EXPECT_EQ(texts[0], Text(56686));
    EXPECT_EQ(texts[1], short_name_refused_text("a/b"));
    EXPECT_EQ(texts[2], Text(56667));
    EXPECT_EQ(read_file(dir_ / "int/ORDERS.VDF"), "old");
}

TEST_F(FileDefinitionDlgTest, NamesAndCountsThatMakeNoFileAreRefused) {
    CItemCreator().CreateUserVerb(vocab_handle(), "TAKEN");
    // The first Return meets an empty long name, and the second a name that another item already
    // has. STOCK then passes, and the two Returns after it accept the short name and letters as
    // offered.
    std::vector<Step> steps = {
        press(VK_RETURN),
        type(IDC_DEFINITION_LONG_NAME, "TAKEN"),
        press(VK_RETURN),
        [](CFileDefinitionDlg& d) { EXPECT_EQ(text(d, IDC_DEFINITION_LONG_NAME), ""); },
        type(IDC_DEFINITION_LONG_NAME, "STOCK"),
        press(VK_RETURN),
        press(VK_RETURN),
        press(VK_RETURN),
        type(IDC_DEFINITION_INDEX_COUNT, "25"),
        type(IDC_DEFINITION_REGULAR_COUNT, "0"),
        press(VK_RETURN),
        [](CFileDefinitionDlg& d) {
            // Each Return corrects one count and stays at this step: first 25 becomes 20, then 0
            // becomes 1, and only the third Return goes on. The list then has 1 + 20 + 1 = 22
            // rows.
            EXPECT_EQ(d.m_nStep, DEFINITION_STEP_COUNTS);
            EXPECT_EQ(text(d, IDC_DEFINITION_INDEX_COUNT), "20");
        },
        press(VK_RETURN),
        [](CFileDefinitionDlg& d) {
            EXPECT_EQ(text(d, IDC_DEFINITION_REGULAR_COUNT), "1");
            EXPECT_EQ(d.m_nStep, DEFINITION_STEP_COUNTS);
        },
        press(VK_RETURN),
        [](CFileDefinitionDlg& d) { EXPECT_EQ(d.m_fieldList.GetItemCount(), 22); },
        edit_row(5, ""),
        press(VK_RETURN),
        edit_row(5, "STO FIVE"),
        edit_row(2, "STO TWO", "x"),
        press(VK_RETURN),
        edit_row(2, "STO TWO", "0"),
        press(VK_RETURN),
        [](CFileDefinitionDlg& d) { EXPECT_TRUE(enabled(d, IDOK)); },
        press(VK_ESCAPE)};
    Run(steps);
    const std::vector<std::string> texts = BoxTexts();
    // One box for each refused Return: the empty and the taken long name, the two counts, the row
    // without a name, and the lengths x and 0.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], Text(56663));
    EXPECT_EQ(texts[1], Text(56664));
    EXPECT_EQ(texts[2], Text(56670));
    EXPECT_EQ(texts[3], Text(56673));
    EXPECT_NE(texts[4].find("has no noun name"), std::string::npos);
    EXPECT_NE(texts[5].find("needs a length"), std::string::npos);
    EXPECT_NE(texts[6].find("needs a length"), std::string::npos);
    // Escape came before any Return was accepted at the field list, so neither an item nor a file
    // may exist.
    EXPECT_EQ(ItemKind("STOCK"), 0u);
    EXPECT_EQ(Listing("int"), std::vector<std::string>{});
}

TEST_F(FileDefinitionDlgTest, ADescriptionTheEngineRefusesMakesNoItem) {
    std::vector<Step> steps = UpToTheFields("TINY", "5", "1");
    // Row 0 is the key and is left alone; rows 1 to 5 are the five index nouns, each given length
    // 1. The regular noun in row 6 keeps its offered name.
    for (int row = 1; row <= 5; ++row)
        steps.push_back(edit_row(row, "TIN F" + std::to_string(row), "1"));
    steps.push_back(press(VK_RETURN));
    // A refusal by the engine disables OK, unlike the name and length refusals above, which leave
    // it enabled for another try.
    steps.push_back([](CFileDefinitionDlg& d) { EXPECT_FALSE(enabled(d, IDOK)); });
    steps.push_back(press(VK_ESCAPE));
    Run(steps);
    // A single box shows that the names and lengths passed the dialog's own checks, so the refusal
    // came after them.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(56685)});
    EXPECT_EQ(ItemKind("TINY"), 0u);
    EXPECT_EQ(Listing("int"), std::vector<std::string>{});
}

} // namespace
