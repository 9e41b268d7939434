// Sessions of the Create dialog: the layout of each choice as the commands open it, a record file made
// from a description file on either class path, the record file of a file item, the warnings of names that
// lead nowhere, and the empty vocab that replaces the one in use (but not while an editor holds items).
#include <string>
#include <vector>

#include "core/records/vdf_engine.h"
#include "files/definitions/des_text.h"
#include "files/dialogs/create_file_dlg.h"
#include "platform/base/exit_seam.h"
#include "platform/base/paths.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/devices/help.h"
#include "tests/files/definitions/file_item_fixture.h"
#include "tests/shell/files/file_dialog_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace session;
using Step = std::function<void(CCreateFileDlg&)>;

class CreateFileDlgTest : public FileDialogTest {
protected:
    void Run(int choice, BYTE classFlag, const std::vector<Step>& steps) {
        CCreateFileDlg dialog;
        dialog.m_nChoice = choice;
        dialog.m_bClassFlag = classFlag;
        Session(dialog, steps);
    }
    // A user file item of mock flag 16 with the short name given.
    void MakeMockFile(const std::string& name, const std::string& shortName) {
        const DWORD address = CItemCreator().CreateUserFile(vocab_handle(), name);
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab_handle(), address, &length);
        ScopedVocabItem item(UnpackVocabItem(record, length));
        std::memset(item->file.shortName, 0, sizeof item->file.shortName);
        std::memcpy(item->file.shortName, shortName.data(), shortName.size());
        item->file.handle.fileNameCell.length = DWORD(shortName.size());
        record = PackVocabItem(item.release(), &length);
        UpdateItemRecord(vocab_handle(), address, record, length);
        mem_free(record);
    }
};

TEST_F(CreateFileDlgTest, EachChoiceShowsItsOwnFields) {
    struct Case {
        int choice;
        BYTE classFlag;
        int radio;
        LONG explanation;
        LONG status;
        std::vector<int> shown;
        std::vector<int> hidden;
    };
    const Case cases[] = {
        {CREATE_CHOICE_GENERATOR,
         1,
         IDC_CREATE_GENERATOR,
         56630,
         56638,
         {IDC_CREATE_INTERNAL, IDOK},
         {IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT, IDC_CREATE_BROWSE,
          IDC_CREATE_HELP}},
        {CREATE_CHOICE_DES_FILE,
         0,
         IDC_CREATE_FROM_DES,
         56631,
         56605,
         {IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME, IDC_CREATE_BROWSE, IDC_CREATE_HELP,
          IDC_CREATE_EXTERNAL},
         {}},
        {CREATE_CHOICE_FILE_ITEM,
         0,
         IDC_CREATE_MOCK_FILE,
         56632,
         56636,
         {IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME, IDC_CREATE_HELP},
         {IDC_CREATE_BROWSE}},
        {CREATE_CHOICE_EMPTY_VOCAB,
         1,
         IDC_CREATE_EMPTY_VOCAB,
         56634,
         56619,
         {IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT},
         {IDC_CREATE_INTERNAL, IDC_CREATE_DESCRIPTION, IDC_CREATE_BROWSE, IDC_CREATE_HELP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        host_.SetStatusText("before");
        Run(c.choice, c.classFlag,
            {[&](CCreateFileDlg& d) {
                 EXPECT_EQ(text(d, IDC_CREATE_EXPLANATION), Text(c.explanation));
                 EXPECT_EQ(host_.StatusText(), CMessageFile().GetText(c.status));
                 EXPECT_EQ(d.IsDlgButtonChecked(c.radio), BST_CHECKED);
                 EXPECT_EQ(d.IsDlgButtonChecked(c.classFlag ? IDC_CREATE_INTERNAL : IDC_CREATE_EXTERNAL),
                           BST_CHECKED);
                 for (int id : c.shown)
                     EXPECT_TRUE(shown(d, id)) << id;
                 for (int id : c.hidden)
                     EXPECT_FALSE(shown(d, id)) << id;
             },
             press(VK_ESCAPE)});
        EXPECT_EQ(host_.StatusText(), "before");
    }
}

TEST_F(CreateFileDlgTest, ARecordFileIsMadeFromADescriptionFileOnTheChosenPath) {
    dir_.write("cust.des", "page=512\r\nkey=1\r\nposition=0\r\nlength=8\r\nsegment=n\r\n");
    const std::string des = dir_ / "cust.des";
    Run(CREATE_CHOICE_DES_FILE, 1,
        {type(IDC_CREATE_RECORD_NAME, "A\\CUST.VDF"),
         [&](CCreateFileDlg& d) { EXPECT_EQ(text(d, IDC_CREATE_RECORD_NAME), dir_ / "int/CUST.VDF"); },
         click(IDC_CREATE_EXTERNAL),
         [&](CCreateFileDlg& d) { EXPECT_EQ(text(d, IDC_CREATE_RECORD_NAME), dir_ / "ext/CUST.VDF"); },
         type(IDC_CREATE_DESCRIPTION, des),
         [&](CCreateFileDlg& d) {
             EXPECT_EQ(text(d, IDC_CREATE_TEXT), read_file(des));
             EXPECT_EQ(host_.StatusText(), CMessageFile().GetText(56618));
         },
         click(IDOK),
         [&](CCreateFileDlg& d) {
             EXPECT_EQ(Listing("ext"), std::vector<std::string>{"CUST.VDF"});
             EXPECT_EQ(host_.StatusText(), CMessageFile().GetText(56613));
             EXPECT_TRUE(enabled(d, IDOK));
         },
         // Once the file exists, Cancel to the question keeps it.
         click(IDOK), press(VK_ESCAPE)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{dir_ / "ext/CUST.VDF" + Text(56608)});
    EXPECT_EQ(read_file(dir_ / "ext/CUST.VDF").size(), 512u);
}

TEST_F(CreateFileDlgTest, NamesThatLeadNowhereAreReported) {
    CItemCreator().CreateUserVerb(vocab_handle(), "A VERB");
    dir_.write("empty.des", "");
    dir_.write("big.des", "page=9000\r\nkey=1\r\nposition=0\r\nlength=8\r\nsegment=n\r\n");
    const std::string missing = dir_ / "missing.des";
    const std::string empty = dir_ / "empty.des";
    Run(CREATE_CHOICE_DES_FILE, 1,
        {click(IDOK), type(IDC_CREATE_DESCRIPTION, missing), type(IDC_CREATE_DESCRIPTION, empty), click(IDOK),
         type(IDC_CREATE_DESCRIPTION, dir_ / "big.des"), type(IDC_CREATE_RECORD_NAME, "BIG.VDF"), click(IDOK),
         [&](CCreateFileDlg& d) {
             // A page size beyond the header block is refused, and OK waits for another choice.
             EXPECT_FALSE(enabled(d, IDOK));
             EXPECT_EQ(Listing("int"), std::vector<std::string>{});
         },
         click(IDC_CREATE_EMPTY_VOCAB), [](CCreateFileDlg& d) { EXPECT_TRUE(enabled(d, IDOK)); },
         click(IDC_CREATE_MOCK_FILE), type(IDC_CREATE_RECORD_NAME, "A VERB"),
         [](CCreateFileDlg& d) { EXPECT_EQ(text(d, IDC_CREATE_RECORD_NAME), ""); }, press(VK_ESCAPE)});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(56606), missing + Text(56616), empty + Text(56617),
                                                    Text(56607), Text(56613), Text(DES_NOT_A_FILE_MESSAGE)}));
}

TEST_F(CreateFileDlgTest, AFileItemGetsItsDescriptionAndRecordFile) {
    MakeMockFile("CUSTOMERS", "CUST");
    Run(CREATE_CHOICE_FILE_ITEM, 0,
        {type(IDC_CREATE_RECORD_NAME, "CUSTOMERS"),
         [&](CCreateFileDlg& d) {
             EXPECT_EQ(text(d, IDC_CREATE_TEXT),
                       BuildDesTextForItem(vocab_handle(), OemText("CUSTOMERS"), nullptr));
             EXPECT_EQ(text(d, IDC_CREATE_DESCRIPTION), dir_ / "ext/CUST.VDF");
         },
         click(IDOK), press(VK_ESCAPE)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Listing("ext"), (std::vector<std::string>{"CUST.DES", "CUST.VDF"}));
}

TEST_F(CreateFileDlgTest, AnEmptyVocabReplacesTheOneInUseUnlessAnEditorHoldsItems) {
    CItemCreator().CreateUserVerb(vocab_handle(), "KEPT");
    host_.SetEditorActive(true);
    Run(CREATE_CHOICE_EMPTY_VOCAB, 1, {click(IDOK), press(VK_ESCAPE)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(51109)});
    EXPECT_NE(ItemKind("KEPT"), 0u);

    answered_.boxes.clear();
    answered_.answers = {BOX_RESULT_OK};
    host_.SetEditorActive(false);
    Run(CREATE_CHOICE_EMPTY_VOCAB, 1,
        {[&](CCreateFileDlg& d) {
             EXPECT_EQ(text(d, IDC_CREATE_RECORD_NAME), dir_.path() + "/olvocab.vdf");
             EXPECT_EQ(text(d, IDC_CREATE_TEXT), CCreateFileDlg::BuildVocabDesText());
         },
         click(IDOK), press(VK_ESCAPE)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{dir_.path() + "/olvocab.vdf" + Text(56608)});
    ASSERT_NE(vocab_handle(), nullptr);
    EXPECT_EQ(ItemKind("KEPT"), 0u);
    EXPECT_EQ(GetVocabRecordCount(vocab_handle()), 0u);
    // The new vocab takes items, and nothing of its making is left behind.
    CItemCreator().CreateUserVerb(vocab_handle(), "NEW");
    EXPECT_NE(ItemKind("NEW"), 0u);
    std::vector<std::string> left;
    // The open vocab's journal lies beside it while it is open.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        if (entry.is_regular_file() && entry.path().filename() != "olvocab.vdf.journal")
            left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>{"olvocab.vdf"});
}

// The Help button opens the variables help at the topic of choices 1 and 2 (and nothing for the others), F1
// the menu help at the dialog's topic; the picture of the choice is painted beside the choices.
TEST_F(CreateFileDlgTest, HelpAndThePictureFollowTheChoice) {
    help_requests_clear();
    auto picture_pixel = [](CCreateFileDlg& d) {
        d.UpdateWindow();
        HDC dc = ::GetDC(d.m_hWnd);
        const COLORREF pixel = ::GetPixel(dc, CREATE_PICTURE_X + 5, CREATE_PICTURE_Y + 10);
        ::ReleaseDC(d.m_hWnd, dc);
        return pixel;
    };
    COLORREF vocabPixel = 0, itemPixel = 0;
    Run(CREATE_CHOICE_DES_FILE, 1,
        {click(IDC_CREATE_HELP), click(IDC_CREATE_MOCK_FILE), click(IDC_CREATE_HELP),
         [&](CCreateFileDlg& d) { itemPixel = picture_pixel(d); }, click(IDC_CREATE_EMPTY_VOCAB),
         [&](CCreateFileDlg& d) {
             vocabPixel = picture_pixel(d);
             // The Help button is hidden here; its command asks for nothing.
             d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CREATE_HELP, BN_CLICKED),
                           reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_CREATE_HELP)->m_hWnd));
         },
         press(VK_F1), press(VK_ESCAPE)});
    const std::vector<HelpRequest> asked = help_requests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].file, "ostvar.chm");
    EXPECT_EQ(asked[0].context, 1002u);
    EXPECT_EQ(asked[1].file, "ostvar.chm");
    EXPECT_EQ(asked[1].context, 1003u);
    EXPECT_EQ(asked[2].file, "ostmenu.chm");
    EXPECT_EQ(asked[2].context, 1605u);
    // The vocab's picture is the stop picture, red where the file item's has the dialog's grey.
    EXPECT_EQ(vocabPixel, RGB(255, 0, 0));
    EXPECT_NE(itemPixel, vocabPixel);
}

// Browsing for a description file fills the field with the path chosen and shows the text.
TEST_F(CreateFileDlgTest, ABrowsedDescriptionFileIsShown) {
    dir_.write("pick.des", "page=256\r\nkey=1\r\nposition=0\r\nlength=4\r\nsegment=n\r\n");
    const std::string path = dir_ / "pick.des";
    Run(CREATE_CHOICE_DES_FILE, 1,
        {click(IDC_CREATE_BROWSE),
         [&](CCreateFileDlg&) {
             HWND open = GetActiveWindow();
             SetDlgItemText(open, edt1, path.c_str());
             PostMessage(open, WM_COMMAND, IDOK, 0);
         },
         [&](CCreateFileDlg& d) {
             EXPECT_EQ(text(d, IDC_CREATE_DESCRIPTION), windows_path(path));
             EXPECT_EQ(text(d, IDC_CREATE_TEXT), read_file(path));
         },
         press(VK_ESCAPE)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A new vocab that cannot be written whole is not put in place: the vocab in use stays open with its items,
// and nothing of the attempt is left in the folder.
TEST_F(CreateFileDlgTest, AVocabThatCannotBeMadeLeavesTheOneInUse) {
    CItemCreator().CreateUserVerb(vocab_handle(), "KEPT");
    const std::string before = read_file(dir_ / "olvocab.vdf");
    answered_.answers = {BOX_RESULT_OK};
    Run(CREATE_CHOICE_EMPTY_VOCAB, 1,
        {[](CCreateFileDlg& d) {
             FileSizeLimit limit(100);
             d.CreateEmptyVocab();
         },
         press(VK_ESCAPE)});
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{dir_.path() + "/olvocab.vdf" + Text(56608), Text(56609)}));
    ASSERT_NE(vocab_handle(), nullptr);
    EXPECT_NE(ItemKind("KEPT"), 0u);
    EXPECT_EQ(read_file(dir_ / "olvocab.vdf"), before);
    std::vector<std::string> left;
    // The open vocab's journal lies beside it while it is open.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        if (entry.is_regular_file() && entry.path().filename() != "olvocab.vdf.journal")
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"olvocab.vdf"});
}

// When neither the new vocab nor the old one can be opened afterwards (here the vocab's name is taken by a
// folder), the program ends with the vocab's exit code after message 56610.
TEST_F(CreateFileDlgTest, AVocabThatCannotBeOpenedAfterwardsEndsTheProgram) {
    dir_.write("blocked/olvocab.vdf/inside", "x");
    host_.folder = dir_ / "blocked/";
    answered_.answers = {BOX_RESULT_OK};
    int code = -1;
    Run(CREATE_CHOICE_EMPTY_VOCAB, 1,
        {[&](CCreateFileDlg& d) {
             code = run_guarded([&] {
                 d.CreateEmptyVocab();
                 return 0;
             });
         },
         press(VK_ESCAPE)});
    EXPECT_EQ(code, CREATE_VOCAB_EXIT_CODE);
    // The vocab opener says why it refused the file before the dialog says that the program ends.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{dir_ / "blocked/olvocab.vdf" + Text(56608), Text(51004),
                                                    Text(56610)}));
    EXPECT_EQ(vocab_handle(), nullptr);
    EXPECT_EQ(read_file(dir_ / "blocked/olvocab.vdf/inside"), "x");
}

} // namespace
