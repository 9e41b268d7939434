/*
 * Drives GetOpenFileNameA and GetSaveFileNameA against a small folder tree mounted as drive D:,
 * with scripted clicks and keys in place of a user. The fixture fills one OPENFILENAMEA whose
 * pointers lead into its own buffers, so each test adjusts that structure, runs the dialog and
 * reads the answer from the same place. Steps have to be queued before the dialog call, because
 * the call returns only once a step has closed the dialog. Whatever a test wants to know about the
 * controls is therefore copied out inside a step, and checked after the call.
 */
#include <cstring>
#include <filesystem>

#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "tests/support/commdlg_harness.h"
#include "tests/support/temp_dir.h"

namespace {

// A folder tree reached as drive D:, with the dialog's desktop.
class FileDialogTest : public ::testing::Test {
protected:
    // The names are picked to tell the rules apart: mixed letter case for sorting and matching, a
    // blank for quoting, a second extension for the filters, and a leading dot for a file that
    // matches *.vdf but is absent from the expected lists.
    void SetUp() override {
        dir.write("Data Files/report.vdf", "r");
        dir.write("Data Files/notes.txt", "n");
        dir.write("Data Files/READ ME.VDF", "m");
        // The name is converted to UTF-8 for the disk, while the tests expect the dialog to list
        // and return it with the single byte E9.
        dir.write(ansi_to_utf8("Data Files/Caf\xE9.vdf"), "c");
        dir.write("Data Files/.hidden.vdf", "h");
        dir.mkdir("Data Files/sub");
        dir.mkdir("Data Files/Another");
        dir.write("top.vdf", "t");
        set_drive_root('D', dir.path().c_str());
        // The responder reads answer when a box appears, not when it is installed, so a test can
        // change the reply between runs.
        set_message_box_responder([this](const MessageBoxInfo& m) {
            boxes.push_back(m.text);
            return answer;
        });
        std::memset(file, 0, sizeof file);
        std::memset(title, 0, sizeof title);
        ofn.lStructSize = sizeof ofn;
        // Each filter is a pair of strings, label then pattern, each ended by a null. The
        // literal's own terminator supplies the second null that closes the list. nFilterIndex
        // counts the pairs from 1.
        ofn.lpstrFilter = "VDF Files (*.vdf)\0*.vdf\0All Files (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = "D:\\Data Files";
        ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    }
    // Runs before the members are destroyed, so D: stops pointing at the temporary folder while
    // that folder still exists.
    void TearDown() override { set_drive_root('D', nullptr); }

    // Runs the open (or save) dialog with the steps queued.
    BOOL run(std::vector<std::function<void()>> steps, bool save = false) {
        // The whole script is queued first, since the call below holds this thread until the
        // dialog ends.
        for (auto& s : steps)
            desk.script(s);
        BOOL r = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
        // A step left over means the dialog closed earlier than the script expected, which would
        // otherwise pass unnoticed when the return value happens to match.
        EXPECT_FALSE(desk.steps_left());
        return r;
    }

    TempDir dir;
    DialogDesktop desk;
    OPENFILENAMEA ofn{};
    // Goes both ways: the initial name or pattern on the way in, the chosen path or paths on the
    // way out. A run's result is thus the next run's initial name unless the test clears it.
    char file[260];
    char title[64];
    std::vector<std::string> boxes;
    // The button the responder reports for each message box.
    int answer = IDOK;
};

} // namespace

TEST_F(FileDialogTest, ShowsTheFolderFilteredAndReturnsTheTypedName) {
    ofn.lpstrTitle = "Pick a File";
    // A pattern given as the initial name is expected to appear as it stands in the name box.
    std::strcpy(file, "*.vdf");
    std::vector<std::string> files, folders, drives;
    std::string caption, folder_line, name_box;
    // The controls exist only while the dialog is up, so the step copies their texts into locals
    // before it types the name that ends the run.
    ASSERT_TRUE(run({[&] {
        char buf[64];
        GetWindowText(common_dialog(), buf, sizeof buf);
        caption = buf;
        files = list_lines(lst1);
        folders = list_lines(lst2);
        drives = list_lines(cmb2);
        folder_line = item_text(stc1);
        name_box = item_text(edt1);
        // With true as its last argument, type_into also confirms the entry. This one step
        // therefore both fills the box and closes the dialog.
        type_into(edt1, "report.vdf", true);
    }}));
    EXPECT_EQ(caption, "Pick a File");
    EXPECT_EQ(name_box, "*.vdf");
    EXPECT_EQ(files, (std::vector<std::string>{"Caf\xE9.vdf", "READ ME.VDF", "report.vdf"}));
    // The folder list is a tree: the root, the open folder, then its subfolders, with two blanks
    // of indent for each level.
    EXPECT_EQ(folders, (std::vector<std::string>{"D:\\", "  Data Files", "    Another", "    sub"}));
    EXPECT_EQ(folder_line, "D:\\Data Files");
    EXPECT_NE(std::find(drives.begin(), drives.end(), "d: [" + dir.path() + "]"), drives.end());
    EXPECT_STREQ(file, "D:\\Data Files\\report.vdf");
    // "D:\\" takes 3 characters, "Data Files" 10 and the next backslash 1, so the name starts at
    // offset 14. "report." is 7 more, which puts the extension at 21.
    EXPECT_EQ(ofn.nFileOffset, 14);
    EXPECT_EQ(ofn.nFileExtension, 21);
    EXPECT_STREQ(title, "report.vdf");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The path the program gets names the file.
    EXPECT_EQ(map_path(file), dir / "Data Files/report.vdf");
}

TEST_F(FileDialogTest, FoldersFiltersAndPicksFromTheLists) {
    // A null result means the case ends by cancelling, so run must return FALSE and the buffer is
    // not compared.
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        const char* result;
    };
    std::vector<std::string> after_filter, after_pattern;
    std::string folder_after_change;
    Case cases[] = {
        {"a typed folder, then a name relative to it",
         {[] { type_into(edt1, "sub", true); },
          [&] {
              folder_after_change = item_text(stc1);
              // Resolved from the folder just entered: "..\\notes.txt" from D:\\Data Files\\sub
              // gives D:\\Data Files\\notes.txt.
              type_into(edt1, "..\\notes.txt", true);
          }},
         "D:\\Data Files\\notes.txt"},
        {"another filter",
         {[] { choose_line(cmb1, "All Files (*.*)"); },
          [&] {
              // Read in a step of its own, after the filter change has refilled the list.
              after_filter = list_lines(lst1);
              type_into(edt1, "notes.txt", true);
          }},
         "D:\\Data Files\\notes.txt"},
        {"a typed pattern",
         {[] { type_into(edt1, "*.txt", true); },
          [&] {
              // Typing a pattern refilters the list and leaves the dialog open, so this step still
              // has to end it with Escape.
              after_pattern = list_lines(lst1);
              DialogDesktop::queue_key(VK_ESCAPE);
          }},
         nullptr},
        {"a picked name with a non-ASCII letter",
         {[] { click_line(lst1, 0); }, [] { DialogDesktop::queue_key(VK_RETURN); }},
         "D:\\Data Files\\Caf\xE9.vdf"},
        {"a double-clicked name with a blank",
         {[] { click_line(lst1, 1, true); }},
         "D:\\Data Files\\READ ME.VDF"},
        {"a double-clicked folder",
         {[] { click_line(lst2, 0, true); }, [] { type_into(edt1, "top.vdf", true); }},
         "D:\\top.vdf"},
        {"a full path typed", {[] { type_into(edt1, "D:\\top.vdf", true); }}, "D:\\top.vdf"},
        {"another case", {[] { type_into(edt1, "REPORT.VDF", true); }}, "D:\\Data Files\\REPORT.VDF"},
        {"cancelled", {[] { click_item(IDCANCEL); }}, nullptr},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Buffer and filter index are reset for each case, or the path and filter of the case
        // before would become the starting state of this one.
        std::strcpy(file, "");
        ofn.nFilterIndex = 1;
        EXPECT_EQ(run(c.steps), c.result != nullptr);
        // Zero is expected for cancelled cases too, which is how a caller tells a cancel from a
        // failure.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        if (c.result) {
            EXPECT_STREQ(file, c.result);
            // The case is recognised by its label, so renaming "another filter" in the table means
            // changing this string as well.
            EXPECT_EQ(ofn.nFilterIndex, std::strcmp(c.what, "another filter") == 0 ? 2u : 1u);
        }
    }
    EXPECT_EQ(folder_after_change, "D:\\Data Files\\sub");
    // notes.txt stands before READ ME.VDF, so the order ignores letter case; plain byte order
    // would put the capital R first.
    EXPECT_EQ(after_filter,
              (std::vector<std::string>{"Caf\xE9.vdf", "notes.txt", "READ ME.VDF", "report.vdf"}));
    EXPECT_EQ(after_pattern, (std::vector<std::string>{"notes.txt"}));
}

TEST_F(FileDialogTest, TheFlagsCheckTheName) {
    struct Case {
        const char* what;
        DWORD flags;
        bool save;
        const char* def_ext;
        const char* typed;
        int answer;             // to the message box
        const char* box_starts; // the message shown, or null for none
        const char* result;     // null: the dialog stays and is then cancelled
    };
    const Case cases[] = {
        {"a file that must exist", OFN_FILEMUSTEXIST, false, nullptr, "missing.vdf", IDOK,
         "D:\\Data Files\\missing.vdf\nFile not found.", nullptr},
        {"a folder that must exist", OFN_PATHMUSTEXIST, false, nullptr, "nowhere\\x.vdf", IDOK,
         "D:\\Data Files\\nowhere\\x.vdf\nThe path does not exist.", nullptr},
        {"a new file may be named", OFN_PATHMUSTEXIST, true, nullptr, "new file.vdf", IDOK, nullptr,
         "D:\\Data Files\\new file.vdf"},
        {"the default extension", 0, true, "vdf", "new", IDOK, nullptr, "D:\\Data Files\\new.vdf"},
        {"replacing, confirmed", OFN_OVERWRITEPROMPT, true, "vdf", "report", IDYES,
         "D:\\Data Files\\report.vdf already exists.", "D:\\Data Files\\report.vdf"},
        {"replacing, refused", OFN_OVERWRITEPROMPT, true, "vdf", "report", IDNO,
         "D:\\Data Files\\report.vdf already exists.", nullptr},
        {"creating, confirmed", OFN_CREATEPROMPT, false, nullptr, "made.txt", IDYES,
         "D:\\Data Files\\made.txt\nThis file does not exist.", "D:\\Data Files\\made.txt"},
        {"a name that cannot be a file name", 0, true, nullptr, "a<b", IDOK,
         "D:\\Data Files\\a<b\nThe file name is not valid.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        answer = c.answer;
        std::strcpy(file, "");
        // Assigned afresh, which drops the fixture's OFN_PATHMUSTEXIST; only cases that name that
        // flag have it.
        ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | c.flags;
        // The extension is added before the file is looked up: "report" with "vdf" becomes
        // report.vdf, which exists and so raises the overwrite question.
        ofn.lpstrDefExt = c.def_ext;
        std::vector<std::function<void()>> steps = {[&] { type_into(edt1, c.typed, true); }};
        // After a refusal the dialog stays open, so a second step must cancel it or the call would
        // not return.
        if (!c.result) steps.push_back([] { click_item(IDCANCEL); });
        EXPECT_EQ(run(steps, c.save), c.result != nullptr);
        // An ASSERT, because the next check reads boxes[0].
        ASSERT_EQ(boxes.size(), c.box_starts ? 1u : 0u);
        if (c.box_starts) {
            EXPECT_EQ(boxes[0].substr(0, std::strlen(c.box_starts)), c.box_starts);
        }
        if (c.result) {
            EXPECT_STREQ(file, c.result);
        }
    }
    ofn.lpstrDefExt = nullptr;
}

TEST_F(FileDialogTest, SeveralFilesComeBackInTheExplorerForm) {
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    ASSERT_TRUE(run({[] { type_into(edt1, "\"report.vdf\" \"READ ME.VDF\"", true); }}));
    // The folder with its null takes 14 bytes, report.vdf 11, READ ME.VDF 12, and one more null
    // ends the list: 38. The length is passed explicitly because a plain string comparison would
    // stop at the first null.
    EXPECT_EQ(std::string(file, 38), std::string("D:\\Data Files\0report.vdf\0READ ME.VDF\0\0", 38));
    EXPECT_EQ(ofn.nFileOffset, 14);
    // Picked with the mouse: both names go into the box in double quotes.
    std::memset(file, 0, sizeof file);
    std::string typed;
    ASSERT_TRUE(run({[] { click_line(lst1, 1); },
                     [] {
                         HWND list = GetDlgItem(common_dialog(), lst1);
                         RECT r{};
                         SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
                         input_vk(VK_CONTROL, true);
                         DialogDesktop::queue_click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                         input_vk(VK_CONTROL, false);
                     },
                     [&] {
                         typed = item_text(edt1);
                         DialogDesktop::queue_key(VK_RETURN);
                     }}));
    EXPECT_EQ(typed, "\"READ ME.VDF\" \"report.vdf\"");
    // The names follow their order in the name box: report.vdf came first when typed that way,
    // READ ME.VDF comes first here.
    EXPECT_EQ(std::string(file, 38), std::string("D:\\Data Files\0READ ME.VDF\0report.vdf\0\0", 38));
}

TEST_F(FileDialogTest, FailuresAreReportedAsExtendedErrors) {
    // A buffer too small: the size needed in its first two bytes.
    ofn.nMaxFile = 8;
    EXPECT_FALSE(run({[] { type_into(edt1, "report.vdf", true); }}));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD need;
    std::memcpy(&need, file, sizeof need);
    // The path has 14 + 10 = 24 characters, and its closing null makes 25.
    EXPECT_EQ(need, 25);
    ofn.nMaxFile = sizeof file;
    // An initial name that is no file name.
    std::strcpy(file, "a|b");
    // Called without steps, as the refusal must come before there is a dialog to work.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
    // A structure of another size.
    ofn.lStructSize = 12;
    // The bad name was not replaced by the test, yet the size error is expected, so the structure
    // size has to be checked first.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(FileDialogTest, TheCurrentDirectoryMovesOnlyWithoutNoChangeDir) {
    KeepCurrentDirectory keep;
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(run({[] { type_into(edt1, "report.vdf", true); }}));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()));
    // Without the flag, the folder of the chosen file becomes the current directory of the whole
    // process.
    ofn.Flags &= ~OFN_NOCHANGEDIR;
    ASSERT_TRUE(run({[] { type_into(edt1, "report.vdf", true); }}));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir / "Data Files"));
}

TEST_F(FileDialogTest, ReadOnlyBoxAndWhereTheDialogStarts) {
    struct Case {
        const char* what;
        const char* file;
        const char* initial_dir;
        DWORD flags;
        // Empty stands for the current directory, whose path is known only at run time.
        std::string folder; // where the dialog opens
        bool read_only_shown;
    };
    // In the second case the folder within the initial name wins over lpstrInitialDir, even though
    // x.vdf does not exist there.
    const Case cases[] = {
        {"the initial folder", "", "D:\\Data Files", OFN_HIDEREADONLY, "D:\\Data Files", false},
        {"the folder of the initial name", "D:\\Data Files\\sub\\x.vdf", "D:\\", 0, "D:\\Data Files\\sub",
         true},
        {"an initial folder that is not there", "", "D:\\gone", 0, "", true},
    };
    KeepCurrentDirectory keep;
    // A folder that no case names, so falling back to the current directory cannot be mistaken for
    // another outcome.
    std::filesystem::current_path(dir / "Data Files/Another");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(file, c.file);
        ofn.lpstrInitialDir = c.initial_dir;
        ofn.Flags = OFN_READONLY | c.flags;
        std::string folder;
        bool shown = false, checked = false;
        ASSERT_FALSE(run({[&] {
            folder = item_text(stc1);
            HWND box = GetDlgItem(common_dialog(), chx1);
            shown = IsWindowVisible(box);
            checked = IsDlgButtonChecked(common_dialog(), chx1) == BST_CHECKED;
            DialogDesktop::queue_key(VK_ESCAPE);
        }}));
        EXPECT_EQ(folder, c.folder.empty() ? windows_path(dir / "Data Files/Another") : c.folder);
        EXPECT_EQ(shown, c.read_only_shown);
        // OFN_READONLY ticks the box even in the case where OFN_HIDEREADONLY keeps it out of
        // sight.
        EXPECT_TRUE(checked);
    }
}
