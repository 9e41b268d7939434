// The item editor's runs as a user sees them: what may be opened, how statements are changed, marked, cut
// and pasted, and what saving, quitting and copying write to the vocab.
#include <algorithm>
#include <cstring>

#include "core/messages/message_file.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"
#include "runtime/debugger/debugger_items.h"
#include "runtime/interp/code_item.h"
#include "tests/support/other_process.h"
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

// What another program does to the record of the item being edited, in a process of its own with its own
// open of the vocab: the item's body changed, the item renamed, or the item deleted.
enum class OtherChange { Nothing, Body, Rename, Delete };

void change_in_another_process(const std::string& vocabPath, DWORD position, OtherChange change,
                               const std::vector<BYTE>& otherBody) {
    in_another_process([&] {
        // The other program: its own open of the vocab file.
        set_vocab_open_flag(false);
        CVocab other;
        if (!other.Open(vocabPath, 0)) return 2;
        DWORD length = 0;
        BYTE* record = ReadPackedItem(other.m_handle, position, &length);
        if (!record) return 3;
        std::vector<BYTE> bytes(record, record + length);
        mem_free(record);
        int done = 1;
        if (change == OtherChange::Body) {
            std::vector<BYTE> body = otherBody;
            std::copy(bytes.begin() + 4, bytes.begin() + 36, body.begin() + 4);
            done = UpdateItemRecord(other.m_handle, position, body.data(), DWORD(body.size()));
        } else if (change == OtherChange::Rename) {
            std::fill(bytes.begin() + 4, bytes.begin() + 36, 0);
            std::memcpy(bytes.data() + 4, "RENAMED", 7);
            done = UpdateItemRecord(other.m_handle, position, bytes.data(), DWORD(bytes.size()));
        } else if (change == OtherChange::Delete) {
            ScopedCell name;
            value_set_text(name.get(), "MOVING");
            done = DeleteItemByKey(other.m_handle, name.get());
        }
        CloseVocab(other.m_handle);
        return done == 1 ? 0 : 4;
    });
}

// An in-place save first looks at the record again: when another program changed it since editing began, a
// box says what it did and nothing is written without the user's word: Yes writes over it (a renamed item
// keeps its new name), No saves a copy under a new name, Cancel goes on editing. A record that holds another
// item now offers no overwrite.
TEST_F(ItemEditorFlowTest, AnInPlaceSaveWritesOverAnotherProgramsChangeOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* name;
        OtherChange change;
        LONG message;          // the box's message (0: no box)
        int answer;            // the box's answer
        bool saved;            // the editing run ended with a save
        const char* at;        // the name under which the item's record stands afterwards ("" none)
        bool mine;             // that record holds the editor's version (else the other program's)
        bool question = false; // saved through Esc and the save question's Save, not F3
    };
    const Case cases[] = {
        {"nothing changed: saved without a box", OtherChange::Nothing, 0, 0, true, "MOVING", true},
        {"changed, Yes: the editor's version", OtherChange::Body, 55405, BOX_RESULT_YES, true, "MOVING",
         true},
        {"changed, No: a copy, the change kept", OtherChange::Body, 55405, BOX_RESULT_NO, true, "MOVING",
         false},
        {"changed, Cancel: editing goes on", OtherChange::Body, 55405, BOX_RESULT_CANCEL, false, "MOVING",
         false},
        {"renamed, Yes: the editor's version under the new name", OtherChange::Rename, 55406, BOX_RESULT_YES,
         true, "RENAMED", true},
        {"renamed, Cancel: editing goes on", OtherChange::Rename, 55406, BOX_RESULT_CANCEL, false, "RENAMED",
         true},
        {"deleted: no overwrite, editing goes on", OtherChange::Delete, EDITOR_MESSAGE_ITEM_MOVED,
         BOX_RESULT_OK, false, "", false},
        {"renamed, saved from the save question, Yes: under the new name", OtherChange::Rename, 55406,
         BOX_RESULT_YES, true, "RENAMED", true, true},
        {"renamed, saved from the save question, Cancel: editing goes on", OtherChange::Rename, 55406,
         BOX_RESULT_CANCEL, false, "RENAMED", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string suffix = std::to_string(++n);
        const DWORD verb = Verb("MOVING", Line({"COPY", "1", "X" + suffix}) + Line({"RETURN"}));
        const DWORD other = Verb("OTHER" + suffix, Line({"COPY", "2", "Y" + suffix}));
        const std::vector<std::string> mine = ExportAt(verb), theirs = ExportAt(other);
        CItemEditor editor;
        editor.m_dialogs = &dialogs_;
        VocabItem* item = Read(verb);
        KeepOrReplaceBlockBuffer(item);
        {
            EditorLoop loop(editor, vocab(), item, nullptr, verb);
            loop.dialogs = &dialogs_;
            loop.Start();
            ScriptedKeys::keys().assign({EDITOR_KEY_CTRL_PGDN});
            ASSERT_EQ(run_guarded([&] { return loop.Step() ? 0 : 1; }), 0);
            ASSERT_NO_FATAL_FAILURE(change_in_another_process(vocab_path_, verb, c.change, Record(other)));
            boxes_.boxes.clear();
            boxes_.answers.assign({c.answer});
            dialogs_.names.assign({"MOVING COPY"});
            dialogs_.saveAnswers.clear();
            if (c.question) dialogs_.saveAnswers.push_back({SAVE_ANSWER_SAVE, false});
            ScriptedKeys::keys().assign({c.question ? EDITOR_KEY_ESC : EDITOR_KEY_F3});
            run_guarded([&] { return loop.Step() ? 0 : 1; });
            EXPECT_EQ(loop.Saved(), c.saved);
            if (c.message) {
                EXPECT_TRUE(Said(c.message));
            } else {
                EXPECT_TRUE(boxes_.boxes.empty());
            }
            if (c.change == OtherChange::Rename) {
                const std::string renamed = CMessageFile().LoadText(55406) + "RENAMED";
                EXPECT_NE(boxes_.boxes.empty() ? std::string::npos : boxes_.boxes[0].text.find(renamed),
                          std::string::npos);
            }
        }
        const DWORD at = *c.at ? Find(c.at) : 0;
        if (*c.at) {
            EXPECT_EQ(at, verb);
            EXPECT_EQ(ExportAt(at), c.mine ? mine : theirs);
        } else {
            EXPECT_EQ(Find("MOVING"), 0u);
        }
        // A renamed item is not saved a second time under its old name.
        if (c.change == OtherChange::Rename) {
            EXPECT_EQ(Find("MOVING"), 0u);
        }
        // A copy holds the editor's version.
        if (c.answer == BOX_RESULT_NO) {
            EXPECT_EQ(ExportAt(Find("MOVING COPY")), mine);
        }
        // Each case starts afresh.
        for (const char* name : {"MOVING", "RENAMED", "MOVING COPY"}) {
            ScopedCell key;
            value_set_text(key.get(), name);
            if (Find(name)) DeleteItemByKey(vocab(), key.get());
        }
    }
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
