// The development menu bar's command handlers: what each refuses (the editor, an open editor window, an open
// recap), what it opens, the commands whose dialogs this version does not have, the help files asked for, and
// a form name the vocab does not hold.
#include <cstring>
#include <filesystem>
#include <set>

#include "core/vocab/vocab.h"
#include "files/validation/program_vocab.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "platform/base/codepage.h"
#include "platform/devices/help.h"
#include "platform/testing/driver.h"
#include "shell/app/about_dlg.h"
#include "shell/app/alter_toolbar.h"
#include "shell/app/app_pump.h"
#include "shell/app/ide_commands.h"
#include "shell/app/system_host.h"
#include "shell/app/tool_host.h"
#include "tests/core/vocab/vocab_test_util.h"
#include "tests/forms/runtime/form_fixture.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/shell/app/shell_fixture.h"
#include "tools/host/tool_host.h"

#include "tools/formedit/form_editor_dlg.h"

namespace {

using IdeCommandsTest = ShellTest;

// Expected texts are looked up by number, so a case names the message it wants and does not repeat
// its wording.
std::string message(long number) {
    return CMessageFile().LoadText(number);
}

// The state a command meets: the flags of the application object it reads.
struct CommandState {
    // The cases fill these fields by position: {1, 0, 1, 0} means the editor is active and the
    // graphical editor is open, and {} means nothing is open.
    BYTE editorActive = 0;
    BYTE formEditorOpen = 0;
    BYTE graphEditorOpen = 0;
    BYTE recapOpen = 0;
};

TEST_F(IdeCommandsTest, GuardsRefuseWithTheirMessageAndOtherwiseTheCommandActs) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* what;
        UINT command;
        CommandState state;
        std::vector<std::string> boxes;
    };
    const std::string editor = message(MESSAGE_EDITOR_USES_TERMINAL);
    const std::string open = message(MESSAGE_ALREADY_OPEN);
    // Cases with two flags set fix the order of the guards. Run Form with {1, 0, 1, 0} shows the
    // graphical editor's text, so that guard comes before the editor's; with {1, 1, 0, 0} it shows
    // the editor's message, so the form editor's guard comes last. Both form editors check for
    // being open already before they check for the editor.
    const Case cases[] = {
        {"run while editing", ID_RUN, {1, 0, 0, 0}, {editor}},
        {"run beside the form editor", ID_RUN, {0, 1, 0, 0}, {}},
        {"run", ID_RUN, {}, {}},
        {"run form beside the graphical editor, also while editing",
         ID_RUN_FORM,
         {1, 0, 1, 0},
         {CLOSE_GRAPHICAL_EDITOR_TEXT}},
        {"run form while editing", ID_RUN_FORM, {1, 1, 0, 0}, {editor}},
        {"run form beside the form editor", ID_RUN_FORM, {0, 1, 0, 0}, {CLOSE_FORM_EDITOR_TEXT}},
        {"form editor open again, also while editing", ID_EDIT_FORM, {1, 1, 0, 0}, {open}},
        {"form editor while editing", ID_EDIT_FORM, {1, 0, 0, 0}, {editor}},
        {"graphical editor open again", ID_GRAPHICAL_FORM_EDITOR, {1, 0, 1, 0}, {open}},
        {"graphical editor while editing", ID_GRAPHICAL_FORM_EDITOR, {1, 0, 0, 0}, {editor}},
        {"alter while editing", ID_ALTER_ITEM, {1, 0, 0, 0}, {editor}},
        {"START while editing", ID_GO_TO_START, {1, 0, 0, 0}, {editor}},
        {"exit while editing", ID_APP_EXIT_COMMAND, {1, 0, 0, 0}, {message(MESSAGE_CLOSE_EDITOR_FIRST)}},
        {"recap open again", ID_RECAP, {0, 0, 0, 1}, {open}},
        {"recap of no item", ID_RECAP, {}, {message(55056)}},
        {"list references has no editor guard", ID_LIST_REFERENCES, {1, 0, 0, 0}, {}},
        {"a list while editing", ID_LIST_ITEMS, {1, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        // All four flags are written for every case, so nothing a previous command left behind
        // decides this one.
        app_.m_bEditorActive = c.state.editorActive;
        app_.m_bFormEditorOpen = c.state.formEditorOpen;
        app_.m_bGraphEditorOpen = c.state.graphEditorOpen;
        app_.m_bRecapOpen = c.state.recapOpen;
        // Starts at 1 so that clearing it can be seen.
        app_.m_bRunContinues = 1;
        frame->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_EQ(box_texts(), c.boxes);
        // Run clears the run-continues flag once its guards let it through.
        if (c.command == ID_RUN) {
            // Beside the form editor Run refuses without a box, so the flag still being 1 is the
            // only sign of the refusal here.
            EXPECT_EQ(app_.m_bRunContinues, c.state.editorActive || c.state.formEditorOpen ? 1 : 0);
        }
    }
    // The last case leaves the editor flag at 1.
    app_.m_bEditorActive = 0;
}

// Beside the model tests: every command the development menus and the toolbars send has its row in the
// command table and reaches the application's handler; only the bars' own commands and help on help are the
// frame's.
TEST_F(IdeCommandsTest, EveryCommandOfTheMenusAndToolbarsHasItsRowAndItsHandler) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Set before the menus are removed and built again, so the bar walked below is one built with
    // this flag on.
    app_.m_bTest = 1;
    app_.RemoveAllMenus();
    app_.BuildMainMenu();
    // A set, because a command may be on a menu and on a toolbar as well; it is then checked once.
    std::set<UINT> sent;
    HMENU bar = ::GetMenu(frame->m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        HMENU popup = ::GetSubMenu(bar, i);
        // Separators have the id 0 and are left out.
        for (int j = 0; j < ::GetMenuItemCount(popup); ++j)
            if (const UINT id = ::GetMenuItemID(popup, j); id != 0) sent.insert(id);
    }
    CToolBar* toolbars[] = {&frame->m_wndToolBar, &frame->m_wndAlterBar};
    for (CToolBar* toolbar : toolbars) {
        const int count = static_cast<int>(toolbar->SendMessage(TB_BUTTONCOUNT));
        // Without buttons the loop below would collect nothing and the test would pass without
        // checking the toolbar.
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i)
            if (!(toolbar->GetButtonStyle(i) & TBBS_SEPARATOR)) sent.insert(toolbar->GetItemID(i));
    }
    const std::set<UINT> framesOwn = {IDW_MAIN_TOOLBAR, IDW_STATUS_BAR, ID_HELP_USING_COMMAND};
    for (UINT id : sent) {
        SCOPED_TRACE(id);
        // Given a handler structure, OnCmdMsg only reports who would handle the command and does
        // not run it. That is why every id can be tried here without opening a dialog or closing
        // the program.
        AFX_CMDHANDLERINFO handler{};
        // The search starts at the frame, as it does for a real menu choice, so pTarget tells
        // whether the frame took the command itself or passed it on to the application.
        ASSERT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, &handler));
        if (framesOwn.count(id)) {
            EXPECT_EQ(handler.pTarget, frame);
        } else {
            EXPECT_EQ(handler.pTarget, &app_);
            EXPECT_NE(find_ide_command(id), nullptr);
        }
    }
    // The opposite direction: every row of the command table must have a handler in the
    // application, even if no menu or toolbar sends its command.
    for (const IdeCommand& command : ide_commands()) {
        SCOPED_TRACE(command.id);
        AFX_CMDHANDLERINFO handler{};
        EXPECT_TRUE(app_.OnCmdMsg(command.id, CN_COMMAND, nullptr, &handler));
    }
}

TEST_F(IdeCommandsTest, TheStartWindowsListTypeAndModalRecapAreUsedOnce) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // A requested type makes the next list modal and is used up by it: 2 goes back to -1, so the
    // second command below finds no request and opens the modeless list.
    app_.m_nRequestedListType = 2;
    frame->SendMessage(WM_COMMAND, ID_LIST_ITEMS, 0);
    EXPECT_EQ(app_.m_bListModal, 1);
    EXPECT_EQ(app_.m_nRequestedListType, -1);
    // The menu's List Items asks for the modeless list again.
    frame->SendMessage(WM_COMMAND, ID_LIST_ITEMS, 0);
    EXPECT_EQ(app_.m_bListModal, 0);
    // The modal recap the START window asked for is over when the command returns.
    app_.m_bModalRecap = 1;
    frame->SendMessage(WM_COMMAND, ID_RECAP, 0);
    EXPECT_EQ(app_.m_bModalRecap, 0);
}

// The working folder of the unit viewer's test: the vocab it closes and opens again lies there.
class ViewerToolHost : public ToolHost {
public:
    std::string WorkingDirectory() const override { return folder; }
    std::string folder;
};

TEST_F(IdeCommandsTest, TheUnitViewerClosesTheModelessListFirstAndOpensTheVocabAgainAfterwards) {
    ViewerToolHost host;
    // The slash is needed because file names are appended to the folder directly, as in the next
    // step.
    host.folder = dir_.path() + "/";
    services_.ToolHost(&host);
    ASSERT_EQ(vocab_create_empty(host.folder + "olvocab.vdf"), 1);
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // A bare dialog object plays the open list. Pointer and flag are set together, since the
    // command has to clear both.
    app_.m_pListWnd = new CDialog;
    app_.m_bListOpen = 1;
    bool vocabClosed = false;
    // Queued before the command is sent, because SendMessage does not return until the viewer is
    // closed. The step runs while the viewer waits for input, the only moment at which the closed
    // vocab can be observed.
    ui_when_idle([&] {
        HWND viewer = ui_find_window(nullptr, "View VDF File");
        // Without a viewer vocabClosed stays false and the test fails below.
        if (!viewer) return;
        vocabClosed = vocab_handle() == nullptr;
        // Posted, not sent, so the viewer handles it in its own message loop after this step has
        // returned.
        PostMessage(viewer, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_VDF_VIEWER, 0);
    EXPECT_EQ(app_.m_bListOpen, 0);
    EXPECT_EQ(app_.m_pListWnd, nullptr);
    EXPECT_TRUE(vocabClosed);
    EXPECT_NE(vocab_handle(), nullptr);
    // Zero shows that the queued step did run.
    EXPECT_EQ(ui_idle_steps_left(), 0u);
    // The command has opened the vocab again in the test's temporary folder, so it is closed here
    // before that folder goes.
    close_program_vocab();
}

TEST_F(IdeCommandsTest, ListsPutTheEditorsStatusTextBackAfterwards) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The editor writes its status through the shell's tool host, which keeps it.
    ShellToolHost host;
    host.SetEditorActive(true);
    host.SetEditorStatus("EDITING VERB ONE");
    EXPECT_EQ(host.EditorStatus(), "EDITING VERB ONE");
    // Overwrites the status line, so that finding the editor's text there afterwards proves the
    // list command put it back.
    app_.SetStatusText("something else");
    frame->SendMessage(WM_COMMAND, ID_LIST_VERBS, 0);
    EXPECT_EQ(app_.GetStatusText(), "EDITING VERB ONE");
    app_.m_bEditorActive = 0;
}

TEST_F(IdeCommandsTest, HelpCommandsOpenTheirFilesByName) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT command;
        int language;
        const char* file;
    };
    // The language number matters for the reference file: 1 and 8 ask for ostrefd.chm, 0 and 2 for
    // ostref.chm. The last case leaves the language at 0 for the check after the loop.
    const Case cases[] = {{ID_HELP_REFERENCE, 0, "ostref.chm"},  {ID_HELP_REFERENCE, 1, "ostrefd.chm"},
                          {ID_HELP_REFERENCE, 8, "ostrefd.chm"}, {ID_HELP_REFERENCE, 2, "ostref.chm"},
                          {ID_HELP_MENUS, 0, "ostmenu.chm"},     {ID_HELP_VARIABLES, 0, "ostvar.chm"},
                          {ID_HELP_TUTORIAL, 0, "osttut.chm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        app_.m_nLanguage = c.language;
        help_requests_clear();
        boxes_.boxes.clear();
        frame->SendMessage(WM_COMMAND, c.command, 0);
        const auto requests = help_requests();
        // The request is recorded even though the file is missing; the box comes in addition to
        // it.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].html);
        EXPECT_EQ(requests[0].file, c.file);
        EXPECT_EQ(requests[0].command, HH_DISPLAY_TOPIC);
        // None of the help files is there: a box names the one asked for.
        EXPECT_EQ(box_texts(),
                  std::vector<std::string>{"The help file " + std::string(c.file) + " cannot be found."});
    }
    // A help file that is there is shown without a box.
    KeepCurrentDirectory keep;
    // The file is found through the current folder, so the test moves to its temporary folder and
    // puts the file there. Its contents do not matter, as only the recorded request is looked at.
    std::filesystem::current_path(dir_.path());
    dir_.write("ostmenu.chm", "help");
    boxes_.boxes.clear();
    frame->SendMessage(WM_COMMAND, ID_HELP_MENUS, 0);
    EXPECT_TRUE(box_texts().empty());
    // The request names what was shown only when there was a file to show.
    EXPECT_FALSE(help_requests().back().shown.empty());
}

TEST_F(IdeCommandsTest, ACurrentFormThatIsNoUserFormLeavesTheFormsCombo) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    MemoryVocab vocab;
    // PLAIN is in the vocab but is a verb, while GONE is not there at all. The two names thus
    // reach the two different warnings.
    vocab.Add(VerbAssembler("PLAIN").Record());
    // The vocab is a local object, so the services are given a null pointer again at the end of
    // the test.
    services_.ProgramVocab(&vocab);
    struct Case {
        const char* name;
        long warning;
    };
    for (UINT command : {ID_RUN_FORM, ID_GRAPHICAL_FORM_EDITOR}) {
        for (const Case& c :
             {Case{"GONE", MESSAGE_ITEM_NOT_IN_VOCAB}, Case{"PLAIN", MESSAGE_NOT_A_USER_FORM}}) {
            SCOPED_TRACE(std::to_string(command) + " " + c.name);
            boxes_.boxes.clear();
            frame->m_wndAlterBar.AddRecentForm(c.name);
            // Confirms that the name was the current form before the command; otherwise the later
            // check that it is gone would prove nothing.
            ASSERT_EQ(frame->m_wndAlterBar.GetCurrentForm(), c.name);
            frame->SendMessage(WM_COMMAND, command, 0);
            EXPECT_EQ(box_texts(), std::vector<std::string>{message(c.warning)});
            EXPECT_NE(frame->m_wndAlterBar.GetCurrentForm(), c.name);
            EXPECT_EQ(app_.m_bProgramRunning, 0);
        }
    }
    services_.ProgramVocab(nullptr);
}

// Run Form runs the Alter toolbar's current form (its name in the window code page, the vocab's in OEM) as a
// program, puts it at the top of the forms combo, and brings the development environment back afterwards.
TEST_F(IdeCommandsTest, RunFormRunsTheCurrentFormAsAProgram) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // With the real form runner and the shell's interpreter host the command opens an actual form
    // window, which the step below can inspect.
    services_.FormDialogs(&dialog_form_runner()).InterpreterHost(&shell_interpreter_host());
    MemoryVocab vocab;
    services_.ProgramVocab(&vocab);
    // The second name ends in a byte above 7F, where the two code pages differ. It checks that the
    // name from the combo is converted before the vocab is searched.
    for (const char* oemName : {"ENTRY", "KUNDE\x9A"}) {
        const std::string name = oem_to_ansi(oemName);
        SCOPED_TRACE(name);
        // Emptied for each name so that the count of two entries after the run is exact.
        frame->m_wndAlterBar.m_recentForms.ResetContent();
        FormItem form(oemName);
        form.Set(2, 100).Set(3, 50).SetText(8, "Entry");
        vocab.Add(form.Record());
        frame->m_wndAlterBar.AddRecentForm(name);
        // Added after the form's own name, so that name is no longer on top. Selecting it then
        // makes it the current form without moving it.
        frame->m_wndAlterBar.AddRecentForm("OTHER");
        frame->m_wndAlterBar.m_recentForms.SelectString(-1, name.c_str());
        boxes_.boxes.clear();
        app_.m_bRunContinues = 1;
        std::string shown;
        // The form runs modally inside the SendMessage below, so its window can only be examined
        // from a step queued beforehand. The window tree is copied into a string because the
        // window is gone when the command returns.
        ui_when_idle([&] {
            if (CFormDialog* running = form_run_state().currentForm) {
                shown = ui_window_tree(running->m_hWnd);
                EXPECT_EQ(app_.m_bProgramRunning, 1);
            }
            // Outside the condition, so Escape is queued even if no form is running.
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        frame->SendMessage(WM_COMMAND, ID_RUN_FORM, 0);
        EXPECT_EQ(box_texts(), std::vector<std::string>{});
        EXPECT_NE(shown.find("\"Entry\""), std::string::npos) << shown;
        EXPECT_EQ(ui_idle_steps_left(), 0u);
        EXPECT_EQ(frame->m_wndAlterBar.GetCurrentForm(), name);
        // Still two entries: running a listed form moves its entry and does not add a second one.
        EXPECT_EQ(frame->m_wndAlterBar.m_recentForms.GetCount(), 2);
        EXPECT_EQ(app_.m_bRunContinues, 0);
        EXPECT_EQ(app_.m_bProgramRunning, 0);
        EXPECT_EQ(app_.GetStatusText(), IDLE_STATUS_TEXT);
    }
    services_.ProgramVocab(nullptr);
}

TEST_F(IdeCommandsTest, TheGraphicalEditorRefusesAMenuFormAndTakesTheNextForm) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    MemoryVocab vocab;
    FormItem menu("MAINMENU"), plain("CUSTOMER");
    // The style is all that makes this a menu form; CUSTOMER keeps the default and is accepted.
    menu.Set(FORM_STYLE_PROPERTY, FORM_STYLE_MENU);
    vocab.Add(menu.Record());
    vocab.Add(plain.Record());
    services_.ProgramVocab(&vocab);
    struct Case {
        const char* name;
        std::vector<std::string> boxes;
        bool opens;
    };
    for (const Case& c :
         {Case{"MAINMENU", {message(MESSAGE_MENU_FORM_NOT_GRAPHED)}, false}, Case{"CUSTOMER", {}, true}}) {
        SCOPED_TRACE(c.name);
        boxes_.boxes.clear();
        frame->m_wndAlterBar.AddRecentForm(c.name);
        frame->SendMessage(WM_COMMAND, ID_GRAPHICAL_FORM_EDITOR, 0);
        EXPECT_EQ(box_texts(), c.boxes);
        // The form stays the current one, and the command can be given again once the editor is closed.
        EXPECT_EQ(frame->m_wndAlterBar.GetCurrentForm(), c.name);
        EXPECT_EQ(app_.m_bGraphEditorOpen, c.opens ? 1 : 0);
        EXPECT_EQ(app_.m_pGraphEditor != nullptr, c.opens);
        // The graphical editor is modeless: the command returns while it is open, so the test
        // closes it by calling OnCancel. This has to clear both the flag and the pointer, or the
        // next command would be refused as already open.
        if (app_.m_pGraphEditor) app_.m_pGraphEditor->OnCancel();
        EXPECT_EQ(app_.m_bGraphEditorOpen, 0);
        EXPECT_EQ(app_.m_pGraphEditor, nullptr);
    }
    services_.ProgramVocab(nullptr);
}

// Opened from the form editor's Graphed button, the graphical editor opens the form editor again when it
// closes; opened from the menu it does not.
TEST_F(IdeCommandsTest, TheGraphicalEditorReopensTheFormEditorWhenAsked) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    MemoryVocab vocab;
    FormItem plain("CUSTOMER");
    vocab.Add(plain.Record());
    services_.ProgramVocab(&vocab);
    services_.ToolHost(&shell_tool_host());
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        frame->m_wndAlterBar.AddRecentForm("CUSTOMER");
        frame->SendMessage(WM_COMMAND, ID_GRAPHICAL_FORM_EDITOR, 0);
        ASSERT_NE(app_.m_pGraphEditor, nullptr);
        // Set while the graphical editor is already open, because it is closing that acts on the
        // flag.
        app_.m_bReopenFormEditor = asked ? 1 : 0;
        app_.m_pGraphEditor->OnCancel();
        EXPECT_EQ(app_.m_pGraphEditor, nullptr);
        EXPECT_EQ(app_.m_bGraphEditorOpen, 0);
        // The request is good for one closing only; left at 1 it would bring the form editor back
        // after a later, unrelated use.
        EXPECT_EQ(app_.m_bReopenFormEditor, 0);
        EXPECT_EQ(app_.m_bFormEditorOpen, asked ? 1 : 0);
        // Closes the form editor that the second pass has brought back.
        if (app_.m_pFormEditor) app_.m_pFormEditor->OnCancel();
    }
    services_.ToolHost(nullptr);
    services_.ProgramVocab(nullptr);
}

// One form is edited in one editor at a time: the graphical editor refuses the form the form editor holds.
TEST_F(IdeCommandsTest, TheGraphicalEditorRefusesTheFormTheFormEditorHolds) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    MemoryVocab vocab;
    FormItem held("CUSTOMER"), other("SUPPLIER");
    vocab.Add(held.Record());
    vocab.Add(other.Record());
    services_.ProgramVocab(&vocab);
    services_.ToolHost(&shell_tool_host());
    // The test builds the form editor directly instead of sending its command. The constructor
    // enters the object in the application, as the assertion below confirms, and that entry is how
    // the graphical editor's command finds the form being held.
    auto* editor = new CFormEditorDlg();
    editor->m_formItem = NewVocabItem(ITEM_USER_FORM);
    // Copies the eight characters of CUSTOMER without a terminating null, into the name field of a
    // new item.
    std::memcpy(editor->m_formItem->name, "CUSTOMER", 8);
    ASSERT_EQ(app_.m_pFormEditor, editor);
    for (const auto& [name, boxes] :
         {std::pair{"CUSTOMER", std::vector<std::string>{FORM_HELD_BY_FORM_EDITOR_TEXT}},
          std::pair{"SUPPLIER", std::vector<std::string>{}}}) {
        SCOPED_TRACE(name);
        boxes_.boxes.clear();
        frame->m_wndAlterBar.AddRecentForm(name);
        frame->SendMessage(WM_COMMAND, ID_GRAPHICAL_FORM_EDITOR, 0);
        EXPECT_EQ(box_texts(), boxes);
        // The other form opens in the graphical editor.
        EXPECT_EQ(app_.m_bGraphEditorOpen, boxes.empty() ? 1 : 0);
        // Only the pass with SUPPLIER has an editor to close. The form editor stays open through
        // both passes, so it is the form's name that decides, not the mere presence of the other
        // editor.
        if (app_.m_pGraphEditor) app_.m_pGraphEditor->OnCancel();
    }
    editor->OnCancel();
    EXPECT_EQ(app_.m_pFormEditor, nullptr);
    EXPECT_EQ(app_.m_bFormEditorOpen, 0);
    services_.ToolHost(nullptr);
    services_.ProgramVocab(nullptr);
}

TEST_F(IdeCommandsTest, HelpOnUsingHelpAsksTheFrameworksHelp) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    help_requests_clear();
    frame->SendMessage(WM_COMMAND, ID_HELP_USING_COMMAND, 0);
    const auto requests = help_requests();
    ASSERT_EQ(requests.size(), 1u);
    // This command goes to the older help system, unlike the reference and menu help, which ask
    // for HTML files.
    EXPECT_FALSE(requests[0].html);
    EXPECT_EQ(requests[0].command, HELP_HELPONHELP);
}

TEST_F(IdeCommandsTest, HelpIndexAndContextHelpSayWhatTheyDoFirst) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT command;
        const char* text;
        size_t helpRequests;
    };
    for (const Case& c :
         {Case{ID_HELP_INDEX_COMMAND, "Help Index", 1}, Case{ID_CONTEXT_HELP_COMMAND, "Context Help", 0}}) {
        SCOPED_TRACE(c.text);
        help_requests_clear();
        boxes_.boxes.clear();
        // The box comes before any help is asked for, and before context help mode begins.
        size_t requestsAtBox = 99;
        // Both starting values are ones the checks below reject (99 requests, help mode on), so a
        // box that never appears fails the test.
        bool inHelpModeAtBox = true;
        // Called at the moment a box is shown, which makes the order visible: whatever the command
        // does after the box is not yet recorded here.
        boxes_.on_box = [&](const ShownBoxes::Box&) {
            requestsAtBox = help_requests().size();
            inHelpModeAtBox = frame->InHelpMode();
        };
        // Context help mode follows the box; Esc ends it.
        bool inHelpMode = false;
        // Only context help waits for input, so only then is a step queued. For the help index it
        // would never run and would be counted as left over.
        if (c.command == ID_CONTEXT_HELP_COMMAND) {
            ui_when_idle([&] {
                inHelpMode = frame->InHelpMode();
                DialogDesktop::queue_key(VK_ESCAPE);
            });
        }
        // No handler structure is passed, so this call runs the command instead of only finding
        // its handler.
        app_.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
        // The callback refers to variables of this pass of the loop and must be gone before they
        // are.
        boxes_.on_box = nullptr;
        EXPECT_EQ(box_texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(requestsAtBox, 0u);
        EXPECT_FALSE(inHelpModeAtBox);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
        EXPECT_EQ(help_requests().size(), c.helpRequests);
        EXPECT_EQ(inHelpMode, c.command == ID_CONTEXT_HELP_COMMAND);
        EXPECT_FALSE(frame->InHelpMode());
    }
}

TEST_F(IdeCommandsTest, AboutShowsTheLongVersionText) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The command is chosen through the menu bar below, so the bar has to exist first.
    app_.BuildMainMenu();
    // A text made up for the test, so finding it in the dialog shows that it came from this
    // member.
    app_.m_strLongVersion = "Version 5.21 (test build)";
    std::string version;
    ui_when_idle([&] {
        HWND about = ui_find_window(nullptr, "About Ostrel 5");
        if (!about) return;
        char text[128] = {};
        GetDlgItemText(about, IDC_ABOUT_VERSION, text, sizeof text);
        version = text;
        // Posted so that the dialog closes from its own message loop, after the text has been
        // read.
        PostMessage(about, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(ui_choose_menu_command(frame->m_hWnd, ID_APP_ABOUT_COMMAND));
    EXPECT_EQ(version, "Version 5.21 (test build)");
    EXPECT_EQ(ui_idle_steps_left(), 0u);
}

// F1 in a running form (through the form's help request) and the frame's help command, as the program has
// them: the form runs modally through the forms' runner and the shell's help hook.
TEST_F(IdeCommandsTest, ApplicationHelpTakesAPendingContextOnceElseTheRunningFormsHelpId) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    services_.FormDialogs(&dialog_form_runner()).InterpreterHost(&shell_interpreter_host());
    FormItem form;
    form.Set(2, 100).Set(3, 50).Set(FORM_HELP_ID_PROPERTY, 4321);
    // The name has no extension: the help kind decides between OSTAPPL.CHM and OSTAPPL.HLP.
    app_.m_strHelpFileName = "OSTAPPL";
    enum Ask { F1_IN_FORM, FRAME_COMMAND };
    struct Case {
        const char* what;
        int running;
        int kind;
        DWORD helpId;
        DWORD pending;
        std::vector<Ask> asks;
        std::vector<std::string> shown; // file and context of each help request
    };
    // In the case with two requests the pending context 9 is used up by the first, so the second
    // falls back to the form's 4321. In development mode nothing is shown even with 9 pending. A
    // help id of 0 still opens the file, with context 0.
    const Case cases[] = {
        {"development mode", 0, HELP_KIND_HTML, 4321, 9, {F1_IN_FORM, FRAME_COMMAND}, {}},
        {"F1 in the form", 1, HELP_KIND_HTML, 4321, 0, {F1_IN_FORM}, {"OSTAPPL.CHM 4321"}},
        {"the frame's help command", 1, HELP_KIND_HTML, 4321, 0, {FRAME_COMMAND}, {"OSTAPPL.CHM 4321"}},
        {"a pending context, then the form's",
         1,
         HELP_KIND_HTML,
         4321,
         9,
         {FRAME_COMMAND, FRAME_COMMAND},
         {"OSTAPPL.CHM 9", "OSTAPPL.CHM 4321"}},
        {"a form without a help id", 1, HELP_KIND_HTML, 0, 0, {FRAME_COMMAND}, {"OSTAPPL.CHM 0"}},
        {"the form asks HTML help only", 1, HELP_KIND_WINHELP, 4321, 0, {F1_IN_FORM}, {}},
        {"the other help kind", 1, HELP_KIND_WINHELP, 4321, 0, {FRAME_COMMAND}, {"OSTAPPL.HLP 4321"}},
    };
    // Each case asks while the form's modal loop waits, and is checked at its next wait.
    for (const Case& c : cases) {
        // All steps are queued before the form is run and are taken in order: an asking and a
        // checking step for each of the seven cases, then one for Escape, fifteen in all. The
        // checks need a step of their own because a queued F1 is handled only after the asking
        // step has returned.
        ui_when_idle([&] {
            ASSERT_NE(form_run_state().currentForm, nullptr);
            // The form-window built-ins reach the same window.
            EXPECT_EQ(shell_system_host().CurrentFormWindow(), form_run_state().currentForm);
            app_.m_bProgramRunning = c.running;
            app_.m_nHelpKind = c.kind;
            app_.m_nHelpContext = c.pending;
            // Changes the help id in the item of the form that is already running, so the id has
            // to be read at each request and not once when the form opens.
            CVocab::SetFormIntProperty(form.form(), FORM_HELP_ID_PROPERTY, c.helpId);
            help_requests_clear();
            for (Ask ask : c.asks) {
                if (ask == F1_IN_FORM)
                    DialogDesktop::queue_key(VK_F1);
                else
                    frame->SendMessage(WM_COMMAND, ID_HELP_COMMAND, 0);
            }
        });
        ui_when_idle([&] {
            SCOPED_TRACE(c.what);
            std::vector<std::string> shown;
            for (const HelpRequest& request : help_requests()) {
                // Both help systems must be asked by context number, each with its own command
                // constant.
                EXPECT_EQ(request.command, request.html ? HH_HELP_CONTEXT : HELP_CONTEXT);
                shown.push_back(request.file + " " + std::to_string(request.context));
            }
            EXPECT_EQ(shown, c.shown);
        });
    }
    // The last step ends the form; without it the call below would not return.
    ui_when_idle([&] { DialogDesktop::queue_key(VK_ESCAPE); });
    int endCode = 0;
    // Blocks until Escape closes the form, so all the queued steps run inside this call.
    form_dialog_runner()->RunFormDialog(form.form(), &endCode);
    EXPECT_EQ(ui_idle_steps_left(), 0u);
    EXPECT_EQ(form_run_state().currentForm, nullptr);
    // With no form running and nothing pending nothing is shown.
    help_requests_clear();
    // The last case left the other help kind set. The running flag is still 1 from it too, so what
    // is tested here is the missing form and not development mode.
    app_.m_nHelpKind = HELP_KIND_HTML;
    app_.m_nHelpContext = 0;
    frame->SendMessage(WM_COMMAND, ID_HELP_COMMAND, 0);
    EXPECT_TRUE(help_requests().empty());
    app_.m_bProgramRunning = 0;
}

TEST_F(IdeCommandsTest, ToolbarButtonsSendTheirCommands) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // opensDialog has a default, so cases whose command returns by itself can leave it out.
    struct Case {
        CToolBar* bar;
        UINT command;
        std::vector<std::string> boxes;
        size_t helpRequests;
        bool opensDialog = false;
    };
    // List Elements opens its dialog, which finds no current form, List References its dialog and List Verbs
    // the vocab list (each ended by Escape).
    const Case cases[] = {
        {&frame->m_wndToolBar, ID_LIST_ELEMENTS, {message(55608)}, 0, true},
        {&frame->m_wndToolBar, ID_LIST_REFERENCES, {}, 0, true},
        {&frame->m_wndToolBar, ID_HELP_REFERENCE, {"The help file ostref.chm cannot be found."}, 1},
        {&frame->m_wndAlterBar, ID_LIST_VERBS, {}, 0, true},
        {&frame->m_wndAlterBar, ID_RUN_FORM, {message(MESSAGE_ITEM_NOT_IN_VOCAB)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        boxes_.boxes.clear();
        help_requests_clear();
        // Queued only for commands that open a dialog; for the others the step would stay in the
        // queue and fail the check at the end.
        if (c.opensDialog) ui_when_idle([] { DialogDesktop::queue_key(VK_ESCAPE); });
        // Gives -1 when the bar has no button for the command.
        const int index = c.bar->CommandToIndex(c.command);
        ASSERT_GE(index, 0);
        CRect r;
        c.bar->GetItemRect(index, &r);
        // A click in the middle of the button tests the way from the mouse through the toolbar to
        // the command, which sending WM_COMMAND to the frame would skip.
        ui_click(c.bar->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        EXPECT_EQ(box_texts(), c.boxes);
        EXPECT_EQ(help_requests().size(), c.helpRequests);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
    }
}
} // namespace
