// The debugger's dialogs, headless, around real runs of the interpreter: the Debug dialog of each stop and
// runtime error with what it shows, stopping and continuing, correcting a noun from the error, the noun-value
// dialog on its own, the settings dialog and the watch it sets up, and the verb stack of a right
// double-click.
#include <gtest/gtest.h>

#include <map>

#include "core/base/exit_program.h"
#include "core/files/file_handle.h"
#include "core/util/utilities.h"
#include "platform/base/exit_seam.h"
#include "runtime/debugger/debug_dialog.h"
#include "runtime/debugger/debugger_dialog.h"
#include "runtime/debugger/debugger_items.h"
#include "runtime/debugger/edit_noun_dialog.h"
#include "runtime/debugger/noun_watch_dialog.h"
#include "runtime/debugger/runtime_error_report.h"
#include "runtime/debugger/verb_stack_dialog.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/temp_dir.h"

namespace {

// The debugger as the shell has it, with a status line of its own.
class DebugTestHost : public DebuggerHost {
public:
    std::string GetStatusText() override { return status; }
    void SetStatusText(const std::string& oemText) override {
        status = oemText;
        shown.push_back(oemText);
    }
    std::string status = "before";
    std::vector<std::string> shown;
};

// A dialog as the user sees it: each control's text, and which are hidden.
struct SeenDialog {
    std::string caption;
    std::map<int, std::string> text;
    std::map<int, bool> visible;
    std::vector<std::string> list;
};

SeenDialog see(HWND dialog, int listId = 0) {
    SeenDialog seen;
    seen.caption = static_cast<LPCSTR>(AfxGetWindowText(dialog));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        seen.text[id] = static_cast<LPCSTR>(AfxGetWindowText(child));
        seen.visible[id] = IsWindowVisible(child) != FALSE;
    }
    if (listId) {
        HWND list = GetDlgItem(dialog, listId);
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char line[256] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
            seen.list.push_back(line);
        }
    }
    return seen;
}

// A built-in standing for a statement during which the user double-clicked the right mouse button.
int ask_for_verb_stack(ValueCell*, ValueCell*) {
    run_interrupt_state().breakRequest = 1;
    return 0;
}

std::string message(LONG number) {
    return CMessageFile().LoadText(number);
}

class DebuggerTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        // The debugger's dialogs, from the program's resources.
        desk.ProgramResources("debugger.rct");
        OpenDataFiles();
        services_.InterpreterHost(&debugHost).RuntimeErrors(&debuggerErrors_);
        g_app_settings.logPath = dir / "ostrel.log";
    }
    void TearDown() override {
        debugger_close_watch_window();
        InterpTest::TearDown();
    }

    // Runs `step` on the dialog with the caption of message `caption` when the message loop next waits.
    void when_up(LONG caption, std::function<void(HWND)> step) {
        desk.script([caption, step] {
            HWND dialog = ui_find_window(nullptr, message(caption).c_str());
            if (!dialog) ADD_FAILURE() << "no dialog \"" << message(caption) << "\"";
            step(dialog);
        });
    }
    static HWND control(HWND dialog, int id) {
        HWND found = GetDlgItem(dialog, id);
        if (!found)
            ADD_FAILURE() << "no control " << id << " in \"" << static_cast<LPCSTR>(AfxGetWindowText(dialog))
                          << "\"";
        return found;
    }
    static void press(HWND dialog, int id) {
        if (HWND button = control(dialog, id)) DialogDesktop::queue_click(button);
    }
    static void type_into(HWND dialog, int id, const std::string& text) {
        HWND edit = control(dialog, id);
        if (!edit) return;
        SetWindowText(edit, "");
        DialogDesktop::queue_click(edit);
        DialogDesktop::queue_text(text);
    }

    TempDir dir;
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    DialogDesktop desk;
    DebugTestHost debugHost;
    DebuggerRuntimeErrorService debuggerErrors_;
};

// What the Debug dialog shows for each way a run can reach it.
TEST_F(DebuggerTest, DebugDialogShowsWhatStoppedTheRun) {
    struct Case {
        const char* name;
        std::function<DWORD(MemoryVocab&)> verb;
        LONG error;        // the error text's message
        LONG status;       // the status line's message while it is up (0: empty)
        bool nounShown;    // the noun's label and edit
        std::string noun;  // its text
        std::string value; // the value edit's
        LONG cancel;       // Cancel's message (0: the template's text)
        std::string line;
    };
    const Case cases[] = {
        {"a noun that is no number",
         [](MemoryVocab& m) {
             DWORD noun = m.Add(VerbAssembler::TextNoun("PRICE", "abc"));
             VerbAssembler v("TOTAL");
             note(v, "first");
             v.Builtin(STD_ADD).Noun(noun).Number(1);
             return m.Add(v.Record());
         },
         55715, 55714, true, "PRICE", "abc", 55720, "2"},
        {"a literal that is no number",
         [](MemoryVocab& m) {
             VerbAssembler v("TOTAL");
             v.Builtin(STD_ADD).Text("x1").Number(1);
             return m.Add(v.Record());
         },
         55712, 55711, false, "", "x1", 55720, "1"},
        {"a break",
         [](MemoryVocab& m) {
             VerbAssembler v("TOTAL");
             note(v, "first");
             note(v, "second");
             v.Statement(KindBreak, 157);
             return m.Add(v.Record());
         },
         55708, 55707, false, "", "", 55709, "3"},
        {"a verb that is not there",
         [](MemoryVocab& m) {
             VerbAssembler v("TOTAL");
             v.Call(0x7FFF00);
             return m.Add(v.Record());
         },
         55710, 0, true, "", "", 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryVocab fresh;
        vocab = fresh;
        DWORD key = c.verb(vocab);
        SeenDialog seen;
        std::string statusWhileUp;
        when_up(55736, [&](HWND d) {
            seen = see(d, IDC_DEBUG_VERB_STACK);
            statusWhileUp = debugHost.status;
            press(d, IDOK);
        });
        debugHost.status = "before";
        int code = run_guarded([&] { return RunVerb(key) + 1000; });
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(seen.caption, message(55736));
        EXPECT_EQ(seen.text[IDC_DEBUG_ERROR_TEXT], message(c.error));
        EXPECT_EQ(statusWhileUp, c.status ? CMessageFile().GetText(c.status) : "");
        EXPECT_EQ(seen.visible[IDC_DEBUG_NOUN], c.nounShown);
        EXPECT_EQ(seen.text[IDC_DEBUG_NOUN], c.noun);
        EXPECT_EQ(seen.text[IDC_DEBUG_VALUE], c.value);
        EXPECT_EQ(seen.text[IDOK], message(55705));
        if (c.cancel) {
            EXPECT_EQ(seen.text[IDCANCEL], message(c.cancel));
        }
        EXPECT_EQ(seen.text[IDC_DEBUG_VERB], "TOTAL");
        EXPECT_EQ(seen.text[IDC_DEBUG_LINE], c.line);
        EXPECT_EQ(seen.list, std::vector<std::string>{"TOTAL\t" + c.line});
        // OK stops: a runtime error ends the program with its number, a stop ends the run.
        if (c.error == 55715 || c.error == 55712) {
            EXPECT_EQ(code, RUNTIME_ERROR_NOT_A_NUMBER);
            CVerbInterpreter().Reset();
        } else {
            EXPECT_EQ(code, (c.error == 55708 ? RUN_STOPPED : RUN_UNRESOLVED) + 1000);
        }
        // The error text went to the log.
        EXPECT_NE(read_file(dir / "ostrel.log").find(CMessageFile().GetText(c.error) + "\r\n"),
                  std::string::npos);
    }
}

// A file error names the user file; continuing returns to the file layer, which goes on with the status.
TEST_F(DebuggerTest, FileErrorNamesTheFileAndContinues) {
    FileHandle file{};
    value_init(&file.itemNameCell);
    value_set_text(&file.itemNameCell, "CUSTOMERS", 9);
    SeenDialog seen;
    std::string statusWhileUp;
    when_up(55736, [&](HWND d) {
        seen = see(d);
        statusWhileUp = debugHost.status;
        press(d, IDCANCEL);
    });
    runtime_error_raise_file(RUNTIME_ERROR_FILE, &file);
    value_free_buffer(&file.itemNameCell);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(seen.text[IDC_DEBUG_ERROR_TEXT], message(55721));
    EXPECT_EQ(seen.text[IDC_DEBUG_NOUN_LABEL], message(55722));
    EXPECT_EQ(seen.text[IDC_DEBUG_NOUN], "CUSTOMERS");
    EXPECT_EQ(statusWhileUp, CMessageFile().GetText(55711));
    EXPECT_EQ(debugHost.status, "before");
}

// Cancel continues a stopped run with the next statement and puts the status line back.
TEST_F(DebuggerTest, CancelContinuesAfterABreak) {
    VerbAssembler v("TOTAL");
    note(v, "first");
    v.Statement(KindBreak, 157);
    note(v, "after");
    DWORD key = vocab.Add(v.Record());
    when_up(55736, [](HWND d) { press(d, IDCANCEL); });
    EXPECT_EQ(RunVerb(key), RUN_DONE);
    EXPECT_EQ(trace(), (std::vector<std::string>{"first", "after"}));
    EXPECT_EQ(debugHost.status, "before");
}

// A noun that is no number is corrected from the error: Edit noun value, Find, a new value, Save edit; the
// Debug dialog shows it, and Retry runs the statement again with it.
TEST_F(DebuggerTest, NounCorrectedFromTheErrorRetriesTheStatement) {
    DWORD noun = vocab.Add(VerbAssembler::TextNoun("PRICE", "abc"));
    VerbAssembler v("TOTAL");
    v.Builtin(STD_ADD).Noun(noun).Number(1);
    v.Builtin(STD_NOTE).StandardNoun(STD_SUM);
    DWORD key = vocab.Add(v.Record());

    SeenDialog editor, found, afterEdit;
    when_up(55736, [](HWND d) { press(d, IDC_DEBUG_EDIT_NOUN); });
    when_up(55723, [&](HWND d) {
        editor = see(d);
        press(d, IDOK);
    });
    when_up(55723, [&](HWND d) {
        found = see(d);
        type_into(d, IDC_EDIT_NOUN_VALUE, "41");
    });
    when_up(55723, [](HWND d) { press(d, IDC_EDIT_NOUN_SAVE); });
    when_up(55736, [&](HWND d) {
        afterEdit = see(d);
        press(d, IDCANCEL);
    });
    EXPECT_EQ(RunVerb(key), RUN_DONE);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(editor.caption, message(55723));
    EXPECT_EQ(editor.text[IDC_EDIT_NOUN_NAME], "PRICE");
    EXPECT_EQ(found.text[IDC_EDIT_NOUN_VALUE], "abc");
    EXPECT_EQ(found.text[IDC_EDIT_NOUN_TYPE], CConvert().TypeName(VALUE_TEXT));
    EXPECT_EQ(afterEdit.caption, message(55736));
    EXPECT_EQ(afterEdit.text[IDC_DEBUG_VALUE], "41");
    EXPECT_EQ(trace(), (std::vector<std::string>{"42"}));
}

// The noun-value dialog on its own: the stored value of a user noun, and a warning for every name that
// names none.
TEST_F(DebuggerTest, StandaloneNounDialogShowsStoredValuesOrWarns) {
    vocab.Add(VerbAssembler::NumberNoun("COUNT", 17));
    VerbAssembler v("TOTAL");
    vocab.Add(v.Record());
    struct Case {
        const char* name;
        LONG warning; // 0: found
        std::string value;
    };
    const Case cases[] = {
        {"COUNT", 0, "17"}, {"", 55732, ""}, {"NOTHING", 55733, ""}, {"TOTAL", 55733, ""}, {"SUM", 55737, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.boxes.clear();
        SeenDialog seen;
        when_up(55726, [&](HWND d) {
            type_into(d, IDC_EDIT_NOUN_NAME, c.name);
            DialogDesktop::queue_key(VK_RETURN);
        });
        when_up(55726, [&](HWND d) {
            // A warning box closes by itself here; the dialog is up again.
            seen = see(d);
            press(d, IDCANCEL);
        });
        CEditNounDlg dialog(EDIT_NOUN_STANDALONE, "", nullptr);
        dialog.DoModal();
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(seen.caption, message(55726));
        EXPECT_FALSE(seen.visible[IDC_EDIT_NOUN_SAVE]);
        EXPECT_EQ(seen.text[IDC_EDIT_NOUN_VALUE], c.value);
        if (c.warning) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, message(c.warning));
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(debugHost.shown.back(), "before");
        }
    }
}

// The settings dialog: a name that is no user noun keeps it open with a warning; a user noun is stored with
// the style and the switch, and the watch then acts after every statement that changes the noun.
TEST_F(DebuggerTest, SettingsDialogStoresTheWatchAndTheWatchActs) {
    DWORD noun = vocab.Add(VerbAssembler::NumberNoun("COUNT", 1));
    VerbAssembler other("TOTAL");
    vocab.Add(other.Record());
    VerbAssembler v("LOOP");
    v.Builtin(STD_ADD).Noun(noun).Number(1);
    v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(noun);
    note(v, "unchanged");
    v.Builtin(STD_ADD).Noun(noun).Number(10);
    v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(noun);
    DWORD key = vocab.Add(v.Record());

    struct Case {
        const char* name;
        bool displayAlways;
        std::vector<std::string> changedValues; // the noun-value dialog's, style 1
        std::string watchShows;                 // the watch window's at the end, style 2
    };
    const Case cases[] = {{"stop on change", false, {"2", "12"}, ""}, {"display always", true, {}, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vocab.Set(noun, VerbAssembler::NumberNoun("COUNT", 1));
        boxes.boxes.clear();
        when_up(55738, [](HWND d) {
            type_into(d, IDC_DEBUGGER_NAME, "TOTAL");
            press(d, IDOK);
        });
        when_up(55738, [&](HWND d) {
            type_into(d, IDC_DEBUGGER_NAME, "COUNT");
            press(d, c.displayAlways ? IDC_DEBUGGER_DISPLAY_ALWAYS : IDC_DEBUGGER_STOP_ON_CHANGE);
            CheckDlgButton(d, IDC_DEBUGGER_ENABLE_WATCH, BST_CHECKED);
            CheckDlgButton(d, IDC_DEBUGGER_ENABLE_STOP, BST_CHECKED);
            press(d, IDOK);
        });
        CDebuggerDlg settings;
        EXPECT_EQ(settings.DoModal(), IDOK);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, message(55749));
        CUtilities registryValues;
        EXPECT_EQ(registryValues.GetRegistryString("Debugger", "Noun To Debug", ""), "COUNT");
        EXPECT_EQ(registryValues.GetRegistryInt("Debugger", "Noun Debug Style", 0), c.displayAlways ? 2 : 1);
        EXPECT_EQ(registryValues.GetRegistryInt("Debugger", "Enable Stop", 0), 1);
        EXPECT_EQ(debugger_state().enableStop, 1);
        EXPECT_EQ(run_requests().nounWatchStyle, c.displayAlways ? NOUN_WATCH_DISPLAY : NOUN_WATCH_STOP);

        std::vector<std::string> changed;
        for (size_t n = 0; n < c.changedValues.size(); ++n)
            when_up(55750, [&](HWND d) {
                SeenDialog seen = see(d);
                EXPECT_EQ(seen.caption, message(55750));
                EXPECT_FALSE(seen.visible[IDOK]);
                EXPECT_EQ(seen.text[IDC_EDIT_NOUN_NAME], "COUNT");
                changed.push_back(seen.text[IDC_EDIT_NOUN_VALUE]);
                press(d, IDCANCEL);
            });
        EXPECT_EQ(RunVerb(key), RUN_DONE);
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(changed, c.changedValues);
        CNounWatchDlg* watch = debugger_state().watchWindow.get();
        ASSERT_EQ(watch != nullptr, c.displayAlways);
        if (watch) {
            desk.pump();
            SeenDialog seen = see(watch->m_hWnd);
            EXPECT_EQ(seen.caption, "Noun: COUNT");
            EXPECT_EQ(seen.text[IDC_NOUN_WATCH_VALUE], c.watchShows);
            EXPECT_FALSE(seen.visible[IDOK]);
            EXPECT_TRUE(GetWindowLong(watch->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
        }
        debugger_close_watch_window();
        run_requests().nounWatchStyle = NOUN_WATCH_OFF;
    }
}

// A right double-click during a statement asks for the verb stack after it: every frame but the root, the
// current first, each verb with its line; the run goes on when it closes.
TEST_F(DebuggerTest, VerbStackAfterTheStatementThatAskedForIt) {
    VerbAssembler inner("INNER");
    note(inner, "one");
    inner.Builtin(STD_APPEND).Text("x").Text("y"); // stands for the statement the double-click came in
    note(inner, "two");
    DWORD innerKey = vocab.Add(inner.Record());
    VerbAssembler outer("OUTER");
    note(outer, "zero");
    outer.Call(innerKey);
    note(outer, "three");
    DWORD key = vocab.Add(outer.Record());

    ScopedBuiltinHandler request{ROW_APPEND, builtin_handler<&ask_for_verb_stack>};
    SeenDialog seen;
    when_up(55757, [&](HWND d) {
        seen = see(d, IDC_VERB_STACK_LIST);
        press(d, IDCANCEL);
    });
    EXPECT_EQ(RunVerb(key), RUN_DONE);
    EXPECT_EQ(seen.caption, message(55757));
    EXPECT_FALSE(seen.visible[IDOK]);
    EXPECT_EQ(seen.text[IDCANCEL], message(55758));
    EXPECT_EQ(seen.list, (std::vector<std::string>{"INNER\t2", "OUTER\t2"}));
    EXPECT_EQ(trace(), (std::vector<std::string>{"zero", "one", "two", "three"}));
    EXPECT_EQ(run_interrupt_state().breakRequest, 0);
}

} // namespace
