// The item editor's dialogs on a headless desktop: the save question (160), the line number (110), the
// verb's objects (301) and the name dialog (116) in both its modes, with renaming in the vocab; the header of
// a user file handed to the files library's dialog.
#include "core/messages/message_file.h"
#include "platform/framework/cwnd.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/layout_check.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tests/tools/editor/item_editor_fixture.h"
#include "tools/editor/editor_dialog_classes.h"
#include "tools/editor/item_editor_internal.h"
#include "tools/editor/verb_objects_dlg.h"
#include "tools/host/user_file_dialogs.h"
#include "tools/rename/rename_item_dlg.h"

namespace {

class ItemEditorDialogsTest : public ItemEditorTest {
protected:
    void SetUp() override {
        ItemEditorTest::SetUp();
        desk_.ProgramResources("item_editor.rct");
        set_message_box_responder([this](const MessageBoxInfo& info) {
            shownBoxes_.push_back(info.text);
            return IDOK;
        });
    }
    static std::string Message(LONG number) { return CMessageFile().LoadText(number); }
    // Runs `step` on the dialog of that caption once its modal loop waits.
    void WhenUp(const std::string& caption, std::function<void(HWND)> step) {
        desk_.script([caption, step] {
            HWND dialog = ui_find_window(nullptr, caption.c_str());
            if (!dialog) ADD_FAILURE() << "no dialog \"" << caption << "\"";
            if (dialog) step(dialog);
        });
    }
    static void Press(HWND dialog, int id) { DialogDesktop::queue_click(GetDlgItem(dialog, id)); }
    static std::string Text(HWND dialog, int id) {
        char text[600] = {};
        GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
        return text;
    }
    static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }
    // Puts a text into an edit as if typed and leaves it.
    void Enter(HWND dialog, int id, const std::string& text) {
        HWND edit = GetDlgItem(dialog, id);
        SetFocus(edit);
        SetWindowText(edit, text.c_str());
        SetFocus(GetDlgItem(dialog, IDC_OBJECTS_LIST));
    }

    DialogDesktop desk_;
    std::vector<std::string> shownBoxes_;
    ItemEditorDialogs real_;
};

// Dialog 160: what each way of closing answers; Cancel goes back to editing only once it has had the focus.
TEST_F(ItemEditorDialogsTest, SaveQuestionAnswers) {
    const struct {
        const char* what;
        bool eventVerb;
        std::function<void(HWND)> step;
        int result;
        bool copy;
    } cases[] = {
        {"OK saves", false, [](HWND d) { Press(d, IDOK); }, SAVE_ANSWER_SAVE, false},
        {"Copy saves a copy", false, [](HWND d) { Press(d, IDC_SAVE_COPY); }, SAVE_ANSWER_SAVE, true},
        {"No leaves", false, [](HWND d) { Press(d, IDC_SAVE_NO); }, SAVE_ANSWER_DISCARD, false},
        {"Esc at once leaves", false, [](HWND) { DialogDesktop::queue_key(VK_ESCAPE); }, SAVE_ANSWER_DISCARD,
         false},
        {"Esc after tabbing past Cancel goes back", false,
         [](HWND) {
             for (int i = 0; i < 3; ++i)
                 DialogDesktop::queue_key(VK_TAB);
             DialogDesktop::queue_key(VK_ESCAPE);
         },
         SAVE_ANSWER_BACK, false},
        {"a click on Cancel goes back", false, [](HWND d) { Press(d, IDCANCEL); }, SAVE_ANSWER_BACK, false},
        {"an event verb's question", true, [](HWND d) { Press(d, IDOK); }, SAVE_ANSWER_SAVE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string caption = Message(c.eventVerb ? 51506 : 51505);
        bool copyShown = false;
        std::string question;
        WhenUp(caption, [&](HWND d) {
            copyShown = Visible(d, IDC_SAVE_COPY);
            question = Text(d, IDC_SAVE_QUESTION);
            c.step(d);
        });
        const SaveAnswer answer = real_.SaveQuestion(c.eventVerb);
        EXPECT_FALSE(desk_.steps_left());
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.copy, c.copy);
        EXPECT_EQ(copyShown, !c.eventVerb);
        EXPECT_EQ(question, Message(398));
    }
}

// Dialog 110: a number from 0 to 9999; a larger one is refused and the dialog stays open.
TEST_F(ItemEditorDialogsTest, LineNumberDialog) {
    const struct {
        const char* what;
        std::function<void(HWND)> step;
        int line;
        bool refusedOnce;
    } cases[] = {
        {"a number", [](HWND d) { SetWindowText(GetDlgItem(d, IDC_LINE_NUMBER), "42"), Press(d, IDOK); }, 42,
         false},
        {"cancelled", [](HWND d) { Press(d, IDCANCEL); }, -1, false},
        {"too large, then cancelled",
         [](HWND d) {
             SetWindowText(GetDlgItem(d, IDC_LINE_NUMBER), "12345");
             Press(d, IDOK);
             Press(d, IDCANCEL);
         },
         -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shownBoxes_.clear();
        std::string prompt;
        WhenUp("Ostrel 5", [&](HWND d) {
            prompt = Text(d, IDC_LINE_PROMPT);
            c.step(d);
        });
        EXPECT_EQ(real_.LineNumber("Go to line number:"), c.line);
        EXPECT_EQ(prompt, "Go to line number:");
        EXPECT_EQ(!shownBoxes_.empty(), c.refusedOnce);
    }
}

// Dialog 116 in its ask mode: the new name trimmed after OK, nothing after Cancel; the edits of the
// "Lower To Upper Case" setting, limited to 31 characters.
TEST_F(ItemEditorDialogsTest, AskForANewName) {
    const struct {
        const char* what;
        int upper;
        std::string typed;
        bool ok;
        std::string result;
    } cases[] = {
        {"trimmed", 0, "  New Name  ", true, "New Name"},
        {"cancelled", 0, "Other", false, ""},
        {"upper-case edits", 1, "lower", true, "LOWER"},
        {"31 characters at most", 0, std::string(40, 'N'), true, std::string(31, 'N')},
    };
    ScopedSettings settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_app_settings.lowerToUpper = c.upper;
        std::vector<bool> shown;
        std::string label;
        bool oldEnabled = true;
        WhenUp(Message(55151), [&](HWND d) {
            for (int id :
                 {IDC_RENAME_OLD_MIXED, IDC_RENAME_OLD_UPPER, IDC_RENAME_NEW_MIXED, IDC_RENAME_NEW_UPPER})
                shown.push_back(Visible(d, id));
            label = Text(d, IDC_RENAME_OLD_LABEL);
            oldEnabled =
                IsWindowEnabled(GetDlgItem(d, c.upper ? IDC_RENAME_OLD_UPPER : IDC_RENAME_OLD_MIXED));
            // The new name is selected as a whole: typing replaces it.
            desk_.type(c.typed);
            if (c.ok)
                DialogDesktop::queue_key(VK_RETURN);
            else
                Press(d, IDCANCEL);
        });
        std::string name = "unchanged";
        EXPECT_EQ(real_.NewName("Save a copy as", "OLD NAME", &name), c.ok);
        EXPECT_EQ(name, c.ok ? c.result : "unchanged");
        const std::vector<bool> upperShown{false, true, false, true}, mixedShown{true, false, true, false};
        EXPECT_EQ(shown, c.upper ? upperShown : mixedShown);
        EXPECT_EQ(label, "Save a copy as");
        EXPECT_FALSE(oldEnabled);
    }
}

// Renaming in the vocab: the record takes the new name; an unknown old name, a taken new name and an empty
// one change nothing.
TEST_F(ItemEditorDialogsTest, RenameVocabItem) {
    const DWORD verb = NewVerb("OLD VERB");
    NewVerb("TAKEN");
    const DWORD file = CItemCreator().CreateUserFile(vocab(), "OLD FILE");
    const struct {
        const char* what;
        std::string oldName, newName;
        LONG message;
        const char* found;
        DWORD address;
    } cases[] = {
        {"a verb", "OLD VERB", "NEW VERB", 0, "NEW VERB", verb},
        {"no such item", "NOTHING", "ANY", RENAME_MESSAGE_NOT_FOUND, nullptr, 0},
        {"a taken name", "NEW VERB", "TAKEN", RENAME_MESSAGE_NAME_TAKEN, "NEW VERB", verb},
        {"an empty name", "NEW VERB", "", 0, "NEW VERB", verb},
        {"a file", "OLD FILE", "NEW FILE NAME", 0, "NEW FILE NAME", file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        CRenameItemDlg dialog;
        dialog.m_strOldName = c.oldName;
        dialog.m_strNewName = c.newName;
        RenameVocabItem(vocab(), dialog);
        if (c.message) {
            ASSERT_EQ(boxes_.boxes.size(), 1u);
            EXPECT_NE(boxes_.boxes[0].text.find(Message(c.message)), std::string::npos);
        } else {
            EXPECT_TRUE(boxes_.boxes.empty());
        }
        if (c.found) {
            EXPECT_EQ(Find(c.found), c.address);
        }
    }
    EXPECT_EQ(Find("OLD VERB"), 0u);
    ScopedVocabItem renamed(Read(file));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->file.handle.itemNameCell.length, 13u);
    EXPECT_STREQ(renamed->file.shortName, "OLD_FILE");
}

// The shell's Rename command: the dialog in its rename mode starts from the current item and renames it.
TEST_F(ItemEditorDialogsTest, RenameModeRenamesTheCurrentItem) {
    struct Host : ToolHost {
        std::string AlterBarItem() const override { return "FIRST NAME"; }
    } host;
    runtimeServices_.ToolHost(&host);
    const DWORD verb = NewVerb("FIRST NAME");
    std::string label, old;
    WhenUp(Message(55151), [&](HWND d) {
        label = Text(d, IDC_RENAME_OLD_LABEL);
        old = Text(d, IDC_RENAME_OLD_MIXED);
        desk_.type("SECOND NAME");
        DialogDesktop::queue_key(VK_RETURN);
    });
    CRenameItemDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(label, Message(55155));
    EXPECT_EQ(old, "FIRST NAME");
    EXPECT_EQ(Find("SECOND NAME"), verb);
}

// Dialog 301: the object count between 0 and 19, new objects named and prompted from the messages, a count
// below an object still in use refused, names and prompts edited into the verb.
TEST_F(ItemEditorDialogsTest, VerbObjects) {
    const std::string callee = "verb=USES\r\nnumber of objects=4\r\n"
                               "name of object 1=A\r\nprompt for object 1=first\r\n"
                               "name of object 2=B\r\nprompt for object 2=second\r\n"
                               "name of object 3=C\r\nprompt for object 3=third\r\n"
                               "name of object 4=D\r\nprompt for object 4=fourth\r\n" +
                               Line({"ADD", "C", "1"}) + "\r\n";
    ASSERT_FALSE(Import(callee)) << result_;
    const struct {
        const char* what;
        std::string count;
        int objects;
        bool refused;
    } cases[] = {
        {"below an object in use", "2", 4, true},
        {"above the largest", "25", 19, false},
        {"down to one still in use", "3", 3, false},
    };
    ScopedVocabItem verb(Read(Find("USES")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        std::string shown;
        int rows = 0;
        WhenUp("Objects of USES", [&](HWND d) {
            // The dialog as it opens passes the layout check: its explanation whole above the list.
            layout_check::expect_dialog_laid_out(d, IDD_VERB_OBJECTS);
            Enter(d, IDC_OBJECTS_COUNT, c.count);
            shown = Text(d, IDC_OBJECTS_COUNT);
            rows = int(SendMessage(GetDlgItem(d, IDC_OBJECTS_LIST), LVM_GETITEMCOUNT, 0, 0));
            Press(d, IDCANCEL);
        });
        CVerbObjectsDlg dialog;
        dialog.m_strCaption = "Objects of USES";
        dialog.m_pVerb = verb.get();
        dialog.DoModal();
        EXPECT_EQ(int(verb->verb.objectCount), c.objects);
        EXPECT_EQ(rows, c.objects);
        EXPECT_EQ(shown, std::to_string(c.objects));
        EXPECT_EQ(!boxes_.boxes.empty(), c.refused);
    }
    // The objects made by raising the count to 19 kept their names as the count went down to 3; the fourth
    // of 19 was named from the messages.
    EXPECT_EQ(editor_cell_text(&verb->verb.objectNames[2]), "C");
}

// New objects take their names and prompts from the messages; a clicked object's name and prompt edits go
// into the verb.
TEST_F(ItemEditorDialogsTest, NewAndEditedObjects) {
    const DWORD address = NewVerb("BARE");
    ScopedVocabItem verb(Read(address));
    WhenUp("Objects", [&](HWND d) {
        Enter(d, IDC_OBJECTS_COUNT, "2");
        HWND list = GetDlgItem(d, IDC_OBJECTS_LIST);
        LVITEM item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
        NMHDR header{list, UINT_PTR(IDC_OBJECTS_LIST), UINT(NM_CLICK)};
        SendMessage(d, WM_NOTIFY, IDC_OBJECTS_LIST, reinterpret_cast<LPARAM>(&header));
        Enter(d, IDC_OBJECTS_NAME, "AMOUNT");
        Enter(d, IDC_OBJECTS_PROMPT, "How much?");
        Press(d, IDCANCEL);
    });
    CVerbObjectsDlg dialog;
    dialog.m_strCaption = "Objects";
    dialog.m_pVerb = verb.get();
    dialog.DoModal();
    ASSERT_EQ(verb->verb.objectCount, 2u);
    EXPECT_EQ(editor_cell_text(&verb->verb.objectNames[0]), Message(326) + "1");
    EXPECT_EQ(editor_cell_text(&verb->verb.objectPrompts[0]), Message(328) + "1" + Message(329));
    EXPECT_EQ(editor_cell_text(&verb->verb.objectNames[1]), "AMOUNT");
    EXPECT_EQ(editor_cell_text(&verb->verb.objectPrompts[1]), "How much?");
}

// The header dialogs the files library would open, recorded.
class RecordingFileDialogs : public UserFileDialogs {
public:
    void EditFileHeader(CWnd* owner, const std::string& oemCaption, VocabItem* item) override {
        (void)owner;
        captions.push_back(oemCaption);
        items.push_back(item);
    }
    std::vector<std::string> captions;
    std::vector<VocabItem*> items;
};

// The header command: a user file's opens the header dialog of the files library, through the runtime's
// services, on the item with the caption in the vocab's code page; a noun has no header and says so.
TEST_F(ItemEditorDialogsTest, AUserFilesHeaderOpensTheFilesLibrarysDialog) {
    ASSERT_FALSE(
        Import("file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\nnoun=TOTAL\r\n\r\n"))
        << result_;
    RecordingFileDialogs dialogs;
    ScopedServices services;
    services.UserFileDialogs(&dialogs);
    const struct {
        const char* name;
        bool shown;
        bool headerOpened;
    } cases[] = {
        {"PEOPLE", true, true},
        {"TOTAL", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.captions.clear();
        dialogs.items.clear();
        boxes_.boxes.clear();
        ScopedVocabItem item(Read(Find(c.name)));
        EXPECT_EQ(real_.EditHeader(nullptr, item.get(), "Header of \xE9"), c.shown);
        if (c.headerOpened) {
            EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Header of \x82"});
            EXPECT_EQ(dialogs.items, std::vector<VocabItem*>{item.get()});
            EXPECT_TRUE(boxes_.boxes.empty());
        } else {
            EXPECT_TRUE(dialogs.captions.empty());
            EXPECT_EQ(boxes_.boxes.size(), 1u);
        }
    }
}

} // namespace
