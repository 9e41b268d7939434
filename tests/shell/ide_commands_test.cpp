// The development menu bar's command handlers: what each refuses (the editor, an open editor window, an open
// recap), what it opens, the commands whose dialogs this version does not have, the help files asked for, and
// a form name the vocab does not hold.
#include "core/vocab/vocab.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_template.h"
#include "platform/devices/help.h"
#include "platform/testing/driver.h"
#include "shell/app/about_dlg.h"
#include "shell/app/alter_toolbar.h"
#include "shell/app/ide_commands.h"
#include "tests/runtime/interp_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/vocab/vocab_test_util.h"

namespace {

using IdeCommandsTest = ShellTest;

// Gives the main frame or the application a command and judges it from outside: by the boxes
// shown, the members of app_ that changed and the help requests recorded. A test makes the frame,
// sets the app_ members the handler reads, issues the command and compares. Boxes and help
// requests pile up in shared records, so they are cleared before a command whose own output is
// counted. Where a command opens a window that blocks, the step that closes it is queued with
// ui_when_idle beforehand.
std::string message(long number) {
    return CMessageFile().LoadText(number);
}

// The state a command meets: the flags of the application object it reads.
struct CommandState {
    // The order of the fields matters, as the table fills them by position: {1, 0, 1, 0} is
    // editing with the graphical editor open.
    BYTE editorActive = 0;
    BYTE formEditorOpen = 0;
    BYTE graphEditorOpen = 0;
    BYTE recapOpen = 0;
};

// Rows with two flags set pin down the order of the guards. For ID_RUN_FORM, {1, 0, 1, 0} names
// the graphical editor while {1, 1, 0, 0} gives the editor message, so the graphical editor is
// checked before editing, and editing before the form editor. For ID_EDIT_FORM, {1, 1, 0, 0} says
// "already open", so there that check comes before the one for editing.
TEST_F(IdeCommandsTest, GuardsRefuseWithTheirMessageAndOtherwiseTheCommandActs) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* what;
        UINT command;
        CommandState state;
        // The exact boxes in order. An empty list means the command must stay silent, as run does
        // beside the form editor.
        std::vector<std::string> boxes;
    };
    const std::string editor = message(MESSAGE_EDITOR_USES_TERMINAL);
    const std::string open = message(MESSAGE_ALREADY_OPEN);
    const Case cases[] = {
        {"run while editing", ID_RUN, {1, 0, 0, 0}, {editor}},
        {"run beside the form editor", ID_RUN, {0, 1, 0, 0}, {}},
        {"run", ID_RUN, {}, {NOT_AVAILABLE_TEXT}},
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
        {"recap", ID_RECAP, {}, {NOT_AVAILABLE_TEXT}},
        {"trace has no editor guard", ID_TRACE, {1, 0, 0, 0}, {NOT_AVAILABLE_TEXT}},
        {"a list while editing", ID_LIST_ITEMS, {1, 0, 0, 0}, {NOT_AVAILABLE_TEXT}},
        {"the unit viewer", ID_VDF_VIEWER, {}, {NOT_AVAILABLE_TEXT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        // All four flags are written for each row, so nothing carries over from the row before.
        app_.m_bEditorActive = c.state.editorActive;
        app_.m_bFormEditorOpen = c.state.formEditorOpen;
        app_.m_bGraphEditorOpen = c.state.graphEditorOpen;
        app_.m_bRecapOpen = c.state.recapOpen;
        // Set to 1 beforehand so that a handler clearing it can be noticed.
        app_.m_bRunContinues = 1;
        frame->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_EQ(box_texts(), c.boxes);
        // Run clears the run-continues flag once its guards let it through.
        if (c.command == ID_RUN) {
            // The condition reads as (empty or editor) ? 1 : 0. Of the three run rows, the editor
            // refusal and the silent one keep the 1, and the one that reaches the "not available"
            // text expects 0. Testing empty() first keeps boxes[0] from being read on an empty
            // list.
            EXPECT_EQ(app_.m_bRunContinues, c.boxes.empty() || c.boxes[0] == editor ? 1 : 0);
        }
    }
    app_.m_bEditorActive = 0;
}

TEST_F(IdeCommandsTest, EveryCommandWithoutItsDialogInThisVersionSaysSoOnce) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Walks the program's own command table, so a command newly flagged COMMAND_NOT_BUILT is
    // covered without a change here.
    for (const IdeCommand& command : ide_commands()) {
        // The graphical editor looks its form up first (a later test).
        if (!(command.flags & COMMAND_NOT_BUILT) || command.id == ID_GRAPHICAL_FORM_EDITOR) continue;
        SCOPED_TRACE(command.id);
        boxes_.boxes.clear();
        frame->SendMessage(WM_COMMAND, command.id, 0);
        EXPECT_EQ(box_texts(), std::vector<std::string>{NOT_AVAILABLE_TEXT});
    }
}

TEST_F(IdeCommandsTest, AListTypeTheStartWindowAskedForIsUsedOnce) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // A request for list type 2; the command resets it to -1, which stands for no request.
    app_.m_nRequestedListType = 2;
    frame->SendMessage(WM_COMMAND, ID_LIST_ITEMS, 0);
    EXPECT_EQ(app_.m_bListModal, 1);
    EXPECT_EQ(app_.m_nRequestedListType, -1);
    // Cleared by hand so that the second command shows its own effect: had the request survived,
    // the flag would be 1 again.
    app_.m_bListModal = 0;
    frame->SendMessage(WM_COMMAND, ID_LIST_ITEMS, 0);
    EXPECT_EQ(app_.m_bListModal, 0);
}

TEST_F(IdeCommandsTest, TheUnitViewerClosesTheModelessListFirst) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Handed over to the application through this pointer. The test does not delete it and expects
    // the command to leave the pointer null.
    app_.m_pListWnd = new CDialog;
    app_.m_bListOpen = 1;
    frame->SendMessage(WM_COMMAND, ID_VDF_VIEWER, 0);
    EXPECT_EQ(app_.m_bListOpen, 0);
    EXPECT_EQ(app_.m_pListWnd, nullptr);
}

TEST_F(IdeCommandsTest, ListsPutTheEditorsStatusTextBackAfterwards) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    app_.m_bEditorActive = 1;
    app_.m_strEditorStatus = "EDITING VERB ONE";
    // A text unlike the editor's, so that a command leaving the status line alone would fail the
    // test.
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
    // For the reference help, languages 1 and 8 lead to "ostrefd.chm", while 0 and 2 lead to
    // "ostref.chm".
    const Case cases[] = {{ID_HELP_REFERENCE, 0, "ostref.chm"},  {ID_HELP_REFERENCE, 1, "ostrefd.chm"},
                          {ID_HELP_REFERENCE, 8, "ostrefd.chm"}, {ID_HELP_REFERENCE, 2, "ostref.chm"},
                          {ID_HELP_MENUS, 0, "ostmenu.chm"},     {ID_HELP_VARIABLES, 0, "ostvar.chm"},
                          {ID_HELP_TUTORIAL, 0, "osttut.chm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        app_.m_nLanguage = c.language;
        help_requests_clear();
        frame->SendMessage(WM_COMMAND, c.command, 0);
        const auto requests = help_requests();
        // Stops here if the count is wrong, as requests[0] is read next.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].html);
        EXPECT_EQ(requests[0].file, c.file);
        EXPECT_EQ(requests[0].command, HH_DISPLAY_TOPIC);
    }
}

TEST_F(IdeCommandsTest, ACurrentFormThatIsNoUserFormLeavesTheFormsCombo) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    MemoryVocab vocab;
    // The vocab holds one verb and nothing else: "GONE" is therefore missing altogether, while
    // "PLAIN" is found but is of the wrong kind.
    vocab.Add(VerbAssembler("PLAIN").Record());
    set_program_vocab_context(&vocab);
    struct Case {
        const char* name;
        long warning;
    };
    for (UINT command : {ID_RUN_FORM, ID_GRAPHICAL_FORM_EDITOR}) {
        for (const Case& c :
             {Case{"GONE", MESSAGE_ITEM_NOT_IN_VOCAB}, Case{"PLAIN", MESSAGE_NOT_A_USER_FORM}}) {
            SCOPED_TRACE(std::to_string(command) + " " + c.name);
            boxes_.boxes.clear();
            // Repeated in each pass, because the refused command is expected to take the name out
            // of the combo again.
            frame->m_wndAlterBar.AddRecentForm(c.name);
            // Without this the EXPECT_NE after the command could pass for a name that was never
            // current.
            ASSERT_EQ(frame->m_wndAlterBar.GetCurrentForm(), c.name);
            frame->SendMessage(WM_COMMAND, command, 0);
            EXPECT_EQ(box_texts(), std::vector<std::string>{message(c.warning)});
            EXPECT_NE(frame->m_wndAlterBar.GetCurrentForm(), c.name);
            // A refused form must not leave the program marked as running.
            EXPECT_EQ(app_.m_bProgramRunning, 0);
        }
    }
    // The context points at the local vocab, so it has to be reset before that goes out of scope.
    set_program_vocab_context(nullptr);
}

TEST_F(IdeCommandsTest, HelpOnUsingHelpAsksTheFrameworksHelp) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    help_requests_clear();
    frame->SendMessage(WM_COMMAND, ID_HELP_USING_COMMAND, 0);
    const auto requests = help_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].html);
    EXPECT_EQ(requests[0].command, HELP_HELPONHELP);
}

TEST_F(IdeCommandsTest, HelpIndexAndContextHelpSayWhatTheyDoFirst) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT command;
        const char* text;
        // The index opens help once its box is closed. Context help asks for nothing here, because
        // Esc ends the mode before anything is picked.
        size_t helpRequests;
    };
    for (const Case& c :
         {Case{ID_HELP_INDEX_COMMAND, "Help Index", 1}, Case{ID_CONTEXT_HELP_COMMAND, "Context Help", 0}}) {
        SCOPED_TRACE(c.text);
        help_requests_clear();
        std::string shown;
        // Queued before the command, since the box holds up OnCmdMsg until it is answered. If no
        // box is found, `shown` stays empty and the search for the text fails.
        ui_when_idle([&] {
            HWND box = ui_find_window(nullptr, app_.m_pszAppName);
            if (!box) return;
            shown = ui_window_tree(box);
            PostMessage(box, WM_COMMAND, IDOK, 0);
        });
        // Context help mode follows the box; Esc ends it.
        bool inHelpMode = false;
        if (c.command == ID_CONTEXT_HELP_COMMAND) {
            // A second idle step, meant for the help mode that starts after the box has closed.
            // Without its Esc the mode would go on waiting for input.
            ui_when_idle([&] {
                inHelpMode = frame->InHelpMode();
                DialogDesktop::queue_key(VK_ESCAPE);
            });
        }
        app_.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
        EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
        // Proves that the queued steps did run, and that none is left for the next pass.
        EXPECT_EQ(ui_idle_steps_left(), 0u);
        EXPECT_EQ(help_requests().size(), c.helpRequests);
        EXPECT_EQ(inHelpMode, c.command == ID_CONTEXT_HELP_COMMAND);
        EXPECT_FALSE(frame->InHelpMode());
    }
}

TEST_F(IdeCommandsTest, AboutShowsTheLongVersionText) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The command is chosen from the menu below, so the menu has to be there first.
    app_.BuildMainMenu();
    app_.m_strLongVersion = "Version 5.21 (test build)";
    std::string version;
    // The about box is modal, so reading its text and closing it must be arranged before the
    // command is chosen.
    ui_when_idle([&] {
        HWND about = ui_find_window(nullptr, "About Ostrel 5");
        if (!about) return;
        char text[128] = {};
        GetDlgItemText(about, IDC_ABOUT_VERSION, text, sizeof text);
        version = text;
        PostMessage(about, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(ui_choose_menu_command(frame->m_hWnd, ID_APP_ABOUT_COMMAND));
    EXPECT_EQ(version, "Version 5.21 (test build)");
    EXPECT_EQ(ui_idle_steps_left(), 0u);
}

TEST_F(IdeCommandsTest, ApplicationHelpTakesAPendingContextOnceElseTheRunningFormsHelpId) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    Item item(NewVocabItem(ITEM_USER_FORM));
    // The 4321 put in here is the context the last two rows expect from the running form.
    ASSERT_EQ(CVocab::SetFormIntProperty(&item->form, 14, 4321), 1);
    CForm form(&item->form);
    ASSERT_NE(form.m_dialog, nullptr);
    // The name has no extension; with the HTML help kind the request is expected to be for
    // "OSTAPPL.CHM".
    app_.m_strHelpFileName = "OSTAPPL";
    app_.m_nHelpKind = HELP_KIND_HTML;
    struct Case {
        const char* what;
        int running;
        bool formWindow;
        DWORD pending;
        std::vector<ULONG_PTR> contexts;
    };
    const Case cases[] = {
        {"development mode", 0, true, 9, {}},
        {"no context and no form", 1, false, 0, {}},
        {"the form's help id", 1, true, 0, {4321}},
        {"a pending context, then the form's", 1, true, 9, {9, 4321}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app_.m_bProgramRunning = c.running;
        app_.m_pCurrentForm = c.formWindow ? form.m_dialog.get() : nullptr;
        // Written for each row, so the 9 that development mode leaves unused cannot reach the next
        // row.
        app_.m_nHelpContext = c.pending;
        help_requests_clear();
        // Sends the command once per expected context, but at least once, so the rows expecting
        // nothing are tried too. The last row sends it twice: the first takes the pending 9, the
        // second falls back to 4321.
        for (size_t i = 0; i < std::max<size_t>(c.contexts.size(), 1); ++i)
            frame->SendMessage(WM_COMMAND, ID_HELP_COMMAND, 0);
        std::vector<ULONG_PTR> contexts;
        for (const HelpRequest& request : help_requests()) {
            EXPECT_EQ(request.file, "OSTAPPL.CHM");
            EXPECT_EQ(request.command, HH_HELP_CONTEXT);
            contexts.push_back(request.context);
        }
        EXPECT_EQ(contexts, c.contexts);
    }
    // This points into the local form, so it is cleared before the form is destroyed.
    app_.m_pCurrentForm = nullptr;
    app_.m_bProgramRunning = 0;
}

} // namespace
