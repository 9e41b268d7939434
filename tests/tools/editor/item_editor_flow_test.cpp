// The item editor's runs as a user sees them: what may be opened, how statements are changed, marked, cut
// and pasted, and what saving, quitting and copying write to the vocab.
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "runtime/debugger/debugger_items.h"
#include "runtime/interp/code_item.h"
#include "tests/tools/editor/item_editor_fixture.h"

namespace {

const std::vector<int> kF2 = {EDITOR_KEY_F2}, kF3 = {EDITOR_KEY_F3}, kF8 = {EDITOR_KEY_F8},
                       kF9 = {EDITOR_KEY_F9}, kDown = {EDITOR_KEY_DOWN}, kTab = {EDITOR_KEY_TAB},
                       kEsc = {EDITOR_KEY_ESC}, kEnter = {EDITOR_KEY_ENTER}, kTop = {EDITOR_KEY_CTRL_PGUP},
                       kEnd = {EDITOR_KEY_CTRL_PGDN};

class ItemEditorFlowTest : public ItemEditorTest {
protected:
    // True when a box showed the text of message `number`.
    bool Said(LONG number) {
        const std::string text = CMessageFile().LoadText(number);
        for (const ScriptedBoxes::Box& box : boxes_.boxes)
            if (box.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Imports a verb of these lines; its address.
    DWORD Verb(const std::string& name, const std::string& body) {
        EXPECT_FALSE(Import(VerbBlock(name, body))) << result_;
        return Find(name);
    }
    // The export lines of a verb made of these lines (imported under a name of its own).
    std::vector<std::string> LinesOf(const std::string& body) {
        static int n = 0;
        return ExportAt(Verb("EXPECTED" + std::to_string(++n), body));
    }
    std::vector<std::string> LabelNames(DWORD address) {
        ScopedVocabItem item(Read(address));
        std::vector<std::string> names;
        for (DWORD l = 0; item && l < item->verb.labelCount; ++l)
            names.emplace_back(item->verb.labelNames[l].buffer, item->verb.labelNames[l].length);
        return names;
    }
};

// Only a verb or a file opens by name, and only while no other editor runs.
TEST_F(ItemEditorFlowTest, WhatOpensByName) {
    CItemCreator creator;
    creator.CreateUserForm(vocab(), "A FORM");
    creator.CreateUserNoun(vocab(), "A NOUN");
    creator.CreateUserFile(vocab(), "A FILE");
    const DWORD marked = NewVerb("A MARKED VERB");
    // The marking utilities' bit in the kind word does not change what the item is.
    std::vector<BYTE> record = Record(marked);
    record[2] |= 1;
    ASSERT_EQ(UpdateItemRecord(vocab(), marked, record.data(), DWORD(record.size())), 1);
    const struct {
        const char* name;
        bool active;
        bool opens;
        LONG message;
    } cases[] = {
        {"A FORM", false, false, EDITOR_MESSAGE_FORM},
        {"A NOUN", false, false, EDITOR_MESSAGE_NOT_EDITABLE},
        {"NOTHING HERE", false, false, EDITOR_MESSAGE_NOT_FOUND},
        {"A FILE", true, false, EDITOR_MESSAGE_ACTIVE},
        {"A FILE", false, true, 0},
        {"A MARKED VERB", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.boxes.clear();
        host_.SetEditorActive(c.active);
        CItemEditor editor;
        EXPECT_EQ(editor.CanEditItem(AnsiText(c.name)), c.opens);
        if (c.message) {
            EXPECT_TRUE(Said(c.message));
            EXPECT_EQ(boxes_.boxes.size(), 1u);
        } else {
            EXPECT_TRUE(boxes_.boxes.empty());
        }
        EXPECT_EQ(host_.EditorActive(), c.active);
    }
    host_.SetEditorActive(false);
}

// Editing by name: the run's status text, then the editor flag cleared and the terminal given back.
TEST_F(ItemEditorFlowTest, EditItemRunsAndGivesTheShellBack) {
    const DWORD verb = Verb("WORK", Line({"RETURN"}));
    struct Host : ToolHost {
        std::vector<std::string> statuses;
        int shown = 0, hidden = 0;
        void SetStatusText(const std::string& text) override {
            statuses.push_back(text);
            ToolHost::SetStatusText(text);
        }
        CWnd* ShowTerminal() override {
            ++shown;
            return nullptr;
        }
        void HideTerminal() override { ++hidden; }
    } host;
    runtimeServices_.ToolHost(&host);
    ScriptedKeys::keys().assign({EDITOR_KEY_F3});
    CItemEditor editor;
    editor.m_dialogs = &dialogs_;
    EXPECT_EQ(run_guarded([&] { return editor.EditItem(AnsiText("WORK")); }), 1);
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(host.hidden, 1);
    EXPECT_FALSE(host.EditorActive());
    const std::string editing =
        CMessageFile().GetText(EDITOR_MESSAGE_EDITING) + "WORK (" + std::to_string(verb) + ")";
    EXPECT_NE(std::find(host.statuses.begin(), host.statuses.end(), editing), host.statuses.end());
    // The saved message was the run's last word, and the status bar is cleared as the editor closes.
    ASSERT_GE(host.statuses.size(), 2u);
    EXPECT_EQ(host.statuses[host.statuses.size() - 2], CMessageFile().GetText(EDITOR_MESSAGE_SAVED));
    EXPECT_EQ(host.StatusText(), "");
}

// An event verb's run names its event, its element (or that the form is closed when no form is given), its
// form and its record position.
TEST_F(ItemEditorFlowTest, AnEventVerbsStatusTextNamesItsEventElementAndForm) {
    ASSERT_FALSE(Import("form=SHOP\r\nnumber of objects=0\r\n\r\n"
                        "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n"
                        "element=Pushbutton\r\nelement name=BUY\r\nparent form=SHOP\r\n\r\n"
                        "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=BUY\r\n" +
                        Line({"RETURN"}) + "\r\neventverb=Initialization\r\nparent form=SHOP\r\n" +
                        Line({"RETURN"}) + "\r\n"))
        << result_;
    ScopedVocabItem form(Read(Find("SHOP")));
    ASSERT_EQ(form->form.elementCount, 2u);
    ASSERT_EQ(form->form.elements[1].eventCount, 1u);
    const DWORD clicked = form->form.elements[1].events[0].verb;
    const DWORD init = form->form.initEvent.verb;
    struct Host : ToolHost {
        std::vector<std::string> statuses, recent;
        void SetStatusText(const std::string& text) override {
            statuses.push_back(text);
            ToolHost::SetStatusText(text);
        }
        void AddRecentItem(const std::string& name) override { recent.push_back(name); }
    };
    const std::string editing = CMessageFile().GetText(EDITOR_MESSAGE_EDITING);
    const struct {
        const char* what;
        DWORD verb;
        bool withForm;
        std::string status;
    } cases[] = {
        {"an element's event", clicked, true,
         editing + "Button clicked (BUY) (SHOP) (" + std::to_string(clicked) + ")"},
        {"an element's event, the form closed", clicked, false,
         editing + "Button clicked (The form is closed) (" + std::to_string(clicked) + ")"},
        {"the form's event", init, true, editing + "Initialization (SHOP) (" + std::to_string(init) + ")"},
        {"the form's event, the form closed", init, false,
         editing + "Initialization (" + std::to_string(init) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        runtimeServices_.ToolHost(&host);
        ScriptedKeys::keys().assign({EDITOR_KEY_F3});
        CItemEditor editor;
        editor.m_dialogs = &dialogs_;
        run_guarded([&] {
            editor.Run(vocab(), c.verb, c.withForm ? form.get() : nullptr);
            return 0;
        });
        EXPECT_TRUE(ScriptedKeys::keys().empty());
        // Cleared, the run's own text, the saved message, and cleared again as the editor closes.
        ASSERT_EQ(host.statuses.size(), 4u);
        EXPECT_EQ(host.statuses[1], c.status);
        EXPECT_EQ(host.statuses[3], "");
        EXPECT_EQ(editor.m_statusText, c.status);
        // An event verb is not put on the recent items.
        EXPECT_TRUE(host.recent.empty());
    }
    runtimeServices_.ToolHost(&host_);
}

// A changed IF statement keeps its block when it stays an IF statement; otherwise the block goes with it.
TEST_F(ItemEditorFlowTest, ChangingAnIfStatement) {
    const std::string block = Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"ADD", "X", "2"}) +
                              Line({"ELSE"}) + Line({"ENDIF"}) + Line({"RETURN"});
    const struct {
        const char* what;
        std::vector<int> keys;
        std::string result;
    } cases[] = {
        {"IF into another IF", Keys({kTab, kEnter, kEnter, kEnter, Words({"2"})}),
         Line({"IF", "X", "\"=", "2"}) + Line({"DO"}) + Line({"ADD", "X", "2"}) + Line({"ELSE"}) +
             Line({"ENDIF"}) + Line({"RETURN"})},
        // The relation offered for COPY's receiving noun is refused and replaced.
        {"IF into COPY", Keys({kTab, Words({"COPY"}), kEnter, kEnter, {KEY_CTRL_RIGHT}, Words({"Y"})}),
         Line({"COPY", "X", "Y"}) + Line({"RETURN"})},
        {"ADD inside the block into RETURN", Keys({kDown, kTab, Words({"RETURN"})}),
         Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"RETURN"}) + Line({"ELSE"}) + Line({"ENDIF"}) +
             Line({"RETURN"})},
        // An emptied field in the middle of the statement abandons it.
        {"abandoned change removes the statement and its block",
         Keys({kTab, kEnter, {KEY_CTRL_RIGHT}, kEnter}), Line({"RETURN"})},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD verb = Verb("CHANGE" + std::to_string(++n), block);
        ASSERT_TRUE(Edit(verb, Keys({c.keys, kF3})));
        EXPECT_EQ(ExportAt(verb), LinesOf(c.result));
    }
}

// Marking stops at the end of its branch; F2 on an ELSE line cuts the line after it; a label pasted twice is
// renamed once and then twice.
TEST_F(ItemEditorFlowTest, MarkCutAndPaste) {
    const std::string block = Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"ADD", "X", "2"}) +
                              Line({"ADD", "X", "3"}) + Line({"ELSE"}) + Line({"ADD", "X", "4"}) +
                              Line({"ENDIF"});
    // Marking from the first line of the DO part: the third Down meets ELSE and beeps; F8 copies two lines,
    // pasted at the end.
    const DWORD marked = Verb("MARKED", block);
    boxes_.beeps.clear();
    ASSERT_TRUE(Edit(marked, Keys({kDown, kF8, kDown, kDown, kF8, kEnd, kF9, kF3})));
    EXPECT_EQ(ExportAt(marked), LinesOf(block + Line({"ADD", "X", "2"}) + Line({"ADD", "X", "3"})));
    EXPECT_FALSE(boxes_.beeps.empty());

    const DWORD cut = Verb("CUT", block);
    ASSERT_TRUE(Edit(cut, Keys({kDown, kDown, kDown, kF2, kF3})));
    EXPECT_EQ(ExportAt(cut), LinesOf(Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"ADD", "X", "2"}) +
                                     Line({"ADD", "X", "3"}) + Line({"ELSE"}) + Line({"ENDIF"})));

    const DWORD labels = Verb("LABELS", Line({"LABEL", "A"}) + Line({"ADD", "X", "1"}));
    ASSERT_TRUE(Edit(labels, Keys({kF8, kF8, kEnd, kF9, kF9, kF3})));
    EXPECT_EQ(LabelNames(labels), (std::vector<std::string>{"A", "!A", "!!A"}));
}

// A pasted label that can be given no free name is refused, and the verb stays as it was.
TEST_F(ItemEditorFlowTest, APasteThatCanNameNoLabelIsRefused) {
    const std::string bangs(31, '!');
    const DWORD verb = Verb("BANGS", Line({"LABEL", bangs}) + Line({"ADD", "X", "1"}));
    boxes_.beeps.clear();
    ASSERT_TRUE(Edit(verb, Keys({kF8, kF8, kEnd, kF9, kF3})));
    EXPECT_EQ(ExportAt(verb), LinesOf(Line({"LABEL", bangs}) + Line({"ADD", "X", "1"})));
    EXPECT_FALSE(boxes_.beeps.empty());
}

// Saving, quitting and copying as the keys and answers say.
TEST_F(ItemEditorFlowTest, SaveQuitAndCopy) {
    CItemCreator().CreateUserNoun(vocab(), "TAKEN NOUN");
    Verb("OTHER VERB", Line({"END RUN"}));
    const std::string typed = Line({"ADD", "X", "1"});
    const struct {
        const char* what;
        std::vector<int> keys;
        std::vector<SaveAnswer> answers;
        std::vector<std::string> names;
        bool original;              // the edited verb holds the typed line afterwards
        const char* copy;           // a verb that holds it afterwards
        std::vector<LONG> messages; // boxes shown
        std::vector<std::string> asked;
    } cases[] = {
        {"F3 saves in place", {}, {}, {}, true, nullptr, {}, {}},
        {"Esc, then No leaves it", kEsc, {{SAVE_ANSWER_DISCARD, false}}, {}, false, nullptr, {}, {"save"}},
        {"Esc, Cancel goes back, F3 saves",
         Keys({kEsc, kF3}),
         {{SAVE_ANSWER_BACK, false}},
         {},
         true,
         nullptr,
         {},
         {"save"}},
        {"Esc, OK saves", kEsc, {{SAVE_ANSWER_SAVE, false}}, {}, true, nullptr, {}, {"save"}},
        {"Copy under a new name",
         kEsc,
         {{SAVE_ANSWER_SAVE, true}},
         {"THE COPY"},
         false,
         "THE COPY",
         {},
         {"save", "name"}},
        {"Copy onto a noun asks again",
         kEsc,
         {{SAVE_ANSWER_SAVE, true}},
         {"TAKEN NOUN", "SECOND COPY"},
         false,
         "SECOND COPY",
         {EDITOR_MESSAGE_OTHER_KIND},
         {"save", "name", "name"}},
        {"Copy over another verb",
         kEsc,
         {{SAVE_ANSWER_SAVE, true}},
         {"OTHER VERB"},
         false,
         "OTHER VERB",
         {EDITOR_MESSAGE_OVERWRITE},
         {"save", "name"}},
        {"Copy cancelled keeps the name",
         kEsc,
         {{SAVE_ANSWER_SAVE, true}},
         {},
         true,
         nullptr,
         {},
         {"save", "name"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        dialogs_.asked.clear();
        dialogs_.saveAnswers.assign(c.answers.begin(), c.answers.end());
        dialogs_.names.assign(c.names.begin(), c.names.end());
        const std::string name = "SAVED" + std::to_string(++n);
        const DWORD verb = Verb(name, Line({"RETURN"}));
        ASSERT_TRUE(Edit(verb, Keys({kEnd, Words({"ADD", "X", "1"}), c.keys.empty() ? kF3 : c.keys})));
        EXPECT_EQ(ExportAt(verb), LinesOf(c.original ? Line({"RETURN"}) + typed : Line({"RETURN"})));
        if (c.copy) {
            EXPECT_EQ(ExportAt(Find(c.copy)), LinesOf(Line({"RETURN"}) + typed));
        }
        for (LONG message : c.messages)
            EXPECT_TRUE(Said(message)) << message;
        std::vector<std::string> asked;
        for (const std::string& question : dialogs_.asked)
            asked.push_back(question.substr(0, question.find(':')));
        EXPECT_EQ(asked, c.asked);
    }
}

// A GO TO whose label is never defined stops the save with message 399 and puts its line in the middle of
// the screen; nothing is written.
TEST_F(ItemEditorFlowTest, AnUndefinedLabelStopsTheSave) {
    std::string body;
    for (int i = 0; i < 30; ++i)
        body += Line({"ADD", "X", std::to_string(i)});
    body += Line({"GO TO", "THERE"}) + Line({"LABEL", "THERE"}) + Line({"RETURN"});
    const DWORD verb = Verb("UNDEFINED", body);
    const std::vector<std::string> before = ExportAt(verb);
    dialogs_.saveAnswers.push_back({SAVE_ANSWER_DISCARD, false});
    // The label's definition is cut, then the verb is saved.
    ASSERT_TRUE(Edit(verb, Keys({kEnd, {EDITOR_KEY_UP, EDITOR_KEY_UP}, kF2, kF3, {KEY_SNAPSHOT}, kEsc})));
    EXPECT_TRUE(Said(EDITOR_MESSAGE_GO_TO_UNDEFINED));
    EXPECT_EQ(ExportAt(verb), before);
    ASSERT_EQ(Snapshots().size(), 1u);
    const std::string& screen = Snapshots()[0];
    const size_t at = screen.find("GO TO");
    ASSERT_NE(at, std::string::npos);
    const long row = std::count(screen.begin(), screen.begin() + long(at), '\n');
    EXPECT_GE(row, 10);
    EXPECT_LE(row, 14);
}

// A record that holds another item by the time of an in-place save is not written over: a box, and the
// editing goes on; a save under a new name still works.
TEST_F(ItemEditorFlowTest, AnInPlaceSaveChecksTheRecordFirst) {
    const DWORD verb = Verb("MOVING", Line({"RETURN"}));
    CItemEditor editor;
    editor.m_dialogs = &dialogs_;
    VocabItem* item = Read(verb);
    KeepOrReplaceBlockBuffer(item);
    EditorLoop loop(editor, vocab(), item, nullptr, verb);
    loop.dialogs = &dialogs_;
    loop.Start();
    ScriptedKeys::keys().assign({EDITOR_KEY_CTRL_PGDN});
    ASSERT_EQ(run_guarded([&] { return loop.Step() ? 0 : 1; }), 0);
    // Meanwhile the record was renamed.
    std::vector<BYTE> record = Record(verb);
    std::fill(record.begin() + 4, record.begin() + 36, 0);
    std::memcpy(record.data() + 4, "RENAMED", 7);
    ASSERT_EQ(UpdateItemRecord(vocab(), verb, record.data(), DWORD(record.size())), 1);
    ScriptedKeys::keys().assign({EDITOR_KEY_F3});
    ASSERT_EQ(run_guarded([&] { return loop.Step() ? 0 : 1; }), 0);
    EXPECT_TRUE(Said(EDITOR_MESSAGE_ITEM_MOVED));
    EXPECT_FALSE(loop.Saved());
    dialogs_.saveAnswers.push_back({SAVE_ANSWER_SAVE, true});
    dialogs_.names.push_back("MOVED COPY");
    ScriptedKeys::keys().assign({EDITOR_KEY_ESC});
    ASSERT_EQ(run_guarded([&] { return loop.Step() ? 1 : 0; }), 0);
    EXPECT_TRUE(loop.Saved());
    EXPECT_EQ(ExportAt(Find("MOVED COPY")), ExportAt(verb));
}

// The editor numbers the lines of a verb as the debugger does.
TEST_F(ItemEditorFlowTest, EditorAndDebuggerAgreeOnLineNumbers) {
    const DWORD verb =
        Verb("NUMBERED", Line({"COMMENT", "first"}) + Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) +
                             Line({"IF", "Y", "\"=", "2"}) + Line({"DO"}) + Line({"ADD", "X", "1"}) +
                             Line({"ELSE"}) + Line({"ENDIF"}) + Line({"ELSE"}) + Line({"LABEL", "L"}) +
                             Line({"GO TO", "L"}) + Line({"ENDIF"}) + Line({"RETURN"}));
    const std::vector<BYTE> record = Record(verb);
    std::unique_ptr<CodeItem, CodeItemDeleter> code(code_item_from_record(record.data(), record.size()));
    ASSERT_TRUE(code);
    ScopedVocabItem item(Read(verb));
    CItemEditor editor;
    DWORD index = 0, line = 1;
    int numbered = 0;
    while (index < item->verb.instructionCount) {
        if (CItemEditor::IsNumberedLine(item.get(), index)) {
            ++numbered;
            EXPECT_EQ(debugger_line_number(code.get(), index, false), line) << index;
            // A frame after the statement points past it.
            EXPECT_EQ(debugger_line_number(code.get(), index + 1, true), line) << index;
        }
        editor.NextLine(item.get(), &index, &line, false);
    }
    EXPECT_EQ(numbered, 7);
}

} // namespace
