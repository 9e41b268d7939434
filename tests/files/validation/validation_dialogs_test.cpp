// The file maintenance dialogs on the headless desktop over real files in a folder of their own: the vocab
// validation and a file's validation with their lists and log entries, the batch run of the system files
// and of a script, the vocab backup and restore, and the form validation with and without its fix.
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/config/app_settings.h"
#include "core/messages/program_file.h"
#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "files/validation/batch_validation_dlg.h"
#include "files/validation/form_validation_dlg.h"
#include "files/validation/list_printing.h"
#include "files/validation/program_vocab.h"
#include "files/validation/validation_dlg.h"
#include "files/validation/vocab_backup_dlg.h"
#include "platform/base/file_replace.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/winapp.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/picture_pixels.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tools/host/tool_host.h"

using namespace validatortest;

namespace {

// The shell as the dialogs see it: the editor flag and the status line.
class FakeToolHost : public ToolHost {
public:
    std::string SettingsPath() const override { return settings; }
    std::string settings;
};

// Gives each test a folder of its own with a vocab, message files from the test data, a headless
// desktop and a host. Members are built in the order they are declared and destroyed in reverse,
// so temp_ has to stay first: dir_, the working folder and the registry folder are made from it
// and must be gone before it is.
class ValidationDialogsTest : public ::testing::Test {
protected:
    // The settings guard is made before the first change to g_app_settings, and the vocab file
    // before it is opened. A failed ASSERT here keeps the test body from running, so tests can
    // take an open vocab for granted.
    void SetUp() override {
        settings_.emplace();
        g_app_settings.messageDir = test_data_dir();
        g_app_settings.programDir = test_data_dir();
        g_app_settings.language = 0;
        g_app_settings.logPath = Path("ostrel.log");
        host_.settings = Path("ostrel.des");
        services_.ToolHost(&host_);
        desk_.ProgramResources(
            {"validation.rct", "tool_pictures.rct", "stock_pictures.rct", "vocab_text.rct"});
        addresses_ = make_vocab_file(Path("olvocab.vdf"));
        ASSERT_TRUE(reopen_program_vocab());
    }
    // Closes the vocab and the message file while the folder still exists, since the members, and
    // with them the folder, are destroyed after this.
    void TearDown() override {
        close_program_vocab();
        CMessageFile().Close();
        settings_.reset();
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void WriteText(const std::string& name, const std::string& text) const { temp_.write(name, text); }

    // Creates the dialog, shows it and lets it work off its waiting messages, so a test can read
    // its controls at once. m_nMode has to be set before the call. A failed ASSERT leaves this
    // function but not the calling test.
    template <typename Dialog> void Open(Dialog& dialog, UINT id) {
        ASSERT_TRUE(dialog.Create(id));
        dialog.ShowWindow(SW_SHOW);
        desk_.pump(dialog.m_hWnd);
    }
    void Click(CDialog& dialog, int id) { desk_.click(GetDlgItem(dialog.m_hWnd, id), dialog.m_hWnd); }
    static std::vector<std::string> Lines(CDialog& dialog, int id) {
        return list_box_lines(GetDlgItem(dialog.m_hWnd, id));
    }
    static std::string Text(CDialog& dialog, int id) {
        char text[512] = {};
        GetDlgItemText(dialog.m_hWnd, id, text, sizeof text);
        return text;
    }
    // The log's lines from the last one that holds `start` on.
    std::vector<std::string> LogTail(const std::string& start) const {
        // Takes the last place where `start` occurs, so of several runs in the log the latest
        // counts, and goes back to the beginning of that line. With the log "x\r\nAB\r\nC" and the
        // start "B" the result is {"AB"}: "C" has no line end yet and is left out. An unknown
        // start gives an empty list.
        const std::string log = read_file(Path("ostrel.log"));
        const size_t at = log.rfind(start);
        std::vector<std::string> lines;
        if (at == std::string::npos) return lines;
        size_t from = log.rfind('\n', at);
        from = from == std::string::npos ? 0 : from + 1;
        for (size_t end; (end = log.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(log.substr(from, end - from));
        return lines;
    }

    TempDir temp_;
    const std::string dir_ = temp_.path();
    ScopedWorkingFolder folder_{dir_};
    // Points the program's registry at the test's folder. Names that a dialog remembers are found
    // again within one test and do not pass over to the next.
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_};
    DialogDesktop desk_;
    CWinApp app_{"Validation dialogs test"};
    FakeToolHost host_;
    AnsweredBoxes boxes_; // every box: "TITLE: TEXT"
    std::optional<ScopedSettings> settings_;
    VocabAddresses addresses_;
    ScopedServices services_;
};

// The dialog's list has a headline for data and another for dataunits, five in all, where
// CFileValidator::Validate gives four for a healthy file.
const std::vector<std::string> kHealthySteps = {"Validation of fcs OK", "Validation of indexes OK",
                                                "Validation of data OK", "Validation of dataunits OK",
                                                "Validation of bitmaps OK"};

TEST_F(ValidationDialogsTest, VocabValidationListsTheHeadlinesLogsThemAndReopensTheVocab) {
    CValidationDlg dialog;
    dialog.m_nMode = VALIDATION_MODE_VOCAB;
    Open(dialog, IDD_VALIDATION);
    // The field shows the name in capitals although the fixture made olvocab.vdf, so the tests
    // expect capitals in the headings and lower case in paths on the disk.
    EXPECT_EQ(Text(dialog, IDC_VALIDATION_FILE), "OLVOCAB.VDF");
    EXPECT_EQ(host_.StatusText(), "Click on validate button to start the validation");
    Click(dialog, IDOK);
    std::vector<std::string> expected = {"Validation of OLVOCAB.VDF", " "};
    expected.insert(expected.end(), kHealthySteps.begin(), kHealthySteps.end());
    EXPECT_EQ(Lines(dialog, IDC_VALIDATION_LIST), expected);
    EXPECT_EQ(Text(dialog, IDC_VALIDATION_TYPE), "Vocab");
    EXPECT_EQ(Text(dialog, IDC_VALIDATION_RECORDS), "6");
    EXPECT_TRUE(boxes_.boxes.empty());
    // The dialog has to close the program's vocab in order to validate it. An open handle
    // afterwards shows that it was opened again.
    EXPECT_NE(vocab_handle(), nullptr);
    EXPECT_EQ(host_.StatusText(), "Validation done!");

    std::vector<std::string> tail = LogTail("Validation of OLVOCAB.VDF");
    ASSERT_EQ(tail.size(), expected.size() + 2); // the list, the time and the end
    EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + long(expected.size())), expected);
    EXPECT_EQ(tail.back(), "End of Validation");
    dialog.DestroyWindow();
}

TEST_F(ValidationDialogsTest, TheVocabIsNotClosedUnderAnEditor) {
    // While an editor is active the button has to give its message and stop before anything is
    // closed. The handle is unchanged and the list stays empty.
    host_.SetEditorActive(true);
    CValidationDlg dialog;
    Open(dialog, IDD_VALIDATION);
    FileHandle* before = vocab_handle();
    Click(dialog, IDOK);
    EXPECT_EQ(vocab_handle(), before);
    EXPECT_TRUE(Lines(dialog, IDC_VALIDATION_LIST).empty());
    EXPECT_EQ(boxes_.boxes.size(), 1u); // information 51109
    dialog.DestroyWindow();
}

TEST_F(ValidationDialogsTest, FileValidationShowsTheChecksOfADamagedFileAndRemembersIt) {
    const std::string typed = Path("typed.vdf");
    make_typed_file(typed, 300, 600);
    const FileLayout layout(typed);
    const DWORD leaf = file_word(typed, layout.PageOffset(layout.Root()) + VDF_INDEX_PAGE_HEADER);
    // The second entry of the root gets the child of the first, so the walk reaches that page
    // twice and check 402 names it. The list ends there, because the steps after a failed index
    // check are not run.
    patch_word(typed,
               layout.PageOffset(layout.Root()) + VDF_INDEX_PAGE_HEADER +
                   layout.header.desc(0, VDF_D_ENTRY_LENGTH),
               leaf);
    {
        CValidationDlg dialog;
        dialog.m_nMode = VALIDATION_MODE_FILE;
        Open(dialog, IDD_VALIDATION);
        SetDlgItemText(dialog.m_hWnd, IDC_VALIDATION_FILE, "missing.vdf");
        Click(dialog, IDOK);
        EXPECT_EQ(boxes_.TitledTexts(),
                  std::vector<std::string>{"Validation dialogs test: missing.vdf  Cannot find the file."});
        EXPECT_TRUE(Lines(dialog, IDC_VALIDATION_LIST).empty());
        SetDlgItemText(dialog.m_hWnd, IDC_VALIDATION_FILE, typed.c_str());
        Click(dialog, IDOK);
        EXPECT_EQ(Lines(dialog, IDC_VALIDATION_LIST),
                  (std::vector<std::string>{"Validation of " + typed, " ", "Validation of fcs OK",
                                            "Error.  Validation of indexes not OK",
                                            "Error 402  P1: " + std::to_string(leaf)}));
        EXPECT_EQ(Text(dialog, IDC_VALIDATION_TYPE), "Data");
        EXPECT_EQ(Text(dialog, IDC_VALIDATION_NOUNS), "3");
        dialog.DestroyWindow();
    }
    // A new dialog after the first is gone. Its field can get the name from the stored settings
    // alone, and that is the last file validated and not the missing one tried before.
    CValidationDlg again;
    again.m_nMode = VALIDATION_MODE_FILE;
    Open(again, IDD_VALIDATION);
    EXPECT_EQ(Text(again, IDC_VALIDATION_FILE), typed);
    again.DestroyWindow();
}

TEST_F(ValidationDialogsTest, ScriptLinesEndInLineFeedsOrCarriageReturnsAndTheLastNeedsNone) {
    // "\r\n" counts as one line end. The empty line and the two-letter "xy" are left out, and
    // "c.vdf" is taken although no line end follows it.
    EXPECT_EQ(batch_script_lines("a.vdf\r\nb.vdf\nxy\n\nc.vdf"),
              (std::vector<std::string>{"a.vdf", "b.vdf", "c.vdf"}));
    EXPECT_TRUE(batch_script_lines("").empty());
}

TEST_F(ValidationDialogsTest, BatchRunOfTheSystemFilesGivesThreeOkLines) {
    // The test data has these files under names in capitals. They are copied to the lower-case
    // names the dialog lists; the third system file, the vocab, is there from SetUp.
    for (const char* name : {"olstd.vdf", "olmsg.vdf"})
        std::filesystem::copy_file(
            test_data_dir() + "/" + std::string(name == std::string("olstd.vdf") ? "OLSTD.VDF" : "OLMSG.VDF"),
            Path(name));
    CBatchValidationDlg dialog;
    Open(dialog, IDD_BATCH_VALIDATION);
    std::vector<std::string> lines = Lines(dialog, IDC_BATCH_LIST);
    EXPECT_EQ(lines, (std::vector<std::string>{"olmsg.vdf", "olstd.vdf", "olvocab.vdf", " ",
                                               "Files to validate 3"}));
    Click(dialog, IDOK);
    lines = Lines(dialog, IDC_BATCH_LIST);
    // Three files, a blank, the number of files, a blank, the verdict and two times make 9. The
    // tests below use the same layout: with n files the verdict stands at index n + 3.
    ASSERT_EQ(lines.size(), 9u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[size_t(i)]);
        EXPECT_NE(lines[size_t(i)].find(" records\tOK"), std::string::npos);
    }
    EXPECT_EQ(lines[2], "olvocab.vdf\t6 records\tOK");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 7),
              (std::vector<std::string>{" ", "Number of files validated 3", " ", "Validation OK"}));
    EXPECT_EQ(lines[7].rfind("Validation started ", 0), 0u);
    EXPECT_EQ(lines[8].rfind("Validation ended ", 0), 0u);
    EXPECT_NE(vocab_handle(), nullptr);
    const std::vector<std::string> tail = LogTail("Batch validation");
    ASSERT_GE(tail.size(), 7u);
    // The log begins with a heading that the list does not have, so the file lines stand at 1 to 3
    // there and at 0 to 2 in the list.
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.begin() + 4),
              std::vector<std::string>(lines.begin(), lines.begin() + 3));
    EXPECT_EQ(tail[6], "Validation OK");
    dialog.DestroyWindow();
}

TEST_F(ValidationDialogsTest, BatchRunOfAScriptReportsAMissingFileAsNotOk) {
    // Mixes both kinds of line end, has a line too short to count and names the vocab twice. The
    // list is sorted and keeps the duplicate, so three files remain of the four lines.
    WriteText("BATCHVAL.TXT", "olvocab.vdf\nnone.vdf\r\nab\nolvocab.vdf");
    CUtilities().SetRegistryString(UTILITIES_SECTION, "Validation Scriptfile", Path("BATCHVAL.TXT"));
    CBatchValidationDlg dialog;
    Open(dialog, IDD_BATCH_VALIDATION);
    Click(dialog, IDC_BATCH_SCRIPT);
    EXPECT_EQ(
        Lines(dialog, IDC_BATCH_LIST),
        (std::vector<std::string>{"none.vdf", "olvocab.vdf", "olvocab.vdf", " ", "Files to validate 3"}));
    Click(dialog, IDOK);
    const std::vector<std::string> lines = Lines(dialog, IDC_BATCH_LIST);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "none.vdf\tError file not found");
    EXPECT_EQ(lines[1], "olvocab.vdf\t6 records\tOK");
    // One missing file spoils the verdict for the whole run, but the vocab is still validated. The
    // reason follows in the line after the verdict.
    EXPECT_EQ(lines[6], "Validation NOT OK");
    EXPECT_EQ(lines[7], "One or more files not found");
    dialog.DestroyWindow();
}

// The lock-flag run opens and closes each file only: a left-over owner station goes.
TEST_F(ValidationDialogsTest, RemoveOnlyLockflagClearsTheOwnerStation) {
    // The vocab is closed while its header byte is patched from outside, and opened again so that
    // the dialog finds the program in its usual state.
    close_program_vocab();
    patch_bytes(Path("olvocab.vdf"), 7, {5});
    ASSERT_TRUE(reopen_program_vocab());
    WriteText("BATCHVAL.TXT", "olvocab.vdf\r\n");
    CUtilities().SetRegistryString(UTILITIES_SECTION, "Validation Scriptfile", Path("BATCHVAL.TXT"));
    CBatchValidationDlg dialog;
    Open(dialog, IDD_BATCH_VALIDATION);
    Click(dialog, IDC_BATCH_SCRIPT);
    CheckDlgButton(dialog.m_hWnd, IDC_BATCH_LOCKFLAG, BST_CHECKED);
    Click(dialog, IDOK);
    const std::vector<std::string> lines = Lines(dialog, IDC_BATCH_LIST);
    ASSERT_GE(lines.size(), 5u);
    // The line keeps its progress text instead of a record count and OK, since no validation takes
    // place in this mode. With one file the verdict is at index 4.
    EXPECT_EQ(lines[0], "olvocab.vdf\tvalidating File");
    EXPECT_EQ(lines[4], "Validation OK");
    EXPECT_EQ(read_bytes(Path("olvocab.vdf"), 7, 1)[0], 0);
    dialog.DestroyWindow();
}

TEST_F(ValidationDialogsTest, FirstBackupMakesTheFolderAndCopiesTheVocabByteForByte) {
    {
        CVocabBackupDlg dialog;
        Open(dialog, IDD_VOCAB_BACKUP);
        // The dialog closes the vocab as soon as it opens, not first at the click, and has to open
        // it again when the copy is done.
        EXPECT_EQ(vocab_handle(), nullptr);
        EXPECT_EQ(Text(dialog, IDC_BACKUP_TARGET_DATE), "No backup directory present");
        EXPECT_NE(Text(dialog, IDC_BACKUP_SOURCE_SIZE), "");
        CheckDlgButton(dialog.m_hWnd, IDC_BACKUP_VALIDATE, BST_CHECKED);
        Click(dialog, IDOK);
        EXPECT_EQ(boxes_.TitledTexts(),
                  std::vector<std::string>{
                      "Vocab Backup: Your vocab has been successfully validated and backed up."});
        EXPECT_NE(vocab_handle(), nullptr);
        EXPECT_EQ(read_file(Path("Backups/OLVOCAB.VDF")), read_file(Path("olvocab.vdf")));
    }
    // A second backup keeps the first as the previous generation.
    const std::string first = read_file(Path("Backups/OLVOCAB.VDF"));
    // Changes the vocab between the two backups. The check below makes sure that it differs from
    // the first copy; otherwise OLVOCAB.BAK could not be told from a copy of the present vocab.
    insert_item(vocab_handle(), named_item(ITEM_USER_VERB, "LATER"));
    ASSERT_NE(read_file(Path("olvocab.vdf")), first);
    boxes_.Clear();
    CVocabBackupDlg second;
    Open(second, IDD_VOCAB_BACKUP);
    Click(second, IDOK);
    EXPECT_EQ(boxes_.TitledTexts(),
              std::vector<std::string>{
                  "Vocab Backup: Your vocab has been successfully backed up.  No validation was performed."});
    EXPECT_EQ(read_file(Path("Backups/OLVOCAB.BAK")), first);
    EXPECT_EQ(read_file(Path("Backups/OLVOCAB.VDF")), read_file(Path("olvocab.vdf")));
}

TEST_F(ValidationDialogsTest, TheBackupDialogShowsItsPicture) {
    CVocabBackupDlg dialog;
    Open(dialog, IDD_VOCAB_BACKUP);
    const HWND picture = GetDlgItem(dialog.m_hWnd, 710);
    ASSERT_NE(picture, nullptr);
    const HBITMAP bitmap = reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(bitmap, nullptr);
    BITMAP facts{};
    ASSERT_NE(GetObject(bitmap, sizeof facts, &facts), 0);
    EXPECT_EQ(facts.bmWidth, 48);
    EXPECT_EQ(facts.bmHeight, 48);
    Click(dialog, IDCANCEL);
}

TEST_F(ValidationDialogsTest, AFailedCopyLeavesBothFilesWholeAndSaysWhy) {
    std::filesystem::create_directory(Path("Backups"));
    // Not a vocab at all, which does not matter because a backup replaces this file without
    // reading it as one. The short text makes it easy to see that it is still there after the
    // failure.
    WriteText("Backups/OLVOCAB.VDF", "the old backup");
    // The copy's scratch file cannot be made where a folder stands.
    std::filesystem::create_directory(Path(std::string("Backups/OLVOCAB.VDF") + FILE_SCRATCH_SUFFIX));
    const std::string vocab = read_file(Path("olvocab.vdf"));
    CVocabBackupDlg dialog;
    Open(dialog, IDD_VOCAB_BACKUP);
    Click(dialog, IDOK);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // The system's own reason has to reach the user. The folder in the way of the scratch file
    // gives "Is a directory", and because the copy is written there first, the old backup is
    // untouched.
    EXPECT_NE(boxes_.boxes[0].text.find("Is a directory"), std::string::npos) << boxes_.boxes[0].text;
    EXPECT_EQ(read_file(Path("Backups/OLVOCAB.VDF")), "the old backup");
    EXPECT_EQ(read_file(Path("olvocab.vdf")), vocab);
    EXPECT_NE(vocab_handle(), nullptr);
}

TEST_F(ValidationDialogsTest, RestoreAnsweredCancelCopiesNothingAndReopensTheVocab) {
    std::filesystem::create_directory(Path("Backups"));
    // A sound vocab, other than the one open: an empty one.
    ASSERT_EQ(vocab_create_empty(Path("Backups/OLVOCAB.VDF")), 1);
    const std::string vocab = read_file(Path("olvocab.vdf"));
    {
        CVocabBackupDlg dialog;
        dialog.m_nMode = BACKUP_MODE_RESTORE;
        Open(dialog, IDD_VOCAB_BACKUP);
        // The answer for the question before the overwrite. Cancel has to leave the vocab as it
        // was byte for byte, and still has to open it again.
        boxes_.answers = {IDCANCEL};
        Click(dialog, IDOK);
        EXPECT_EQ(
            boxes_.TitledTexts(),
            std::vector<std::string>{"Vocab Restore: Are you sure that you want to overwrite your Vocab?"});
        EXPECT_EQ(read_file(Path("olvocab.vdf")), vocab);
        EXPECT_NE(vocab_handle(), nullptr);
    }
    // Answered OK, the backup comes back.
    const std::string backup = read_file(Path("Backups/OLVOCAB.VDF"));
    CVocabBackupDlg dialog;
    dialog.m_nMode = BACKUP_MODE_RESTORE;
    Open(dialog, IDD_VOCAB_BACKUP);
    Click(dialog, IDOK);
    EXPECT_EQ(read_file(Path("olvocab.vdf")), backup);
}

TEST_F(ValidationDialogsTest, RestoreRefusesAVocabAnotherProgramHasOpen) {
    std::filesystem::create_directory(Path("Backups"));
    ASSERT_EQ(vocab_create_empty(Path("Backups/OLVOCAB.VDF")), 1);
    const std::string vocab = read_file(Path("olvocab.vdf"));
    {
        // A second program with the vocab open, as the program opens it.
        FileHeldElsewhere other([&] {
            // Static, so that the handle outlives the function that opens it. The file has to stay
            // open for as long as `other` exists.
            static FileHandle handle{};
            return program_file_open(&handle, Path("olvocab.vdf"), VOCAB_APPLICATION_OLDEST,
                                     VOCAB_APPLICATION_BYTE, false) == 1;
        });
        ASSERT_TRUE(other.Holding());
        CVocabBackupDlg dialog;
        dialog.m_nMode = BACKUP_MODE_RESTORE;
        Open(dialog, IDD_VOCAB_BACKUP);
        Click(dialog, IDOK);
        // The first box is the question before the overwrite, the second the refusal. So the test
        // for another user of the file comes after the question and before the first byte is
        // replaced, and no scratch file is left behind.
        ASSERT_EQ(boxes_.boxes.size(), 2u);
        EXPECT_EQ(boxes_.boxes[1].text, "Error in restoring your vocab.\nOLVOCAB.VDF is open in another "
                                        "program: it has not been replaced.");
        EXPECT_EQ(read_file(Path("olvocab.vdf")), vocab);
        EXPECT_FALSE(std::filesystem::exists(Path(std::string("olvocab.vdf") + FILE_SCRATCH_SUFFIX)));
        EXPECT_NE(vocab_handle(), nullptr);
    }
}

TEST_F(ValidationDialogsTest, AVocabAnotherProgramKeepsIsNamedAsHeldWhileTheOpenWaits) {
    // The program's own vocab is closed first, so the other holder can take the header lock and
    // the open below waits for that holder alone.
    close_program_vocab();
    const std::string path = Path("olvocab.vdf");
    {
        // A program that writes its nouns back keeps the vocab's header lock for as long as it runs.
        FileHeldElsewhere other([&] {
            static FileHandle handle{};
            return program_file_open(&handle, path, VOCAB_APPLICATION_OLDEST, VOCAB_APPLICATION_BYTE, true) ==
                   1;
        });
        ASSERT_TRUE(other.Holding());
        // Cancel ends the wait at the first box. Without it the open would go on trying for up to
        // a minute while the holder keeps the lock.
        boxes_.answers = {IDCANCEL};
        CVocab vocab;
        EXPECT_FALSE(vocab.Open(path, 1));
        const std::string held = "The vocab file " + path +
                                 " is held by another program, which keeps it for as long as it runs (WRITE "
                                 "NOUNS = YES)";
        EXPECT_EQ(
            boxes_.TitledTexts(),
            (std::vector<std::string>{"Vocab: " + held + ".  Waiting up to a minute for it; Cancel stops.",
                                      "Vocab: " + held + ": it cannot be opened now."}));
    }
    boxes_.Clear();
    // The holder is gone with the end of its block, so the same file opens without a wait and
    // without a box.
    EXPECT_TRUE(reopen_program_vocab());
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ValidationDialogsTest, FormValidationReportsAWrongElementFieldAndFixesIt) {
    // The click verb names element 2 while it is bound to element 3.
    {
        DWORD length = 0;
        // Changes the stored item by the round trip the store needs: read the packed record,
        // unpack it, rename the verb, pack it again and write it to the same address. The form's
        // binding, which holds that address, stays valid, and just the name is wrong.
        BYTE* record = ReadPackedItem(vocab_handle(), addresses_.clickVerb, &length);
        VocabItem* verb = UnpackVocabItem(record, length);
        event_verb_name(verb->name, addresses_.form, 2, 2);
        record = PackVocabItem(verb, &length);
        ASSERT_EQ(UpdateItemRecord(vocab_handle(), addresses_.clickVerb, record, length), 1);
        mem_free(record);
    }
    CFormValidationDlg dialog;
    Open(dialog, IDD_FORM_VALIDATION);
    SetDlgItemText(dialog.m_hWnd, IDC_FORM_VALIDATION_NAME, "FORM1");
    // The first run has the fix box clear, so it reports the wrong element and writes nothing.
    // That leaves the error in place for the second run.
    Click(dialog, IDC_FORM_VALIDATION_LOG);
    std::vector<std::string> lines = Lines(dialog, IDC_FORM_VALIDATION_LIST);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Event element id = 2 error 613"), lines.end());
    EXPECT_EQ(lines.back(), "Errors encountered: 1");
    EXPECT_EQ(Text(dialog, IDC_FORM_VALIDATION_ERRORS), "Errors encountered: 1");
    EXPECT_EQ(LogTail("Validation of the form FORM1").back(), "");

    CheckDlgButton(dialog.m_hWnd, IDC_FORM_VALIDATION_FIX, BST_CHECKED);
    Click(dialog, IDC_FORM_VALIDATION_LOG);
    lines = Lines(dialog, IDC_FORM_VALIDATION_LIST);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Event element id = 3"), lines.end());
    EXPECT_EQ(lines.back(), "Errors encountered: 0");
    // The fix box clears itself after a run, so fixing has to be asked for each time. The third
    // run below is therefore a plain check, and its 0 errors show that the repair was stored.
    EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, IDC_FORM_VALIDATION_FIX), UINT(BST_UNCHECKED));
    Click(dialog, IDC_FORM_VALIDATION_LOG);
    EXPECT_EQ(Lines(dialog, IDC_FORM_VALIDATION_LIST).back(), "Errors encountered: 0");

    // The name is remembered for the next opening.
    Click(dialog, IDCANCEL);
    CFormValidationDlg again;
    Open(again, IDD_FORM_VALIDATION);
    EXPECT_EQ(Text(again, IDC_FORM_VALIDATION_NAME), "FORM1");
    again.DestroyWindow();
}

TEST_F(ValidationDialogsTest, AVocabThatCannotBeOpenedAgainLeavesNoHandle) {
    CValidationDlg dialog;
    Open(dialog, IDD_VALIDATION);
    // Moved after the dialog has opened. The click closes the vocab, does not find the file to
    // validate and then cannot open it again, and each of these failures has its own box.
    std::filesystem::rename(Path("olvocab.vdf"), Path("moved.vdf"));
    Click(dialog, IDOK);
    // Between the dialog's two boxes the vocab's own error box, without a text where no message file is open.
    EXPECT_EQ(boxes_.TitledTexts(),
              (std::vector<std::string>{"Validation dialogs test: OLVOCAB.VDF  Cannot find the file.", ": ",
                                        "Validation dialogs test: Error in opening vocab again"}));
    // After a failed reopen the program must be left with a null handle and not with one to a file
    // already closed.
    EXPECT_EQ(vocab_handle(), nullptr);
    dialog.DestroyWindow();
}

TEST_F(ValidationDialogsTest, ADamagedVocabIsNotBackedUpAndTheDialogStaysOpen) {
    // An index count of 0 in a file with records is a fatal error of the control unit. The vocab
    // is closed for the patch, because the header is changed directly in the file.
    close_program_vocab();
    patch_word(Path("olvocab.vdf"), 4 * VDF_H_INDEX_COUNT, 0);
    CVocabBackupDlg dialog;
    Open(dialog, IDD_VOCAB_BACKUP);
    CheckDlgButton(dialog.m_hWnd, IDC_BACKUP_VALIDATE, BST_CHECKED);
    Click(dialog, IDOK);
    EXPECT_EQ(
        boxes_.TitledTexts(),
        std::vector<std::string>{"Vocab Backup: Error in the validation of the Vocab.  Perform a regular "
                                 "validation to see what is wrong.  Warning.  Your vocab has not been "
                                 "backed up."});
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(std::filesystem::exists(Path("Backups/OLVOCAB.VDF")));
    dialog.DestroyWindow();
}

// A binding whose address holds another kind of item than an event verb is reported, never rewritten.
TEST_F(ValidationDialogsTest, TheFixRewritesOnlyEventVerbs) {
    {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab_handle(), addresses_.form, &length);
        VocabItem* form = UnpackVocabItem(record, length);
        // Binds element 3 to the plain verb in place of its event verb. Giving that verb an event
        // verb's name would destroy a user's item, so the fix has to leave it alone.
        form->form.elements[3].events[0].verb = addresses_.verb;
        record = PackVocabItem(form, &length);
        ASSERT_EQ(UpdateItemRecord(vocab_handle(), addresses_.form, record, length), 1);
        mem_free(record);
    }
    // Taken after the wrong binding is stored, so that the comparison at the end covers the run
    // with the fix box set and nothing before it.
    const std::string before = read_file(Path("olvocab.vdf"));
    CFormValidationDlg dialog;
    Open(dialog, IDD_FORM_VALIDATION);
    SetDlgItemText(dialog.m_hWnd, IDC_FORM_VALIDATION_NAME, "FORM1");
    CheckDlgButton(dialog.m_hWnd, IDC_FORM_VALIDATION_FIX, BST_CHECKED);
    Click(dialog, IDC_FORM_VALIDATION_LOG);
    EXPECT_EQ(Text(dialog, IDC_FORM_VALIDATION_ERRORS), "Errors encountered: 3");
    EXPECT_EQ(read_file(Path("olvocab.vdf")), before);
    dialog.DestroyWindow();
}

TEST_F(ValidationDialogsTest, BatchRunOfADirectoryTakesEveryRecordFileInIt) {
    std::filesystem::create_directory(Path("data"));
    make_typed_file(Path("data/b.vdf"), 5, 20);
    make_typed_file(Path("data/A.VDF"), 0, 20);
    WriteText("data/notes.txt", "not a record file");
    // Chosen by its ending although it is no record file, so the error appears when it is opened.
    // notes.txt has another ending and is not listed; "A.VDF" shows that the case of the ending
    // does not matter.
    WriteText("data/c.vdf", "not a record file either");
    CUtilities().SetRegistryString(UTILITIES_SECTION, "Validation Directory", Path("data") + "/");
    CBatchValidationDlg dialog;
    Open(dialog, IDD_BATCH_VALIDATION);
    Click(dialog, IDC_BATCH_ALL);
    EXPECT_EQ(Lines(dialog, IDC_BATCH_LIST),
              (std::vector<std::string>{"A.VDF", "b.vdf", "c.vdf", " ", "Files to validate 3"}));
    Click(dialog, IDOK);
    const std::vector<std::string> lines = Lines(dialog, IDC_BATCH_LIST);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "A.VDF\tRecord count zero");
    // Built with 5, yet it has 6 records, just as the files built with 300 have 301. The file
    // built with 0 stays empty and gets its own text instead of a count and OK.
    EXPECT_EQ(lines[1], "b.vdf\t6 records\tOK");
    EXPECT_EQ(lines[2], "c.vdf\tError opening file # 16");
    EXPECT_EQ(lines[6], "Validation NOT OK");
    EXPECT_EQ(lines[7], "One or more files unable to open");
    dialog.DestroyWindow();
}

} // namespace

// Whether the picture shows whole somewhere in a window's client area.
static bool shows_picture(HWND window, const std::vector<COLORREF>& picture) {
    // Pixel lists hold the width, the height and then the rows from the top, so the pixel at x 3,
    // y 2 of a picture 48 wide is at 2 + 2 * 48 + 3 = 101. In the window's list client.right is
    // the row length, as a client area begins at 0, 0.
    RECT client;
    GetClientRect(window, &client);
    const std::vector<COLORREF> shown = shown_pixels(window, 0, 0, client.right, client.bottom);
    const int w = int(picture[0]), h = int(picture[1]);
    auto matches = [&](int left, int top) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (shown[2 + (top + y) * client.right + left + x] != picture[2 + y * w + x]) return false;
        return true;
    };
    // Tries each position where the picture fits whole. A picture larger than the client area has
    // none, so the result is false without reading past the pixels.
    for (int y = 0; y + h <= client.bottom; ++y)
        for (int x = 0; x + w <= client.right; ++x)
            if (matches(x, y)) return true;
    return false;
}

// Each dialog's buttons show their pictures, not their texts, and the backup dialog paints its own picture.
TEST_F(ValidationDialogsTest, ButtonsShowTheirPicturesAndTheBackupDialogPaintsItsPicture) {
    struct Case {
        const char* what;
        // A function and not a finished dialog, so the dialogs are made one after the other and
        // just one is open at a time.
        std::function<std::unique_ptr<CDialog>()> open;
        std::vector<std::pair<int, UINT>> pictures;
    };
    auto validation = [this](int mode) {
        auto d = std::make_unique<CValidationDlg>();
        // Set before the dialog opens, because the picture on the OK button depends on the mode:
        // 272 for the vocab and 269 for a file.
        d->m_nMode = mode;
        Open(*d, IDD_VALIDATION);
        return std::unique_ptr<CDialog>(std::move(d));
    };
    const Case cases[] = {
        {"vocab validation",
         [&] { return validation(VALIDATION_MODE_VOCAB); },
         {{IDOK, 272}, {IDCANCEL, 257}, {IDC_VALIDATION_PRINT, 261}, {IDC_VALIDATION_BROWSE, 299}}},
        {"file validation",
         [&] { return validation(VALIDATION_MODE_FILE); },
         {{IDOK, 269}, {IDCANCEL, 257}, {IDC_VALIDATION_PRINT, 261}, {IDC_VALIDATION_BROWSE, 299}}},
        {"batch validation",
         [this] {
             auto d = std::make_unique<CBatchValidationDlg>();
             Open(*d, IDD_BATCH_VALIDATION);
             return std::unique_ptr<CDialog>(std::move(d));
         },
         {{IDOK, 269}, {IDCANCEL, 257}, {IDC_BATCH_PRINT, 261}}},
        {"form validation",
         [this] {
             auto d = std::make_unique<CFormValidationDlg>();
             Open(*d, IDD_FORM_VALIDATION);
             return std::unique_ptr<CDialog>(std::move(d));
         },
         {{IDOK, 261}, {IDCANCEL, 257}, {IDC_FORM_VALIDATION_LOG, 270}}},
        {"backup",
         [this] {
             auto d = std::make_unique<CVocabBackupDlg>();
             Open(*d, IDD_VOCAB_BACKUP);
             return std::unique_ptr<CDialog>(std::move(d));
         },
         {{IDOK, 288}, {IDCANCEL, 257}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CDialog> dialog = c.open();
        // Needed because a failed ASSERT inside Open ends Open alone, and the case would go on
        // with a dialog that has no window.
        ASSERT_TRUE(dialog->m_hWnd);
        for (const auto& [id, resource] : c.pictures) {
            SCOPED_TRACE(id);
            CBitmap picture;
            ASSERT_TRUE(picture.LoadBitmap(resource));
            const std::vector<COLORREF> expected = picture_pixels(picture);
            HWND button = GetDlgItem(dialog->m_hWnd, id);
            // Asks for the bitmap the button was given; the search in its pixels after this shows
            // that it is also drawn. A button can hold a bitmap and still paint its text.
            EXPECT_EQ(
                picture_pixels(reinterpret_cast<HBITMAP>(SendMessage(button, BM_GETIMAGE, IMAGE_BITMAP, 0))),
                expected);
            EXPECT_TRUE(shows_picture(button, expected));
        }
        if (std::string(c.what) == "backup") {
            CBitmap picture;
            ASSERT_TRUE(picture.LoadBitmap(284));
            // The dialog draws this picture itself when it paints, so no control can be asked for
            // it. RDW_UPDATENOW has the painting done before the call returns, and the pixels can
            // be read at once.
            RedrawWindow(dialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            EXPECT_EQ(shown_pixels(dialog->m_hWnd, 160, 115, 32, 32), picture_pixels(picture));
        }
        dialog->DestroyWindow();
    }
}
