// The form editor driven as a developer drives it, over a fresh vocab: the form opened from the recent
// form and the remembered rows, property values and prompts typed and taken in, forms, objects and elements
// added, renamed and written back, event verbs made and edited in the item editor, elements deleted through
// the trace dialog, and the refusals with their messages.
#include <algorithm>
#include <cstring>

#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"
#include "forms/creator/element_defaults.h"
#include "tests/support/other_process.h"
#include "tests/tools/formedit/form_editor_fixture.h"
#include "tests/tools/vocabtext/header_lock_probe.h"
#include "tools/formedit/form_lists.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

// The caption (property 8) of a stored form, as stored.
std::string caption(const VocabItem* item) {
    return item ? GetFormStringProperty(&item->form, 8) : "<none>";
}

TEST_F(FormEditorTest, OpeningRestoresTheRecentFormAndTheRememberedRows) {
    MakeForm("ABCD");
    MakeForm("OTHER");
    // ABCD gets two objects and one element through a first session.
    host.recent = "ABCD";
    Open();
    Add(IDC_ADD_OBJECT, "FIRST");
    Add(IDC_ADD_OBJECT, "SECOND");
    Add(IDC_ADD_ELEMENT, "OK", ELEMENT_PUSHBUTTON);
    Editor()->OnCancel();
    ASSERT_EQ(host.editor, nullptr);

    const struct {
        const char* what;
        std::string recent;
        const char* objectIndex;
        const char* elementIndex;
        const char* propertyIndex;
        std::string loaded; // "" none
        LONG object;        // selected object, -1 none
        LONG element;       // item data of the selected element row, -1 none
        LONG property;      // property shown, -1 none
    } cases[] = {
        {"no recent form loads nothing", "", "0", "0", "0", "", -1, -1, -1},
        {"ABC opens ABCD by its prefix", "ABC", "-1", "-1", "-1", "ABCD", -1, -1, -1},
        {"an object row beyond the list selects nothing", "ABCD", "3", "-1", "-1", "ABCD", -1, -1, -1},
        {"the object row", "ABCD", "1", "-1", "-1", "ABCD", 1, -1, -1},
        // The pushbutton's first property by name is its default-button flag.
        {"element and property rows", "ABCD", "-1", "1", "0", "ABCD", -1, 0, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.recent = c.recent;
        CUtilities settings;
        settings.SetKeyValue(OBJECT_INDEX_KEY, c.objectIndex, "-1", host.settings);
        settings.SetKeyValue(ELEMENT_INDEX_KEY, c.elementIndex, "-1", host.settings);
        settings.SetKeyValue(PROPERTY_INDEX_KEY, c.propertyIndex, "-1", host.settings);
        Open();
        EXPECT_EQ(Editor()->HoldsForm(c.loaded), !c.loaded.empty());
        EXPECT_EQ(Editor()->FormItem() != nullptr, !c.loaded.empty());
        EXPECT_EQ(Editor()->m_selectedObject, c.object);
        EXPECT_EQ(Editor()->m_selectedElement, c.element);
        EXPECT_EQ(Editor()->m_shownProperty, c.property);
        if (c.loaded.empty()) {
            EXPECT_TRUE(Rows(IDC_FORMED_ELEMENTS).empty());
        }
        if (c.object == -1) {
            EXPECT_EQ(WindowText(Item(IDC_FORMED_PROMPT)), "");
        }
        Editor()->OnCancel();
    }
}

TEST_F(FormEditorTest, ValuesAndPromptsReachTheRecordOnlyWhenTheFormIsWritten) {
    const DWORD first = MakeForm("FIRST");
    MakeForm("SECOND");
    host.recent = "FIRST";
    Open();
    // A change made behind the editor's back shows whether the editor wrote its copy over it.
    auto change_behind = [&](const std::string& text) {
        ScopedVocabItem item(Read(first));
        CVocab::SetFormStringProperty(&item->form, 8, text);
        DWORD length = 0;
        BYTE* record = PackVocabItem(item.release(), &length);
        UpdateItemRecord(vocab(), first, record, length);
        mem_free(record);
    };

    // Selecting another form without an edit writes nothing.
    change_behind("behind");
    PickForm("SECOND");
    EXPECT_EQ(caption(Stored("FIRST").get()), "behind");

    // An edited value is written by the change of form.
    PickForm("FIRST");
    PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
    PickData(IDC_FORMED_PROPERTIES, 8);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FORMED_SAVE)));
    TypeValue("Typed caption");
    PickData(IDC_FORMED_PROPERTIES, 2);
    TypeValue("12abc");
    PickData(IDC_FORMED_PROPERTIES, 3);
    TypeValue("letters");
    PickForm("SECOND");
    {
        ScopedVocabItem stored = Stored("FIRST");
        EXPECT_EQ(caption(stored.get()), "Typed caption");
        EXPECT_EQ(GetFormIntProperty(&stored->form, 2), 12u);
        EXPECT_EQ(GetFormIntProperty(&stored->form, 3), 0u);
    }

    // Closing writes the held form even unchanged, but a record changed since the editor read it is written
    // over only when the user says so.
    PickForm("FIRST");
    change_behind("behind again");
    boxes_.boxes.clear();
    boxes_.answers.assign({BOX_RESULT_YES});
    Editor()->OnCancel();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, CMessageFile().LoadText(55405));
    EXPECT_EQ(caption(Stored("FIRST").get()), "Typed caption");
}

// Another program renames or changes the form the editor holds: the editor's next write-back asks first. Yes
// writes the editor's form over it (a renamed form keeps its new name); Cancel writes nothing and the editing
// goes on with the form held, so that the next write-back asks again.
TEST_F(FormEditorTest, AWriteBackOverAnotherProgramsChangeWaitsForTheUsersWord) {
    struct Case {
        const char* name;
        bool rename;     // else the other program changes the caption
        int answer;      // the box's answer
        const char* at;  // the form's name afterwards
        const char* was; // its caption afterwards
    };
    const Case cases[] = {
        {"renamed, Yes", true, BOX_RESULT_YES, "RENAMED", "Mine"},
        {"renamed, Cancel", true, BOX_RESULT_CANCEL, "RENAMED", ""},
        {"changed, Yes", false, BOX_RESULT_YES, "SHARED", "Mine"},
        {"changed, Cancel", false, BOX_RESULT_CANCEL, "SHARED", "Theirs"},
        {"changed, No: the editor's form as a copy", false, BOX_RESULT_NO, "SHARED", "Theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD form = MakeForm("SHARED");
        MakeForm("OTHER");
        host.recent = "SHARED";
        Open();
        PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
        PickData(IDC_FORMED_PROPERTIES, 8);
        TypeValue("Mine");
        in_another_process([&] {
            set_vocab_open_flag(false);
            CVocab other;
            if (!other.Open(vocab_path_, 0)) return 2;
            DWORD length = 0;
            BYTE* record = ReadPackedItem(other.m_handle, form, &length);
            if (!record) return 3;
            VocabItem* item = UnpackVocabItem(record, length);
            if (c.rename) {
                std::memset(item->name, 0, ITEM_NAME_SIZE);
                std::memcpy(item->name, "RENAMED", 7);
            } else {
                CVocab::SetFormStringProperty(&item->form, 8, "Theirs");
            }
            record = PackVocabItem(item, &length);
            const int done = UpdateItemRecord(other.m_handle, form, record, length);
            mem_free(record);
            CloseVocab(other.m_handle);
            return done == 1 ? 0 : 4;
        });
        boxes_.boxes.clear();
        boxes_.answers.assign({c.answer});
        // Choosing another form writes the held one back; a copy is asked a name for.
        PickData(IDC_FORMED_PROPERTIES, 2);
        if (c.answer == BOX_RESULT_NO)
            desk.script([] {
                HWND d = GetActiveWindow();
                const bool upper = ::IsWindowVisible(::GetDlgItem(d, IDC_RENAME_NEW_UPPER));
                ::SetDlgItemText(d, upper ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW_MIXED, "SHARED COPY");
                ::SendMessage(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
            });
        PickForm("OTHER");
        if (c.answer == BOX_RESULT_NO) {
            EXPECT_FALSE(desk.steps_left());
            ASSERT_NE(Find("SHARED COPY"), 0u);
            EXPECT_EQ(caption(Stored("SHARED COPY").get()), "Mine");
        }
        ASSERT_FALSE(boxes_.boxes.empty());
        const std::string said = boxes_.boxes[0].text;
        EXPECT_NE(said.find(CMessageFile().LoadText(c.rename ? 55406 : 55405)), std::string::npos) << said;
        if (c.rename) {
            EXPECT_NE(said.find("RENAMED"), std::string::npos) << said;
        }
        EXPECT_EQ(Find(c.at), form);
        EXPECT_EQ(caption(Stored(c.at).get()), c.was);
        if (c.answer == BOX_RESULT_CANCEL) {
            // The editor still holds its form with what was typed, and the next switch asks again.
            ASSERT_NE(Editor()->FormItem(), nullptr);
            EXPECT_EQ(caption(Editor()->FormItem()), "Mine");
            EXPECT_EQ(dialog_text(Editor(), IDC_FORMED_FORMS), "SHARED");
            boxes_.boxes.clear();
            boxes_.answers.assign({BOX_RESULT_YES});
            PickForm("OTHER");
            EXPECT_EQ(boxes_.boxes.size(), 1u);
            EXPECT_EQ(caption(Stored(c.at).get()), "Mine");
        }
        boxes_.answers.assign({BOX_RESULT_CANCEL});
        Editor()->OnCancel();
        EXPECT_EQ(Editor(), nullptr);
        for (const char* name : {"SHARED", "RENAMED", "OTHER", "SHARED COPY"}) {
            ScopedCell key;
            value_set_text(key.get(), name);
            if (Find(name)) DeleteItemByKey(vocab(), key.get());
        }
    }
}

// The editor holds a form whose changes wait because the user went on editing rather than write them over
// another program's change, or because its record now holds another item (renamed and changed at once) and no
// name was given for a copy. Choosing another form, adding a new one or closing keeps the form with what was
// typed; the next try asks again, and a copy under a new name takes the changes.
TEST_F(FormEditorTest, ChangesThatWaitStayWhenAnotherFormIsChosenAddedOrTheEditorCloses) {
    enum class Way { Pick, Add, Close };
    const struct {
        const char* name;
        bool replaced; // else the other program changes the caption only
        Way way;
    } cases[] = {
        {"changed, another form chosen", false, Way::Pick},
        {"changed, a new form added", false, Way::Add},
        {"another item, another form chosen", true, Way::Pick},
        {"another item, a new form added", true, Way::Add},
        {"another item, closed", true, Way::Close},
    };
    // The rename dialog, given a name or cancelled.
    auto name_copy = [this](const char* name) {
        desk.script([name] {
            HWND d = GetActiveWindow();
            const bool upper = ::IsWindowVisible(::GetDlgItem(d, IDC_RENAME_NEW_UPPER));
            ::SetDlgItemText(d, upper ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW_MIXED, name);
            ::SendMessage(::GetDlgItem(d, *name ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD form = MakeForm("SHARED");
        MakeForm("OTHER");
        host.recent = "SHARED";
        Open();
        PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
        PickData(IDC_FORMED_PROPERTIES, 8);
        TypeValue("Mine");
        PickData(IDC_FORMED_PROPERTIES, 2);
        const std::string path = vocab_path_;
        const bool replaced = c.replaced;
        in_another_process([&] {
            set_vocab_open_flag(false);
            CVocab other;
            if (!other.Open(path, 0)) return 2;
            DWORD length = 0;
            BYTE* record = ReadPackedItem(other.m_handle, form, &length);
            if (!record) return 3;
            VocabItem* item = UnpackVocabItem(record, length);
            if (replaced) {
                std::memset(item->name, 0, ITEM_NAME_SIZE);
                std::memcpy(item->name, "THEIRS", 6);
            }
            CVocab::SetFormStringProperty(&item->form, 8, "Theirs");
            record = PackVocabItem(item, &length);
            const int done = UpdateItemRecord(other.m_handle, form, record, length);
            mem_free(record);
            CloseVocab(other.m_handle);
            return done == 1 ? 0 : 4;
        });
        const char* theirs = c.replaced ? "THEIRS" : "SHARED";
        boxes_.boxes.clear();
        boxes_.answers.assign({BOX_RESULT_CANCEL});
        if (c.way == Way::Add) AnswerAdd(IDC_ADD_FORM, "FRESH");
        if (c.replaced) name_copy("");
        if (c.way == Way::Pick) PickForm("OTHER");
        if (c.way == Way::Add) Click(IDC_FORMED_ADD);
        if (c.way == Way::Close) Editor()->OnCancel();
        EXPECT_FALSE(desk.steps_left());
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].text, CMessageFile().LoadText(c.replaced ? 55404 : 55405));
        ASSERT_NE(Editor(), nullptr);
        ASSERT_NE(Editor()->FormItem(), nullptr);
        EXPECT_EQ(caption(Editor()->FormItem()), "Mine");
        EXPECT_EQ(dialog_text(Editor(), IDC_FORMED_FORMS), "SHARED");
        EXPECT_EQ(Find("FRESH"), 0u);
        EXPECT_EQ(caption(Stored(theirs).get()), "Theirs");

        // Asked again: Yes writes the changes over the other program's, or they go to a copy.
        boxes_.boxes.clear();
        boxes_.answers.assign({BOX_RESULT_YES});
        if (c.replaced) name_copy("SHARED COPY");
        Editor()->OnCancel();
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(caption(Stored(c.replaced ? "SHARED COPY" : "SHARED").get()), "Mine");
        if (c.replaced) {
            EXPECT_EQ(Find("THEIRS"), form);
            EXPECT_EQ(caption(Stored("THEIRS").get()), "Theirs");
        }
        for (const char* name : {"SHARED", "THEIRS", "OTHER", "SHARED COPY", "FRESH"}) {
            ScopedCell key;
            value_set_text(key.get(), name);
            if (Find(name)) DeleteItemByKey(vocab(), key.get());
        }
    }
}

// Closing the editor with a change of its own while another program changed the form: Cancel in the box goes
// on editing, so the editor stays with what was typed, and closing it again with Yes writes that.
TEST_F(FormEditorTest, ClosingOverAnotherProgramsChangeGoesOnEditingWhenTheUserSaysSo) {
    const DWORD form = MakeForm("SHARED");
    host.recent = "SHARED";
    Open();
    PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
    PickData(IDC_FORMED_PROPERTIES, 8);
    TypeValue("Mine");
    in_another_process([&] {
        set_vocab_open_flag(false);
        CVocab other;
        if (!other.Open(vocab_path_, 0)) return 2;
        DWORD length = 0;
        BYTE* record = ReadPackedItem(other.m_handle, form, &length);
        if (!record) return 3;
        VocabItem* item = UnpackVocabItem(record, length);
        CVocab::SetFormStringProperty(&item->form, 8, "Theirs");
        record = PackVocabItem(item, &length);
        const int done = UpdateItemRecord(other.m_handle, form, record, length);
        mem_free(record);
        CloseVocab(other.m_handle);
        return done == 1 ? 0 : 4;
    });
    boxes_.boxes.clear();
    boxes_.answers.assign({BOX_RESULT_CANCEL});
    Editor()->OnCancel();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, CMessageFile().LoadText(55405));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(caption(Stored("SHARED").get()), "Theirs");
    boxes_.answers.assign({BOX_RESULT_YES});
    Editor()->OnCancel();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(caption(Stored("SHARED").get()), "Mine");
}

// The first double click on an element's event makes its verb and writes the form back; when another program
// changed the form meanwhile and the user saves a copy instead, the item editor opens on the copy's event
// verb, which then holds what was typed.
TEST_F(FormEditorTest, AnEventVerbMadeAsTheFormIsSavedAsACopyIsTheCopysVerb) {
    const DWORD form = MakeForm("F");
    host.recent = "F";
    Open();
    Add(IDC_ADD_ELEMENT, "BUTTON", ELEMENT_PUSHBUTTON);
    in_another_process([&] {
        set_vocab_open_flag(false);
        CVocab other;
        if (!other.Open(vocab_path_, 0)) return 2;
        DWORD length = 0;
        BYTE* record = ReadPackedItem(other.m_handle, form, &length);
        if (!record) return 3;
        VocabItem* item = UnpackVocabItem(record, length);
        CVocab::SetFormStringProperty(&item->form, 8, "Theirs");
        record = PackVocabItem(item, &length);
        const int done = UpdateItemRecord(other.m_handle, form, record, length);
        mem_free(record);
        CloseVocab(other.m_handle);
        return done == 1 ? 0 : 4;
    });
    PickText(IDC_FORMED_ELEMENTS, "BUTTON");
    boxes_.boxes.clear();
    boxes_.answers.assign({BOX_RESULT_NO});
    desk.script([] {
        HWND d = GetActiveWindow();
        const bool upper = ::IsWindowVisible(::GetDlgItem(d, IDC_RENAME_NEW_UPPER));
        ::SetDlgItemText(d, upper ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW_MIXED, "F COPY");
        ::SendMessage(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(EditEvent(10, Keys({Words({"SET PROGRESS POSITION", "BUTTON", "5"}), {EDITOR_KEY_F3}})));
    EXPECT_FALSE(desk.steps_left());
    ASSERT_NE(Find("F COPY"), 0u);
    ScopedVocabItem copy = Stored("F COPY");
    ASSERT_EQ(copy->form.elements[0].eventCount, 1u);
    const DWORD verb = copy->form.elements[0].events[0].verb;
    DWORD formAddress = 0, element = 0, event = 0;
    ScopedVocabItem bound(Read(verb));
    ASSERT_NE(bound, nullptr);
    event_verb_name_parts(bound->name, &formAddress, &element, &event);
    EXPECT_EQ(formAddress, Find("F COPY"));
    EXPECT_FALSE(Code(verb).empty());
    // The form the other program changed keeps its change and binds nothing new.
    EXPECT_EQ(caption(Stored("F").get()), "Theirs");
    ScopedVocabItem original = Stored("F");
    for (DWORD e = 0; e < original->form.elementCount; ++e)
        EXPECT_EQ(original->form.elements[e].eventCount, 0u);
}

TEST_F(FormEditorTest, AddedFormsObjectsAndElementsAreStoredAsTheEditorShowsThem) {
    host.recent = "";
    Open();
    // With no form held only Form is offered.
    Add(IDC_ADD_FORM, "  NEWFORM  ");
    EXPECT_EQ(addOffered, (std::vector<bool>{true, false, false, false}));
    ASSERT_TRUE(Editor()->HoldsForm("NEWFORM"));
    {
        ScopedVocabItem stored = Stored("NEWFORM");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(GetFormIntProperty(&stored->form, 2), 200u);
        EXPECT_EQ(GetFormIntProperty(&stored->form, 3), 100u);
        EXPECT_GE(stored->form.propertyCount, 12u);
    }
    for (const char* name : {"E0", "E1", "E2", "E3"})
        Add(IDC_ADD_ELEMENT, name, ELEMENT_EDIT_FIELD);
    Add(IDC_ADD_OBJECT, "OBJ");
    Add(IDC_ADD_ELEMENT, "GRID", ELEMENT_GRID);
    boxes_.boxes.clear();
    // Refusals: names in use (object beside element, element beside object, the form's own), a second
    // grid, no kind, a name of blanks.
    Add(IDC_ADD_ELEMENT, "OBJ", ELEMENT_EDIT_FIELD);
    Add(IDC_ADD_OBJECT, "E1");
    Add(IDC_ADD_OBJECT, "NEWFORM");
    Add(IDC_ADD_ELEMENT, "GRID2", ELEMENT_GRID);
    Add(IDC_ADD_ELEMENT, "NOKIND", -1);
    Add(IDC_ADD_ELEMENT, "   ", ELEMENT_EDIT_FIELD);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{Message(MESSAGE_NAME_IN_USE), Message(MESSAGE_NAME_IN_USE),
                                        Message(MESSAGE_NAME_IN_USE), Message(MESSAGE_SECOND_GRID)}));
    EXPECT_EQ(boxes_.boxes[3].title, Message(MESSAGE_ERROR_TITLE));
    EXPECT_EQ(Editor()->m_modified, 1u);
    Click(IDC_FORMED_SAVE);
    EXPECT_EQ(Editor()->m_modified, 0u);
    ScopedVocabItem stored = Stored("NEWFORM");
    ASSERT_EQ(stored->form.elementCount, 5u);
    for (DWORD i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored->form.elements[i].number, i);
        EXPECT_EQ(stored->form.elements[i].kind, ELEMENT_EDIT_FIELD);
        EXPECT_EQ(GetElementName(&stored->form.elements[i]), "E" + std::to_string(i));
    }
    EXPECT_EQ(stored->form.elements[4].kind, ELEMENT_GRID);
    ASSERT_EQ(stored->form.objectCount, 1u);
    EXPECT_EQ(std::string(stored->form.objectNames[0].buffer), "OBJ");
    // The new element's kind is preselected next time.
    PickText(IDC_FORMED_ELEMENTS, "E2");
    Add(IDC_ADD_ELEMENT, "", ELEMENT_EDIT_FIELD);
    EXPECT_EQ(addKindShown, static_cast<LONG>(ELEMENT_EDIT_FIELD));
    EXPECT_EQ(addOffered, (std::vector<bool>{true, true, true, false}));
}

TEST_F(FormEditorTest, ObjectsStopAtNineteenWithAWarning) {
    MakeForm("F");
    host.recent = "F";
    Open();
    for (int i = 0; i < 19; ++i)
        Add(IDC_ADD_OBJECT, "O" + std::to_string(i));
    EXPECT_TRUE(Boxes().empty());
    Add(IDC_ADD_OBJECT, "O19");
    EXPECT_EQ(Boxes(), std::vector<std::string>{TOO_MANY_OBJECTS_TEXT});
    Click(IDC_FORMED_SAVE);
    EXPECT_EQ(Stored("F")->form.objectCount, 19u);
}

TEST_F(FormEditorTest, PromptsAreTakenInAndMarkTheFormModified) {
    MakeForm("F");
    host.recent = "F";
    Open();
    Add(IDC_ADD_OBJECT, "A");
    Add(IDC_ADD_OBJECT, "B");
    Click(IDC_FORMED_SAVE);
    PickText(IDC_FORMED_OBJECTS, "A");
    ::SetWindowText(Item(IDC_FORMED_PROMPT), "Prompt of A");
    Notify(IDC_FORMED_PROMPT, EN_KILLFOCUS);
    EXPECT_EQ(Editor()->m_modified, 1u);
    PickText(IDC_FORMED_OBJECTS, "B");
    EXPECT_EQ(Setting(OBJECT_INDEX_KEY), "1");
    Click(IDC_FORMED_SAVE);
    EXPECT_EQ(std::string(Stored("F")->form.objectPrompts[0].buffer), "Prompt of A");
}

TEST_F(FormEditorTest, EventVerbsAreMadeOnceAndEditedInTheItemEditor) {
    // The statement the developer types, imported into an event verb of a twin form with the same element.
    ASSERT_FALSE(Import("form=TWIN\r\nnumber of objects=0\r\n\r\n"
                        "element=Pushbutton\r\nelement name=BUTTON\r\nparent form=TWIN\r\n\r\n"
                        "eventverb=Initialization\r\nparent form=TWIN\r\n" +
                        Line({"SET PROGRESS POSITION", "BUTTON", "5"}) + "\r\n"))
        << result_;
    const std::string twin = Show(Code(Stored("TWIN")->form.initEvent.verb));
    const DWORD form = MakeForm("F");
    host.recent = "F";
    Open();
    Add(IDC_ADD_ELEMENT, "BUTTON", ELEMENT_PUSHBUTTON);
    PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
    std::vector<LONG> events = RowData(IDC_FORMED_EVENTS);
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<LONG>{0, 1}));
    const DWORD before = GetVocabRecordCount(vocab());
    // The first double click makes the verb and the item editor opens on it with the form: the statement
    // typed names the form's element and is saved with F3. The second opens the same verb.
    const struct {
        const char* what;
        std::vector<int> keys;
    } clicks[] = {
        {"made and typed", Keys({Words({"SET PROGRESS POSITION", "BUTTON", "5"}), {EDITOR_KEY_F3}})},
        {"opened again", {EDITOR_KEY_F3}},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.what);
        ASSERT_TRUE(EditEvent(0, click.keys));
        EXPECT_EQ(GetVocabRecordCount(vocab()), before + 1);
        EXPECT_EQ(Editor()->m_modified, 0u);
        EXPECT_TRUE(IsWindowVisible(Editor()->m_hWnd));
        EXPECT_FALSE(host.EditorActive());
    }
    ScopedVocabItem stored = Stored("F");
    ASSERT_NE(stored->form.initEvent.verb, 0u);
    EXPECT_EQ(stored->form.terminationEvent.verb, 0u);
    DWORD formAddress = 0, element = 0, event = 9;
    ScopedVocabItem verb(Read(stored->form.initEvent.verb));
    ASSERT_NE(verb, nullptr);
    event_verb_name_parts(verb->name, &formAddress, &element, &event);
    EXPECT_EQ(formAddress, form);
    EXPECT_EQ(element, EVENT_OF_FORM);
    EXPECT_EQ(event, 0u);
    EXPECT_EQ(Show(Code(stored->form.initEvent.verb)), twin);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // An element's event is appended to its bindings.
    PickText(IDC_FORMED_ELEMENTS, "BUTTON");
    ASSERT_TRUE(EditEvent(10, {EDITOR_KEY_F3}));
    stored = Stored("F");
    ASSERT_EQ(stored->form.elements[0].eventCount, 1u);
    EXPECT_EQ(stored->form.elements[0].events[0].event, 10u);
    EXPECT_NE(stored->form.elements[0].events[0].verb, 0u);
}

// Delete asks the trace dialog, which lists the uses of the element in the form's own verbs: a used
// element stays; an unused one goes with its event verb, the later elements move up, their event verbs'
// keys and the operands naming them follow, and the editor shows the form as the vocab now holds it. The
// records then match those of a form imported without the element.
TEST_F(FormEditorTest, DeleteRemovesAnUnusedElementThroughTheTraceDialog) {
    CItemCreator().CreateUserNoun(vocab(), "STATE");
    const auto shop = [](const std::string& name, std::initializer_list<const char*> elements) {
        std::string text = "form=" + name + "\r\nnumber of objects=0\r\n\r\n";
        for (const char* e : elements)
            text += "element=Pushbutton\r\nelement name=" + std::string(e) + "\r\nparent form=" + name +
                    "\r\n\r\n";
        for (const char* e : elements)
            text += "eventverb=Button clicked\r\nparent form=" + name + "\r\nparent element=" + e + "\r\n" +
                    Line({"COPY", "\"" + std::string(e), "STATE"}) + "\r\n";
        return text + "eventverb=Initialization\r\nparent form=" + name + "\r\n" +
               Line({"COPY", "E2", "STATE"}) + Line({"COPY", "E3", "STATE"}) + "\r\n";
    };
    ASSERT_FALSE(Import(shop("SHOP", {"E0", "E1", "E2", "E3"}))) << result_;
    ASSERT_FALSE(Import(shop("TWIN", {"E0", "E2", "E3"}))) << result_;
    host.recent = "SHOP";
    Open();
    const struct {
        const char* what;
        std::string element;
        bool offered;
        std::string status;
        std::vector<std::string> elements;
    } cases[] = {
        {"an element the initialisation verb uses", "E2", false, Message(55130), {"E0", "E1", "E2", "E3"}},
        {"an unused element", "E1", true, Message(55116), {"E0", "E2", "E3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        Delete(c.element);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Message(MESSAGE_DELETE_QUESTION)});
        EXPECT_EQ(traceOffered, c.offered);
        EXPECT_EQ(traceStatus, c.status);
        std::vector<std::string> rows = Rows(IDC_FORMED_ELEMENTS);
        rows.erase(std::remove(rows.begin(), rows.end(), "SHOP"), rows.end());
        EXPECT_EQ(rows, c.elements);
        ScopedVocabItem form = Stored("SHOP");
        std::vector<std::string> stored;
        for (DWORD e = 0; e < form->form.elementCount; ++e)
            stored.push_back(GetElementName(&form->form.elements[e]));
        EXPECT_EQ(stored, c.elements);
    }
    // The form and its event verbs hold what the twin's hold, element by element.
    ScopedVocabItem form = Stored("SHOP"), twin = Stored("TWIN");
    ASSERT_EQ(form->form.elementCount, twin->form.elementCount);
    for (DWORD e = 0; e < form->form.elementCount; ++e) {
        SCOPED_TRACE(e);
        const ElementRecord& mine = form->form.elements[e];
        const ElementRecord& theirs = twin->form.elements[e];
        EXPECT_EQ(mine.number, theirs.number);
        ASSERT_EQ(mine.eventCount, 1u);
        ASSERT_EQ(theirs.eventCount, 1u);
        EXPECT_EQ(Show(Code(mine.events[0].verb)), Show(Code(theirs.events[0].verb)));
        ScopedVocabItem verb(Read(mine.events[0].verb));
        DWORD formAddress = 0, element = 99, event = 0;
        event_verb_name_parts(verb->name, &formAddress, &element, &event);
        EXPECT_EQ(formAddress, Find("SHOP"));
        EXPECT_EQ(element, e);
    }
    EXPECT_EQ(Show(Code(form->form.initEvent.verb)), Show(Code(twin->form.initEvent.verb)));
    // The removed element's event verb is gone: four left of each form.
    int eventVerbs = 0;
    ListVocabItems(vocab(), [&](const ListedItem& item) {
        eventVerbs += item_is_event_verb(item.kindWord) ? 1 : 0;
        return true;
    });
    EXPECT_EQ(eventVerbs, 8);
}

TEST_F(FormEditorTest, TheListsOfAnElementFollowItsKind) {
    MakeForm("MENUFORM");
    host.recent = "MENUFORM";
    Open();
    PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
    PickData(IDC_FORMED_PROPERTIES, FORM_STYLE_PROPERTY);
    TypeValue("9");
    PickData(IDC_FORMED_PROPERTIES, 0);
    // The form's own row offers its kind -1 and its 14 properties.
    EXPECT_EQ(RowData(IDC_FORMED_PROPERTIES).size(), 14u);
    EXPECT_EQ(WindowText(Item(IDC_FORMED_KIND_TEXT)), Message(653));
    // A menu form adds menu elements.
    Add(IDC_ADD_MENU_ELEMENT, "MENU", ELEMENT_MENU);
    EXPECT_EQ(addOffered, (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(Rows(IDC_FORMED_EVENTS).empty());
    Add(IDC_ADD_MENU_ELEMENT, "SEP", ELEMENT_MENU_SEPARATOR);
    EXPECT_EQ(RowData(IDC_FORMED_EVENTS), std::vector<LONG>{-1});
    // Property 28 of a menu form with elements cannot be changed.
    PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
    PickData(IDC_FORMED_PROPERTIES, FORM_STYLE_PROPERTY);
    EXPECT_EQ(WindowText(Item(IDC_FORMED_VALUE)), "9");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FORMED_VALUE)));
    PickData(IDC_FORMED_PROPERTIES, 0);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FORMED_VALUE)));
}

TEST_F(FormEditorTest, RenamesCheckNamesAndAnObjectRowWins) {
    MakeForm("F");
    MakeForm("TAKEN");
    host.recent = "F";
    Open();
    Add(IDC_ADD_OBJECT, "OBJ");
    Add(IDC_ADD_ELEMENT, "ELEM", ELEMENT_PUSHBUTTON);
    boxes_.boxes.clear();
    // Both rows selected: the object is renamed.
    PickText(IDC_FORMED_ELEMENTS, "ELEM");
    ::SendMessage(Item(IDC_FORMED_OBJECTS), LB_SETCURSEL, 0, 0);
    Rename("NEWOBJ");
    EXPECT_EQ(renameOld, "OBJ");
    EXPECT_EQ(Rows(IDC_FORMED_OBJECTS), std::vector<std::string>{"NEWOBJ"});
    EXPECT_EQ(std::string(Stored("F")->form.objectNames[0].buffer), "NEWOBJ");
    // Clashes.
    Rename("ELEM");
    PickText(IDC_FORMED_ELEMENTS, "ELEM");
    Rename("F");
    PickText(IDC_FORMED_ELEMENTS, "F");
    Rename("TAKEN");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Message(MESSAGE_NAME_IN_USE), Message(MESSAGE_NAME_IN_USE),
                                                 Message(MESSAGE_NAME_IN_USE)}));
    // The element and the form.
    PickText(IDC_FORMED_ELEMENTS, "ELEM");
    Rename("BUTTON");
    EXPECT_EQ(GetElementName(&Stored("F")->form.elements[0]), "BUTTON");
    const DWORD at = Find("F");
    PickText(IDC_FORMED_ELEMENTS, "F");
    Rename("G");
    EXPECT_EQ(Find("F"), 0u);
    EXPECT_EQ(Find("G"), at);
    EXPECT_EQ(RowData(IDC_FORMED_ELEMENTS).size(), 2u);
    EXPECT_TRUE(Editor()->HoldsForm("G"));
}

TEST_F(FormEditorTest, ADuplicateCallsItsOwnScript) {
    MakeForm("ORIG");
    host.recent = "ORIG";
    Open();
    Add(IDC_ADD_ELEMENT, "SCRIPT", ELEMENT_SCRIPT);
    PickText(IDC_FORMED_ELEMENTS, "SCRIPT");
    ASSERT_TRUE(EditEvent(19, {EDITOR_KEY_F3}));
    PickData(IDC_FORMED_ELEMENTS, FORM_ROW_MARKER);
    ASSERT_TRUE(EditEvent(0, {EDITOR_KEY_F3}));
    ScopedVocabItem orig = Stored("ORIG");
    const DWORD script = orig->form.elements[0].events[0].verb;
    const DWORD init = orig->form.initEvent.verb;
    // The initialisation verb runs the script.
    {
        ScopedVocabItem verb(Read(init));
        verb->verb.instructions =
            static_cast<VerbInstruction*>(mem_resize(verb->verb.instructions, sizeof(VerbInstruction), 0));
        verb->verb.instructions[0] = {395, script};
        verb->verb.instructionCount = 1;
        DWORD length = 0;
        BYTE* record = PackVocabItem(verb.release(), &length);
        ASSERT_EQ(UpdateItemRecord(vocab(), init, record, length), 1);
        mem_free(record);
    }
    Add(IDC_ADD_FORM, "COPY", -2, true);
    ASSERT_TRUE(Editor()->HoldsForm("COPY"));
    ScopedVocabItem copy = Stored("COPY");
    ASSERT_NE(copy, nullptr);
    const DWORD copyScript = copy->form.elements[0].events[0].verb;
    const DWORD copyInit = copy->form.initEvent.verb;
    EXPECT_NE(copyScript, script);
    EXPECT_NE(copyInit, init);
    auto first_call = [&](DWORD at) {
        ScopedVocabItem verb(Read(at));
        return verb && verb->verb.instructionCount > 0 ? verb->verb.instructions[0].operand : 0u;
    };
    EXPECT_EQ(first_call(copyInit), copyScript);
    EXPECT_EQ(first_call(init), script);
    DWORD formAddress = 0, element = 0, event = 0;
    ScopedVocabItem verb(Read(copyScript));
    event_verb_name_parts(verb->name, &formAddress, &element, &event);
    EXPECT_EQ(formAddress, Find("COPY"));
}

TEST_F(FormEditorTest, RefusalsAndWarnings) {
    MakeForm("F");
    host.recent = "";
    Open();
    const struct {
        const char* what;
        int button;
        std::vector<int> answers;
        std::vector<std::string> boxes;
    } cases[] = {
        {"run without a name", IDC_FORMED_RUN, {}, {Message(MESSAGE_RUN_WITHOUT_NAME)}},
        {"print without a form", IDC_FORMED_PRINT, {}, {Message(MESSAGE_PRINT_WITHOUT_FORM)}},
        {"delete answered Cancel",
         IDC_FORMED_DELETE,
         {BOX_RESULT_CANCEL},
         {Message(MESSAGE_DELETE_QUESTION)}},
        {"delete without a form",
         IDC_FORMED_DELETE,
         {BOX_RESULT_OK},
         {Message(MESSAGE_DELETE_QUESTION), Message(MESSAGE_DELETE_WITHOUT_FORM)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        boxes_.answers = c.answers;
        Click(c.button);
        EXPECT_EQ(Boxes(), c.boxes);
    }
    // With a form: Delete on the form's row, Delete of an element, Print.
    PickForm("F");
    Add(IDC_ADD_ELEMENT, "E", ELEMENT_PUSHBUTTON);
    const struct {
        const char* what;
        std::string row;
        int button;
        std::vector<std::string> boxes;
    } formCases[] = {
        {"delete the form's row",
         "F",
         IDC_FORMED_DELETE,
         {Message(MESSAGE_DELETE_QUESTION), Message(MESSAGE_DELETE_FORM_ROW)}},
        {"delete without an element",
         "",
         IDC_FORMED_DELETE,
         {Message(MESSAGE_DELETE_QUESTION), Message(MESSAGE_DELETE_WITHOUT_ELEMENT)}},
        // The trace dialog opens on the element and is cancelled (its sessions are tested on their own).
        {"delete an element", "E", IDC_FORMED_DELETE, {Message(MESSAGE_DELETE_QUESTION)}},
        // Printing goes to the recap printing (its pages are tested with the recaps): no box.
        {"print the form", "F", IDC_FORMED_PRINT, {}},
        {"print an element", "E", IDC_FORMED_PRINT, {}},
    };
    for (const auto& c : formCases) {
        SCOPED_TRACE(c.what);
        PickText(IDC_FORMED_ELEMENTS, c.row);
        boxes_.boxes.clear();
        boxes_.answers = {BOX_RESULT_OK};
        // Delete of the element opens the trace dialog on it.
        const bool traces = c.button == IDC_FORMED_DELETE && c.row == "E";
        std::string traced;
        if (traces)
            desk.script([&] {
                traced = WindowText(::GetDlgItem(GetActiveWindow(), IDC_TRACE_NAME));
                DialogDesktop::queue_click(::GetDlgItem(GetActiveWindow(), IDCANCEL));
            });
        Click(c.button);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(traced, traces ? "E" : "");
        EXPECT_FALSE(desk.steps_left());
    }
    // The element was written by Delete's question answered OK.
    EXPECT_EQ(Stored("F")->form.elementCount, 1u);
    // Run hides the editor, runs the form by name and shows it again with its rows.
    Click(IDC_FORMED_RUN);
    EXPECT_EQ(host.runs, std::vector<std::string>{"F"});
    EXPECT_TRUE(IsWindowVisible(Editor()->m_hWnd));
    EXPECT_TRUE(Editor()->HoldsForm("F"));
}

TEST_F(FormEditorTest, AFormTheGraphicalEditorHoldsIsRefused) {
    MakeForm("F");
    host.graphed = "F";
    host.recent = "F";
    Open();
    EXPECT_EQ(Editor()->FormItem(), nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{FORM_HELD_ELSEWHERE_TEXT});
}

TEST_F(FormEditorTest, TheFormsComboHonoursTheListMaximum) {
    for (const char* name : {"A", "B", "C"})
        MakeForm(name);
    const struct {
        int maximum;
        LRESULT rows;
        std::vector<std::string> boxes;
    } cases[] = {
        {4, 3, {}}, {3, 3, {Message(MESSAGE_LIST_MAXIMUM)}}, {2, 2, {Message(MESSAGE_LIST_MAXIMUM)}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        host.maximum = c.maximum;
        Open();
        boxes_.boxes.clear();
        Notify(IDC_FORMED_FORMS, CBN_DROPDOWN);
        EXPECT_EQ(::SendMessage(Item(IDC_FORMED_FORMS), CB_GETCOUNT, 0, 0), c.rows);
        EXPECT_EQ(Boxes(), c.boxes);
        Editor()->OnCancel();
    }
}

TEST_F(FormEditorTest, TheFormsComboLetsGoOfTheVocabBeforeItsWarningAndWhenItIsFilled) {
    for (int i = 0; i < 100; ++i)
        MakeForm("F" + std::to_string(i));
    LookingBoxes looking;
    looking.path = vocab_path_;
    services_.MessageBoxes(&looking);
    for (const int maximum : {1000, 70}) {
        SCOPED_TRACE(maximum);
        host.maximum = maximum;
        Open();
        looking.boxes.clear();
        looking.shownWhileHeld = 0;
        Notify(IDC_FORMED_FORMS, CBN_DROPDOWN);
        EXPECT_EQ(::SendMessage(Item(IDC_FORMED_FORMS), CB_GETCOUNT, 0, 0), std::min(maximum, 100));
        EXPECT_EQ(looking.boxes.size(), maximum < 100 ? 1u : 0u);
        EXPECT_EQ(looking.shownWhileHeld, 0);
        EXPECT_FALSE(header_lock_held(vocab_path_));
        Editor()->OnCancel();
    }
}

} // namespace
