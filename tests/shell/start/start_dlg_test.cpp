// The START window on a small vocab: a verb typed and confirmed runs, unknown names and verbs that take
// objects are refused with their warnings, the standard words switch the one-shot modes, the seventh line
// scrolls the history up, an empty line resets the mode, and each line takes at most 31 characters.
#include <functional>
#include <string>
#include <vector>

#include "core/standards/standard_lookup.h"
#include "core/vocab/vocab.h"
#include "files/dialogs/create_file_dlg.h"
#include "forms/creator/item_creator.h"
#include "platform/devices/help.h"
#include "runtime/terminal/terminal_keys.h"
#include "shell/app/app_pump.h"
#include "shell/app/ide_commands.h"
#include "shell/start/start_dlg.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/shell/app/shell_fixture.h"
#include "tests/support/test_paths.h"
#include "tools/editor/item_editor.h"
#include "tools/host/tool_host.h"

namespace {

std::vector<std::string> g_ran;
std::function<void()> g_inside_run;
int record_run(ValueCell* text) {
    g_ran.push_back(cell_text(text));
    if (g_inside_run) g_inside_run();
    return 0;
}

class StartDlgTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_app_settings.programDir = test_data_dir();
        ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
        ASSERT_EQ(vocab_create_empty(dir_ / "olvocab.vdf"), 1);
        CVocab vocab;
        ASSERT_TRUE(vocab.Open(dir_ / "olvocab.vdf", 0));
        set_vocab_handle(vocab.m_handle);
        services_.ProgramVocab(&vocab_);
        services_.InterpreterHost(&shell_interpreter_host());
        VerbAssembler plain("PLAIN");
        note(plain, "PLAIN");
        vocab_.Add(plain.Record());
        VerbAssembler takes("TAKES", 1);
        note(takes, "TAKES");
        vocab_.Add(takes.Record());
        vocab_.Add(FormRecord(1, 0)); // FORM, taking one object
        vocab_.Add(VerbAssembler::TextNoun("GREETING", "hello"));
        g_ran.clear();
        MakeFrame();
        services_.ToolHost(&tools_);
        LeaveEditorsAtOnce();
    }
    void TearDown() override {
        TerminalSetKeySource(nullptr);
        g_inside_run = nullptr;
        start_.reset();
        services_.ProgramVocab(nullptr);
        if (vocab_handle()) CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
        CStandardLookup::CloseStandardsFile();
        ShellTest::TearDown();
    }

    CStartDlg& Start() {
        if (!start_) {
            start_ = std::make_unique<CStartDlg>();
            start_->ShowWindow(SW_SHOW);
            desk_.pump();
        }
        return *start_;
    }
    // The item editor that the edit, new-verb and new-file lines open saves at once and leaves, without a
    // terminal window of the shell's (a run's terminal window takes the keys over).
    static void LeaveEditorsAtOnce() {
        static const TerminalKeySource leave{[] { return EDITOR_KEY_F3; }, [] { return -1; }};
        TerminalSetKeySource(&leave);
    }
    CWnd* Line(int line) { return Start().GetDlgItem(START_LINE_INPUTS[line - 1]); }
    std::string LineText(int line) {
        CString text;
        Line(line)->GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    std::string LabelText(int line) {
        CString text;
        Start().GetDlgItem(START_LINE_TEXT_LABELS[line - 1])->GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    // Types into the current line as the user would and confirms it with Return.
    void Enter(const std::string& text) {
        CStartDlg& start = Start();
        desk_.type(text, start.m_hWnd);
        desk_.key(VK_RETURN, false, start.m_hWnd);
    }
    std::string Label(int mode) { return CMessageFile().LoadText(START_MODE_LABEL_MESSAGES[mode - 1]); }
    std::string Standard(LONG number) { return CStandardLookup().GetStandardName(number, 0); }

    MemoryVocab vocab_;
    ToolHost tools_;
    ScopedBuiltinHandler note_{ROW_NOTE, builtin_handler<&record_run>};
    std::unique_ptr<CStartDlg> start_;
};

TEST_F(StartDlgTest, AVerbTypedAndConfirmedRunsAndStaysInTheHistory) {
    // What the run found: the window hidden, the name already in the history, the status line empty, the
    // development title and no development menus.
    bool visibleDuringRun = true;
    std::string lineDuringRun, statusDuringRun = "unset", titleDuringRun;
    int menusDuringRun = -1;
    app_.SetMainTitle("ANOTHER TITLE");
    app_.BuildMainMenu();
    ASSERT_GT(AfxGetMainWnd()->GetMenu()->GetMenuItemCount(), 0);
    g_inside_run = [&] {
        visibleDuringRun = Start().IsWindowVisible();
        lineDuringRun = LineText(1);
        statusDuringRun = app_.GetStatusText();
        CString title;
        AfxGetMainWnd()->GetWindowText(title);
        titleDuringRun = static_cast<LPCSTR>(title);
        CMenu* bar = AfxGetMainWnd()->GetMenu();
        menusDuringRun = bar ? bar->GetMenuItemCount() : 0;
    };
    Enter("PLAIN");
    EXPECT_FALSE(visibleDuringRun);
    EXPECT_EQ(lineDuringRun, "PLAIN");
    EXPECT_EQ(statusDuringRun, "");
    EXPECT_EQ(titleDuringRun, static_cast<LPCSTR>(app_.m_strDevelopmentTitle));
    EXPECT_EQ(menusDuringRun, 0);
    EXPECT_GT(AfxGetMainWnd()->GetMenu()->GetMenuItemCount(), 0); // the development menus came back
    EXPECT_EQ(g_ran, std::vector<std::string>{"PLAIN"});
    EXPECT_EQ(LineText(1), "PLAIN");
    EXPECT_EQ(Start().m_nCurrentLine, 2);
    EXPECT_EQ(LineText(2), "");
    EXPECT_TRUE(Start().IsWindowVisible());
    EXPECT_EQ(::GetFocus(), Line(2)->m_hWnd); // the next name is typed on the next line
    EXPECT_TRUE(box_texts().empty());
}

// A name with accented letters, typed as the window holds it, finds the item the vocab holds under its OEM
// bytes, and goes back to the window's history as it was typed: whether it ran or was not found.
TEST_F(StartDlgTest, AnAccentedNameReachesTheVocabAndComesBackAsTyped) {
    VerbAssembler accented("M\x9aLLER"); // "MÜLLER" in the vocab's code page
    note(accented, "accented");
    vocab_.Add(accented.Record());
    struct Case {
        const char* typed; // in the window's code page
        std::vector<std::string> ran;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"M\xdcLLER", {"accented"}, {}},
        {"CAF\xc9", {}, {CMessageFile().LoadText(START_UNKNOWN_NAME_MESSAGE)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        start_.reset();
        boxes_.boxes.clear();
        g_ran.clear();
        Enter(c.typed);
        EXPECT_EQ(g_ran, c.ran);
        EXPECT_EQ(box_texts(), c.boxes);
        EXPECT_EQ(Start().m_nCurrentLine, 2);
        EXPECT_EQ(LineText(1), c.typed);
    }
}

// An editor standing in for the form editor or the graphical editor: its cancel closes it.
class OpenEditor : public CDialog {
public:
    OpenEditor(BYTE* openFlag, CDialog** pointer) : openFlag_(openFlag), pointer_(pointer) {
        *openFlag_ = 1;
        *pointer_ = this;
    }
    // Closing ends the editor: the application no longer records it.
    void OnCancel() override {
        ++cancels;
        *openFlag_ = 0;
        *pointer_ = nullptr;
    }
    int cancels = 0;

private:
    BYTE* openFlag_;
    CDialog** pointer_;
};

// An open editor is closed for the run and opened again afterwards through the menu's command: the form
// editor opens (on no form, since none is recent); the graphical editor has no form to open and says so.
TEST_F(StartDlgTest, OpenEditorsAreClosedForARunAndOpenedAgainAfterIt) {
    struct Case {
        const char* editor;
        CDialog* CK5App::*pointer;
        BYTE CK5App::*open;
        std::vector<std::string>
            reopenBoxes; // what the menu's command said when asked to open the editor again
        bool reopened;
    };
    const Case cases[] = {
        {"form editor", &CK5App::m_pFormEditor, &CK5App::m_bFormEditorOpen, {}, true},
        {"graphical editor",
         &CK5App::m_pGraphEditor,
         &CK5App::m_bGraphEditorOpen,
         {CMessageFile().LoadText(MESSAGE_ITEM_NOT_IN_VOCAB)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        start_.reset();
        boxes_.boxes.clear();
        OpenEditor editor(&(app_.*c.open), &(app_.*c.pointer));
        int cancelsDuringRun = -1;
        g_inside_run = [&] { cancelsDuringRun = editor.cancels; };
        Enter("PLAIN");
        EXPECT_EQ(g_ran.size(), 1u);
        EXPECT_EQ(cancelsDuringRun, 1);
        EXPECT_EQ(box_texts(), c.reopenBoxes);
        EXPECT_EQ(app_.*c.open, c.reopened ? 1 : 0);
        if (CDialog* reopened = app_.*c.pointer) reopened->OnCancel();
        EXPECT_EQ(app_.*c.pointer, nullptr);
        g_ran.clear();
    }
}

TEST_F(StartDlgTest, LowerCaseTypingFollowsTheUpperCaseSetting) {
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper);
        start_.reset();
        g_ran.clear();
        g_app_settings.lowerToUpper = upper;
        Enter("plain");
        EXPECT_EQ(LineText(1), upper ? "PLAIN" : "plain");
        EXPECT_EQ(g_ran.size(), upper ? 1u : 0u); // names are looked up as typed
    }
}

TEST_F(StartDlgTest, RefusedNamesGiveTheirWarnings) {
    struct Case {
        const char* typed;
        LONG warning;
        int lineAfter;    // the current line afterwards
        const char* kept; // what line 1 shows
    };
    const Case cases[] = {
        {"TAKES", MESSAGE_VERB_TAKES_OBJECTS, 1, "TAKES"}, // the typed line stays, nothing runs
        {"FORM", MESSAGE_FORM_TAKES_OBJECTS, 1, "FORM"},
        {"GREETING", MESSAGE_NOT_RUNNABLE, 1, "GREETING"},               // a noun
        {"NO SUCH NAME", START_UNKNOWN_NAME_MESSAGE, 2, "NO SUCH NAME"}, // kept in the history
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        start_.reset();
        boxes_.boxes.clear();
        Enter(c.typed);
        EXPECT_TRUE(g_ran.empty());
        EXPECT_EQ(box_texts(), std::vector<std::string>{CMessageFile().LoadText(c.warning)});
        EXPECT_EQ(Start().m_nCurrentLine, c.lineAfter);
        EXPECT_EQ(LineText(1), c.kept);
    }
}

TEST_F(StartDlgTest, StandardWordsWithoutAToolGiveTheirWarnings) {
    struct Case {
        LONG standard;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {144, {}},
        {146, {CMessageFile().LoadText(START_NOT_HERE_MESSAGE)}},
        {155, {CMessageFile().LoadText(START_NOT_HERE_MESSAGE)}},
        {14, {CMessageFile().LoadText(START_NO_ACTION_MESSAGE)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        start_.reset();
        boxes_.boxes.clear();
        const std::string name = Standard(c.standard);
        ASSERT_FALSE(name.empty());
        Enter(name);
        EXPECT_EQ(box_texts(), c.boxes);
        EXPECT_EQ(LineText(1), name); // kept as the standards file spells it
        EXPECT_EQ(Start().m_nCurrentLine, 2);
        EXPECT_TRUE(Start().IsWindowVisible());
    }
}

TEST_F(StartDlgTest, StandardWordsCallTheMenusHandlersWithTheirPresets) {
    struct Case {
        LONG standard;
        int listType;             // the list type the list command saw, -1 for none
        BYTE modalRecap;          // the recap was asked to run modally
        BYTE internalPath;        // the internal-path flag during the call
        bool opensDialog = false; // a modal dialog of its own, read while it runs and ended by Escape
    };
    // RENAME (135) and the words of the built utilities (FORGET, EXCHANGE, EXCHANGE WORDS, TRACE, 153, 213
    // and 220) open their dialogs instead.
    const Case cases[] = {
        {138, 1, 0, 1}, {139, 2, 0, 1},  {140, 3, 0, 1},        {141, -1, 0, 1, true},
        {142, 4, 0, 1}, {145, -1, 1, 1}, {147, -1, 0, 1, true}, {148, -1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        start_.reset();
        boxes_.boxes.clear();
        app_.m_bModalRecap = 0;
        app_.m_bListModal = 0;
        // What the handler met, read while its box is up: for the modal recap its warning that the recap has
        // no item; the modal lists and the dialogs show none and are read while they run.
        int listType = -2;
        BYTE internalPath = 2, modalRecap = 2;
        bool startVisible = true;
        auto met = [&] {
            listType = app_.m_bListModal ? app_.m_nRequestedListType : -1;
            internalPath = app_.m_bInternalPath;
            modalRecap = app_.m_bModalRecap;
            startVisible = Start().IsWindowVisible();
        };
        boxes_.on_box = [&](const ShownBoxes::Box&) { met(); };
        const bool modalList = c.listType >= 0;
        if (modalList) ui_when_idle(met);
        if (c.opensDialog)
            ui_when_idle([&] {
                met();
                DialogDesktop::queue_key(VK_ESCAPE);
            });
        const std::string name = Standard(c.standard);
        ASSERT_FALSE(name.empty());
        Enter(name);
        boxes_.on_box = nullptr;
        const std::vector<std::string> boxes = c.modalRecap && !modalList && !c.opensDialog
                                                   ? std::vector<std::string>{CMessageFile().LoadText(55056)}
                                                   : std::vector<std::string>{};
        EXPECT_EQ(box_texts(), boxes);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
        EXPECT_EQ(listType, c.listType);
        EXPECT_EQ(modalRecap, c.modalRecap);
        EXPECT_EQ(internalPath, c.internalPath);
        EXPECT_FALSE(startVisible);
        EXPECT_EQ(app_.m_bInternalPath, 1);
        EXPECT_EQ(app_.m_nRequestedListType, -1);
        EXPECT_EQ(LineText(1), name);
        EXPECT_TRUE(Start().IsWindowVisible());
    }
}

// The two words that make record files open the Create dialog on the file-item choice, on the internal
// path and (with the internal-path flag cleared during the call) on the external one.
TEST_F(StartDlgTest, TheCreateWordsOpenTheCreateDialogOnTheirPath) {
    struct Case {
        LONG standard;
        int choice;
        BYTE classFlag;
    };
    for (const Case& c : {Case{215, CREATE_CHOICE_FILE_ITEM, 1}, Case{274, CREATE_CHOICE_FILE_ITEM, 0}}) {
        SCOPED_TRACE(c.standard);
        start_.reset();
        boxes_.boxes.clear();
        int choice = -1;
        BYTE classFlag = 2, internalPath = 2;
        bool startVisible = true;
        desk_.script([&] {
            auto* dialog = dynamic_cast<CCreateFileDlg*>(CWnd::FromHandle(GetActiveWindow()));
            ASSERT_NE(dialog, nullptr);
            choice = dialog->m_nChoice;
            classFlag = dialog->m_bClassFlag;
            internalPath = app_.m_bInternalPath;
            startVisible = Start().IsWindowVisible();
            dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
        });
        const std::string name = Standard(c.standard);
        ASSERT_FALSE(name.empty());
        Enter(name);
        EXPECT_FALSE(desk_.steps_left());
        EXPECT_EQ(box_texts(), std::vector<std::string>{});
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(classFlag, c.classFlag);
        EXPECT_EQ(internalPath, c.classFlag);
        EXPECT_FALSE(startVisible);
        EXPECT_EQ(app_.m_bInternalPath, 1);
        EXPECT_EQ(LineText(1), name);
        EXPECT_TRUE(Start().IsWindowVisible());
    }
}

TEST_F(StartDlgTest, TheMenusStartCommandOpensTheWindowUnlessTheEditorRuns) {
    app_.m_bEditorActive = 1;
    AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_GO_TO_START, 0);
    EXPECT_EQ(box_texts(), std::vector<std::string>{CMessageFile().LoadText(MESSAGE_EDITOR_USES_TERMINAL)});
    EXPECT_EQ(app_.m_pStartWnd, nullptr);
    app_.m_bEditorActive = 0;
    AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_GO_TO_START, 0);
    ASSERT_NE(app_.m_pStartWnd, nullptr);
    EXPECT_TRUE(app_.m_pStartWnd->IsWindowVisible());
    delete app_.m_pStartWnd;
    app_.m_pStartWnd = nullptr;
}

TEST_F(StartDlgTest, TheNewVerbWordSwitchesTheNextLineOnly) {
    app_.m_nLanguage = 1; // text labels
    Enter("A");
    Enter("B");
    ASSERT_EQ(Start().m_nCurrentLine, 3);
    Enter(Standard(START_NEW_VERB_STANDARD));
    EXPECT_EQ(Start().m_nCurrentLine, 3);
    EXPECT_EQ(LineText(3), "");
    EXPECT_EQ(LabelText(3), Label(START_MODE_NEW_VERB));
    EXPECT_EQ(Start().m_nWindowMode, START_MODE_NEW_VERB);
    boxes_.boxes.clear();
    Enter("FRESH");
    EXPECT_EQ(LineText(3), "FRESH");
    EXPECT_EQ(LabelText(3), Label(START_MODE_NEW_VERB));
    EXPECT_EQ(Start().m_nCurrentLine, 4);
    EXPECT_EQ(LabelText(4), Label(START_MODE_LOOKUP));
    EXPECT_EQ(Start().m_nWindowMode, START_MODE_LOOKUP);
}

TEST_F(StartDlgTest, OneShotModesKeepTheNameWithTheirLabel) {
    app_.m_nLanguage = 1;
    ASSERT_NE(CItemCreator().CreateUserVerb(vocab_handle(), "TAKEN"), 0u);
    struct Case {
        LONG standard;
        int mode;
        const char* name;
    };
    const Case cases[] = {
        {START_NEW_VERB_STANDARD, START_MODE_NEW_VERB, "TAKEN"}, // name in use: the creator's own warning
        {START_NEW_FILE_STANDARD, START_MODE_NEW_FILE, "TAKEN"},
        {START_EDIT_STANDARD, START_MODE_EDIT, "PLAIN"}, // no such item: the editor's refusal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        start_.reset();
        boxes_.boxes.clear();
        Enter(Standard(c.standard));
        ASSERT_EQ(Start().m_nWindowMode, c.mode);
        Enter(c.name);
        EXPECT_EQ(LineText(1), c.name);
        EXPECT_EQ(LabelText(1), Label(c.mode));
        EXPECT_EQ(Start().m_nCurrentLine, 2);
        EXPECT_EQ(Start().m_nWindowMode, START_MODE_LOOKUP);
        EXPECT_EQ(boxes_.boxes.size(), 1u); // the creator's refusal or the editor's
    }
}

TEST_F(StartDlgTest, AnEmptyLineResetsTheMode) {
    app_.m_nLanguage = 1;
    Enter(Standard(START_NEW_FILE_STANDARD));
    ASSERT_EQ(Start().m_nWindowMode, START_MODE_NEW_FILE);
    Enter("   ");
    EXPECT_EQ(Start().m_nWindowMode, START_MODE_LOOKUP);
    EXPECT_EQ(Start().m_nCurrentLine, 1);
    EXPECT_EQ(LabelText(1), Label(START_MODE_LOOKUP));
}

TEST_F(StartDlgTest, TheSeventhLineScrollsTheHistoryUp) {
    app_.m_nLanguage = 1;
    for (int i = 1; i <= 6; ++i)
        Enter("PLAIN");
    LeaveEditorsAtOnce();
    Enter(Standard(START_NEW_FILE_STANDARD)); // line 7 switches to mode 3
    Enter("SEVENTH");
    const char* expected[] = {"PLAIN", "PLAIN", "PLAIN", "PLAIN", "PLAIN", "SEVENTH", ""};
    for (int line = 1; line <= START_LINES; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(LineText(line), expected[line - 1]);
    }
    EXPECT_EQ(LabelText(6), Label(START_MODE_NEW_FILE));
    EXPECT_EQ(LabelText(7), Label(START_MODE_LOOKUP));
    EXPECT_EQ(Start().m_nCurrentLine, START_LINES);
}

TEST_F(StartDlgTest, TheLanguageChoosesPicturesOrTextsAsLabels) {
    for (int language : {0, 2}) {
        SCOPED_TRACE(language);
        start_.reset();
        app_.m_nLanguage = language;
        CStartDlg& start = Start();
        EXPECT_EQ(start.m_bPictureLabels, language == 0);
        for (int line = 1; line <= START_LINES; ++line) {
            SCOPED_TRACE(line);
            EXPECT_EQ(start.GetDlgItem(START_LINE_PICTURE_LABELS[line - 1])->IsWindowVisible(),
                      language == 0);
            EXPECT_EQ(start.GetDlgItem(START_LINE_TEXT_LABELS[line - 1])->IsWindowVisible(), language != 0);
        }
        CWnd* picture = start.GetDlgItem(START_LINE_PICTURE_LABELS[0]);
        EXPECT_EQ(picture->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0) != 0, language == 0);
        EXPECT_EQ(LabelText(1), language == 0 ? "" : Label(START_MODE_LOOKUP));
    }
}

// The window sits in the middle of the main frame's client area; its lines and picture labels stand in rows
// 40 pixels apart; it is white but for the strip of its buttons.
TEST_F(StartDlgTest, TheWindowIsCentredLaidOutInRowsAndWhiteAboveItsButtons) {
    CStartDlg& start = Start();
    CRect frameClient, window, client;
    AfxGetMainWnd()->GetClientRect(&frameClient);
    start.GetWindowRect(&window);
    EXPECT_EQ(window.left, (frameClient.Width() - window.Width()) / 2);
    EXPECT_EQ(window.top, (frameClient.Height() - window.Height()) / 2);
    auto placed = [&](UINT id) {
        CRect r;
        start.GetDlgItem(id)->GetWindowRect(&r);
        start.ScreenToClient(&r);
        return r;
    };
    for (int line = 1; line <= START_LINES; ++line) {
        SCOPED_TRACE(line);
        const int y = 15 + 40 * (line - 1);
        EXPECT_EQ(placed(START_LINE_INPUTS[line - 1]), CRect(300, y, 550, y + 20));
        EXPECT_EQ(placed(START_LINE_PICTURE_LABELS[line - 1]), CRect(20, y, 70, y + 50));
    }
    start.GetClientRect(&client);
    ASSERT_GT(client.bottom, 255 + 20 + START_BUTTON_STRIP); // the seventh line lies above the strip
    start.UpdateWindow();
    HDC dc = ::GetDC(start.m_hWnd);
    EXPECT_EQ(::GetPixel(dc, 150, 100), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(dc, 150, client.bottom - START_BUTTON_STRIP - 2), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(dc, 150, client.bottom - START_BUTTON_STRIP + 5), ::GetSysColor(COLOR_3DFACE));
    ::ReleaseDC(start.m_hWnd, dc);
}

TEST_F(StartDlgTest, TheStartCommandShowsTheWindowAndCancelOrCloseHidesIt) {
    struct Case {
        const char* how;
        std::function<void(CStartDlg&)> close;
    };
    const Case cases[] = {
        {"Cancel button",
         [&](CStartDlg& start) { desk_.click(start.GetDlgItem(IDCANCEL)->m_hWnd, start.m_hWnd); }},
        {"close box", [&](CStartDlg& start) { start.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        app_.SetStatusText("BEFORE");
        open_start_window(app_);
        desk_.pump();
        ASSERT_TRUE(app_.m_bStartCreated);
        auto* start = dynamic_cast<CStartDlg*>(app_.m_pStartWnd);
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->IsWindowVisible());
        EXPECT_EQ(app_.GetStatusText(), std::string(static_cast<LPCSTR>(start->m_strOwnStatus)));
        start->GetDlgItem(START_LINE_INPUTS[2])->SetFocus(); // a click on another line before the window goes
        c.close(*start);
        desk_.pump();
        EXPECT_FALSE(start->IsWindowVisible());
        EXPECT_EQ(app_.GetStatusText(), "BEFORE");
        open_start_window(app_); // the same window again, the current line taking the typing
        desk_.pump();
        EXPECT_EQ(app_.m_pStartWnd, start);
        EXPECT_EQ(::GetFocus(), start->GetDlgItem(START_LINE_INPUTS[start->m_nCurrentLine - 1])->m_hWnd);
        delete app_.m_pStartWnd;
        app_.m_pStartWnd = nullptr;
        EXPECT_FALSE(app_.m_bStartCreated);
    }
}

// F1 in the window opens the menu help at the window's topic; a help request for a menu item (F1 in the
// system menu) does not.
TEST_F(StartDlgTest, F1InTheWindowOpensItsHelpTopic) {
    CStartDlg& start = Start();
    help_requests_clear();
    desk_.key(VK_F1, false, start.m_hWnd);
    const std::vector<HelpRequest> asked = help_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].html);
    EXPECT_EQ(asked[0].file, "ostmenu.chm");
    EXPECT_EQ(asked[0].command, HH_HELP_CONTEXT);
    EXPECT_EQ(asked[0].context, START_HELP_CONTEXT);

    help_requests_clear();
    HELPINFO menuItem{};
    menuItem.cbSize = sizeof menuItem;
    menuItem.iContextType = HELPINFO_MENUITEM;
    start.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&menuItem));
    EXPECT_TRUE(help_requests().empty());
}

TEST_F(StartDlgTest, ALineTakesAtMost31Characters) {
    Line(1)->SetFocus();
    desk_.type(std::string(40, 'X'), Start().m_hWnd);
    EXPECT_EQ(LineText(1), std::string(31, 'X'));
}

} // namespace
