// The recovery copy dialog on the headless desktop: a vocab refused as source, the index list of a source
// with 12 indexes sorted as texts, the copy along the index chosen, the destination question asked at Copy
// for a name it was not answered for, and one file named twice refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/recovery/recovery_copy_dlg.h"
#include "platform/framework/winapp.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/host/tool_host.h"

using namespace validatortest;

namespace {

// Drives the dialog through window messages alone: a test fills in the source and destination
// fields, presses Copy, and reads back the field texts, the index list, the status text kept by
// `host_` and the message boxes recorded in `boxes_`. Every file lies in a temporary folder of the
// test's own.
class RecoveryCopyDialogTest : public ::testing::Test {
protected:
    // The host and the program's resources are in place before the dialog is created, since
    // creation loads the template and the first status text is expected on `host_` straight after.
    void SetUp() override {
        services_.ToolHost(&host_);
        desk_.ProgramResources("file_tools.rct");
        ASSERT_TRUE(dialog_.Create(IDD_RECOVERY_COPY));
        dialog_.ShowWindow(SW_SHOW);
        desk_.pump(dialog_.m_hWnd);
    }
    void TearDown() override {
        // The handle is null when SetUp stopped at a failed Create.
        if (dialog_.m_hWnd) dialog_.DestroyWindow();
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Text(int id) const {
        char text[512] = {};
        GetDlgItemText(dialog_.m_hWnd, id, text, sizeof text);
        return text;
    }
    // Types the source and leaves the field, as the dialog's user does.
    void Source(const std::string& path) {
        SetDlgItemText(dialog_.m_hWnd, IDC_RECOVERY_SOURCE, path.c_str());
        // Setting the text moves no focus, so the notification that makes the dialog look at the
        // source is sent by hand.
        dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RECOVERY_SOURCE, EN_KILLFOCUS),
                            LPARAM(GetDlgItem(dialog_.m_hWnd, IDC_RECOVERY_SOURCE)));
    }
    // Sends no EN_KILLFOCUS, unlike Source, so what depends on the destination is left for Copy to
    // settle.
    void Destination(const std::string& path) {
        SetDlgItemText(dialog_.m_hWnd, IDC_RECOVERY_DESTINATION, path.c_str());
    }
    void Copy() { dialog_.SendMessage(WM_COMMAND, IDOK, 0); }
    std::vector<std::string> Indexes() const {
        HWND list = GetDlgItem(dialog_.m_hWnd, IDC_RECOVERY_INDEX);
        std::vector<std::string> texts;
        for (LRESULT i = 0; i < SendMessage(list, CB_GETCOUNT, 0, 0); ++i) {
            // CB_GETLBTEXT is told no buffer size; the entries are index numbers of one or two
            // digits, which fit easily.
            char text[16] = {};
            SendMessage(list, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            texts.push_back(text);
        }
        return texts;
    }

    TempDir temp_;
    // Initialised from `temp_` and used by `registry_`, so these three members must stay in this
    // order.
    const std::string dir_ = temp_.path();
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_};
    DialogDesktop desk_;
    CWinApp app_{"Recovery copy test"};
    ToolHost host_;
    AnsweredBoxes boxes_;
    CRecoveryCopyDlg dialog_;
    // Declared last and so destroyed first, while the `host_` it was given still exists.
    ScopedServices services_;
};

TEST_F(RecoveryCopyDialogTest, AVocabIsRefusedAndTwelveIndexesAreListedAsTexts) {
    EXPECT_EQ(Text(IDC_RECOVERY_TO_COPY), "Number of records to copy ?");
    EXPECT_EQ(host_.StatusText(), "Enter a filename or press the Search button to select one file as Source");
    make_vocab_file(Path("olvocab.vdf"));
    Source(Path("olvocab.vdf"));
    EXPECT_EQ(boxes_.shown,
              std::vector<std::string>{Path("olvocab.vdf") + " is a Vocabulary file and cannot be copied."});
    EXPECT_EQ(Text(IDC_RECOVERY_SOURCE), "");

    std::string description = "page=1024\nkey=12\n";
    // Twelve one-segment keys, all from position 0, with lengths 4 to 15.
    for (int i = 0; i < 12; ++i)
        description += "position=0\nlength=" + std::to_string(4 + i) + "\nsegment=n\n";
    TempDir made;
    vdftest::create_file(made, "d.vdf", description);
    std::rename((made / "d.vdf").c_str(), Path("twelve.vdf").c_str());
    {
        vdftest::Handle file;
        ASSERT_EQ(file.open(Path("twelve.vdf")), 0);
        for (int r = 0; r < 30; ++r) {
            std::vector<vdftest::Field> fields;
            // 13 and 30 share no factor, so `r * 13 % 30` takes each value from 0 to 29 once (0,
            // 13, 26, 9, ...): the first characters all differ and the records go in out of key
            // order.
            for (int f = 0; f < 12; ++f)
                fields.push_back(
                    vdftest::text_field(std::string(1, char('A' + r * 13 % 30)) + "key" + std::to_string(f)));
            ASSERT_EQ(file.insert(vdftest::typed_record(fields)), 0);
        }
    }
    // The list of boxes grows until cleared; without this the vocab's refusal would still be in
    // it.
    boxes_.shown.clear();
    Source(Path("twelve.vdf"));
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(Text(IDC_RECOVERY_TO_COPY), "Number of records to copy 30");
    // In text order "10" stands at position 2, so a position in the list is not an index number.
    EXPECT_EQ(Indexes(),
              (std::vector<std::string>{"0", "1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // The entry "10" walks index 10.
    SendDlgItemMessage(dialog_.m_hWnd, IDC_RECOVERY_INDEX, CB_SETCURSEL, 2, 0);
    Destination(Path("new.vdf"));
    Copy();
    // new.vdf does not exist yet, so Copy has nothing to ask.
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(Text(IDC_RECOVERY_COPIED), "Number of records copied 30");
    EXPECT_EQ(dialog_.m_lastCounts.processed, 30u);
}

TEST_F(RecoveryCopyDialogTest, TheDestinationQuestionIsAskedAtCopyAndOneFileNamedTwiceIsRefused) {
    // Each typed file holds one record more than asked for: 21 here and 5 in the next.
    make_typed_file(Path("old.vdf"), 20, 300);
    make_typed_file(Path("new.vdf"), 4, 30);
    Source(Path("old.vdf"));
    // The destination was typed and Copy pressed without the field losing the focus: the question comes now.
    Destination(Path("new.vdf"));
    boxes_.answers = {IDNO};
    Copy();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0], "The file you have choosen as Destination already exists.\nYes deletes "
                               "existing file\nNo data will be "
                               "appended to existing file");
    // Appended: the count starts at the destination's 5 records; the 5 keys it holds already are refused.
    EXPECT_EQ(Text(IDC_RECOVERY_COPIED), "Number of records copied 21");
    boxes_.shown.clear();
    // The No given for new.vdf does not hold for another name. With Yes the 3 old records go and
    // the count starts at 0, giving 21; appending above gave 5 + 21 - 5, also 21.
    boxes_.answers = {IDYES};
    Destination(Path("other.vdf"));
    make_typed_file(Path("other.vdf"), 2, 30);
    Copy();
    EXPECT_EQ(Text(IDC_RECOVERY_COPIED), "Number of records copied 21");
    boxes_.shown.clear();
    // The name differs from the source's only in case and still counts as the same file; the
    // refusal is the only box, with no question about an existing file before it.
    Destination(Path("OLD.VDF"));
    Copy();
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"You cannot copy a file to itself"});
    boxes_.shown.clear();
    Destination("");
    Copy();
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"You must supply the name of the destination file"});
}

} // namespace
