// The export and import dialogs, run modally on the headless desktop: sessions of a destination file as it
// was, what the developer types and answers, and the file, status line and boxes afterwards; the text file
// check, Enter in the file field, the file dialog and the step-through setting of the import.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "core/base/message_box.h"
#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "platform/devices/help.h"
#include "platform/framework/cwnd.h"
#include "tests/support/commdlg_harness.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/host/tool_host.h"
#include "tools/textdlg/export_vocab_dlg.h"
#include "tools/textdlg/import_vocab_dlg.h"

namespace {

constexpr const char* kStartStatus =
    "Enter the name of the item to export and then click on the Export button";

// Reads a control's text through a fixed buffer, so at most 4095 characters come back. Comparisons
// with a whole file hold only for files shorter than that.
std::string window_text(HWND dialog, int id) {
    char text[4096] = {};
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// Runs the real dialogs against a vocab with two items. A test queues its steps on desk before
// DoModal; they are carried out in order while the dialog is open, and what they read is checked
// after it has closed.
class VocabTextDialogsTest : public VocabTextTest {
protected:
    void SetUp() override {
        // The base comes first: it opens the vocab into which SMALL and PRICE are imported below.
        VocabTextTest::SetUp();
        desk.ProgramResources("vocab_text.rct");
        runtimeServices_.ToolHost(&host_);
        // A known text to start with, so that a test can see whether a dialog puts the status line
        // back when it closes.
        host_.SetStatusText("Ready");
        // SMALL is a verb, which can be exported. PRICE is a noun, which the export turns down.
        ASSERT_FALSE(Import(VerbBlock("SMALL", Line({"COPY", "1", "N"})) + "noun=PRICE\r\n\r\n")) << result_;
        boxes_.boxes.clear();
    }

    // The box texts shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.boxes)
            texts.push_back(box.text);
        return texts;
    }

    // The text a fresh export of the item gives.
    static std::string ExportOf(const std::string& name) { return CVocabText().ExportText(name); }

    DialogDesktop desk;
    ToolHost host_;
};

// Each case is one full session: the file as it was, the item typed, the answer given, and then
// the file, status line and boxes. A case that must not write has to leave the old bytes
// untouched, or no file at all.
TEST_F(VocabTextDialogsTest, ExportSessionsWriteTheFileOnlyWhenTheyShould) {
    // Taken before any session runs, and the boxes are cleared afterwards so that this direct
    // export cannot add to what the cases count.
    const std::string exported = ExportOf("SMALL");
    const std::string old = "verb=OLD\r\nnumber of objects=0\r\n\r\n";
    boxes_.boxes.clear();
    // In before and after, "old", "new" and "old+new" are short names that the loop replaces by
    // the real texts. The question is asked only when the file holds data, and before the item is
    // looked up: a missing item in a filled file gives the question first and "Item not found"
    // second.
    const struct {
        const char* name;
        const char* before; // nullptr: no such file
        std::string item;
        std::vector<int> answers;
        bool failWrite;
        const char* after; // nullptr: still no such file
        std::string status;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a new file", nullptr, "SMALL", {}, false, "new", "Done!", {}},
        {"an empty file, asked nothing", "", "SMALL", {}, false, "new", "Done!", {}},
        {"Yes adds", "old", "SMALL", {BOX_RESULT_YES}, false, "old+new", "Done!", {"question"}},
        {"No replaces", "old", "SMALL", {BOX_RESULT_NO}, false, "new", "Done!", {"question"}},
        {"Cancel leaves the file",
         "old",
         "SMALL",
         {BOX_RESULT_CANCEL},
         false,
         "old",
         kStartStatus,
         {"question"}},
        {"no item name", "old", "", {}, false, "old", kStartStatus, {"You must enter an item name!"}},
        {"a noun", nullptr, "PRICE", {}, false, nullptr, EXPORT_NOTHING_TEXT, {"Item not supported"}},
        {"no such item",
         "old",
         "NOSUCH",
         {},
         false,
         "old",
         EXPORT_NOTHING_TEXT,
         {"question", "Item not found"}},
        {"a failed replacement",
         "old",
         "SMALL",
         {BOX_RESULT_NO},
         true,
         "old",
         EXPORT_FAILED_TEXT,
         {"question", "failed"}},
        {"a failed addition",
         "old",
         "SMALL",
         {BOX_RESULT_YES},
         true,
         "old",
         EXPORT_FAILED_TEXT,
         {"question", "failed"}},
    };
    const std::string question = "The file you want to write the vocab text to exists and contains data.  "
                                 "Yes append data, No to overwrite.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = path("vocab.txt");
        // Each case starts from its own state, since the case before may have left the file
        // behind. An empty before then creates a file of length 0, which differs from having no
        // file.
        std::remove(output.c_str());
        if (c.before) std::ofstream(output, std::ios::binary) << (std::string(c.before) == "old" ? old : "");
        boxes_.boxes.clear();
        boxes_.answers = c.answers;
        host_.SetStatusText("Ready");
        std::string status, view, initialFile;
        CExportVocabDlg dialog;
        // This step fills the fields and queues the click on Export. It runs inside DoModal, not
        // here, so the variables it captures must live until the dialog has closed.
        desk.script([&] {
            HWND d = GetActiveWindow();
            initialFile = window_text(d, IDC_EXPORT_FILE);
            SetDlgItemText(d, IDC_EXPORT_ITEM, c.item.c_str());
            SetDlgItemText(d, IDC_EXPORT_FILE, output.c_str());
            DialogDesktop::queue_click(GetDlgItem(d, IDOK));
        });
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        // A write beyond the file size limit raises SIGXFSZ, which would end the test process.
        // With the signal ignored, the write fails with an error instead, and that is what the
        // dialog has to handle.
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Runs after the export. The status line has to be read now, because closing the dialog
        // puts "Ready" back.
        desk.script([&] {
            HWND d = GetActiveWindow();
            status = host_.StatusText();
            view = window_text(d, IDC_VOCAB_TEXT_VIEW);
            DialogDesktop::queue_click(GetDlgItem(d, IDCANCEL));
        });
        if (c.failWrite) {
            // Any write of the new text fails: a file may grow only a little beyond the old text.
            struct rlimit small = saved;
            // The old text is 33 bytes long, so the limit is 37: the old content still fits, but
            // neither the addition nor the replacement does. Only the soft limit is lowered, which
            // lets the process raise it again.
            small.rlim_cur = old.size() + 4;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // Export leaves the dialog open, so each session ends through the Cancel button of the
        // second step.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Put back right after the dialog, before anything else in the process has to write a
        // file.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);

        EXPECT_EQ(initialFile, "vocab.txt");
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(host_.StatusText(), "Ready");
        std::vector<std::string> boxes = Boxes();
        // Two long texts are cut to one word for the table. The failure text contains the path of
        // the output file, which differs from run to run, so only its fixed part and that path are
        // looked for.
        for (std::string& box : boxes) {
            if (box == question) box = "question";
            if (box.find("could not be written to " + output) != std::string::npos) box = "failed";
        }
        EXPECT_EQ(boxes, c.boxes);
        // No file is expected, so there is nothing to read and the checks of content and view are
        // skipped.
        if (!c.after) {
            EXPECT_FALSE(CUtilities().FileExists(output));
            continue;
        }
        // Turns the short name into bytes. "old+new" expects the export directly behind the old
        // text, with nothing between them.
        const std::string expected = std::string(c.after) == "new"       ? exported
                                     : std::string(c.after) == "old+new" ? old + exported
                                                                         : old;
        EXPECT_EQ(read_file(output), expected);
        // The view shows the file after an export, and is emptied by every Export.
        if (!c.item.empty() && c.answers != std::vector<int>{BOX_RESULT_CANCEL}) {
            // Also holds when the write failed or the item was not found: the view then shows the
            // old file, or nothing where there is no file.
            EXPECT_EQ(view, CUtilities().ReadTextFile(output));
        }
    }
    // A step left over would mean that a dialog closed earlier than its script expected.
    EXPECT_FALSE(desk.steps_left());
}

// Checks the name field both ways, by typed characters and by text set from the program.
TEST_F(VocabTextDialogsTest, TheItemNameIsCutTo31CharactersAndUpperCasedWhenTheSettingIsOn) {
    g_app_settings.lowerToUpper = 1;
    const std::string output = path("vocab.txt");
    std::string typed;
    CExportVocabDlg dialog;
    desk.script([&] {
        HWND d = GetActiveWindow();
        SetDlgItemText(d, IDC_EXPORT_FILE, output.c_str());
        HWND name = GetDlgItem(d, IDC_EXPORT_ITEM);
        SetFocus(name);
        // 45 characters are typed: 5 of "small" and 40 times x. The field keeps 31, so 26 of the x
        // remain.
        DialogDesktop::queue_text("small" + std::string(40, 'x'));
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        typed = window_text(d, IDC_EXPORT_ITEM);
        // Text set this way must be upper-cased too. The next step reads the field again, once the
        // dialog has dealt with the change.
        SetDlgItemText(d, IDC_EXPORT_ITEM, "small");
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        typed += "|" + window_text(d, IDC_EXPORT_ITEM);
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(typed, "SMALL" + std::string(26, 'X') + "|SMALL");
    // The developer gave the name in small letters, yet the item SMALL was found and written.
    EXPECT_EQ(read_file(output), ExportOf("SMALL"));
}

// What counts is the file named in the field at the moment of Import, even if another one is still
// shown in the view.
TEST_F(VocabTextDialogsTest, ImportSessionsImportTheFileTheFieldNames) {
    const std::string one = path("one.txt"), two = path("two.txt"), empty = path("empty.txt");
    std::ofstream(one, std::ios::binary) << VerbBlock("ONE", Line({"COPY", "1", "N"}));
    std::ofstream(two, std::ios::binary) << VerbBlock("TWO", Line({"COPY", "2", "N"}));
    std::ofstream(empty, std::ios::binary) << "";
    // Each step: the file typed into the field, and how the developer goes on: Tab (the field loses the
    // focus), Enter (Import at once, the field keeps the focus), or Tab and then Import.
    enum Then { TAB, ENTER, TAB_IMPORT };
    struct Step {
        std::string file;
        Then then;
    };
    // An empty status means that the status line is not checked. An empty view must be empty;
    // otherwise it names the verb whose text must be shown. A missing file is reported on leaving
    // the field and again on Import, hence two boxes. In the fourth case the view still shows ONE,
    // yet ONE must not be imported.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> made;
        std::vector<std::string> notMade;
        std::string status;
        std::vector<std::string> boxes;
        std::string view;
    } cases[] = {
        {"Tab, then Import", {{one, TAB_IMPORT}}, {"ONE"}, {}, IMPORT_DONE_TEXT, {}, "ONE"},
        {"Enter in the field imports the file it names, not the one loaded before",
         {{one, TAB}, {two, ENTER}},
         {"TWO"},
         {"ONE"},
         IMPORT_DONE_TEXT,
         {},
         "TWO"},
        {"a file that does not exist",
         {{path("none.txt"), TAB_IMPORT}},
         {},
         {},
         "",
         {"File does not exist", "File does not exist"},
         ""},
        {"Enter on a file that does not exist after another was loaded",
         {{one, TAB}, {path("none.txt"), ENTER}},
         {},
         {"ONE"},
         "",
         // Enter, and then leaving the field for Cancel.
         {"File does not exist", "File does not exist"},
         "ONE"},
        {"an empty file",
         {{empty, TAB_IMPORT}},
         {},
         {},
         IMPORT_NOTHING_TEXT,
         {"File does not contain data"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each session in a vocab of its own.
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        // The place of the case in the table makes the file name unique: v0.vdf for the first
        // case, v1.vdf for the second.
        const std::string fresh = path(std::string("v") + std::to_string(&c - cases) + ".vdf");
        ASSERT_EQ(vocab_create_empty(fresh), 1);
        CVocab opened;
        ASSERT_TRUE(opened.Open(fresh, 0));
        // From here on Find and KindOf look into the fresh vocab, so a verb made by an earlier
        // case cannot be mistaken for one made by this case.
        set_vocab_handle(opened.m_handle);
        boxes_.boxes.clear();
        host_.SetStatusText("");
        std::string status, view;
        CImportVocabDlg dialog;
        // The queued steps use step by reference and run later, within DoModal. They rely on
        // c.steps staying alive until then, which it does as part of the table.
        for (const Step& step : c.steps) {
            desk.script([&] {
                HWND d = GetActiveWindow();
                HWND field = GetDlgItem(d, IDC_IMPORT_FILE);
                SetFocus(field);
                SetWindowText(field, step.file.c_str());
                // Queued, not sent: the key is handled after this step has returned, when the
                // field already holds the new name.
                DialogDesktop::queue_key(step.then == ENTER ? VK_RETURN : VK_TAB);
            });
            // A step of its own, so that the Tab has loaded the file before Import is clicked.
            if (step.then == TAB_IMPORT)
                desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDOK)); });
        }
        desk.script([&] {
            HWND d = GetActiveWindow();
            status = host_.StatusText();
            view = window_text(d, IDC_VOCAB_TEXT_VIEW);
            // Moving the focus to Cancel makes the field lose it if it still has it, as after
            // Enter. That sets off the file check once more and accounts for the second box of the
            // fourth case.
            SetFocus(GetDlgItem(d, IDCANCEL));
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        for (const std::string& name : c.made)
            EXPECT_EQ(KindOf(name), DWORD(ITEM_USER_VERB)) << name;
        // Find gives 0 for a name the vocab does not have.
        for (const std::string& name : c.notMade)
            EXPECT_EQ(Find(name), 0u) << name;
        if (!c.status.empty()) {
            EXPECT_EQ(status, c.status);
        }
        EXPECT_EQ(Boxes(), c.boxes);
        // First only whether there is text at all; the content is looked at below, and only where
        // a verb is expected.
        EXPECT_EQ(view.empty(), c.view.empty());
        if (!c.view.empty()) {
            EXPECT_NE(view.find("verb=" + c.view), std::string::npos);
        }
        // The dialog restores the text it found on opening, here the empty one set before the
        // session.
        EXPECT_EQ(host_.StatusText(), "");
    }
    EXPECT_FALSE(desk.steps_left());
}

// A form and its many element blocks, imported through the dialog, and the same file imported again.
TEST_F(VocabTextDialogsTest, AFormOfManyElementsImportsWholeThroughTheDialog) {
    const std::string file = path("form.txt");
    std::string text = "form=MANY\r\nWidth=640\r\n\r\n";
    // Name and horizontal position are both made from n, so an element that is lost, doubled or
    // out of order shows up in the checks below.
    for (int n = 0; n < 500; ++n)
        text += "element=Edit field\r\nelement name=E" + std::to_string(n) +
                "\r\nparent form=MANY\r\nHorizontal position=" + std::to_string(n) + "\r\n\r\n";
    std::ofstream(file, std::ios::binary) << text;
    for (const char* session : {"first import", "the same file again"}) {
        SCOPED_TRACE(session);
        std::string status;
        CImportVocabDlg dialog;
        desk.script([&] {
            HWND field = GetDlgItem(GetActiveWindow(), IDC_IMPORT_FILE);
            SetFocus(field);
            SetWindowText(field, file.c_str());
            DialogDesktop::queue_key(VK_TAB);
        });
        desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDOK)); });
        desk.script([&] {
            status = host_.StatusText();
            DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(status, IMPORT_DONE_TEXT);
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        Item form(Read(Find("MANY")));
        ASSERT_NE(form.item, nullptr);
        ASSERT_EQ(form->form.elementCount, 500u);
        // Steps of 71 take eight samples spread over the form: 0, 71, 142 and so on up to 497.
        for (DWORD e = 0; e < 500; e += 71) {
            EXPECT_EQ(form->form.elements[e].number, e);
            EXPECT_EQ(GetElementName(&form->form.elements[e]), "E" + std::to_string(e));
            // Property 0 is the horizontal position, which the text set to the element's own
            // number.
            EXPECT_EQ(GetElementIntProperty(&form->form.elements[e], 0), e);
        }
    }
    EXPECT_FALSE(desk.steps_left());
}

// Follows a file picked in the file dialog into the field and the view, and the step-through box
// from the dialog through the host to the import.
TEST_F(VocabTextDialogsTest, ThePickedFileIsLoadedAndStepThroughReachesTheImport) {
    TempDir work;
    const std::string picked = work.path() + "/picked.txt";
    std::ofstream(picked, std::ios::binary) << VerbBlock("PICKED", Line({"COPY", "1", "N"}));
    char cwd[4096] = {};
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The bare name "picked.txt" typed into the file dialog is meant relative to the current
    // directory, so the test moves there for the time of the dialog.
    ASSERT_EQ(chdir(work.path().c_str()), 0);
    std::string field, view, browsing;
    CImportVocabDlg dialog;
    desk.script([&] {
        HWND d = GetActiveWindow();
        CheckDlgButton(d, IDC_IMPORT_STEP_THROUGH, BST_CHECKED);
        // Opens the file dialog on top of the import dialog. The next step therefore runs inside
        // the file dialog, and the one after it in the import dialog again.
        DialogDesktop::queue_click(GetDlgItem(d, IDC_IMPORT_BROWSE));
    });
    desk.script([&] {
        // The prompt stands in the status line only while a file is being chosen, so it has to be
        // read here.
        browsing = host_.StatusText();
        type_into(edt1, "picked.txt", true);
    });
    desk.script([&] {
        HWND d = GetActiveWindow();
        field = window_text(d, IDC_IMPORT_FILE);
        // The picked file is already in the view although the field was not left by Tab: choosing
        // it loads it.
        view = window_text(d, IDC_VOCAB_TEXT_VIEW);
        DialogDesktop::queue_click(GetDlgItem(d, IDOK));
    });
    desk.script([&] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Goes back before work is destroyed, so that the process does not stay in a directory that is
    // removed.
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(browsing, "Select the text file to import");
    EXPECT_NE(field.find("picked.txt"), std::string::npos) << field;
    EXPECT_NE(view.find("verb=PICKED"), std::string::npos);
    EXPECT_EQ(KindOf("PICKED"), DWORD(ITEM_USER_VERB));
    // The host still holds the setting after the dialog has closed.
    EXPECT_TRUE(host_.ImportStepThrough());
    // With the step-through setting on, the import showed a box before it made the verb.
    ASSERT_FALSE(boxes_.boxes.empty());
    // A result of 0 means that the box text begins with "Creating"; the name of the item may
    // follow.
    EXPECT_EQ(boxes_.boxes[0].text.find("Creating"), 0u);
    host_.SetImportStepThrough(false);
}

TEST_F(VocabTextDialogsTest, F1OpensTheMenuHelpAtEachDialogsContext) {
    // Opens a dialog, presses F1, closes it and returns the help request it made. Earlier requests
    // are cleared first, so the one found belongs to this dialog.
    const auto f1 = [&](CDialog& dialog) {
        help_requests_clear();
        desk.script([] {
            // F1 is pressed on a button, which shows that the help does not depend on the focus
            // being in a text field.
            SetFocus(GetDlgItem(GetActiveWindow(), IDOK));
            DialogDesktop::queue_key(VK_F1);
        });
        desk.script([] { DialogDesktop::queue_click(GetDlgItem(GetActiveWindow(), IDCANCEL)); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        const std::vector<HelpRequest> requests = help_requests();
        EXPECT_EQ(requests.size(), 1u);
        // When no request was made, the check above has already failed; an empty request is
        // returned because front() must not be called on an empty vector.
        return requests.empty() ? HelpRequest() : requests.front();
    };
    CExportVocabDlg exportDialog;
    CImportVocabDlg importDialog;
    // Both dialogs share one help file and differ only in the context number, so a mix-up of the
    // two would show here.
    const struct {
        CDialog* dialog;
        DWORD context;
    } cases[] = {{&exportDialog, 1612}, {&importDialog, 1613}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        const HelpRequest request = f1(*c.dialog);
        EXPECT_TRUE(request.html);
        EXPECT_EQ(request.file, "ostmenu.chm");
        EXPECT_EQ(request.command, HH_HELP_CONTEXT);
        EXPECT_EQ(request.context, c.context);
    }
}

} // namespace
