/*
 * Runs the file dialog built-in from an assembled verb and checks what the dialog shows and what
 * the verb gets back. Each test queues its window steps first, then runs the verb, whose dialog
 * those steps read and close; the chosen path and name end up in two text part cells. Drive F
 * stands for a temporary folder. The same accented letter is UTF-8 on disk, OEM in the verb and
 * its results, and ANSI in the window, so the expected bytes differ by place.
 */
#include <cstring>

#include "core/builtins/file_open_dialog.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/commdlg_harness.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr DWORD STD_CHOOSE_FILE = 342, STD_TEXT_PART2 = 130;

class FileOpenDialogVerb : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        dir.write("Caf\xc3\xa9s/menu.vdf", "m");
        dir.write("Caf\xc3\xa9s/notes.txt", "n");
        set_drive_root('F', dir.path().c_str());
    }
    // The drive mapping is shared by the whole program, so it is cleared before the temporary
    // folder goes away with the fixture.
    void TearDown() override {
        set_drive_root('F', nullptr);
        InterpTest::TearDown();
    }
    // Runs CHOOSE FILE from a verb with the steps queued; the two results land in the text parts.
    void choose(const std::string& folder, const std::string& title,
                std::vector<std::function<void()>> steps) {
        // The steps must be queued before RunVerb, which returns only once the dialog has closed.
        for (auto& s : steps)
            desk.script(s);
        VerbAssembler v;
        v.Builtin(STD_CHOOSE_FILE)
            .Text("vdf")
            .Text("Record files")
            .Text(folder)
            .Text(title)
            .StandardNoun(STD_TEXT_PART1)
            .StandardNoun(STD_TEXT_PART2);
        EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
        EXPECT_TRUE(host.stops.empty());
        // A step left over would mean the dialog never opened or closed too early.
        EXPECT_FALSE(desk.steps_left());
    }

    TempDir dir;
    DialogDesktop desk;
};

} // namespace

TEST_F(FileOpenDialogVerb, TheChoiceComesBackAsPathAndNameInOem) {
    const std::string folder = "F:\\Caf\x82s"; // OEM, as the vocab holds it
    std::string caption, name_box, filters, files;
    choose(folder, "Choose a \x82t\x82 file", {[&] {
               char buf[64];
               GetWindowText(common_dialog(), buf, sizeof buf);
               caption = buf;
               name_box = item_text(edt1);
               for (const std::string& f : list_lines(cmb1))
                   filters += f + "|";
               for (const std::string& f : list_lines(lst1))
                   files += f + "|";
               // This choice ends the dialog, so the readings above have to come first.
               click_line(lst1, 0, true);
           }});
    EXPECT_EQ(caption, "Choose a \xe9t\xe9 file"); // ANSI on the window
    EXPECT_EQ(name_box, "vdf");
    EXPECT_EQ(filters, "Record files (vdf)|All Files (*.*)|");
    // notes.txt is in the same folder but does not match the vdf filter.
    EXPECT_EQ(files, "menu.vdf|");
    EXPECT_EQ(cell_text(text_part1_cell), "F:\\Caf\x82s\\menu.vdf");
    EXPECT_EQ(cell_text(text_part2_cell), "menu.vdf");
}

TEST_F(FileOpenDialogVerb, CancelOrAMissingFolderGiveEmptyTextsOrAnotherStart) {
    // Old contents make sure that the empty texts after Escape were written by the verb.
    value_set_text(text_part1_cell, "old", 3);
    value_set_text(text_part2_cell, "old", 3);
    choose("F:\\Caf\x82s", "", {[] { DialogDesktop::queue_key(VK_ESCAPE); }});
    EXPECT_EQ(cell_text(text_part1_cell), "");
    EXPECT_EQ(cell_text(text_part2_cell), "");
    // A folder that is not there: the dialog starts in the current one, and the path must exist.
    KeepCurrentDirectory keep;
    std::filesystem::current_path(dir.path());
    std::string folder_line, caption;
    choose("F:\\nowhere", "", {[&] {
               folder_line = item_text(stc1);
               char buf[64];
               GetWindowText(common_dialog(), buf, sizeof buf);
               caption = buf;
               // The typed name is ANSI and relative to the current folder, and it is accepted
               // although the filter is vdf.
               type_into(edt1, "Caf\xe9s\\notes.txt", true);
           }});
    EXPECT_EQ(folder_line, windows_path(dir.path()));
    EXPECT_EQ(caption, "Open");
    EXPECT_EQ(cell_text(text_part2_cell), "notes.txt");
}
